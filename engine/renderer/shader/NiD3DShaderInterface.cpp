#include "engine/renderer/shader/NiD3DShaderInterface.h"

#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"

NiD3DShaderInterface::NiD3DShaderInterface() = default;

NiD3DShaderInterface::~NiD3DShaderInterface() {
    m_bInitialized = false;
    SetRenderer(nullptr);
}

bool NiD3DShaderInterface::IsInitialized() {
    return m_bInitialized;
}

bool NiD3DShaderInterface::Initialize(NiDX9Renderer* pkRenderer) {
    SetRenderer(pkRenderer);
    m_bInitialized = true;
    return true;
}

void NiD3DShaderInterface::OnDeviceLost() {}

void NiD3DShaderInterface::OnDeviceReset() {}

void NiD3DShaderInterface::DestroyRendererData() {
    m_bInitialized = false;
}

void NiD3DShaderInterface::RecreateRendererData() {}

void NiD3DShaderInterface::SetRenderer(NiDX9Renderer* pkRenderer) {
    m_pkD3DRenderer = pkRenderer;
    IDirect3DDevice9* pkDevice = pkRenderer ? pkRenderer->GetD3DDevice() : nullptr;
    if (pkDevice != m_pkD3DDevice) {
        if (m_pkD3DDevice) {
            m_pkD3DDevice->Release();
        }
        m_pkD3DDevice = pkDevice;
        if (m_pkD3DDevice) {
            m_pkD3DDevice->AddRef();
        }
    }
    m_pkD3DRenderState = pkRenderer ? pkRenderer->GetRenderState() : nullptr;
}
