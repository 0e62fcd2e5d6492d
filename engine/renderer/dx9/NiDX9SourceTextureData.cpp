/*
 * Turns the image of a source texture into a managed Direct3D texture and keeps it in step with
 * later edits. Creation hands cube maps to their own class, tries to load a file straight through
 * D3DX if the texture hints at it, and otherwise goes through choice of format, conversion,
 * CreateSurf and CopyDataToSurface. CreateSurf must run before the copy, since it fixes how many
 * top levels are skipped and the copy offsets its source levels by that number. The stored pixel
 * revision, palette and palette stamp are what Update compares to decide whether a new upload is
 * needed. Replaced data is left out of such updates.
 */
#include "engine/renderer/dx9/NiDX9SourceTextureData.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <strings.h>

#include "engine/core/image/NiImageConverter.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiBoundedString.h"
#include "engine/core/object/NiFile.h"
#include "engine/core/object/NiPathParts.h"
#include "engine/core/object/NiTypeRecord.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/core/target/NiGeneratedPixelData.h"
#include "engine/core/target/NiSourceCubeMap.h"
#include "engine/renderer/dx9/NiDX9ErrorNames.h"
#include "engine/renderer/dx9/NiDX9FormatTables.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9SourceCubeMapData.h"
#include "platform/d3dx9/D3DX9Texture.h"

namespace {

// The Direct3D formats a file loaded for the bump-map layout must be in.
constexpr D3DFORMAT g_aeBumpFormats[] = {
    D3DFMT_V8U8,   D3DFMT_Q8W8V8U8, D3DFMT_V16U16,   D3DFMT_Q16W16V16U16,
    D3DFMT_CxV8U8, D3DFMT_L6V5U5,   D3DFMT_X8L8V8U8, D3DFMT_A2W10V10U10,
};

// IsBumpFormat
//   Whether a file in that format can serve the bump-map layout.
bool IsBumpFormat(D3DFORMAT eFormat) {
    return std::find(std::begin(g_aeBumpFormats), std::end(g_aeBumpFormats), eFormat) !=
           std::end(g_aeBumpFormats);
}

// IsBlockCompressed
//   Whether the image holds 4 x 4 blocks (DXT1, DXT3, DXT5).
bool IsBlockCompressed(const NiPixelFormat& kFormat) {
    // A range test, so it relies on the block-compressed values standing next to each other in the
    // enum.
    return kFormat.GetFormat() >= NiPixelFormat::FORMAT_DXT1 &&
           kFormat.GetFormat() <= NiPixelFormat::FORMAT_DXT5;
}

// HalveUp
//   The next mipmap level's side: half of it, an odd side rounded up.
std::uint32_t HalveUp(std::uint32_t uiSide) {
    // 5 gives 3, 4 gives 2 and 1 stays 1, so repeated halving does not bring a side down to 0.
    return (uiSide + (uiSide & 1u)) / 2u;
}

// FormatBytes
//   The bytes of a level of that size in a Direct3D format: bits per pixel times pixels,
//   in bytes.
std::uint64_t FormatBytes(D3DFORMAT eFormat, std::uint32_t uiWidth, std::uint32_t uiHeight) {
    // The block-compressed sizes are set here by hand: DXT1 stores 4 bits per pixel, so 256 x 256
    // comes to 4 * 65536 / 8 = 32768 bytes.
    std::int32_t iBits = NiDX9FormatBitsPerPixel(eFormat);
    if (eFormat == D3DFMT_DXT1) {
        iBits = 4;
    } else if (eFormat >= D3DFMT_DXT2 && eFormat <= D3DFMT_DXT5) {
        iBits = 8;
    }
    // A format without a positive bit count adds 0 bytes. The product is taken in 64 bits so that
    // large sides do not wrap.
    const std::uint64_t uiBits = iBits > 0 ? static_cast<std::uint64_t>(iBits) : 0u;
    return uiBits * uiWidth * uiHeight / 8u;
}

// MipmapFor
//   Whether an image whose data is not replaced gets mipmaps by the texture's preference.
bool MipmapFor(const NiTexture::FormatPrefs& kPrefs) {
    switch (kPrefs.m_eMipMapped) {
    case NiTexture::FormatPrefs::MIP_YES:
        return true;
    case NiTexture::FormatPrefs::MIP_DEFAULT:
        return NiTexture::GetMipmapByDefault();
    default:
        return false;
    }
}

} // namespace

