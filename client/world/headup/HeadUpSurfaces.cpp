/*
 * Makes the textures, surfaces and fonts that head-up text is drawn with. A texture starts as
 * cleared pixel data and is handed out only once its device texture exists, so that its surface
 * can be fetched right away. Each function answers null on failure and leaves nothing half made
 * behind.
 */
#include "client/world/headup/HeadUpSurfaces.h"

#include <cstring>
#include <new>

#include "client/services/Fonts.h"
#include "client/ui/KtScreenQuad.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiPixelFormat.h"

namespace {

// Switches texture preloading on for its lifetime, so that a new texture's device texture
// exists at once, and restores the setting after.
class PreloadingOn {
public:
    PreloadingOn() : m_bBefore(NiSourceTexture::GetUsePreloading()) {
        NiSourceTexture::SetUsePreloading(true);
    }
    ~PreloadingOn() { NiSourceTexture::SetUsePreloading(m_bBefore); }

    // A copy would restore the setting a second time, perhaps after someone else had changed it.
    PreloadingOn(const PreloadingOn&) = delete;
    PreloadingOn& operator=(const PreloadingOn&) = delete;

private:
    bool m_bBefore;
};

} // namespace

NiSourceTexturePtr CreateHeadUpTexture(std::uint32_t uiWidth, std::uint32_t uiHeight, bool bAlpha) {
    // Has to live until the texture is made below; its destructor then restores the setting on
    // every return path, the early ones included.
    PreloadingOn kPreloading;
    const NiPixelFormat& kFormat = bAlpha ? NiPixelFormat::RGBA32 : NiPixelFormat::RGB24;
    NiRefPtr<NiPixelData> spPixels = new (std::nothrow) NiPixelData(uiWidth, uiHeight, kFormat);
    // Two failures are caught here: the object itself could not be allocated, or it exists without
    // a pixel buffer to clear.
    if (!spPixels || spPixels->GetPixels() == nullptr) {
        return nullptr;
    }
    // Nothing is drawn yet: fully transparent (or black) everywhere.
    std::memset(spPixels->GetPixels(), 0, spPixels->GetSizeInBytes());
    const NiTexture::FormatPrefs kPrefs{NiTexture::FormatPrefs::TRUE_COLOR_32,
                                        bAlpha ? NiTexture::FormatPrefs::ALPHA_SMOOTH
                                               : NiTexture::FormatPrefs::ALPHA_NONE,
                                        NiTexture::FormatPrefs::MIP_NO};
    NiSourceTexturePtr spTexture = NiSourceTexture::CreateFromPixelData(spPixels, kPrefs);
    if (!spTexture || KtScreenQuad::GetDeviceTexture(spTexture) == nullptr) {
        return nullptr;
    }
    return spTexture;
}

IDirect3DSurface9* GetHeadUpSurface(const NiTexture* pkTexture) {
    IDirect3DBaseTexture9* pkBase = KtScreenQuad::GetDeviceTexture(pkTexture);
    // The cast below is valid only for a plain 2D texture; cube and volume textures share the same
    // base interface.
    if (pkBase == nullptr || pkBase->GetType() != D3DRTYPE_TEXTURE) {
        return nullptr;
    }
    IDirect3DSurface9* pkSurface = nullptr;
    if (FAILED(static_cast<IDirect3DTexture9*>(pkBase)->GetSurfaceLevel(0, &pkSurface))) {
        return nullptr;
    }
    return pkSurface;
}

HFONT CreateHeadUpFont(int iSlot) {
    const FontDesc* pkDesc = GetFontDesc(iSlot);
    if (pkDesc == nullptr) {
        return nullptr;
    }
    LOGFONTA kFont = {};
    kFont.lfHeight = pkDesc->iHeight;
    kFont.lfWeight = pkDesc->iWeight;
    kFont.lfCharSet = static_cast<BYTE>(pkDesc->uiCharset);
    kFont.lfOutPrecision = static_cast<BYTE>(pkDesc->uiOutPrecision);
    kFont.lfQuality = static_cast<BYTE>(pkDesc->uiQuality);
    kFont.lfPitchAndFamily = static_cast<BYTE>(pkDesc->uiPitchAndFamily);
    if (pkDesc->pcFace != nullptr) {
        // At most 31 characters are copied into the 32 of the zeroed field, so a longer face name
        // is cut but still ends with a zero.
        std::strncpy(kFont.lfFaceName, pkDesc->pcFace, LF_FACESIZE - 1);
    }
    // The caller owns the font and frees it with DeleteObject.
    return CreateFontIndirectA(&kFont);
}
