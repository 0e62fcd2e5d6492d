/*
 * Finds out which texture formats the device supports and builds the default textures from them.
 * Four tables, for plain and rendered textures and cube maps, are filled by asking the device
 * about each format kind, with null marking an unsupported one. Each table's default format is
 * then a borrowed pointer into that table, and the default pixel data is made from it. The order
 * therefore matters: tables, then defaults, then data. ResetDevice runs all this again after a
 * successful device reset, so the code replaces earlier results.
 */
#include <cstring>
#include <new>

#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/target/NiGeneratedPixelData.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"

namespace {

// The Direct3D format of each texture-format kind; unknown for the two palettised kinds.
constexpr D3DFORMAT kKindFormats[NI_DX9_TEXTURE_FORMAT_KINDS] = {
    D3DFMT_X1R5G5B5, D3DFMT_R5G6B5,       D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5,      D3DFMT_A4R4G4B4,
    D3DFMT_A8R8G8B8, D3DFMT_UNKNOWN,      D3DFMT_UNKNOWN,  D3DFMT_DXT1,          D3DFMT_DXT3,
    D3DFMT_DXT5,     D3DFMT_V8U8,         D3DFMT_L6V5U5,   D3DFMT_X8L8V8U8,      D3DFMT_L8,
    D3DFMT_A8,       D3DFMT_R16F,         D3DFMT_G16R16F,  D3DFMT_A16B16G16R16F, D3DFMT_R32F,
    D3DFMT_G32R32F,  D3DFMT_A32B32G32R32F};

// The kinds tried for a table's default format: 5-6-5, 5-5-5, 32-bit without alpha, 4-4-4-4,
// 5-5-5-1, 32-bit with alpha.
constexpr std::uint32_t kDefaultKinds[] = {1, 0, 2, 4, 3, 5};

} // namespace

// The table owns its entries. A kind's slot ends up null when the kind is palettised, has no pixel
// format or is refused by the device for this usage and resource type.
void NiDX9Renderer::BuildTextureFormatTable(NiPixelFormat** apkTable, std::uint32_t uiFlag,
                                            D3DRESOURCETYPE eResourceType) {
    const DWORD uiUsage = uiFlag == 1 ? D3DUSAGE_RENDERTARGET : 0;
    for (std::uint32_t uiKind = 0; uiKind < NI_DX9_TEXTURE_FORMAT_KINDS; uiKind++) {
        std::unique_ptr<NiPixelFormat> pkCopy;
        if (kKindFormats[uiKind] != D3DFMT_UNKNOWN) {
            pkCopy = NewPixelFormatFromD3DFormat(kKindFormats[uiKind]);
            if (pkCopy) {
                // The format carries its own kind, so the table index can be read back from it.
                pkCopy->SetExtraData(uiKind);
            }
        }
        // A table from an earlier run is freed here entry by entry, which leaves any pointer still
        // held to an old entry dangling.
        delete apkTable[uiKind];
        apkTable[uiKind] = nullptr;
        // Ownership passes to the table only on success; otherwise the unique_ptr frees the copy
        // at the end of the pass.
        if (pkCopy && SUCCEEDED(CheckDeviceFormat(uiUsage, eResourceType, kKindFormats[uiKind]))) {
            apkTable[uiKind] = pkCopy.release();
        }
    }
}

bool NiDX9Renderer::InitializeTextureDefaults() {
    BuildTextureFormatTable(m_aapkTextureFormats[TEX_TABLE_TEXTURE], 0, D3DRTYPE_TEXTURE);
    BuildTextureFormatTable(m_aapkTextureFormats[TEX_TABLE_RENDERED_TEXTURE], 1, D3DRTYPE_TEXTURE);
    BuildTextureFormatTable(m_aapkTextureFormats[TEX_TABLE_CUBE], 0, D3DRTYPE_CUBETEXTURE);
    BuildTextureFormatTable(m_aapkTextureFormats[TEX_TABLE_RENDERED_CUBE], 1, D3DRTYPE_CUBETEXTURE);

    for (std::uint32_t uiTable = 0; uiTable < TEX_TABLE_COUNT; uiTable++) {
        // The old pointer refers to an entry that the rebuild above has deleted.
        m_apkDefaultTextureFormat[uiTable] = nullptr;
        // The first supported kind wins: if 5-6-5 (kind 1) is missing but 5-5-5 (kind 0) is there,
        // kind 0 is taken.
        for (const std::uint32_t uiKind : kDefaultKinds) {
            if (m_aapkTextureFormats[uiTable][uiKind]) {
                m_apkDefaultTextureFormat[uiTable] = m_aapkTextureFormats[uiTable][uiKind];
                break;
            }
        }
        if (const NiPixelFormat* pkFormat = m_apkDefaultTextureFormat[uiTable]) {
            NiPixelDataPtr spData = new NiPixelData(4, 4, *pkFormat, 1, 1);
            if (spData->GetPixels()) {
                std::memset(spData->GetPixels(), 0xFF, spData->GetSizeInBytes());
            }
            m_aspDefaultTextureData[uiTable] = spData;
        }
    }

    const NiPixelFormat* pkDefault = m_apkDefaultTextureFormat[TEX_TABLE_TEXTURE];
    // Only the plain texture table must have a default; the other three may go without.
    // ResetDevice fails when this returns false.
    if (!pkDefault) {
        return false;
    }
    SetGeneratedPixelFormat(*pkDefault);

    // A 2 x 1 texture: one texel of all 0 bits, one of all 1 bits.
    NiPixelDataPtr spData = new NiPixelData(2, 1, *pkDefault, 1, 1);
    if (spData->GetPixels()) {
        std::uint8_t* pucPixels = spData->GetPixels();
        const std::uint32_t uiBits = pkDefault->GetBitsPerPixel();
        // The default kinds are all 16 or 32 bits wide. At 16 bits, bytes 0 and 1 become 0x00 and
        // bytes 2 and 3 become 0xFF.
        if (uiBits == 16 || uiBits == 32) {
            const std::uint32_t uiBytes = uiBits / 8;
            std::memset(pucPixels, 0x00, uiBytes);
            std::memset(pucPixels + uiBytes, 0xFF, uiBytes);
        }
    }
    m_spDefaultTexture = nullptr;
    if (spData) {
        m_spDefaultTexture = NiSourceTexture::CreateFromPixelData(
            spData, NiTexture::FormatPrefs(NiTexture::FormatPrefs::PIX_DEFAULT, 0, 0));
    }
    return true;
}
