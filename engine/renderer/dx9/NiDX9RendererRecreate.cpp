// The device reset, with every holder of default-pool objects letting go before it and taking
// them again after it; the restore of a lost device at the start of a frame; the reset with new
// presentation parameters; the reset and lost-device notification lists and the list of
// shaders told about resets.

#include <vector>

#include "engine/core/target/NiDepthStencilBuffer.h"
#include "engine/core/target/NiDynamicTexture.h"
#include "engine/core/target/NiRenderedCubeMap.h"
#include "engine/core/target/NiRenderedTexture.h"
#include "engine/renderer/dx9/NiDX9LightManager.h"
#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9TextureData.h"
#include "engine/renderer/shader/NiD3DShaderInterface.h"
#include "platform/system/DebugOutput.h"

namespace {

// KeysOf
//   The textures a renderer-data map holds, so that the map may change while they are walked.
template <class TKEY, class TVAL>
std::vector<TKEY> KeysOf(const NiHashMap<TKEY, TVAL>& kMap) {
    std::vector<TKEY> kKeys;
    kKeys.reserve(kMap.GetCount());
    typename NiHashMap<TKEY, TVAL>::Position kPos = kMap.GetFirstPos();
    while (kPos) {
        TKEY kKey{};
        TVAL kValue{};
        kMap.GetNext(kPos, kKey, kValue);
        kKeys.push_back(kKey);
    }
    return kKeys;
}

// DepthDataOf
//   The group's depth/stencil buffer data when it is this renderer's; null otherwise.
NiDX92DBufferData* DepthDataOf(const NiRenderTargetGroup* pkGroup) {
    const NiDepthStencilBuffer* pkDepth = pkGroup ? pkGroup->GetDepthStencilBuffer() : nullptr;
    return pkDepth ? dynamic_cast<NiDX9DepthStencilBufferData*>(pkDepth->GetRendererData())
                   : nullptr;
}

// OnscreenDataOf
//   The on-screen buffer data of the group's buffer 0; null when it has none.
NiDX92DBufferData* OnscreenDataOf(const NiRenderTargetGroup* pkGroup) {
    const Ni2DBuffer* pkBuffer = pkGroup ? pkGroup->GetBuffer(0) : nullptr;
    return pkBuffer ? dynamic_cast<NiDX9OnscreenBufferData*>(pkBuffer->GetRendererData()) : nullptr;
}

} // namespace

