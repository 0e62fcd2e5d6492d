#include "engine/renderer/dx9/NiD3DShaderConstantCache.h"

#include "engine/renderer/dx9/NiDX9RenderStateHost.h"

// NiD3DShaderConstantCache
//   No device when the renderer is null or has none yet.
NiD3DShaderConstantCache::NiD3DShaderConstantCache(NiDX9RenderStateHost* pkRenderer)
    : m_pkRenderer(pkRenderer) {
    if (m_pkRenderer != nullptr) {
        m_spD3DDevice = m_pkRenderer->GetD3DDevice();
    }
}

// ~NiD3DShaderConstantCache
//   Forgets the renderer; the device reference goes with its holder.
NiD3DShaderConstantCache::~NiD3DShaderConstantCache() {
    m_pkRenderer = nullptr;
}
