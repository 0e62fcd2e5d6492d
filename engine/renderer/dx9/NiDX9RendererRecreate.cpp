#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "platform/system/DebugOutput.h"

bool NiDX9Renderer::ResetDevice() {
    if (!m_pkD3DDevice9 || !m_pkBackBufferData) {
        return false;
    }
    if (m_pkIBManager) {
        m_pkIBManager->DestroyDefaultBuffers();
    }
    if (m_pkVBManager) {
        m_pkVBManager->DestroyDefaultBuffers();
    }
    m_pkBackBufferData->Shutdown();
    if (m_pkDepthBufferData) {
        m_pkDepthBufferData->Shutdown();
    }
    NiDX92DBufferData::ShutdownAll();
    if (m_pkVolatileGroup) {
        static_cast<NiDX9PackingGroup*>(m_pkVolatileGroup)->DestroyDeviceObjects();
    }
    if (FAILED(m_pkD3DDevice9->Reset(&m_pkBackBufferData->GetPresentParams()))) {
        return false;
    }
    m_uiResetCounter++;
    m_pkBackBufferData->Recreate(m_pkD3DDevice9);
    if (m_pkDepthBufferData) {
        m_pkDepthBufferData->Recreate(m_pkD3DDevice9);
    }
    m_pkCurrentGroup = m_pkCurrentOnscreenGroup;
    if (!InitializeTextureDefaults()) {
        OutputDebugStringA(
            "NiDX9Renderer::Recreate> Could not initialize texture defaults - FAILING\n");
        return false;
    }
    NiDX92DBufferData::RecreateAll(m_pkD3DDevice9);
    return true;
}

std::uint32_t
NiDX9Renderer::Recreate(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiFlags,
                        HWND hWnd, std::uint32_t uiFrameBufferFormat,
                        std::uint32_t uiDepthStencilFormat, std::uint32_t uiPresentationInterval,
                        std::uint32_t uiSwapEffect, std::uint32_t uiMultiSample,
                        std::uint32_t uiBackBufferCount, std::uint32_t uiRefreshRate) {
    if (!m_pkBackBufferData) {
        return 0;
    }
    D3DPRESENT_PARAMETERS& kParams = m_pkBackBufferData->GetPresentParams();
    // The record is copied by assignment: it has padding on 64 bits.
    const D3DPRESENT_PARAMETERS kOriginal = kParams;
    if (!InitializePresentParams(kParams.hDeviceWindow, uiWidth, uiHeight, uiFlags, uiMultiSample,
                                 uiFrameBufferFormat, uiDepthStencilFormat, uiBackBufferCount,
                                 uiSwapEffect, uiRefreshRate, uiPresentationInterval, kParams)) {
        kParams = kOriginal;
        return 0;
    }
    if (hWnd) {
        kParams.hDeviceWindow = hWnd;
    }
    if (ResetDevice()) {
        return 2;
    }
    OutputDebugStringA("NiDX9Renderer::Recreate> Could not reset device to desired parameters - "
                       "trying to recover original values\n");
    kParams = kOriginal;
    if (ResetDevice()) {
        return 1;
    }
    OutputDebugStringA("NiDX9Renderer::Recreate> Could not recover original presentation "
                       "parameters\n");
    return 0;
}
