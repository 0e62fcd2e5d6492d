// The renderer's texture renderer data: creating it for each kind of texture and tracking the
// rendered and dynamic kinds in the renderer's maps, dropping it, the dynamic textures' lock
// and unlock, and the pixel-format questions asked of the renderer.

#include <new>

#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiBoundedString.h"
#include "engine/core/object/NiTypeRecord.h"
#include "engine/core/target/NiDepthStencilBuffer.h"
#include "engine/core/target/NiDynamicTexture.h"
#include "engine/core/target/NiRenderedCubeMap.h"
#include "engine/core/target/NiRenderedTexture.h"
#include "engine/core/target/NiSourceCubeMap.h"
#include "engine/renderer/dx9/NiDX92DBufferData.h"
#include "engine/renderer/dx9/NiDX9DeviceInfo.h"
#include "engine/renderer/dx9/NiDX9DisplayFormatInfo.h"
#include "engine/renderer/dx9/NiDX9DynamicTextureData.h"
#include "engine/renderer/dx9/NiDX9ErrorNames.h"
#include "engine/renderer/dx9/NiDX9RenderedTextureData.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9SourceCubeMapData.h"
#include "engine/renderer/dx9/NiDX9SourceTextureData.h"
#include "engine/renderer/dx9/NiDX9TextureData.h"
#include "engine/renderer/dx9/NiDX9TextureManager.h"
#include "platform/system/DebugOutput.h"

namespace {

// Debug
//   The failure text pcPrefix followed by the Direct3D error's name (cut to 255 characters)
//   into the debugger output.
void Debug(const char* pcPrefix, HRESULT hResult) {
    char acLine[256];
    BoundedStrcpy(acLine, sizeof(acLine), pcPrefix);
    // The prefix goes in first, so an overlong line loses the end of the error name.
    // LockDynamicTexture's prefix takes 53 characters, which leaves 202 for the name.
    BoundedStrcat(acLine, sizeof(acLine), GetD3DErrorName(hResult));
    OutputDebugStringA(acLine);
}

// DynamicData
//   The dynamic texture data behind a texture's renderer data; null for null data and for
//   data of any other kind.
NiDX9DynamicTextureData* DynamicData(const NiTexture::RendererData* pkData) {
    // The lock state changes through data the engine hands over as const.
    NiDX9TextureData* pkTextureData =
        dynamic_cast<NiDX9TextureData*>(const_cast<NiTexture::RendererData*>(pkData));
    return pkTextureData ? pkTextureData->GetAsDynamicTexture() : nullptr;
}

} // namespace

// Whether data exists is asked inside the critical section, so two threads asking for the same
// texture cannot both create it here. The section is released by hand: a return added between Lock
// and Unlock would leave it held.
bool NiDX9Renderer::CreateSourceTextureRendererData(NiSourceTexture* pkTexture) {
    if (!pkTexture) {
        return false;
    }
    m_kSourceDataCriticalSection.Lock();
    if (!pkTexture->GetRendererData()) {
        NiDX9SourceTextureData::Create(pkTexture, this);
    }
    // Success is read from the texture, not from Create's result, so data that was there before
    // counts as well.
    const bool bHasData = pkTexture->GetRendererData() != nullptr;
    m_kSourceDataCriticalSection.Unlock();
    return bHasData;
}

bool NiDX9Renderer::CreateRenderedTextureRendererData(NiRenderedTexture* pkTexture) {
    if (!pkTexture) {
        return false;
    }
    if (!pkTexture->GetRendererData()) {
        NiDX9RenderedTextureData* pkData = NiDX9RenderedTextureData::Create(pkTexture, this);
        if (!pkData) {
            return false;
        }
        // Only freshly made data is entered, and only once its creation succeeded, so the map gets
        // no null data from here. Unlike the source kinds, this path takes no lock.
        m_kRenderedTextures.SetAt(pkTexture, pkData);
    }
    return true;
}