bool NiDX9Renderer::ResetDevice() {
    if (!m_spD3DDevice9 || !m_pkBackBufferData) {
        return false;
    }

    // Everything that lives in Direct3D's default pool lets go first: the layer, like
    // Direct3D, refuses a reset while any of it is alive.
    if (m_pkLightManager) {
        m_pkLightManager->PurgeAllLights();
    }
    if (m_spIBManager) {
        m_spIBManager->DestroyDefaultBuffers();
    }
    if (m_pkVBManager) {
        m_pkVBManager->ReleasePool(D3DPOOL_DEFAULT);
    }
    for (std::uint32_t ui = 1; ui < NiDX92DBufferData::MAX_RENDER_TARGETS; ui++) {
        NiDX92DBufferData::ClearRenderTarget(m_spD3DDevice9, ui);
    }
    ForEachOnscreenGroup([](NiRenderTargetGroup* pkGroup) {
        if (NiDX92DBufferData* pkData = OnscreenDataOf(pkGroup)) {
            pkData->Shutdown();
        }
        if (NiDX92DBufferData* pkDepth = DepthDataOf(pkGroup)) {
            pkDepth->Shutdown();
        }
    });

    // Rendered and dynamic textures drop their data but keep their map entries, so that the
    // data is made again after the reset.
    const std::vector<NiRenderedTexture*> kRendered = KeysOf(m_kRenderedTextures);
    for (NiRenderedTexture* pkTexture : kRendered) {
        PurgeTexture(pkTexture);
        m_kRenderedTextures.SetAt(pkTexture, nullptr);
    }
    const std::vector<NiRenderedCubeMap*> kCubeMaps = KeysOf(m_kRenderedCubeMaps);
    for (NiRenderedCubeMap* pkCubeMap : kCubeMaps) {
        PurgeTexture(pkCubeMap);
        m_kRenderedCubeMaps.SetAt(pkCubeMap, nullptr);
    }
    const std::vector<NiDynamicTexture*> kDynamic = KeysOf(m_kDynamicTextures);
    for (NiDynamicTexture* pkTexture : kDynamic) {
        static_cast<NiTexture*>(pkTexture)->SetRendererData(nullptr);
        m_kDynamicTextures.SetAt(pkTexture, nullptr);
    }
    // Source textures drop theirs too; the texture manager makes it again on their next use.
    // (Rendered and dynamic data went first, so that they keep their map entries.)
    PurgeAllRendererData();

    NiDX92DBufferData::ShutdownAll();
    NiPointerList<NiD3DShaderInterface*>::Position kShader = m_kD3DShaders.GetHeadPos();
    while (kShader) {
        m_kD3DShaders.GetNext(kShader)->OnDeviceLost();
    }
    if (m_pkVolatileGroup) {
        static_cast<NiDX9GeometryGroup*>(m_pkVolatileGroup)->Purge();
    }

    const std::size_t uiNotifications = m_kResetNotifications.size();
    for (std::size_t ui = 0; ui < uiNotifications; ui++) {
        const ResetNotification& kEntry = m_kResetNotifications[ui];
        if (kEntry.m_pfnNotify && !kEntry.m_pfnNotify(true, kEntry.m_pvData)) {
            OutputDebugStringA("NiDX9Renderer::Recreate> Reset notification function failed "
                               "before device reset - FAILING\n");
            return false;
        }
    }

    if (FAILED(m_spD3DDevice9->Reset(&m_pkBackBufferData->GetPresentParams()))) {
        return false;
    }
    m_uiResetCounter++;

    ForEachOnscreenGroup([this](NiRenderTargetGroup* pkGroup) {
        if (NiDX92DBufferData* pkData = OnscreenDataOf(pkGroup)) {
            pkData->Recreate(m_spD3DDevice9);
        }
        if (NiDX92DBufferData* pkDepth = DepthDataOf(pkGroup)) {
            pkDepth->Recreate(m_spD3DDevice9);
        }
    });
    m_pkCurrentGroup = m_pkCurrentOnscreenGroup;

    if (!InitializeTextureDefaults()) {
        OutputDebugStringA(
            "NiDX9Renderer::Recreate> Could not initialize texture defaults - FAILING\n");
        return false;
    }

    for (NiRenderedTexture* pkTexture : KeysOf(m_kRenderedTextures)) {
        CreateRenderedTextureRendererData(pkTexture);
    }
    for (NiRenderedCubeMap* pkCubeMap : KeysOf(m_kRenderedCubeMaps)) {
        CreateRenderedCubeMapRendererData(pkCubeMap);
    }
    for (NiDynamicTexture* pkTexture : KeysOf(m_kDynamicTextures)) {
        CreateDynamicTextureRendererData(pkTexture);
    }

    NiDX92DBufferData::RecreateAll(m_spD3DDevice9);
    kShader = m_kD3DShaders.GetHeadPos();
    while (kShader) {
        m_kD3DShaders.GetNext(kShader)->OnDeviceReset();
    }
    if (m_pkRenderState) {
        m_pkRenderState->ResetToDefaults();
    }
    if (m_pkLightManager) {
        m_pkLightManager->ResetLightingStates();
    }

    for (std::size_t ui = 0; ui < uiNotifications && ui < m_kResetNotifications.size(); ui++) {
        const ResetNotification& kEntry = m_kResetNotifications[ui];
        if (kEntry.m_pfnNotify && !kEntry.m_pfnNotify(false, kEntry.m_pvData)) {
            OutputDebugStringA("NiDX9Renderer::Recreate> Reset notification function failed "
                               "after device reset - FAILING\n");
            return false;
        }
    }
    return true;
}