NiDX9SourceTextureData::NiDX9SourceTextureData(NiSourceTexture* pkTexture,
                                               NiDX9Renderer* pkRenderer)
    : NiDX9TextureData(pkTexture, pkRenderer), m_bReplaced(false), m_bMipmapped(false),
      m_uiByteSize(0), m_spPalette(nullptr), m_uiSkippedLevels(0), m_uiPixelRevision(0),
      m_uiPaletteRevision(0) {}

NiDX9SourceTextureData::~NiDX9SourceTextureData() {
    m_spPalette = nullptr;
}

NiDX9SourceTextureData* NiDX9SourceTextureData::GetAsSourceTexture() {
    return this;
}

NiPalette* NiDX9SourceTextureData::GetPalette() const {
    return m_spPalette;
}

NiPixelDataPtr NiDX9SourceTextureData::Replacement(NiTexture* pkTexture, std::uint32_t uiCode) {
    // The codes have the top bit set, so they arrive as negative numbers: 0x80000004 becomes
    // -2147483644.
    return GetGeneratedPixelData(pkTexture, static_cast<std::int32_t>(uiCode));
}

NiPixelDataPtr NiDX9SourceTextureData::ConvertForUpload(NiPixelData& kImage,
                                                        const NiPixelFormat& kFormat,
                                                        bool bMipmap) {
    if (NiImageConverter* pkConverter = NiImageConverter::GetInstance()) {
        return pkConverter->ConvertPixelData(kImage, kFormat, &kImage, bMipmap);
    }
    // Without a converter no mipmaps can be made, so bMipmap has no effect and the image goes up
    // with the levels it has.
    return kImage.GetPixelFormat() == kFormat ? NiPixelDataPtr(&kImage) : NiPixelDataPtr();
}

// Compares both the pointer and the stamp, to catch a swapped palette as well as one edited in
// place. The new state is stored before returning, so a second call with nothing changed gives
// false. An image without a palette counts as stamp 0.
bool NiDX9SourceTextureData::PaletteChanged(const NiPixelData& kImage) {
    NiPalette* pkPalette = kImage.GetPalette();
    const std::uint32_t uiStamp = pkPalette ? pkPalette->GetChangeStamp() : 0u;
    const bool bChanged = pkPalette != m_spPalette || uiStamp != m_uiPaletteRevision;
    m_spPalette = pkPalette;
    m_uiPaletteRevision = uiStamp;
    return bChanged;
}

