#include "engine/renderer/dx9/NiD3DShaderConstantCache.h"

#include "engine/renderer/dx9/NiDX9RenderStateHost.h"

// NiD3DShaderConstantCache
//   No device when the renderer is null or has none yet.
NiD3DShaderConstantCache::NiD3DShaderConstantCache(NiDX9RenderStateHost* pkRenderer)
    : m_pkRenderer(pkRenderer) {
    if (m_pkRenderer != nullptr) {
        m_pkD3DDevice = m_pkRenderer->GetD3DDevice();
        if (m_pkD3DDevice != nullptr) {
            m_pkD3DDevice->AddRef();
        }
    }
}

// ~NiD3DShaderConstantCache
//   Drops the device reference taken at construction.
NiD3DShaderConstantCache::~NiD3DShaderConstantCache() {
    if (m_pkD3DDevice != nullptr) {
        m_pkD3DDevice->Release();
        m_pkD3DDevice = nullptr;
    }
    m_pkRenderer = nullptr;
}