bool NiDX9Renderer::LostDeviceRestore() {
    if (!m_spD3DDevice9) {
        return false;
    }
    const HRESULT hr = m_spD3DDevice9->TestCooperativeLevel();
    // A usable device under a set lost flag saw a reset of ours fail after (or instead of) its
    // own: the renderer let its objects go and takes them again only through a reset.
    if (hr == D3DERR_DEVICENOTRESET || (hr == D3D_OK && m_bDeviceLost)) {
        const bool bReset = ResetDevice();
        m_bDeviceLost = !bReset;
        return bReset;
    }
    if (hr == D3DERR_DEVICELOST) {
        if (!m_bDeviceLost) {
            m_bDeviceLost = true;
            for (const LostDeviceNotification& kEntry : m_kLostDeviceNotifications) {
                if (kEntry.m_pfnNotify && !kEntry.m_pfnNotify(kEntry.m_pvData)) {
                    OutputDebugStringA("NiDX9Renderer::LostDeviceRestore> Lost device "
                                       "notification function failed\n");
                    break;
                }
            }
        }
        return false;
    }
    return true;
}

void NiDX9Renderer::AddResetNotificationFunc(ResetNotifyFunction pfnNotify, void* pvData) {
    if (pfnNotify) {
        m_kResetNotifications.push_back({pfnNotify, pvData});
    }
}

void NiDX9Renderer::AddLostDeviceNotificationFunc(LostDeviceNotifyFunction pfnNotify,
                                                  void* pvData) {
    if (pfnNotify) {
        m_kLostDeviceNotifications.push_back({pfnNotify, pvData});
    }
}

bool NiDX9Renderer::RemoveResetNotificationFunc(ResetNotifyFunction pfnNotify, void* pvData) {
    for (ResetNotification& kEntry : m_kResetNotifications) {
        if (kEntry.m_pfnNotify == pfnNotify && kEntry.m_pvData == pvData && pfnNotify) {
            kEntry = ResetNotification{nullptr, nullptr};
            return true;
        }
    }
    return false;
}

bool NiDX9Renderer::RemoveLostDeviceNotificationFunc(LostDeviceNotifyFunction pfnNotify,
                                                     void* pvData) {
    for (LostDeviceNotification& kEntry : m_kLostDeviceNotifications) {
        if (kEntry.m_pfnNotify == pfnNotify && kEntry.m_pvData == pvData && pfnNotify) {
            kEntry = LostDeviceNotification{nullptr, nullptr};
            return true;
        }
    }
    return false;
}

void NiDX9Renderer::RegisterD3DShader(NiD3DShaderInterface* pkShader) {
    if (pkShader) {
        m_kD3DShaders.AddHead(pkShader);
    }
}

void NiDX9Renderer::ReleaseD3DShader(NiD3DShaderInterface* pkShader) {
    if (pkShader) {
        m_kD3DShaders.Remove(pkShader);
        pkShader->SetRenderer(nullptr);
    }
}

void NiDX9Renderer::PurgeAllD3DShaders() {
    while (!m_kD3DShaders.IsEmpty()) {
        NiD3DShaderInterface* pkShader = m_kD3DShaders.RemoveHead();
        pkShader->DestroyRendererData();
        pkShader->SetRenderer(nullptr);
    }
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
        m_bDeviceLost = false;
        return 2;
    }
    OutputDebugStringA("NiDX9Renderer::Recreate> Could not reset device to desired parameters - "
                       "trying to recover original values\n");
    kParams = kOriginal;
    if (ResetDevice()) {
        m_bDeviceLost = false;
        return 1;
    }
    OutputDebugStringA("NiDX9Renderer::Recreate> Could not recover original presentation "
                       "parameters\n");
    // The default-pool objects are gone: nothing is drawn until a later frame's reset succeeds.
    m_bDeviceLost = true;
    return 0;
}