bool NiDX9Renderer::CreateSourceCubeMapRendererData(NiSourceCubeMap* pkCubeMap) {
    if (!pkCubeMap) {
        return false;
    }
    // The section is the one source textures use, so creating a source texture and creating a
    // source cube map exclude each other.
    m_kSourceDataCriticalSection.Lock();
    if (!pkCubeMap->GetRendererData()) {
        NiDX9SourceCubeMapData::Create(pkCubeMap, this);
    }
    const bool bHasData = pkCubeMap->GetRendererData() != nullptr;
    m_kSourceDataCriticalSection.Unlock();
    return bHasData;
}

bool NiDX9Renderer::CreateRenderedCubeMapRendererData(NiRenderedCubeMap* pkCubeMap) {
    if (!pkCubeMap) {
        return false;
    }
    if (!pkCubeMap->GetRendererData()) {
        NiDX9RenderedCubeMapData* pkData = NiDX9RenderedCubeMapData::Create(pkCubeMap, this);
        if (!pkData) {
            return false;
        }
        m_kRenderedCubeMaps.SetAt(pkCubeMap, pkData);
    }
    return true;
}

bool NiDX9Renderer::CreateDynamicTextureRendererData(NiDynamicTexture* pkTexture) {
    if (!pkTexture) {
        return false;
    }
    // Data of another kind does not count as present: DynamicData gives null for it and creation
    // goes ahead. The source and rendered kinds accept whatever data is set.
    if (DynamicData(pkTexture->GetRendererData())) {
        return true;
    }
    NiDX9DynamicTextureData* pkData = NiDX9DynamicTextureData::Create(pkTexture);
    if (!pkData) {
        return false;
    }
    m_kDynamicTextures.SetAt(pkTexture, pkData);
    return true;
}

bool NiDX9Renderer::CreateDepthStencilRendererData(NiDepthStencilBuffer* pkBuffer,
                                                   const NiPixelFormat* pkFormat) {
    if (!pkBuffer || !pkFormat ||
        !NiIsKindOf(NiDepthStencilBuffer::GetStaticTypeRecord(), pkBuffer)) {
        return false;
    }
    // The caller holds the buffer; this holder only lends it to the data's creation.
    NiDepthStencilBufferPtr spBuffer = pkBuffer;
    // The result serves only as a success flag; no map entry is made here for depth/stencil data.
    return NiDX9AdditionalDepthStencilBufferData::Create(m_spD3DDevice9, spBuffer, pkFormat) !=
           nullptr;
}

// A null texture or one without data counts as purged, so the call can be repeated and returns
// true on every path.
bool NiDX9Renderer::PurgeTexture(NiTexture* pkTexture) {
    if (!pkTexture || !pkTexture->GetRendererData()) {
        return true;
    }
    NiDX9TextureData* pkData = dynamic_cast<NiDX9TextureData*>(pkTexture->GetRendererData());
    if (pkData && pkData->GetAsRenderedTexture()) {
        // The buffers' data hold the rendered texture's levels.
        if (NiRenderedCubeMap* pkCubeMap = NiDynamicCast<NiRenderedCubeMap>(pkTexture)) {
            // Faces without a buffer are skipped. The cube map cast is tried first: should a cube
            // map also cast to NiRenderedTexture, the other branch would clear only the single
            // buffer that GetBuffer returns.
            for (std::uint32_t uiFace = 0; uiFace < NiRenderedCubeMap::FACE_NUM; uiFace++) {
                if (Ni2DBuffer* pkBuffer = pkCubeMap->GetFaceBuffer(uiFace)) {
                    pkBuffer->SetRendererData(nullptr);
                }
            }
        } else if (NiRenderedTexture* pkRendered = NiDynamicCast<NiRenderedTexture>(pkTexture)) {
            if (Ni2DBuffer* pkBuffer = pkRendered->GetBuffer()) {
                pkBuffer->SetRendererData(nullptr);
            }
        }
    }
    // Reached for data of any kind, including data that is no NiDX9TextureData, for which the
    // buffer step is passed over.
    pkTexture->SetRendererData(nullptr);
    return true;
}