NiDX9SourceTextureData* NiDX9SourceTextureData::Create(NiSourceTexture* pkTexture,
                                                       NiDX9Renderer* pkRenderer) {
    if (!pkTexture || !pkRenderer || !pkRenderer->GetD3DDevice()) {
        return nullptr;
    }
    // Has to come before the allocation below: a cube map needs the derived class, whose Create
    // does its own attaching.
    if (NiSourceCubeMap* pkCubeMap = NiDynamicCast<NiSourceCubeMap>(pkTexture)) {
        return NiDX9SourceCubeMapData::Create(pkCubeMap, pkRenderer);
    }
    NiDX9SourceTextureData* pkData = new NiDX9SourceTextureData(pkTexture, pkRenderer);

    const NiTexture::FormatPrefs& kPrefs = pkTexture->GetFormatPreferences();
    NiPixelDataPtr spImage = pkTexture->GetSourcePixelData();
    if (!spImage) {
        // The direct path is for textures without pixel data in memory. If it fails, the same data
        // object goes on to the converter path, which works because a failed load leaves its
        // fields unchanged.
        if (pkTexture->GetLoadDirectToRendererHint() &&
            pkData->LoadDirect(pkTexture->GetPlatformFilename(), pkRenderer, kPrefs)) {
            pkTexture->SetRendererData(pkData);
            return pkData;
        }
        NiImageConverter* pkConverter = NiImageConverter::GetInstance();
        if (pkConverter && pkTexture->GetPlatformFilename()) {
            spImage = pkConverter->ReadImageFile(pkTexture->GetPlatformFilename(), nullptr);
        }
    }

    const NiPixelFormat* pkDefault =
        pkRenderer->GetDefaultTextureFormat(NiDX9Renderer::TEX_TABLE_TEXTURE);
    const NiPixelFormat* const* apkTable =
        pkRenderer->GetTextureFormatTable(NiDX9Renderer::TEX_TABLE_TEXTURE);
    const NiPixelFormat* pkFormat = nullptr;
    // spInUse is the image the data describes, perhaps a replacement; spImage stays the source and
    // is what gets converted and asked for its palette.
    NiPixelDataPtr spInUse = spImage;
    if (!spImage) {
        spInUse = Replacement(pkTexture, REPLACE_NO_IMAGE);
        pkFormat = pkDefault;
        pkData->m_bReplaced = true;
        const char* pcName = pkTexture->GetFileName();
        NiDX9DebugText("Failed to find texture %s\n", pcName ? pcName : "");
    } else {
        const std::uint32_t uiFlags = pkRenderer->GetFlags();
        const bool bPow2 =
            IsPowerOfTwo(spImage->GetWidth(0)) && IsPowerOfTwo(spImage->GetHeight(0));
        // A 300 x 200 image goes on unchanged on a device that takes any size, with a restricted
        // format choice on a conditional one, and is replaced on a device with neither flag.
        if (bPow2 || (uiFlags & NiRenderer::CAPS_NONPOW2_TEXT)) {
            pkFormat = ChooseTextureFormat(spImage->GetPixelFormat(), kPrefs, apkTable);
        } else if (uiFlags & NiRenderer::CAPS_NONPOW2_CONDITIONAL_TEXT) {
            // Such a device takes no block-compressed texture of this size.
            NiTexture::FormatPrefs kChoice = kPrefs;
            // The preference is altered in a copy, so the texture's own setting stays COMPRESSED
            // for whoever reads it later.
            if (kChoice.m_ePixelLayout == NiTexture::FormatPrefs::COMPRESSED) {
                kChoice.m_ePixelLayout = NiTexture::FormatPrefs::TRUE_COLOR_32;
            }
            pkFormat = ChooseTextureFormat(spImage->GetPixelFormat(), kChoice, apkTable);
        } else {
            spInUse = Replacement(pkTexture, REPLACE_BAD_SIZE);
            pkFormat = pkDefault;
            pkData->m_bReplaced = true;
        }
        // The size was acceptable but no format in the table suits the image. The replaced test
        // keeps a bad-size replacement from being overwritten here.
        if (!pkFormat && !pkData->m_bReplaced) {
            spInUse = Replacement(pkTexture, REPLACE_NO_FORMAT);
            pkFormat = pkDefault;
            pkData->m_bReplaced = true;
        }
    }

    // The default format can be null too; the data then keeps the pixel format it was constructed
    // with.
    if (pkFormat) {
        pkData->m_kPixelFormat = *pkFormat;
    }
    if (spInUse) {
        // Taken from the source image and not from the converted copy, because Update compares it
        // with the source's revision.
        pkData->m_uiPixelRevision = spInUse->GetRevisionID();
        pkData->m_uiWidth = spInUse->GetWidth(0);
        pkData->m_uiHeight = spInUse->GetHeight(0);
    }
    pkData->m_bMipmapped = !pkData->m_bReplaced && MipmapFor(kPrefs);

    NiPixelDataPtr spUpload;
    // Replacements skip the conversion and are uploaded as they come, without a request for
    // mipmaps.
    if (pkData->m_bReplaced) {
        spUpload = spInUse;
    } else {
        spUpload = ConvertForUpload(*spImage, pkData->m_kPixelFormat, pkData->m_bMipmapped);
    }
    if (spUpload) {
        // The copy depends on the texture and the skip count CreateSurf leaves behind. The byte
        // size is recorded from the upload image whether or not the texture was made, with nothing
        // taken off for skipped levels.
        if (pkData->CreateSurf(*spUpload)) {
            pkData->CopyDataToSurface(*spUpload);
        }
        pkData->m_uiByteSize = spUpload->GetSizeInBytes() * spUpload->GetFaces();
    }
    // Stores the palette and stamp as the starting point for Update, which would otherwise see a
    // change on its first call and upload the same pixels again.
    if (spImage && spImage->GetPalette()) {
        pkData->PaletteChanged(*spImage);
    }
    // Attached even when no Direct3D texture could be made, so the texture has data but that data
    // may hold no texture.
    pkTexture->SetRendererData(pkData);
    return pkData;
}

