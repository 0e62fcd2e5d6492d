#include "engine/renderer/dx9/NiDX9TextureManager.h"

#include "engine/renderer/dx9/NiDX9Renderer.h"

NiDX9TextureManager::NiDX9TextureManager(NiDX9Renderer* pkRenderer)
    : m_pkD3DDevice(pkRenderer ? pkRenderer->GetD3DDevice() : nullptr), m_pkRenderer(pkRenderer) {
    if (m_pkD3DDevice) {
        m_pkD3DDevice->AddRef();
    }
}

NiDX9TextureManager::~NiDX9TextureManager() {
    if (m_pkD3DDevice) {
        m_pkD3DDevice->Release();
    }
}