bool NiDX9Renderer::PurgeAllTextures(bool) {
    // The list lock is held for the whole walk, because each step follows a texture's own next
    // link, which must not change in between. The bool argument is ignored.
    NiTexture::LockTextureList();
    for (NiTexture* pkTexture = NiTexture::GetListHead(); pkTexture;
         pkTexture = pkTexture->GetListNext()) {
        pkTexture->SetRendererData(nullptr);
    }
    NiTexture::UnlockTextureList();
    return true;
}

// The result tells whether the map had an entry, not whether data was dropped: the field is
// cleared either way. If clearing it leads back here, the inner call finds no entry and returns
// false, while the outer one still returns the true it stored before.
bool NiDX9Renderer::RemoveRenderedTextureData(NiRenderedTexture* pkTexture) {
    if (!pkTexture) {
        return false;
    }
    // The entry goes first: clearing the field may destroy the data, which comes back here.
    const bool bRemoved = m_kRenderedTextures.RemoveAt(pkTexture);
    // The owner may be in its base destructor already; only its base part is used.
    NiTexture* pkOwner = pkTexture;
    pkOwner->SetRendererData(nullptr);
    return bRemoved;
}

bool NiDX9Renderer::RemoveRenderedCubeMapData(NiRenderedCubeMap* pkCubeMap) {
    if (!pkCubeMap) {
        return false;
    }
    // Same order as for rendered textures: the entry leaves the map before the field is cleared,
    // so a nested call finds nothing left to remove.
    const bool bRemoved = m_kRenderedCubeMaps.RemoveAt(pkCubeMap);
    NiTexture* pkOwner = pkCubeMap;
    pkOwner->SetRendererData(nullptr);
    return bRemoved;
}

bool NiDX9Renderer::RemoveDynamicTextureData(NiDynamicTexture* pkTexture) {
    if (!pkTexture) {
        return false;
    }
    const bool bRemoved = m_kDynamicTextures.RemoveAt(pkTexture);
    NiTexture* pkOwner = pkTexture;
    pkOwner->SetRendererData(nullptr);
    return bRemoved;
}

bool NiDX9Renderer::SetMipmapSkipLevel(std::uint32_t uiSkip) {
    // Only stores the number; this call neither rebuilds nor drops existing texture data.
    ms_uiMipmapSkipLevel = uiSkip;
    return true;
}

bool NiDX9Renderer::PrepareSourceTexture(NiSourceTexture* pkTexture, bool& bChanged,
                                         bool& bMipmap) {
    // Both outputs are set before the checks, so a caller reads false and no leftovers when the
    // call ends early.
    bChanged = false;
    bMipmap = false;
    if (!pkTexture || !m_spTextureManager) {
        return false;
    }
    // The manager's call takes this fourth argument; its value goes no further than this method.
    bool bNonPow2 = false;
    return m_spTextureManager->PrepareTextureForRendering(pkTexture, bChanged, bMipmap, bNonPow2) !=
           nullptr;
}

void* NiDX9Renderer::LockDynamicTexture(const NiTexture::RendererData* pkData,
                                        std::int32_t& iPitch) {
    iPitch = 0;
    NiDX9DynamicTextureData* pkDynamic = DynamicData(pkData);
    // A second lock before the unlock yields null with pitch 0, so locks do not nest.
    if (!pkDynamic || pkDynamic->GetLocked()) {
        return nullptr;
    }
    // A dynamic texture is made as a 2D texture; the staging texture stands in without
    // dynamic-texture support.
    IDirect3DTexture9* pkLockTexture =
        m_bDynamicTexturesCapable ? static_cast<IDirect3DTexture9*>(pkDynamic->GetD3DTexture())
                                  : pkDynamic->GetStagingTexture();
    if (!pkLockTexture) {
        return nullptr;
    }
    // D3DLOCK_DISCARD gives up the old contents, so the caller has to write the whole level anew.
    // Direct3D accepts that flag only for textures made with dynamic usage, which is why the
    // staging texture is locked with 0.
    D3DLOCKED_RECT kLocked{};
    const HRESULT hResult = pkLockTexture->LockRect(
        0, &kLocked, nullptr, m_bDynamicTexturesCapable ? D3DLOCK_DISCARD : 0u);
    if (FAILED(hResult)) {
        Debug("NiDX9Renderer::LockDynamicTexture Failed> LockRect - ", hResult);
        return nullptr;
    }
    // The pitch is the distance in bytes between rows and can exceed a row's own size: with 100
    // pixels of 4 bytes and a pitch of 512, row 2 starts at byte 1024, not 800.
    iPitch = kLocked.Pitch;
    // Set only after LockRect succeeded, so a failed attempt leaves the data unlocked and can be
    // repeated.
    pkDynamic->SetLocked(true);
    return kLocked.pBits;
}