// Reads the whole file into memory, lets D3DX inspect it, then has D3DX build the kind of texture
// the file holds. Of the preferences just the bump-map layout matters here; the file's own
// contents decide format and levels. Each false return leaves this object as it was, which Create
// relies on to fall back to the converter.
bool NiDX9SourceTextureData::LoadDirect(const char* pcFileName, NiDX9Renderer* pkRenderer,
                                        const NiTexture::FormatPrefs& kPrefs) {
    if (!pkRenderer || !pkRenderer->GetD3DDevice() || !pcFileName) {
        return false;
    }
    char acName[MAX_FILE_NAME];
    // At most 259 characters fit. A 300-character name loses its last 41, normally the extension
    // with them, and is then refused by the test below.
    BoundedStrcpy(acName, sizeof(acName), pcFileName);
    const NiPathParts kParts(acName);
    const char* pcExtension = kParts.GetExtension();
    if (strcasecmp(pcExtension, ".bmp") != 0 && strcasecmp(pcExtension, ".tga") != 0 &&
        strcasecmp(pcExtension, ".dds") != 0) {
        return false;
    }

    std::unique_ptr<NiFile> spFile = NiFile::Open(acName, NiFile::READ_ONLY, FILE_BUFFER_SIZE);
    if (!spFile || !spFile->IsGood()) {
        return false;
    }
    const std::uint32_t uiSize = spFile->GetFileSize();
    if (uiSize == 0) {
        return false;
    }
    // The non-throwing form turns a file too large for memory into a plain false, and a short read
    // is refused the same way rather than passing a partly filled buffer to D3DX.
    std::unique_ptr<std::uint8_t[]> spBytes(new (std::nothrow) std::uint8_t[uiSize]);
    if (!spBytes || spFile->Read(spBytes.get(), uiSize) != uiSize) {
        return false;
    }
    // The file is done with once its bytes are in memory, so it is closed before the slower
    // decoding.
    spFile.reset();

    D3DXIMAGE_INFO kInfo{};
    if (FAILED(D3DXGetImageInfoFromFileInMemory(spBytes.get(), uiSize, &kInfo))) {
        return false;
    }
    // Checked from the header information, before a texture is created that would have to be
    // thrown away.
    if (kPrefs.m_ePixelLayout == NiTexture::FormatPrefs::BUMPMAP && !IsBumpFormat(kInfo.Format)) {
        return false;
    }

    IDirect3DDevice9* pkDevice = pkRenderer->GetD3DDevice();
    IDirect3DBaseTexture9* pkD3DTexture = nullptr;
    // Starts as a failure, so a resource type that none of the cases handles ends in the false
    // return below.
    HRESULT hResult = D3DERR_INVALIDCALL;
    switch (kInfo.ResourceType) {
    case D3DRTYPE_TEXTURE: {
        IDirect3DTexture9* pkPlain = nullptr;
        hResult = D3DXCreateTextureFromFileInMemory(pkDevice, spBytes.get(), uiSize, &pkPlain);
        pkD3DTexture = pkPlain;
        break;
    }
    case D3DRTYPE_CUBETEXTURE: {
        IDirect3DCubeTexture9* pkCube = nullptr;
        hResult = D3DXCreateCubeTextureFromFileInMemory(pkDevice, spBytes.get(), uiSize, &pkCube);
        pkD3DTexture = pkCube;
        break;
    }
    case D3DRTYPE_VOLUMETEXTURE: {
        IDirect3DVolumeTexture9* pkVolume = nullptr;
        hResult =
            D3DXCreateVolumeTextureFromFileInMemory(pkDevice, spBytes.get(), uiSize, &pkVolume);
        pkD3DTexture = pkVolume;
        break;
    }
    default:
        break;
    }
    // D3DX has decoded the bytes into the texture by now, so the file's copy is not kept through
    // the steps that follow.
    spBytes.reset();
    // Held here until the data takes it over.
    d3d9::ComRef<IDirect3DBaseTexture9> spD3DTexture = d3d9::AdoptRef(pkD3DTexture);
    // On failure the local holder releases the texture. On success InitializeFromD3DTexture has
    // adopted the same single reference.
    if (FAILED(hResult) || !spD3DTexture || !InitializeFromD3DTexture(spD3DTexture)) {
        return false;
    }
    // Gives up the pointer without releasing it; otherwise the holder and the data would both
    // release one reference.
    spD3DTexture.Detach();
    return true;
}

