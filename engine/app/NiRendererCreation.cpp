/*
 * Gathers window handles and option switches into one argument block and hands it to a file-wide
 * function pointer or, when that is null, to NiDX9Renderer::Create. The road without the dialog
 * fills the block in stages: adapter and device first, then the screen mode, then the closing
 * values. A field that no stage touches keeps the struct's default.
 */
#include "engine/app/NiRendererCreation.h"

#include <utility>

#include "engine/app/NiDeviceSelection.h"
#include "engine/renderer/dx9/NiDX9AdapterSet.h"

namespace {

NiRendererCreateFunction g_pfnCreate = nullptr;

} // namespace

NiRefPtr<NiDX9Renderer> NiCreateRenderer(const NiRendererCreateArgs& kArgs) {
    if (g_pfnCreate != nullptr) {
        return g_pfnCreate(kArgs);
    }
    return NiDX9Renderer::Create(
        kArgs.m_uiWidth, kArgs.m_uiHeight, kArgs.m_uiFlags, kArgs.m_hDeviceWnd, kArgs.m_hFocusWnd,
        kArgs.m_uiAdapter, kArgs.m_uiDevice, kArgs.m_uiFrameBufferFormat,
        kArgs.m_uiDepthStencilFormat, kArgs.m_uiPresentationInterval, kArgs.m_uiSwapEffect,
        kArgs.m_uiMultiSample, kArgs.m_uiBackBufferCount, kArgs.m_uiRefreshRate);
}

NiRendererCreateFunction NiSetRendererCreateFunction(NiRendererCreateFunction pfnCreate) {
    // Handing back the old pointer lets a caller put it back afterwards.
    return std::exchange(g_pfnCreate, pfnCreate);
}

NiRefPtr<NiDX9Renderer> NiCreateRendererWithoutDialog(HWND hMainWnd, HWND hRenderWnd,
                                                      std::uint32_t uiColorDepth,
                                                      std::uint32_t uiWidth, std::uint32_t uiHeight,
                                                      bool bStencil, bool bMultiThread,
                                                      bool bRefRast, bool bSWVertex,
                                                      bool bNVPerfHUD, bool bFullscreen) {
    const NiDeviceSelection& kSelection = NiDeviceSelection::Get();

    NiRendererCreateArgs kArgs;
    kArgs.m_uiFlags = (bStencil ? NiDX9Renderer::USE_STENCIL : 0u) |
                      (bMultiThread ? NiDX9Renderer::USE_MULTITHREADED : 0u);
    // These two values stand unless the search below finds a matching adapter.
    kArgs.m_uiAdapter = 0;
    kArgs.m_uiDevice = NiDX9Renderer::DEVDESC_PURE;

    // The reference-rasteriser and software-vertex switches count only beside NVPerfHUD.
    if (bNVPerfHUD && kSelection.m_pkSystemDesc != nullptr) {
        const NiDX9AdapterSet* pkSystem = kSelection.m_pkSystemDesc;
        for (std::uint32_t i = 0; i < pkSystem->m_uiNumAdapters; i++) {
            const NiDX9AdapterInfo* pkAdapter = pkSystem->GetAdapter(i);
            if (NiDeviceSelection::IsNVPerfHUD(pkAdapter)) {
                // The number comes from the adapter's own record, not from the loop index. When
                // both switches are set, bRefRast wins over bSWVertex.
                kArgs.m_uiAdapter = pkAdapter->m_uiAdapter;
                kArgs.m_uiDevice = bRefRast    ? NiDX9Renderer::DEVDESC_REF
                                   : bSWVertex ? NiDX9Renderer::DEVDESC_REF_MIXEDVERTEX
                                               : NiDX9Renderer::DEVDESC_REF_HWVERTEX;
                break;
            }
        }
    }

    // The colour depth is tested before bFullscreen and overrides it: 16 with 800 x 600 gives a
    // full-screen 800 x 600 device with 16-bit buffers, whatever bFullscreen says. Another depth,
    // such as 24, leaves the choice to bFullscreen.
    if (uiColorDepth == 16 || uiColorDepth == 32) {
        kArgs.m_uiFlags |= NiDX9Renderer::USE_FULLSCREEN;
        if (uiColorDepth == 16) {
            kArgs.m_uiFlags |= NiDX9Renderer::USE_16BITBUFFERS;
        }
        kArgs.m_uiWidth = uiWidth;
        kArgs.m_uiHeight = uiHeight;
        kArgs.m_hDeviceWnd = hMainWnd;
        kArgs.m_hFocusWnd = hMainWnd;
    } else if (bFullscreen) {
        kArgs.m_uiFlags |= NiDX9Renderer::USE_FULLSCREEN;
        kArgs.m_uiWidth = 640;
        kArgs.m_uiHeight = 480;
        kArgs.m_hDeviceWnd = hMainWnd;
        kArgs.m_hFocusWnd = hMainWnd;
    } else {
        // Width and height stay 0 here, so uiWidth and uiHeight have no effect on a windowed
        // device.
        kArgs.m_hDeviceWnd = hRenderWnd;
        kArgs.m_hFocusWnd = hRenderWnd;
    }
    kArgs.m_uiMultiSample = kSelection.m_uiMultisample;
    kArgs.m_uiBackBufferCount = 1;
    kArgs.m_uiRefreshRate = 0;
    return NiCreateRenderer(kArgs);
}