bool NiDX9Renderer::UnLockDynamicTexture(const NiTexture::RendererData* pkData) {
    NiDX9DynamicTextureData* pkDynamic = DynamicData(pkData);
    if (!pkDynamic || !pkDynamic->GetLocked()) {
        return false;
    }
    IDirect3DTexture9* pkD3DTexture = static_cast<IDirect3DTexture9*>(pkDynamic->GetD3DTexture());
    // The choice has to match the one LockDynamicTexture made, so m_bDynamicTexturesCapable must
    // not change while a texture is locked.
    IDirect3DTexture9* pkLockTexture =
        m_bDynamicTexturesCapable ? pkD3DTexture : pkDynamic->GetStagingTexture();
    if (!pkLockTexture) {
        return false;
    }
    HRESULT hResult = pkLockTexture->UnlockRect(0);
    if (FAILED(hResult)) {
        Debug("NiDX9Renderer::UnLockDynamicTexture Failed> UnlockRect - ", hResult);
        return false;
    }
    // Writes to the staging texture reach the Direct3D texture only through this copy, made after
    // the unlock; with dynamic support the caller has written into that texture directly.
    if (!m_bDynamicTexturesCapable) {
        hResult = m_spD3DDevice9->UpdateTexture(pkLockTexture, pkD3DTexture);
        if (FAILED(hResult)) {
            Debug("NiDX9Renderer::UnLockDynamicTexture Failed> UpdateTexture - ", hResult);
            return false;
        }
    }
    pkDynamic->SetLocked(false);
    return true;
}

const NiPixelFormat*
NiDX9Renderer::FindClosestPixelFormat(const NiTexture::FormatPrefs& kPrefs) const {
    return ChooseTargetFormat(kPrefs, GetTextureFormatTable(TEX_TABLE_TEXTURE));
}

const NiPixelFormat*
NiDX9Renderer::FindClosestDepthStencilFormat(const NiPixelFormat* pkFrontBufferFormat,
                                             std::uint32_t uiDepthBPP,
                                             std::uint32_t uiStencilBPP) const {
    if (!pkFrontBufferFormat || !m_pkBackBufferData || !m_pkDeviceInfo) {
        return nullptr;
    }
    // The display format behind the default group's back buffer, as creation chose it.
    const D3DPRESENT_PARAMETERS& kParams = m_pkBackBufferData->GetPresentParams();
    // The back buffer format is first turned into a table index and that into a display format,
    // because the two can differ: D3DFMT_A8R8G8B8 can be a back buffer format in Direct3D 9 but
    // not a display format.
    const D3DFORMAT eDisplayFormat = GetDisplayFormat(
        NiDX9DisplayFormatInfo::FrameBufferIndexOfFormat(kParams.BackBufferFormat));
    const D3DFORMAT eDepthStencil = m_pkDeviceInfo->FindDepthStencilFormat(
        kParams.Windowed != FALSE, eDisplayFormat, DetermineD3DFormat(*pkFrontBufferFormat),
        uiDepthBPP, uiStencilBPP);
    // D3DFMT_UNKNOWN stands for no match; it becomes null here so that no record is made for it.
    if (eDepthStencil == D3DFMT_UNKNOWN) {
        return nullptr;
    }
    // The caller frees the record.
    return NewPixelFormatFromD3DFormat(eDepthStencil).release();
}
