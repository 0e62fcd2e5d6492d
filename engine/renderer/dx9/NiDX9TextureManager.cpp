/*
 * Drawing and precaching both reach a texture's renderer data through FindOrCreateData, which
 * looks it up and makes it under the renderer's texture lock. Drawing then brings source data up
 * to date before handing out the Direct3D texture, while precaching stops once the data exists.
 * The format query takes its own path through the renderer. The public methods test the texture
 * and the renderer first, because the shared helper dereferences both.
 */
#include "engine/renderer/dx9/NiDX9TextureManager.h"

#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiTypeRecord.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9SourceTextureData.h"
#include "engine/renderer/dx9/NiDX9TextureData.h"

namespace {

// IsPowerOfTwo
//   Whether the value is a power of two; false for 0.
bool IsPowerOfTwo(std::uint32_t uiValue) {
    // Subtracting 1 flips the lowest set bit and those below it, so the AND is 0 only for a single
    // set bit: 8 & 7 = 0, but 12 & 11 = 8.
    return uiValue != 0 && (uiValue & (uiValue - 1)) == 0;
}

} // namespace

NiDX9TextureManager::NiDX9TextureManager(NiDX9Renderer* pkRenderer)
    : m_spD3DDevice(pkRenderer ? pkRenderer->GetD3DDevice() : nullptr), m_pkRenderer(pkRenderer) {}

NiDX9TextureManager::~NiDX9TextureManager() = default;

NiDX9TextureData* NiDX9TextureManager::FindOrCreateData(NiTexture* pkTexture, bool& bCreated) {
    bCreated = false;
    NiRendererLock& kLock = m_pkRenderer->GetTextureLock();
    // The lookup and the creation share one lock, so two threads coming through here cannot both
    // find no data and each make some.
    kLock.Lock();
    NiTexture::RendererData* pkData = pkTexture->GetRendererData();
    if (!pkData) {
        if (NiSourceTexture* pkSource = NiDynamicCast<NiSourceTexture>(pkTexture)) {
            pkData = NiDX9SourceTextureData::Create(pkSource, m_pkRenderer);
            bCreated = pkData != nullptr;
        }
    }
    kLock.Unlock();
    // The cast gives null both for missing data and for data of another type, so callers need one
    // test only.
    return dynamic_cast<NiDX9TextureData*>(pkData);
}

IDirect3DBaseTexture9* NiDX9TextureManager::PrepareTextureForRendering(NiTexture* pkTexture,
                                                                       bool& bChanged,
                                                                       bool& bMipmap,
                                                                       bool& bNonPow2) {
    bChanged = false;
    bMipmap = false;
    bNonPow2 = false;
    if (!pkTexture || !m_pkRenderer) {
        return nullptr;
    }
    NiDX9TextureData* pkData = FindOrCreateData(pkTexture, bChanged);
    if (!pkData) {
        return nullptr;
    }
    bNonPow2 = !IsPowerOfTwo(pkData->GetWidth()) || !IsPowerOfTwo(pkData->GetHeight());
    // Rendered and dynamic textures leave here without an Update, and bMipmap stays false for them
    // whatever their level count.
    if (pkData->GetAsRenderedTexture() || pkData->GetAsDynamicTexture()) {
        return pkData->GetD3DTexture();
    }
    if (NiDX9SourceTextureData* pkSource = pkData->GetAsSourceTexture()) {
        // A static texture's pixels are taken not to change once uploaded.
        if (!pkSource->GetD3DTexture()) {
            // Data may exist before its Direct3D texture does, for instance after PrecacheTexture;
            // the first draw fills it in and reports a change.
            pkSource->Update();
            bChanged = true;
        } else if (!static_cast<NiSourceTexture*>(pkTexture)->GetStatic()) {
            pkSource->Update();
        }
    }
    bMipmap = pkData->GetLevels() > 1;
    return pkData->GetD3DTexture();
}

bool NiDX9TextureManager::PrecacheTexture(NiTexture* pkTexture, std::uint32_t, std::uint32_t) {
    if (!pkTexture || !m_pkRenderer) {
        return false;
    }
    bool bCreated = false;
    NiDX9TextureData* pkData = FindOrCreateData(pkTexture, bCreated);
    if (!pkData) {
        return false;
    }
    // Source data counts as precached even without a Direct3D texture, since
    // PrepareTextureForRendering calls Update when it finds none.
    if (pkData->GetAsSourceTexture()) {
        return true;
    }
    return pkData->GetD3DTexture() != nullptr;
}

std::uint32_t NiDX9TextureManager::GetTextureFormatIndex(NiTexture* pkTexture) {
    if (!pkTexture || !m_pkRenderer) {
        return NI_DX9_TEXTURE_FORMAT_KINDS;
    }
    if (!pkTexture->GetRendererData()) {
        NiSourceTexture* pkSource = NiDynamicCast<NiSourceTexture>(pkTexture);
        if (!pkSource || !m_pkRenderer->CreateSourceTextureRendererData(pkSource)) {
            return NI_DX9_TEXTURE_FORMAT_KINDS;
        }
    }
    // The data is read from the texture again, as the creation call above is only tested for
    // success.
    const NiDX9TextureData* pkData = dynamic_cast<NiDX9TextureData*>(pkTexture->GetRendererData());
    if (!pkData) {
        return NI_DX9_TEXTURE_FORMAT_KINDS;
    }
    return pkData->GetPixelFormat()->GetExtraData();
}
