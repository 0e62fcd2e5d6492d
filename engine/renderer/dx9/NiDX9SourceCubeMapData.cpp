/*
 * Builds and refreshes the Direct3D cube texture behind a source cube map. Creation settles on an
 * image, swaps in a replacement when that image is missing, badly sized or has no fitting format,
 * then converts it, makes the texture and fills it through CopyFace, which leaves the row copying
 * to the inherited CopyLevel. The new data is attached to the cube map as the last step, so a
 * failure before that leaves the cube map as it was. Update later keeps the format and mipmap
 * choice fixed at creation and uploads into the same texture.
 */
#include "engine/renderer/dx9/NiDX9SourceCubeMapData.h"

#include <new>

#include "engine/core/image/NiImageConverter.h"
#include "engine/core/target/NiSourceCubeMap.h"
#include "engine/renderer/dx9/NiDX9ErrorNames.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"

NiDX9SourceCubeMapData::NiDX9SourceCubeMapData(NiSourceCubeMap* pkCubeMap,
                                               NiDX9Renderer* pkRenderer)
    : NiDX9SourceTextureData(pkCubeMap, pkRenderer), m_uiCubePixelRevision(0) {}

NiDX9SourceCubeMapData* NiDX9SourceCubeMapData::Create(NiSourceCubeMap* pkCubeMap,
                                                       NiDX9Renderer* pkRenderer) {
    if (!pkCubeMap || !pkRenderer || !pkRenderer->GetD3DDevice()) {
        return nullptr;
    }
    // A null slot is a format kind without a cube format; one filled slot is enough to go on.
    const NiPixelFormat* const* apkCubeTable =
        pkRenderer->GetTextureFormatTable(NiDX9Renderer::TEX_TABLE_CUBE);
    bool bAnyFormat = false;
    for (std::uint32_t ui = 0; ui < NI_DX9_TEXTURE_FORMAT_KINDS; ui++) {
        bAnyFormat = bAnyFormat || apkCubeTable[ui] != nullptr;
    }
    if (!bAnyFormat) {
        NiDX9DebugText("NiDX9SourceCubeMapData::Create> No Cube Map texture formats supported\n");
        return nullptr;
    }
    NiDX9SourceCubeMapData* pkData = new NiDX9SourceCubeMapData(pkCubeMap, pkRenderer);

    NiImageConverter* pkConverter = NiImageConverter::GetInstance();
    // Pixel data already in memory wins over the file, which is read just when there is none.
    NiPixelDataPtr spFirst = pkCubeMap->GetSourcePixelData();
    if (!spFirst && pkConverter && pkCubeMap->GetPlatformFilename()) {
        spFirst = pkConverter->ReadImageFile(pkCubeMap->GetPlatformFilename(), nullptr);
    }
    NiPixelDataPtr spImage = spFirst;
    if (!spImage) {
        spImage = Replacement(pkCubeMap, REPLACE_CUBE_NO_IMAGE);
        pkData->m_bReplaced = true;
    }
    // 256 x 128 fails as not square; 96 x 96 fails because 96 & 95 is 64, not 0. A replacement
    // already chosen skips the test.
    if (!pkData->m_bReplaced &&
        (spImage->GetWidth(0) != spImage->GetHeight(0) || !IsPowerOfTwo(spImage->GetWidth(0)))) {
        spImage = Replacement(pkCubeMap, REPLACE_CUBE_BAD_SIZE);
        pkData->m_bReplaced = true;
    }

    const NiTexture::FormatPrefs& kPrefs = pkCubeMap->GetFormatPreferences();
    // Replaced data takes its format from the plain texture table, while a real image is matched
    // against the cube table below.
    const NiPixelFormat* pkDefault =
        pkRenderer->GetDefaultTextureFormat(NiDX9Renderer::TEX_TABLE_TEXTURE);
    const NiPixelFormat* pkFormat = pkDefault;
    if (!pkData->m_bReplaced) {
        pkFormat = ChooseTextureFormat(spFirst->GetPixelFormat(), kPrefs, apkCubeTable);
        // A palettised source is turned away even when the cube table offered a format for it.
        if (!pkFormat || IsPalettized(spFirst->GetPixelFormat())) {
            spImage = Replacement(pkCubeMap, REPLACE_CUBE_NO_FORMAT);
            pkFormat = pkDefault;
            pkData->m_bReplaced = true;
        }
    }

    switch (kPrefs.m_eMipMapped) {
    case NiTexture::FormatPrefs::MIP_YES:
        pkData->m_bMipmapped = !pkData->m_bReplaced;
        break;
    case NiTexture::FormatPrefs::MIP_DEFAULT:
        pkData->m_bMipmapped = NiTexture::GetMipmapByDefault() && pkRenderer->GetMipmapCubeMaps();
        break;
    default:
        pkData->m_bMipmapped = false;
        break;
    }

    if (pkFormat) {
        pkData->m_kPixelFormat = *pkFormat;
    }
    if (spImage) {
        pkData->m_uiWidth = spImage->GetWidth(0);
        pkData->m_uiHeight = pkData->m_uiWidth;
    }

    NiPixelDataPtr spUpload;
    if (pkData->m_bReplaced) {
        spUpload = spImage;
    } else {
        spUpload = ConvertForUpload(*spImage, pkData->m_kPixelFormat, pkData->m_bMipmapped);
    }
    if (!spUpload && !pkData->m_bReplaced) {
        // The replacement is built in the default format, so the data takes that format too.
        spUpload = Replacement(pkCubeMap, REPLACE_CUBE_NO_FORMAT);
        if (pkDefault) {
            pkData->m_kPixelFormat = *pkDefault;
        }
        pkData->m_bReplaced = true;
    }
    // Not even a replacement was to be had. The data is not attached yet, so deleting it leaves no
    // dangling pointer in the cube map.
    if (!spUpload) {
        delete pkData;
        return nullptr;
    }
    pkData->m_uiByteSize = spUpload->GetSizeInBytes() * spUpload->GetFaces();
    // A replacement chosen after the size was stored can have another edge than the source image,
    // so the size is read again before the texture is made from it.
    if (pkData->m_bReplaced) {
        pkData->m_uiWidth = spUpload->GetWidth(0);
        pkData->m_uiHeight = spUpload->GetHeight(0);
    }
    // Without cube mipmaps in the renderer the texture gets one level, even if MIP_YES gave the
    // upload image a whole chain; CopyFace stops at this count.
    pkData->m_uiLevels = pkRenderer->GetMipmapCubeMaps() ? spUpload->GetMipmapLevels() : 1u;
    pkData->m_uiCubePixelRevision = spUpload->GetRevisionID();

    d3d9::ComRef<IDirect3DCubeTexture9> spCubeTexture;
    // In the managed pool Direct3D keeps a system-memory copy, so the surfaces can be locked for
    // the upload and the contents survive a device reset.
    const HRESULT hResult = pkRenderer->GetD3DDevice()->CreateCubeTexture(
        pkData->m_uiWidth, pkData->m_uiLevels, 0, DetermineD3DFormat(pkData->m_kPixelFormat),
        D3DPOOL_MANAGED, spCubeTexture.Out(), nullptr);
    if (FAILED(hResult) || !spCubeTexture) {
        if (FAILED(hResult)) {
            NiDX9DebugText("NiDX9SourceCubeMapData::CreateCubeMap> Failed CreateCubeTexture - %s\n",
                           GetD3DErrorName(hResult));
        }
        delete pkData;
        return nullptr;
    }
    pkData->m_spD3DTexture = spCubeTexture;
    for (std::uint32_t uiFace = 0; uiFace < NiSourceCubeMap::FACE_COUNT; uiFace++) {
        pkData->CopyFace(*spUpload, uiFace);
    }
    // Records the palette and its stamp now, so that the first Update does not take an unchanged
    // palette for a new one.
    if (spImage && spImage->GetPalette()) {
        pkData->PaletteChanged(*spImage);
    }
    pkCubeMap->SetRendererData(pkData);
    return pkData;
}