bool NiDX9SourceTextureData::InitializeFromD3DTexture(IDirect3DBaseTexture9* pkD3DTexture) {
    if (!pkD3DTexture) {
        return false;
    }
    const std::uint32_t uiLevels = pkD3DTexture->GetLevelCount();
    const D3DRESOURCETYPE eType = pkD3DTexture->GetType();
    // Read whole before anything is kept, so that a refused texture leaves the data as it was.
    D3DFORMAT eFirstFormat = D3DFMT_UNKNOWN;
    std::uint32_t uiFirstWidth = 0;
    std::uint32_t uiFirstHeight = 0;
    std::uint64_t uiBytes = 0;
    // Each level is described by Direct3D itself, so the sizes need no halving rule here.
    for (std::uint32_t uiLevel = 0; uiLevel < uiLevels; uiLevel++) {
        D3DFORMAT eFormat = D3DFMT_UNKNOWN;
        std::uint32_t uiWidth = 0;
        std::uint32_t uiHeight = 0;
        std::uint32_t uiDepth = 1;
        // For a resource type other than the three handled ones this stays a failure, and the
        // texture is refused at its first level.
        HRESULT hResult = D3DERR_INVALIDCALL;
        if (eType == D3DRTYPE_VOLUMETEXTURE) {
            D3DVOLUME_DESC kDesc{};
            hResult =
                static_cast<IDirect3DVolumeTexture9*>(pkD3DTexture)->GetLevelDesc(uiLevel, &kDesc);
            eFormat = kDesc.Format;
            uiWidth = kDesc.Width;
            uiHeight = kDesc.Height;
            uiDepth = kDesc.Depth;
        } else {
            D3DSURFACE_DESC kDesc{};
            if (eType == D3DRTYPE_TEXTURE) {
                hResult =
                    static_cast<IDirect3DTexture9*>(pkD3DTexture)->GetLevelDesc(uiLevel, &kDesc);
            } else if (eType == D3DRTYPE_CUBETEXTURE) {
                hResult = static_cast<IDirect3DCubeTexture9*>(pkD3DTexture)
                              ->GetLevelDesc(uiLevel, &kDesc);
            }
            eFormat = kDesc.Format;
            uiWidth = kDesc.Width;
            uiHeight = kDesc.Height;
        }
        if (FAILED(hResult)) {
            return false;
        }
        if (uiLevel == 0) {
            // Palettised textures are refused here, which makes LoadDirect fail and sends Create
            // to the converter path.
            if (eFormat == D3DFMT_A8P8 || eFormat == D3DFMT_P8) {
                return false;
            }
            eFirstFormat = eFormat;
            uiFirstWidth = uiWidth;
            uiFirstHeight = uiHeight;
        }
        // Depth is 1 except for volumes, whose levels hold that many slices.
        uiBytes += FormatBytes(eFormat, uiWidth, uiHeight) * uiDepth;
    }
    // A cube's level description covers a single face. A one-level 64 x 64 DXT1 cube sums to 2048
    // bytes and becomes 12288.
    if (eType == D3DRTYPE_CUBETEXTURE) {
        uiBytes *= 6u;
    }
    m_uiLevels = uiLevels;
    m_bMipmapped = uiLevels != 1;
    if (uiLevels > 0) {
        m_uiWidth = uiFirstWidth;
        m_uiHeight = uiFirstHeight;
        m_kPixelFormat = NiPixelFormat();
        CreatePixelFormatFromD3DFormat(eFirstFormat, m_kPixelFormat);
    }
    // The sum is kept in 64 bits and capped, so a huge texture reports the largest 32-bit value
    // instead of a small wrapped one.
    m_uiByteSize = static_cast<std::uint32_t>(std::min<std::uint64_t>(uiBytes, UINT32_MAX));
    // Adopting adds no reference. Doing it for the pointer already held would make one reference
    // count as two and release it once too often.
    if (pkD3DTexture != m_spD3DTexture) {
        m_spD3DTexture = d3d9::AdoptRef(pkD3DTexture);
    }
    return true;
}

bool NiDX9SourceTextureData::CreateSurf(const NiPixelData& kImage) {
    const D3DFORMAT eFormat = DetermineD3DFormat(m_kPixelFormat);
    std::uint32_t uiWidth = kImage.GetWidth(0);
    std::uint32_t uiHeight = kImage.GetHeight(0);
    std::uint32_t uiLevels = 1;
    // A size that is not a power of two gets a single level unless the device takes such sizes
    // without conditions.
    if ((IsPowerOfTwo(uiWidth) && IsPowerOfTwo(uiHeight)) ||
        (m_pkRenderer->GetFlags() & NiRenderer::CAPS_NONPOW2_TEXT)) {
        uiLevels = std::max(kImage.GetMipmapLevels(), 1u);
    }
    // Capped so that at least one level is left. With 9 levels and a skip of 2 a 256 x 256 image
    // becomes a 64 x 64 texture of 7 levels; a skip of 20 is cut to 8 and leaves the 1 x 1 level.
    const std::uint32_t uiSkip = std::min(uiLevels - 1, m_pkRenderer->GetMipmapSkipLevel());
    for (std::uint32_t ui = 0; ui < uiSkip; ui++) {
        uiWidth = HalveUp(uiWidth);
        uiHeight = HalveUp(uiHeight);
    }
    // This is the size of the texture's top level after skipping, not of the image. It is stored
    // along with the skip count before the texture is made, so both are set even if that fails.
    m_uiWidth = uiWidth;
    m_uiHeight = uiHeight;
    m_uiSkippedLevels = uiSkip;

    d3d9::ComRef<IDirect3DTexture9> spD3DTexture;
    const HRESULT hResult = m_pkRenderer->GetD3DDevice()->CreateTexture(
        uiWidth, uiHeight, uiLevels - uiSkip, 0, eFormat, D3DPOOL_MANAGED, spD3DTexture.Out(),
        nullptr);
    if (FAILED(hResult) || !spD3DTexture) {
        NiDX9DebugText("NiDX9SourceTextureData::CreateSurf> Failed CreateImageSurface - %s\n",
                       GetD3DErrorName(hResult));
        return false;
    }
    m_spD3DTexture = spD3DTexture;
    return true;
}

void NiDX9SourceTextureData::CopyDataToSurface(const NiPixelData& kImage) {
    // Data loaded directly from a file can hold a cube or volume texture, for which the cast below
    // would be wrong.
    if (!m_spD3DTexture || m_spD3DTexture->GetType() != D3DRTYPE_TEXTURE) {
        return;
    }
    IDirect3DTexture9* pkD3DTexture = static_cast<IDirect3DTexture9*>(m_spD3DTexture.Get());
    // Counts the image's levels, skipped ones included, so it can be larger than the number of
    // levels in the texture.
    m_uiLevels = kImage.GetMipmapLevels();
    // An image given to a later upload may have fewer levels than were skipped. With 1 level and 2
    // skipped the plain difference would wrap to 4294967295; here it is 0 and nothing is copied.
    const std::uint32_t uiCopies =
        m_uiLevels > m_uiSkippedLevels ? m_uiLevels - m_uiSkippedLevels : 0u;
    for (std::uint32_t ui = 0; ui < uiCopies; ui++) {
        d3d9::ComRef<IDirect3DSurface9> spSurface;
        const HRESULT hResult = pkD3DTexture->GetSurfaceLevel(ui, spSurface.Out());
        if (FAILED(hResult) || !spSurface) {
            NiDX9DebugText(
                "NiDX9SourceTextureData::CopyDataToSurface> Failed GetSurfaceLevel (%d)- %s",
                static_cast<int>(ui), GetD3DErrorName(hResult));
            return;
        }
        // The surface index starts at 0 while the image starts past the skipped levels: with 2
        // skipped, surface 0 receives image level 2.
        CopyLevel(kImage, m_uiSkippedLevels + ui, spSurface, 0);
    }
}