void NiDX9SourceCubeMapData::CopyFace(const NiPixelData& kImage, std::uint32_t uiFace) {
    // The type test makes the cast below valid, and a face the image does not have is left as it
    // is.
    if (!m_spD3DTexture || m_spD3DTexture->GetType() != D3DRTYPE_CUBETEXTURE ||
        uiFace >= kImage.GetFaces()) {
        return;
    }
    IDirect3DCubeTexture9* pkCubeTexture =
        static_cast<IDirect3DCubeTexture9*>(m_spD3DTexture.Get());
    // The index is used unchanged, so the image's faces must be in Direct3D's order: +X, -X, +Y,
    // -Y, +Z, -Z for 0 to 5.
    const D3DCUBEMAP_FACES eFace = static_cast<D3DCUBEMAP_FACES>(uiFace);
    for (std::uint32_t uiLevel = 0; uiLevel < m_uiLevels && uiLevel < kImage.GetMipmapLevels();
         uiLevel++) {
        d3d9::ComRef<IDirect3DSurface9> spSurface;
        const HRESULT hResult = pkCubeTexture->GetCubeMapSurface(eFace, uiLevel, spSurface.Out());
        if (FAILED(hResult) || !spSurface) {
            NiDX9DebugText(
                "NiDX9SourceCubeMapData::CopyDataToSurface> Failed GetSurfaceLevel (%d)- %s",
                static_cast<int>(uiLevel), GetD3DErrorName(hResult));
            return;
        }
        CopyLevel(kImage, uiLevel, spSurface, uiFace);
    }
}

void NiDX9SourceCubeMapData::Update() {
    NiSourceCubeMap* pkCubeMap = static_cast<NiSourceCubeMap*>(m_pkTexture);
    NiPixelData* pkImage = pkCubeMap ? pkCubeMap->GetSourcePixelData() : nullptr;
    if (m_bReplaced || !pkImage) {
        return;
    }
    // Called ahead of the revision test because it also stores the palette; inside the condition
    // it could be skipped, and the next call would then upload once more.
    const bool bPaletteChanged = PaletteChanged(*pkImage);
    if (pkImage->GetRevisionID() == m_uiCubePixelRevision && !bPaletteChanged) {
        return;
    }
    const NiPixelDataPtr spUpload = ConvertForUpload(*pkImage, m_kPixelFormat, m_bMipmapped);
    // Stored even when the conversion gave nothing, so an image that cannot be converted is not
    // tried again until it changes.
    m_uiCubePixelRevision = pkImage->GetRevisionID();
    if (spUpload && m_spD3DTexture) {
        for (std::uint32_t uiFace = 0; uiFace < spUpload->GetFaces(); uiFace++) {
            CopyFace(*spUpload, uiFace);
        }
    }
}