bool NiDX9SourceTextureData::CopyLevel(const NiPixelData& kImage, std::uint32_t uiLevel,
                                       IDirect3DSurface9* pkSurface, std::uint32_t uiFace) {
    D3DSURFACE_DESC kDesc{};
    HRESULT hResult = pkSurface->GetDesc(&kDesc);
    if (FAILED(hResult)) {
        NiDX9DebugText("NiDX9SourceTextureData::CopyDataToSurface> Failed GetDesc - %s",
                       GetD3DErrorName(hResult));
        return false;
    }
    D3DLOCKED_RECT kLocked{};
    hResult = pkSurface->LockRect(&kLocked, nullptr, 0);
    if (FAILED(hResult)) {
        NiDX9DebugText("NiDX9SourceTextureData::CopyDataToSurface> Failed GetSurfaceLevel - %s",
                       GetD3DErrorName(hResult));
        return false;
    }

    const std::uint8_t* pucSource = kImage.GetPixels(uiLevel, uiFace);
    const std::uint32_t uiWidth = kImage.GetWidth(uiLevel);
    std::uint64_t uiRowBytes = static_cast<std::uint64_t>(kImage.GetPixelStride()) * uiWidth;
    // The height is limited in pixels first and turned into block rows afterwards; the other order
    // would compare blocks with pixels.
    std::uint64_t uiRows = std::min(kImage.GetHeight(uiLevel), kDesc.Height);
    if (IsBlockCompressed(kImage.GetPixelFormat())) {
        // Partly filled blocks count as whole ones. A 10 x 10 DXT1 level has (10 + 3) / 4 = 3
        // block rows of 3 blocks, 24 bytes a row. For such surfaces the pitch also spans one row
        // of blocks.
        uiRows = (uiRows + 3u) / 4u;
        uiRowBytes = ((uiWidth + 3u) / 4u) * (kDesc.Format == D3DFMT_DXT1 ? 8u : 16u);
    }
    // A pitch that is not positive becomes 0, so the row loop copies 0 bytes a time instead of
    // stepping with a huge unsigned value.
    const std::uint64_t uiPitch =
        kLocked.Pitch > 0 ? static_cast<std::uint64_t>(kLocked.Pitch) : 0u;
    // An image is never read past its level, however the surface is shaped.
    const bool bFits = pucSource && uiRowBytes * uiRows <= kImage.GetSizeInBytes(uiLevel);
    if (bFits) {
        auto* pucDest = static_cast<std::uint8_t*>(kLocked.pBits);
        // Equal widths mean there is no padding between rows, so the level goes over in one block.
        if (uiRowBytes == uiPitch) {
            std::memcpy(pucDest, pucSource, static_cast<std::size_t>(uiRowBytes * uiRows));
        } else {
            // The image's rows are packed while the surface's are a pitch apart. With rows of 400
            // bytes and a pitch of 512, 400 bytes are copied and the destination moves on by 512,
            // leaving the 112 bytes of padding alone.
            const std::size_t uiCopy = static_cast<std::size_t>(std::min(uiRowBytes, uiPitch));
            for (std::uint64_t uiRow = 0; uiRow < uiRows; uiRow++) {
                std::memcpy(pucDest, pucSource, uiCopy);
                pucSource += uiRowBytes;
                pucDest += uiPitch;
            }
        }
    }
    // Reached whether or not the image fitted; returning early on a misfit would leave the surface
    // locked.
    pkSurface->UnlockRect();
    return bFits;
}

void NiDX9SourceTextureData::Update() {
    // The constructor accepts nothing but a source texture, which is what makes this cast valid.
    NiSourceTexture* pkTexture = static_cast<NiSourceTexture*>(m_pkTexture);
    NiPixelData* pkImage = pkTexture ? pkTexture->GetSourcePixelData() : nullptr;
    // Textures whose pixels came from a file without being kept as pixel data stop here and are
    // not refreshed.
    if (m_bReplaced || !pkImage) {
        return;
    }
    // Evaluated before the test and kept in a variable, because the call also stores the palette;
    // a changed revision must not cause it to be skipped.
    const bool bPaletteChanged = PaletteChanged(*pkImage);
    if (pkImage->GetRevisionID() == m_uiPixelRevision && !bPaletteChanged) {
        return;
    }
    // Uses the format and mipmap choice from creation, since the Direct3D texture is reused and
    // not made again. Its size and skip count stay as well, even if the new image has other
    // dimensions.
    const NiPixelDataPtr spUpload = ConvertForUpload(*pkImage, m_kPixelFormat, m_bMipmapped);
    // Taken over whatever the conversion gave, so a failed one is not repeated on each call but
    // waits for the next change of the image or its palette.
    m_uiPixelRevision = pkImage->GetRevisionID();
    if (spUpload && m_spD3DTexture) {
        CopyDataToSurface(*spUpload);
    }
}
