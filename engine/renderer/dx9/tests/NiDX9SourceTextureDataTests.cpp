/*
 * Tests how source textures and source cube maps become Direct3D 9 textures: the choice of format,
 * conversion, upload, replacement pictures, updates, purges and direct loading through D3DX. The
 * helpers build image file bytes from one shared pattern, and a texture is made from such a file
 * or from pixel data. The test then reads its renderer data through SourceData and compares the
 * levels with the image or with the converter's own result. Calls to the device are recorded in
 * d3d9::Calls(), so tests can also count them, look at their arguments or make one fail. A
 * renderer must exist before a texture is made, and a test that needs several renderers drops its
 * textures before the renderer they belong to.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/image/NiPalette.h"
#include "engine/core/target/NiGeneratedPixelData.h"
#include "engine/core/target/NiRenderedTexture.h"
#include "engine/core/target/NiSourceCubeMap.h"
#include "engine/renderer/dx9/NiDX9SourceCubeMapData.h"
#include "engine/renderer/dx9/NiDX9TextureManager.h"
#include "engine/renderer/dx9/tests/NiDX9SourceTextureTestSupport.h"
#include "platform/d3d9/DeviceControl.h"
#include "testkit/DebugOutputCapture.h"
#include "testkit/ImageFileWriter.h"
#include "testkit/PngWriter.h"

namespace {

using ni_dx9_test::MakeImage;
using ni_dx9_test::PatternByte;
using Prefs = NiTexture::FormatPrefs;

// Asks for mipmaps outright, so the tests that use it do not depend on the flag set by
// NiTexture::SetMipmapByDefault.
constexpr Prefs TRUE_COLOR_MIPMAPPED(Prefs::TRUE_COLOR_32, Prefs::ALPHA_DEFAULT, Prefs::MIP_YES);

// Stored pixel rows of an image of that size: B, G, R (and A) bytes of the pattern.
std::vector<std::uint8_t> StoredRow(std::uint32_t uiWidth, std::uint32_t uiY,
                                    std::uint32_t uiChannels) {
    // The row is packed without padding: 8 pixels of 3 channels give 24 bytes. Any alignment a
    // file format wants is left to its writer.
    std::vector<std::uint8_t> kRow;
    for (std::uint32_t uiX = 0; uiX < uiWidth; uiX++) {
        for (std::uint32_t uiC = 0; uiC < uiChannels; uiC++) {
            kRow.push_back(PatternByte(uiX, uiY, uiC));
        }
    }
    return kRow;
}

// Only the size and the pixels are set, so the rest of the header comes from the writer's
// defaults. The rows are joined into one run from row 0 on: 8 x 4 pixels give 96 bytes.
std::string TgaBytes(std::uint16_t usWidth, std::uint16_t usHeight) {
    TgaWriteOptions kOptions;
    kOptions.width = usWidth;
    kOptions.height = usHeight;
    for (std::uint32_t uiY = 0; uiY < usHeight; uiY++) {
        const std::vector<std::uint8_t> kRow = StoredRow(usWidth, uiY, 3);
        kOptions.pixels.insert(kOptions.pixels.end(), kRow.begin(), kRow.end());
    }
    return WriteTga(kOptions);
}

std::string BmpBytes(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    BmpWriteOptions kOptions;
    kOptions.width = uiWidth;
    // A negative height marks a bitmap stored from the top down, so the first row pushed is the
    // top row of the image, in the order in which the loop makes them.
    kOptions.height = -static_cast<std::int32_t>(uiHeight);
    for (std::uint32_t uiY = 0; uiY < uiHeight; uiY++) {
        kOptions.rows.push_back(StoredRow(uiWidth, uiY, 3));
    }
    return WriteBmp(kOptions);
}

// An uncompressed 32-bit DDS file with a chain of uiLevels levels.
std::string DdsBytes(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiLevels) {
    DdsWriteOptions kOptions;
    kOptions.width = uiWidth;
    kOptions.height = uiHeight;
    kOptions.flags = 0x1007 | 0x20000;
    kOptions.mipmapCount = uiLevels;
    kOptions.pixelFormatFlags = 0x41;
    kOptions.bitCount = 32;
    // In a little-endian pixel the mask 0x000000FF picks the first byte and 0xFF000000 the fourth,
    // so these masks agree with the B, G, R, A order that StoredRow writes. A change to one needs
    // the same change to the other.
    kOptions.masks[0] = 0x00FF0000;
    kOptions.masks[1] = 0x0000FF00;
    kOptions.masks[2] = 0x000000FF;
    kOptions.masks[3] = 0xFF000000;
    kOptions.caps1 = 0x1000 | 0x400000 | 0x8;
    for (std::uint32_t uiLevel = 0; uiLevel < uiLevels; uiLevel++) {
        // A side stops at 1 instead of reaching 0. An 8 x 2 image has levels of 8 x 2, 4 x 1 and 2
        // x 1; without the clamp the third would have no rows and the data would be too short for
        // the header.
        const std::uint32_t uiW = std::max(1u, uiWidth >> uiLevel);
        const std::uint32_t uiH = std::max(1u, uiHeight >> uiLevel);
        for (std::uint32_t uiY = 0; uiY < uiH; uiY++) {
            // Each level starts one row further down the pattern than the level above it, so the
            // smaller levels are not simply the top left corner of level 0.
            const std::vector<std::uint8_t> kRow = StoredRow(uiW, uiY + uiLevel, 4);
            kOptions.data.insert(kOptions.data.end(), kRow.begin(), kRow.end());
        }
    }
    return WriteDds(kOptions);
}

// A DXT1 DDS file of one level.
std::string Dxt1DdsBytes(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    DdsWriteOptions kOptions;
    kOptions.width = uiWidth;
    kOptions.height = uiHeight;
    kOptions.pixelFormatFlags = 0x4;
    kOptions.fourCC = DdsFourCC("DXT1");
    // Sides are rounded up to whole 4 x 4 blocks of 8 bytes: 8 x 8 gives 2 * 2 * 8 = 32 bytes, and
    // 5 x 3 would give 2 * 1 * 8 = 16.
    const std::uint32_t uiBytes = (uiWidth + 3) / 4 * ((uiHeight + 3) / 4) * 8;
    for (std::uint32_t ui = 0; ui < uiBytes; ui++) {
        // The bytes need not form a sensible picture, because the tests compare blocks byte for
        // byte and do not look at the colours they decode to.
        kOptions.data.push_back(PatternByte(ui, 0, 0));
    }
    return WriteDds(kOptions);
}

std::string PngBytes(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    PngWriteOptions kOptions;
    kOptions.width = uiWidth;
    kOptions.height = uiHeight;
    // Colour type 2 is PNG's three-channel true colour, which fits the three bytes a pixel from
    // StoredRow. The channel order of the pattern does not matter here, since the expected pixels
    // are read back from the same file.
    kOptions.colorType = 2;
    for (std::uint32_t uiY = 0; uiY < uiHeight; uiY++) {
        kOptions.rows.push_back(StoredRow(uiWidth, uiY, 3));
    }
    std::string kBytes;
    // A fatal ASSERT cannot be used in a function that returns a value, so a failed write is
    // recorded as a test failure and the bytes gathered so far are still returned.
    EXPECT_TRUE(WritePng(kOptions, kBytes));
    return kBytes;
}

// Adds two shortcuts to the shared fixture, which supplies the renderer, the converter, the
// temporary files and the level comparison. Both need MakeRenderer to have been called first.
class NiDX9SourceTextureDataTest : public ni_dx9_test::SourceTextureTest {
protected:
    // Converted
    //   The image converted as the data converts it for upload.
    NiPixelDataPtr Converted(const NiPixelData& kImage, const NiDX9TextureData& kData,
                             bool bMipmap) {
        // The target format is read from the data under test, so a wrong choice of format would
        // not show in a comparison with this result. Tests that care about the choice check the
        // format's kind as well. The smart pointer holds the copy until the conversion has
        // returned.
        NiPixelData* pkCopy = new NiPixelData(kImage);
        NiPixelDataPtr spCopy = pkCopy;
        return m_spConverter->ConvertPixelData(*spCopy, *kData.GetPixelFormat(), nullptr, bMipmap);
    }

    // Table
    //   The renderer's plain-texture table.
    const NiPixelFormat* const* Table() const {
        // The table is indexed by format kind, the number a format gives as its extra data. An
        // empty slot stands for a kind that cannot be used.
        return m_spRenderer->GetTextureFormatTable(NiDX9Renderer::TEX_TABLE_TEXTURE);
    }
};

} // namespace

// The expected levels come from the same reader and converter that the engine offers, so this
// checks that the right levels reach the device, not that the files are decoded correctly.
TEST_F(NiDX9SourceTextureDataTest, ImageFilesBecomeDeviceTexturesOfTheirConvertedLevels) {
    struct Case {
        const char* m_pcName;
        std::string m_kBytes;
        std::uint32_t m_uiLevels;
        std::uint32_t m_uiKind;
    };
    MakeRenderer();
    // Where the file has one level, the chain runs down to 1 x 1: 8 x 4, 4 x 2, 2 x 1, 1 x 1 makes
    // 4 levels, and 16 x 8 makes 5. Kind 2 is 32-bit colour without alpha and kind 5 the same with
    // alpha.
    const Case akCases[] = {
        {"image.tga", TgaBytes(8, 4), 4, 2},
        {"image.bmp", BmpBytes(8, 4), 4, 2},
        // The file's own chain is kept; 32-bit pixels with alpha.
        {"image.dds", DdsBytes(8, 8, 3), 3, 5},
        // The PNG reader gives 32-bit pixels with alpha.
        {"image.png", PngBytes(16, 8), 5, 5},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        const std::string kPath = WriteFile(kCase.m_pcName, kCase.m_kBytes);
        NiSourceTexturePtr spTexture = NiSourceTexture::Create(kPath.c_str(), TRUE_COLOR_MIPMAPPED);
        ASSERT_TRUE(spTexture);
        NiDX9SourceTextureData* pkData = SourceData(spTexture);
        ASSERT_NE(pkData, nullptr);
        EXPECT_FALSE(pkData->GetReplaced());
        EXPECT_TRUE(pkData->GetMipmapped());
        EXPECT_EQ(pkData->GetPixelFormat()->GetExtraData(), kCase.m_uiKind);
        EXPECT_EQ(pkData->GetLevels(), kCase.m_uiLevels);

        NiPixelDataPtr spRead = m_spConverter->ReadImageFile(kPath.c_str(), nullptr);
        ASSERT_TRUE(spRead);
        NiPixelDataPtr spExpected = Converted(*spRead, *pkData, true);
        ASSERT_TRUE(spExpected);
        EXPECT_EQ(pkData->GetWidth(), spRead->GetWidth(0));
        EXPECT_EQ(pkData->GetHeight(), spRead->GetHeight(0));
        // The byte size covers the whole chain, not just level 0.
        EXPECT_EQ(pkData->GetByteSize(), spExpected->GetSizeInBytes());
        ExpectLevelsEqual(pkData->GetD3DTexture(), *spExpected);
    }
}

// Calls ChooseTextureFormat directly with the renderer's unaltered table. No texture is made, so
// the cases depend only on the source format, the preferences and what the device offers.
TEST_F(NiDX9SourceTextureDataTest, TheSourceFormatFollowsTheLayoutAndAlphaPreferences) {
    MakeRenderer();
    // A depth format is used as a source that matches none of the texture kinds, to reach the
    // result without a format.
    NiPixelFormat kDepth;
    CreatePixelFormatFromD3DFormat(D3DFMT_D16, kDepth);

    struct Case {
        const char* m_pcName;
        const NiPixelFormat* m_pkSource;
        Prefs m_kPrefs;
        std::uint32_t m_uiKind; // 22: none
    };
    // The three preference numbers are layout, alpha and mipmap. An RGBA32 source under layout 1
    // shows the role of alpha: value 1 gives the one-bit kind 3, while 2 and 0 both give kind 4. A
    // source without alpha ignores that value and gets kind 1. Bump and float sources keep their
    // own kind even when true colour is asked for.
    const Case akCases[] = {
        {"opaque true colour", &NiPixelFormat::RGB24, Prefs(2, 3, 2), 2},
        {"opaque high colour", &NiPixelFormat::RGB24, Prefs(1, 3, 2), 1},
        {"opaque, no block encoder: 32-bit", &NiPixelFormat::RGB24, Prefs(3, 0, 2), 2},
        {"palettised high colour", &NiPixelFormat::PAL8, Prefs(1, 0, 2), 1},
        {"alpha true colour", &NiPixelFormat::RGBA32, Prefs(2, 2, 2), 5},
        {"alpha high colour, one-bit", &NiPixelFormat::RGBA32, Prefs(1, 1, 2), 3},
        {"alpha high colour, smooth", &NiPixelFormat::RGBA32, Prefs(1, 2, 2), 4},
        {"alpha high colour, none", &NiPixelFormat::RGBA32, Prefs(1, 0, 2), 4},
        {"DXT1 kept", &NiPixelFormat::DXT1, Prefs(3, 0, 2), 8},
        {"DXT3 kept by default", &NiPixelFormat::DXT3, Prefs(6, 3, 2), 9},
        {"DXT5 kept", &NiPixelFormat::DXT5, Prefs(0, 0, 2), 10},
        {"DXT1 as true colour", &NiPixelFormat::DXT1, Prefs(2, 0, 2), 5},
        {"DXT1 as high colour", &NiPixelFormat::DXT1, Prefs(1, 1, 2), 3},
        {"bump", &NiPixelFormat::BUMP16, Prefs(4, 0, 2), 11},
        {"bump with luminance", &NiPixelFormat::BUMPLUMA32, Prefs(4, 0, 2), 13},
        {"bump without the layout", &NiPixelFormat::BUMP16, Prefs(2, 0, 2), 11},
        {"one channel", &NiPixelFormat::SINGLE8, Prefs(7, 0, 2), 14},
        {"half float", &NiPixelFormat::R16F, Prefs(2, 0, 2), 16},
        {"two half floats", &NiPixelFormat::RG16F, Prefs(2, 0, 2), 17},
        {"float", &NiPixelFormat::R32F, Prefs(2, 0, 2), 19},
        {"four floats", &NiPixelFormat::RGBA128, Prefs(2, 0, 2), 21},
        {"depth: no texture kind", &kDepth, Prefs(2, 0, 2), 22},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        const NiPixelFormat* pkChosen =
            ChooseTextureFormat(*kCase.m_pkSource, kCase.m_kPrefs, Table());
        // The highest kind among the cases is 21, so 22 can stand for a null result without being
        // mistaken for a real kind.
        EXPECT_EQ(pkChosen ? pkChosen->GetExtraData() : 22u, kCase.m_uiKind);
        if (pkChosen) {
            // The pointers themselves are compared: the choice must be the table's own entry, not
            // merely an equal format. The index must also agree with the kind stored in the entry.
            EXPECT_EQ(pkChosen, Table()[kCase.m_uiKind]);
        }
    }
}

// Follows the order of second choices. RGB24 as true colour wants kind 2, takes 5 when 2 is gone,
// then 1 when both are gone, and nothing once kinds 0 to 5 are all missing. BUMP16 without kind 11
// goes to 13, although 12 is still there.
TEST_F(NiDX9SourceTextureDataTest, TheSourceFormatSkipsKindsTheTableLacks) {
    MakeRenderer();
    struct Case {
        const char* m_pcName;
        const NiPixelFormat* m_pkSource;
        Prefs m_kPrefs;
        std::vector<std::uint32_t> m_kRemoved;
        std::uint32_t m_uiKind; // 22: none
    };
    const Case akCases[] = {
        {"no X8R8G8B8", &NiPixelFormat::RGB24, Prefs(2, 0, 2), {2}, 5},
        {"no 32-bit colour", &NiPixelFormat::RGB24, Prefs(2, 0, 2), {2, 5}, 1},
        {"no colour at all", &NiPixelFormat::RGB24, Prefs(2, 0, 2), {0, 1, 2, 3, 4, 5}, 22},
        {"no DXT1", &NiPixelFormat::DXT1, Prefs(3, 0, 2), {8}, 5},
        {"no A8R8G8B8", &NiPixelFormat::RGBA32, Prefs(2, 2, 2), {5}, 4},
        {"no V8U8", &NiPixelFormat::BUMP16, Prefs(4, 0, 2), {11}, 13},
        {"no bump kind", &NiPixelFormat::BUMP16, Prefs(4, 0, 2), {11, 12, 13}, 22},
        // The converter changes no float format into another.
        {"no R16F", &NiPixelFormat::R16F, Prefs(2, 0, 2), {16}, 22},
        // Nor does it widen one channel to colour.
        {"no L8", &NiPixelFormat::SINGLE8, Prefs(7, 0, 2), {14}, 22},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        // The entries are taken out of a local copy, because the renderer's table is read-only and
        // is needed whole again for the next case.
        const NiPixelFormat* apkTable[NI_DX9_TEXTURE_FORMAT_KINDS];
        for (std::uint32_t ui = 0; ui < NI_DX9_TEXTURE_FORMAT_KINDS; ui++) {
            apkTable[ui] = Table()[ui];
        }
        for (const std::uint32_t uiKind : kCase.m_kRemoved) {
            apkTable[uiKind] = nullptr;
        }
        const NiPixelFormat* pkChosen =
            ChooseTextureFormat(*kCase.m_pkSource, kCase.m_kPrefs, apkTable);
        EXPECT_EQ(pkChosen ? pkChosen->GetExtraData() : 22u, kCase.m_uiKind);
    }
    // A missing table is a permitted argument and means that no format can be chosen.
    EXPECT_EQ(ChooseTextureFormat(NiPixelFormat::RGB24, Prefs(), nullptr), nullptr);
}

// A texture whose image cannot be shown still gets renderer data and a device texture, filled with
// a generated picture that belongs to the reason code. Each case sets up one reason and compares
// the upload with the picture for that code.
TEST_F(NiDX9SourceTextureDataTest, TexturesThatCannotShowTheirImageShowTheReplacementOfTheReason) {
    NiPixelFormat kDepth;
    CreatePixelFormatFromD3DFormat(D3DFMT_D16, kDepth);
    struct Case {
        const char* m_pcName;
        bool m_bPow2Only;
        bool m_bCube;
        NiPixelDataPtr m_spImage; // null: a missing file
        std::uint32_t m_uiCode;
    };
    const Case akCases[] = {
        {"no usable format", false, false, MakeImage(8, 8, kDepth), 0x80000004u},
        {"no image", false, false, nullptr, 0x80000005u},
        {"not a power of two", true, false, MakeImage(100, 64, NiPixelFormat::RGB24), 0x80000006u},
        {"palettised cube", false, true, MakeImage(8, 8, NiPixelFormat::PAL8, 1, 6), 0x80000007u},
        {"cube without image", false, true, nullptr, 0x80000008u},
        {"cube not square", false, true, MakeImage(128, 64, NiPixelFormat::RGBA32, 1, 6),
         0x80000009u},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        // The first argument limits the device to powers of two, and the second relaxes that limit
        // under conditions. So (true, false) refuses 100 x 64, (true, true) takes it with one
        // level, and (false, false) takes any size with mipmaps.
        MakeRenderer(TextureCaps(true, !kCase.m_bPow2Only));
        if (kCase.m_spImage &&
            kCase.m_spImage->GetPixelFormat().GetFormat() == NiPixelFormat::FORMAT_PAL) {
            // The palettised image is given a palette so that the cube case turns on the pixel
            // format and not on a missing palette. The entries can stay zero because the image is
            // replaced.
            NiPalette::PaletteEntry akEntries[256] = {};
            kCase.m_spImage->SetPalette(new NiPalette(false, 256, akEntries));
        }
        // The capture starts after the renderer is made and lasts for one case, so a message found
        // in it comes from making this texture.
        DebugOutputCapture kDebug;
        NiSourceTexturePtr spTexture;
        if (kCase.m_bCube) {
            NiRefPtr<NiSourceCubeMap> spCube = new NiSourceCubeMap;
            spCube->SetSourcePixelData(kCase.m_spImage);
            // Creation reports success although the picture is a replacement. It returns false
            // only where no cube texture can be had, as
            // ACubeMapWithoutCubeFormatsOrCubeTextureGetsNoData shows.
            ASSERT_TRUE(m_spRenderer->CreateSourceCubeMapRendererData(spCube));
            spTexture = static_cast<NiSourceTexture*>(spCube);
        } else if (kCase.m_spImage) {
            spTexture = NiSourceTexture::CreateFromPixelData(kCase.m_spImage, TRUE_COLOR_MIPMAPPED);
        } else {
            // A missing file does not make Create return null. The texture exists, and the failure
            // is seen in its renderer data and in the debug output.
            spTexture = NiSourceTexture::Create(m_kFolder.PathOf("missing.tga").c_str(),
                                                TRUE_COLOR_MIPMAPPED);
        }
        ASSERT_TRUE(spTexture);
        NiDX9SourceTextureData* pkData = SourceData(spTexture);
        ASSERT_NE(pkData, nullptr);
        EXPECT_TRUE(pkData->GetReplaced());
        EXPECT_FALSE(pkData->GetMipmapped());
        // The replacement is uploaded in the default format of the plain texture table, whatever
        // format the source or the preferences asked for.
        EXPECT_EQ(*pkData->GetPixelFormat(),
                  *m_spRenderer->GetDefaultTextureFormat(NiDX9Renderer::TEX_TABLE_TEXTURE));

        NiPixelData* pkReplacement =
            GetGeneratedPixelData(spTexture, static_cast<std::int32_t>(kCase.m_uiCode));
        ASSERT_NE(pkReplacement, nullptr);
        EXPECT_EQ(pkData->GetWidth(), pkReplacement->GetWidth(0));
        EXPECT_EQ(pkData->GetHeight(), pkReplacement->GetHeight(0));
        // Cube data keeps the revision of its pixels in a field of its own, read by
        // GetCubePixelRevision, so the plain revision stays at 0 for cubes.
        EXPECT_EQ(pkData->GetPixelRevision(), kCase.m_bCube ? 0u : pkReplacement->GetRevisionID());
        // GetSizeInBytes counts a single face, so the total is multiplied by the number of faces.
        EXPECT_EQ(pkData->GetByteSize(),
                  pkReplacement->GetSizeInBytes() * pkReplacement->GetFaces());
        for (std::uint32_t uiFace = 0; uiFace < pkReplacement->GetFaces(); uiFace++) {
            ExpectLevelsEqual(pkData->GetD3DTexture(), *pkReplacement, 0, uiFace);
        }
        if (kCase.m_uiCode == 0x80000005u) {
            EXPECT_NE(kDebug.Text().find("Failed to find texture "), std::string::npos);
        }
        // The texture is let go while its renderer still exists, and then the renderer, so the
        // next case starts with a new device that has its own capabilities.
        spTexture = nullptr;
        m_spRenderer = nullptr;
    }
}

TEST_F(NiDX9SourceTextureDataTest, ASkipCountLeavesOutTopLevelsAndCopiesTheRest) {
    MakeRenderer();
    m_spRenderer->SetMipmapSkipLevel(2);
    // A level count of 0 asks MakeImage for the full chain: 256 down to 1 is 9 levels.
    NiPixelDataPtr spImage = MakeImage(256, 256, NiPixelFormat::BGRX32, 0);
    ASSERT_EQ(spImage->GetMipmapLevels(), 9u);
    NiSourceTexturePtr spTexture = NiSourceTexture::CreateFromPixelData(spImage, Prefs(2, 0, 1));
    NiDX9SourceTextureData* pkData = SourceData(spTexture);
    ASSERT_NE(pkData, nullptr);

    // Skipping 2 levels turns 256 into 64 and leaves 9 - 2 = 7 levels. The size the data reports
    // is that of the first level uploaded, not that of the image.
    EXPECT_EQ(pkData->GetSkippedLevels(), 2u);
    EXPECT_EQ(pkData->GetWidth(), 64u);
    EXPECT_EQ(pkData->GetHeight(), 64u);
    const std::vector<d3d9::CallRecord> kCreates =
        d3d9::Calls().RecordsOf("IDirect3DDevice9::CreateTexture");
    ASSERT_EQ(kCreates.size(), 1u);
    // The indices follow the parameters of CreateTexture: 0 is the width, 1 the height, 2 the
    // level count and 5 the memory pool.
    EXPECT_EQ(kCreates[0].Args[0], 64u);
    EXPECT_EQ(kCreates[0].Args[1], 64u);
    EXPECT_EQ(kCreates[0].Args[2], 7u);
    EXPECT_EQ(kCreates[0].Args[5], static_cast<std::uint64_t>(D3DPOOL_MANAGED));
    // The image is already in the device format: its levels 2 to 8 are uploaded as they are.
    ExpectLevelsEqual(pkData->GetD3DTexture(), *spImage, 2);
}

TEST_F(NiDX9SourceTextureDataTest, OddSidesHalveUpward) {
    struct Case {
        std::uint32_t m_uiSkip;
        std::uint64_t m_uiWidth;
        std::uint64_t m_uiHeight;
    };
    // Each skipped level takes (side + 1) / 2: 5 x 3 becomes 3 x 2 and then 2 x 1. Halving
    // downward, as Direct3D does for its own chain, would give 2 x 1 at once, so an odd size is
    // needed to tell the two apart.
    const Case akCases[] = {{1, 3, 2}, {2, 2, 1}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_uiSkip);
        // A device that takes any size mipmaps a 5 x 3 image as it is.
        MakeRenderer(TextureCaps(false, false));
        m_spRenderer->SetMipmapSkipLevel(kCase.m_uiSkip);
        NiSourceTexturePtr spTexture = NiSourceTexture::CreateFromPixelData(
            MakeImage(5, 3, NiPixelFormat::BGRX32, 0), Prefs(2, 0, 1));
        ASSERT_NE(SourceData(spTexture), nullptr);
        const std::vector<d3d9::CallRecord> kCreates =
            d3d9::Calls().RecordsOf("IDirect3DDevice9::CreateTexture");
        ASSERT_EQ(kCreates.size(), 1u);
        EXPECT_EQ(kCreates[0].Args[0], kCase.m_uiWidth);
        EXPECT_EQ(kCreates[0].Args[1], kCase.m_uiHeight);
        // A 5 x 3 image has 3 levels in full, because the longer side goes 5, 2, 1. The skipped
        // ones are taken off that number.
        EXPECT_EQ(kCreates[0].Args[2], 3u - kCase.m_uiSkip);
        spTexture = nullptr;
        m_spRenderer->SetMipmapSkipLevel(0);
        m_spRenderer = nullptr;
    }
}

TEST_F(NiDX9SourceTextureDataTest, ABlockLevelIsCopiedInRowsOfBlocks) {
    MakeRenderer();
    NiPixelDataPtr spImage = MakeImage(8, 8, NiPixelFormat::DXT1);
    ASSERT_EQ(spImage->GetSizeInBytes(0), 32u);
    NiSourceTexturePtr spTexture = NiSourceTexture::CreateFromPixelData(spImage, Prefs(3, 0, 0));
    NiDX9SourceTextureData* pkData = SourceData(spTexture);
    ASSERT_NE(pkData, nullptr);
    EXPECT_EQ(DetermineD3DFormat(*pkData->GetPixelFormat()), D3DFMT_DXT1);
    // Two rows of two 8-byte blocks, each at its own pitch.
    std::int32_t iPitch = 0;
    const std::vector<std::uint8_t> kRows =
        ni_dx9_test::LevelRows(pkData->GetD3DTexture(), 0, 16, 2, iPitch);
    // The device pitch has to be larger than a row's 16 bytes for this test to mean anything. With
    // equal pitches a single copy of all 32 bytes would pass too; here it would put the second row
    // of blocks partly into padding.
    EXPECT_GT(iPitch, 16);
    EXPECT_EQ(kRows, ni_dx9_test::LevelBytes(*spImage, 0));
}

// Direct3D 9 allows a conditional non-power-of-two texture only without mipmaps and without block
// compression. So the DXT1 image is decoded to A8R8G8B8, and the request for mipmaps gives way to
// a single level, but the image itself is still shown.
TEST_F(NiDX9SourceTextureDataTest, ConditionalNonPowerOfTwoGetsOneLevelAndNoBlockFormat) {
    MakeRenderer(TextureCaps(true, true));
    NiSourceTexturePtr spTexture = NiSourceTexture::CreateFromPixelData(
        MakeImage(100, 64, NiPixelFormat::DXT1), Prefs(3, 0, 1));
    NiDX9SourceTextureData* pkData = SourceData(spTexture);
    ASSERT_NE(pkData, nullptr);
    EXPECT_FALSE(pkData->GetReplaced());
    EXPECT_EQ(DetermineD3DFormat(*pkData->GetPixelFormat()), D3DFMT_A8R8G8B8);
    const std::vector<d3d9::CallRecord> kCreates =
        d3d9::Calls().RecordsOf("IDirect3DDevice9::CreateTexture");
    ASSERT_EQ(kCreates.size(), 1u);
    EXPECT_EQ(kCreates[0].Args[0], 100u);
    EXPECT_EQ(kCreates[0].Args[1], 64u);
    EXPECT_EQ(kCreates[0].Args[2], 1u);
    EXPECT_EQ(pkData->GetLevels(), 1u);
}

TEST_F(NiDX9SourceTextureDataTest, UpdateUploadsAgainOnlyWhenThePixelsOrThePaletteChange) {
    MakeRenderer();
    NiPalette::PaletteEntry akEntries[256] = {};
    for (std::uint32_t ui = 0; ui < 256; ui++) {
        akEntries[ui] = {static_cast<std::uint8_t>(ui), 0, 0, 255};
    }
    NiPixelDataPtr spImage = MakeImage(8, 8, NiPixelFormat::PAL8);
    NiPalettePtr spPalette = new NiPalette(false, 256, akEntries);
    spImage->SetPalette(spPalette);
    NiSourceTexturePtr spTexture = NiSourceTexture::CreateFromPixelData(spImage, Prefs(2, 0, 0));
    // The texture must not be static, or the manager would leave later changes of pixels and
    // palette alone, as the end of this test shows.
    spTexture->SetStatic(false);
    NiDX9SourceTextureData* pkData = SourceData(spTexture);
    ASSERT_NE(pkData, nullptr);
    EXPECT_EQ(pkData->GetPalette(), spPalette);
    EXPECT_EQ(pkData->GetPaletteRevision(), spPalette->GetChangeStamp());
    EXPECT_EQ(pkData->GetPixelRevision(), spImage->GetRevisionID());

    NiDX9TextureManager* pkManager = m_spRenderer->GetTextureManager();
    // The flags start as true so that the checks for false prove that the call wrote them.
    bool bChanged = true;
    bool bMipmap = true;
    bool bNonPow2 = true;
    // A texture with one level takes one surface lock for each upload, so the number of locks is
    // the number of uploads. Reading back through LevelRows does not add to this count.
    auto Uploads = [] { return d3d9::Calls().Count("IDirect3DSurface9::LockRect"); };
    const std::size_t uiBefore = Uploads();
    EXPECT_EQ(pkManager->PrepareTextureForRendering(spTexture, bChanged, bMipmap, bNonPow2),
              pkData->GetD3DTexture());
    EXPECT_FALSE(bChanged);
    EXPECT_FALSE(bMipmap);
    EXPECT_FALSE(bNonPow2);
    EXPECT_EQ(Uploads(), uiBefore);

    // New pixels.
    spImage->GetPixels()[0] = 200;
    // The upload depends on the image's revision differing from the one the data recorded, not on
    // comparing pixels. The mark after the write makes the change visible.
    spImage->MarkAsChanged();
    pkManager->PrepareTextureForRendering(spTexture, bChanged, bMipmap, bNonPow2);
    EXPECT_EQ(Uploads(), uiBefore + 1);
    EXPECT_EQ(pkData->GetPixelRevision(), spImage->GetRevisionID());
    std::int32_t iPitch = 0;
    const std::vector<std::uint8_t> kRow =
        ni_dx9_test::LevelRows(pkData->GetD3DTexture(), 0, 4, 1, iPitch);
    ASSERT_EQ(kRow.size(), 4u);
    EXPECT_EQ(kRow[2], 200u); // red of X8R8G8B8 from entry 200

    // A changed palette, same pixels.
    akEntries[200].m_ucRed = 17;
    // Changing the local array does nothing to the palette. SetEntries passes the new colours on
    // and moves the change stamp, which is compared separately from the pixel revision.
    spPalette->SetEntries(akEntries);
    pkManager->PrepareTextureForRendering(spTexture, bChanged, bMipmap, bNonPow2);
    EXPECT_EQ(Uploads(), uiBefore + 2);
    EXPECT_EQ(pkData->GetPaletteRevision(), spPalette->GetChangeStamp());
    // A second call without a change uploads nothing, which shows that the new stamp was recorded
    // with the upload.
    pkManager->PrepareTextureForRendering(spTexture, bChanged, bMipmap, bNonPow2);
    EXPECT_EQ(Uploads(), uiBefore + 2);

    // A static texture is not looked at again.
    spTexture->SetStatic(true);
    spImage->MarkAsChanged();
    pkManager->PrepareTextureForRendering(spTexture, bChanged, bMipmap, bNonPow2);
    EXPECT_EQ(Uploads(), uiBefore + 2);
}

TEST_F(NiDX9SourceTextureDataTest, LoadDirectReadsBlockFilesThroughD3DXAndOthersFallBack) {
    MakeRenderer();
    // The extension is in capitals to check that the kind of file is recognised whatever its case.
    const std::string kDds = WriteFile("LOADED.DDS", Dxt1DdsBytes(8, 8));
    NiSourceTexturePtr spDirect = NiSourceTexture::Create(kDds.c_str(), Prefs(), true);
    NiDX9SourceTextureData* pkDirect = SourceData(spDirect);
    ASSERT_NE(pkDirect, nullptr);
    EXPECT_EQ(d3d9::Calls().Count("D3DXCreateTextureFromFileInMemory"), 1u);
    EXPECT_FALSE(pkDirect->GetReplaced());
    // D3DX completes the file's chain: 8 x 8, 4 x 4, 2 x 2 and 1 x 1 at 4 bits a pixel.
    EXPECT_TRUE(pkDirect->GetMipmapped());
    EXPECT_EQ(pkDirect->GetWidth(), 8u);
    EXPECT_EQ(pkDirect->GetLevels(), 4u);
    // The size is computed from bits a pixel and rounded down, not from whole blocks: 8 * 8 / 2 =
    // 32, 4 * 4 / 2 = 8, 2 * 2 / 2 = 2, and 1 / 2 = 0.
    EXPECT_EQ(pkDirect->GetByteSize(), 32u + 8u + 2u + 0u);
    EXPECT_EQ(pkDirect->GetPixelFormat()->GetRendererHint(),
              static_cast<std::uint32_t>(D3DFMT_DXT1));
    // A texture loaded directly reports format index 0, and its Direct3D format is carried in the
    // renderer hint instead. The fallback below goes through the format table and reports its
    // kind, 5.
    EXPECT_EQ(m_spRenderer->GetTextureManager()->GetTextureFormatIndex(spDirect), 0u);
    NiPixelDataPtr spFile = m_spConverter->ReadImageFile(kDds.c_str(), nullptr);
    ASSERT_TRUE(spFile);
    std::int32_t iPitch = 0;
    EXPECT_EQ(ni_dx9_test::LevelRows(pkDirect->GetD3DTexture(), 0, 16, 2, iPitch),
              ni_dx9_test::LevelBytes(*spFile, 0));

    // The record is emptied so that the counts below belong to the PNG alone. They show that its
    // bytes are not even offered to D3DX for inspection.
    d3d9::Calls().Clear();
    const std::string kPng = WriteFile("fallback.png", PngBytes(8, 8));
    NiSourceTexturePtr spFallback = NiSourceTexture::Create(kPng.c_str(), Prefs(2, 0, 0), true);
    NiDX9SourceTextureData* pkFallback = SourceData(spFallback);
    ASSERT_NE(pkFallback, nullptr);
    EXPECT_EQ(d3d9::Calls().Count("D3DXGetImageInfoFromFileInMemory"), 0u);
    EXPECT_EQ(d3d9::Calls().Count("D3DXCreateTextureFromFileInMemory"), 0u);
    EXPECT_FALSE(pkFallback->GetReplaced());
    // The PNG reader gives 32-bit pixels with alpha.
    EXPECT_EQ(m_spRenderer->GetTextureManager()->GetTextureFormatIndex(spFallback), 5u);
}

TEST_F(NiDX9SourceTextureDataTest, LoadDirectTakesTgaAndBmpThroughTheEngineReaders) {
    MakeRenderer();
    for (const auto& [kName, kBytes] :
         {std::pair<std::string, std::string>{"a.TGA", TgaBytes(8, 4)},
          {"b.bmp", BmpBytes(4, 4)}}) {
        SCOPED_TRACE(kName);
        const std::string kPath = WriteFile(kName, kBytes);
        NiSourceTexturePtr spTexture = NiSourceTexture::Create(kPath.c_str(), Prefs(), true);
        NiDX9SourceTextureData* pkData = SourceData(spTexture);
        ASSERT_NE(pkData, nullptr);
        // Extra data of 0 with the Direct3D format in the hint is how a directly loaded texture
        // looks. It shows that these files did not take the fallback through the format table.
        EXPECT_EQ(pkData->GetPixelFormat()->GetExtraData(), 0u);
        EXPECT_EQ(pkData->GetPixelFormat()->GetRendererHint(),
                  static_cast<std::uint32_t>(D3DFMT_X8R8G8B8));
        NiPixelDataPtr spRead = m_spConverter->ReadImageFile(kPath.c_str(), nullptr);
        ASSERT_TRUE(spRead);
        NiPixelDataPtr spExpected =
            m_spConverter->ConvertPixelData(*spRead, NiPixelFormat::BGRX32, nullptr, false);
        ASSERT_TRUE(spExpected);
        // D3DX makes the whole chain from the file's one level; level 0 is the file's.
        std::int32_t iPitch = 0;
        // Only level 0 is compared. The row length is the width times 4 because the expected
        // pixels were converted to 32 bits, so an 8 pixel row has 32 bytes.
        EXPECT_EQ(ni_dx9_test::LevelRows(pkData->GetD3DTexture(), 0, spRead->GetWidth(0) * 4,
                                         spRead->GetHeight(0), iPitch),
                  ni_dx9_test::LevelBytes(*spExpected, 0));
    }

    // A damaged bitmap is D3DX's refusal; the converter refuses it too: no image.
    const std::string kBad = WriteFile("bad.bmp", "BM\x01\x02");
    NiSourceTexturePtr spBad = NiSourceTexture::Create(kBad.c_str(), Prefs(), true);
    NiDX9SourceTextureData* pkBad = SourceData(spBad);
    ASSERT_NE(pkBad, nullptr);
    EXPECT_TRUE(pkBad->GetReplaced());
}

TEST_F(NiDX9SourceTextureDataTest, ACubeMapUploadsEveryFaceAndLevel) {
    MakeRenderer();
    // Level count 0 and 6 faces give every face the chain 16, 8, 4, 2, 1, which is the 5 levels
    // expected below.
    NiPixelDataPtr spImage = MakeImage(16, 16, NiPixelFormat::BGRA32, 0, 6);
    NiRefPtr<NiSourceCubeMap> spCube = new NiSourceCubeMap;
    spCube->SetSourcePixelData(spImage);
    spCube->SetFormatPreferences(Prefs(2, 2, 1));
    spCube->SetStatic(false);
    ASSERT_TRUE(m_spRenderer->CreateSourceCubeMapRendererData(spCube));
    // Asking again for a cube that already has its data must succeed too. The lock count after it
    // shows that neither call kept the texture lock.
    ASSERT_TRUE(m_spRenderer->CreateSourceCubeMapRendererData(spCube));
    EXPECT_EQ(m_spRenderer->GetTextureLock().GetLockCount(), 0u);

    // The cast checks that the cube got the cube map's own data class and gives access to its cube
    // revision.
    auto* pkData = dynamic_cast<NiDX9SourceCubeMapData*>(SourceData(spCube));
    ASSERT_NE(pkData, nullptr);
    EXPECT_FALSE(pkData->GetReplaced());
    EXPECT_TRUE(pkData->GetMipmapped());
    EXPECT_EQ(pkData->GetLevels(), 5u);
    EXPECT_EQ(pkData->GetByteSize(), spImage->GetSizeInBytes() * 6);
    EXPECT_EQ(pkData->GetCubePixelRevision(), spImage->GetRevisionID());
    ASSERT_NE(pkData->GetD3DTexture(), nullptr);
    EXPECT_EQ(pkData->GetD3DTexture()->GetType(), D3DRTYPE_CUBETEXTURE);
    for (std::uint32_t uiFace = 0; uiFace < 6; uiFace++) {
        ExpectLevelsEqual(pkData->GetD3DTexture(), *spImage, 0, uiFace);
    }

    // Through the texture manager a changed cube is uploaded again, every face.
    ni_dx9_test::FillPattern(*spImage, 5);
    spImage->MarkAsChanged();
    bool bChanged = false;
    bool bMipmap = false;
    bool bNonPow2 = true;
    EXPECT_EQ(m_spRenderer->GetTextureManager()->PrepareTextureForRendering(spCube, bChanged,
                                                                            bMipmap, bNonPow2),
              pkData->GetD3DTexture());
    EXPECT_TRUE(bMipmap);
    EXPECT_FALSE(bNonPow2);
    EXPECT_EQ(pkData->GetCubePixelRevision(), spImage->GetRevisionID());
    for (std::uint32_t uiFace = 0; uiFace < 6; uiFace++) {
        ExpectLevelsEqual(pkData->GetD3DTexture(), *spImage, 0, uiFace);
    }
}

TEST_F(NiDX9SourceTextureDataTest, ACubeMapWithoutCubeFormatsOrCubeTextureGetsNoData) {
    d3d9::SystemDescription kSystem = d3d9::DefaultSystemDescription();
    std::vector<d3d9::FormatSupport>& kFormats = kSystem.Adapters[0].Hal.Formats;
    // Cube support is removed from the system description before the renderer is made from it.
    // Plain textures keep their formats, so the renderer itself can still be created.
    std::erase_if(kFormats, [](const d3d9::FormatSupport& kSupport) {
        return kSupport.Type == D3DRTYPE_CUBETEXTURE;
    });
    MakeRenderer(kSystem);
    DebugOutputCapture kDebug;
    NiRefPtr<NiSourceCubeMap> spCube = new NiSourceCubeMap;
    spCube->SetSourcePixelData(MakeImage(8, 8, NiPixelFormat::BGRA32, 1, 6));
    // Without a cube format not even a replacement picture could be uploaded, so creation fails
    // outright instead of showing one.
    EXPECT_FALSE(m_spRenderer->CreateSourceCubeMapRendererData(spCube));
    EXPECT_NE(kDebug.Text().find(
                  "NiDX9SourceCubeMapData::Create> No Cube Map texture formats supported\n"),
              std::string::npos);
    // The cube goes before the renderer, and both go before a second renderer is made with cube
    // formats, so that the next failure can only come from CreateCubeTexture.
    spCube = nullptr;
    m_spRenderer = nullptr;

    MakeRenderer();
    kDebug.Clear();
    d3d9::Calls().FailNext("IDirect3DDevice9::CreateCubeTexture", D3DERR_OUTOFVIDEOMEMORY);
    spCube = new NiSourceCubeMap;
    spCube->SetSourcePixelData(MakeImage(8, 8, NiPixelFormat::BGRA32, 1, 6));
    EXPECT_FALSE(m_spRenderer->CreateSourceCubeMapRendererData(spCube));
    // After a failed creation no data stays attached to the cube. A plain texture behaves
    // differently: it keeps data whose device texture is null.
    EXPECT_EQ(spCube->GetRendererData(), nullptr);
    EXPECT_NE(kDebug.Text().find("NiDX9SourceCubeMapData::CreateCubeMap> Failed "
                                 "CreateCubeTexture - D3DERR_OUTOFVIDEOMEMORY\n"),
              std::string::npos);
}

TEST_F(NiDX9SourceTextureDataTest, FailuresLeaveDataWithoutTextureAndSayWhy) {
    MakeRenderer();
    DebugOutputCapture kDebug;
    // The failure is set for the next CreateTexture call, so it must come right before the texture
    // that is meant to suffer it.
    d3d9::Calls().FailNext("IDirect3DDevice9::CreateTexture", D3DERR_OUTOFVIDEOMEMORY);
    NiSourceTexturePtr spTexture = NiSourceTexture::CreateFromPixelData(
        MakeImage(8, 8, NiPixelFormat::BGRX32), Prefs(2, 0, 0));
    NiDX9SourceTextureData* pkData = SourceData(spTexture);
    ASSERT_NE(pkData, nullptr);
    // The data object survives the failure, so code that uses it must be ready for a null device
    // texture.
    EXPECT_EQ(pkData->GetD3DTexture(), nullptr);
    EXPECT_NE(kDebug.Text().find("NiDX9SourceTextureData::CreateSurf> Failed "
                                 "CreateImageSurface - D3DERR_OUTOFVIDEOMEMORY\n"),
              std::string::npos);

    // A level whose surface cannot be had ends the copy with the level's number.
    kDebug.Clear();
    // The last argument lets one call through first: level 0 gets its surface and level 1 is
    // refused. The number in the message is therefore 1.
    d3d9::Calls().FailNext("IDirect3DTexture9::GetSurfaceLevel", D3DERR_INVALIDCALL, 1);
    NiSourceTexturePtr spMipmapped = NiSourceTexture::CreateFromPixelData(
        MakeImage(8, 8, NiPixelFormat::BGRX32, 0), Prefs(2, 0, 1));
    ASSERT_NE(SourceData(spMipmapped), nullptr);
    EXPECT_NE(kDebug.Text().find("NiDX9SourceTextureData::CopyDataToSurface> Failed "
                                 "GetSurfaceLevel (1)- D3DERR_INVALIDCALL"),
              std::string::npos);

    kDebug.Clear();
    d3d9::Calls().FailNext("IDirect3DSurface9::LockRect", D3DERR_INVALIDCALL);
    // The image is uploaded while the texture is being created, so the message is there although
    // the test never asks for the texture's data.
    NiSourceTexturePtr spLocked = NiSourceTexture::CreateFromPixelData(
        MakeImage(8, 8, NiPixelFormat::BGRX32), Prefs(2, 0, 0));
    EXPECT_NE(kDebug.Text().find("NiDX9SourceTextureData::CopyDataToSurface> Failed "
                                 "GetSurfaceLevel - D3DERR_INVALIDCALL"),
              std::string::npos);
}

TEST_F(NiDX9SourceTextureDataTest, PurgedDataIsMadeAgainOnNextUse) {
    MakeRenderer();
    NiPixelDataPtr spImage = MakeImage(8, 8, NiPixelFormat::BGRX32);
    NiSourceTexturePtr spTexture = NiSourceTexture::CreateFromPixelData(spImage, Prefs(2, 0, 0));
    NiRefPtr<NiSourceCubeMap> spCube = new NiSourceCubeMap;
    spCube->SetSourcePixelData(MakeImage(8, 8, NiPixelFormat::BGRA32, 1, 6));
    ASSERT_TRUE(m_spRenderer->CreateSourceCubeMapRendererData(spCube));
    NiRenderedTexturePtr spRendered = NiRenderedTexture::Create(16, 16, m_spRenderer);
    ASSERT_NE(SourceData(spTexture), nullptr);
    ASSERT_NE(spRendered->GetRendererData(), nullptr);

    // One purge reaches plain, cube and rendered textures alike. The texture objects and their
    // source pixels stay, which is what makes it possible to build the data again.
    PurgeAllRendererData();
    EXPECT_EQ(spTexture->GetRendererData(), nullptr);
    EXPECT_EQ(spCube->GetRendererData(), nullptr);
    EXPECT_EQ(spRendered->GetRendererData(), nullptr);

    NiDX9TextureManager* pkManager = m_spRenderer->GetTextureManager();
    bool bChanged = false;
    bool bMipmap = false;
    bool bNonPow2 = false;
    IDirect3DBaseTexture9* pkTexture =
        pkManager->PrepareTextureForRendering(spTexture, bChanged, bMipmap, bNonPow2);
    ASSERT_NE(pkTexture, nullptr);
    // The changed flag reports that the device texture was made in this call. It goes back to
    // false on the next call, so callers must read it each time.
    EXPECT_TRUE(bChanged);
    ExpectLevelsEqual(pkTexture, *spImage);
    pkManager->PrepareTextureForRendering(spTexture, bChanged, bMipmap, bNonPow2);
    EXPECT_FALSE(bChanged);

    EXPECT_NE(pkManager->PrepareTextureForRendering(spCube, bChanged, bMipmap, bNonPow2), nullptr);
    EXPECT_TRUE(bChanged);
    // Rendered textures are not made here.
    EXPECT_EQ(pkManager->PrepareTextureForRendering(spRendered, bChanged, bMipmap, bNonPow2),
              nullptr);
}

TEST_F(NiDX9SourceTextureDataTest, TheDefaultMipmapPreferenceFollowsTheEngineFlag) {
    MakeRenderer();
    for (const bool bDefault : {false, true}) {
        SCOPED_TRACE(bDefault);
        // The flag is set before the texture is made, and the mipmap preference of 2 leaves the
        // choice to it. An 8 x 8 image then gets 4 levels, or 1 when the flag is off.
        NiTexture::SetMipmapByDefault(bDefault);
        NiSourceTexturePtr spTexture = NiSourceTexture::CreateFromPixelData(
            MakeImage(8, 8, NiPixelFormat::RGB24), Prefs(2, 0, 2));
        NiDX9SourceTextureData* pkData = SourceData(spTexture);
        ASSERT_NE(pkData, nullptr);
        EXPECT_EQ(pkData->GetMipmapped(), bDefault);
        EXPECT_EQ(pkData->GetLevels(), bDefault ? 4u : 1u);
    }
}

TEST_F(NiDX9SourceTextureDataTest, SourceDataIsPurgedByAResetAndMadeAgainOnItsNextUse) {
    MakeRenderer();
    NiPixelDataPtr spImage = MakeImage(8, 8, NiPixelFormat::BGRX32);
    NiSourceTexturePtr spTexture = NiSourceTexture::CreateFromPixelData(spImage, Prefs(2, 0, 0));
    NiRenderedTexturePtr spRendered = NiRenderedTexture::Create(16, 16, m_spRenderer);
    ASSERT_NE(SourceData(spTexture), nullptr);
    d3d9::DeviceControl* pkControl = d3d9::ControlOf(m_spRenderer->GetD3DDevice());
    ASSERT_NE(pkControl, nullptr);

    // The reset drops every texture's data: rendered data is made again by the reset, source
    // data on its next use.
    pkControl->LoseDevice();
    pkControl->AllowReset();
    ASSERT_TRUE(m_spRenderer->LostDeviceRestore());
    EXPECT_EQ(spTexture->GetRendererData(), nullptr);
    EXPECT_NE(spRendered->GetRendererData(), nullptr);
    bool bChanged = false;
    bool bMipmap = false;
    bool bNonPow2 = false;
    IDirect3DBaseTexture9* pkTexture =
        m_spRenderer->GetTextureManager()->PrepareTextureForRendering(spTexture, bChanged, bMipmap,
                                                                      bNonPow2);
    // A changed flag of true shows that the data was built anew from the image, which the texture
    // kept through the reset.
    EXPECT_TRUE(bChanged);
    ExpectLevelsEqual(pkTexture, *spImage);
}

TEST_F(NiDX9SourceTextureDataTest, LoadDirectMakesCubesFromCubeFilesAndRefusesNonBumpFiles) {
    MakeRenderer();
    // Six faces of 4 x 4 with three levels, 32 bits a pixel.
    DdsWriteOptions kOptions;
    kOptions.width = 4;
    kOptions.height = 4;
    kOptions.flags = 0x1007 | 0x20000;
    kOptions.mipmapCount = 3;
    kOptions.pixelFormatFlags = 0x41;
    kOptions.bitCount = 32;
    kOptions.masks[0] = 0x00FF0000;
    kOptions.masks[1] = 0x0000FF00;
    kOptions.masks[2] = 0x000000FF;
    kOptions.masks[3] = 0xFF000000;
    kOptions.caps1 = 0x1000 | 0x400000 | 0x8;
    kOptions.caps2 = 0x200 | 0xFC00;
    // Six faces, each with 16 + 4 + 1 pixels of 4 bytes, make 504 bytes. One fill value is enough
    // because only sizes, level count and format are checked.
    kOptions.data.resize(6 * (16 + 4 + 1) * 4, 0x5A);
    const std::string kPath = WriteFile("sky.dds", WriteDds(kOptions));

    NiSourceTexturePtr spCube = NiSourceTexture::Create(kPath.c_str(), Prefs(), true);
    NiDX9SourceTextureData* pkData = SourceData(spCube);
    ASSERT_NE(pkData, nullptr);
    EXPECT_EQ(d3d9::Calls().Count("D3DXCreateCubeTextureFromFileInMemory"), 1u);
    ASSERT_NE(pkData->GetD3DTexture(), nullptr);
    // The texture was requested as an ordinary source texture. It is the content of the file that
    // leads to a cube texture on the device.
    EXPECT_EQ(pkData->GetD3DTexture()->GetType(), D3DRTYPE_CUBETEXTURE);
    EXPECT_EQ(pkData->GetLevels(), 3u);
    EXPECT_EQ(pkData->GetByteSize(), 6u * (16 + 4 + 1) * 4);
    EXPECT_EQ(DetermineD3DFormat(*pkData->GetPixelFormat()), D3DFMT_A8R8G8B8);

    // The bump layout takes only files in a bump format; this one is read as an image instead.
    d3d9::Calls().Clear();
    NiSourceTexturePtr spBump = NiSourceTexture::Create(kPath.c_str(), Prefs(4, 0, 0), true);
    NiDX9SourceTextureData* pkBump = SourceData(spBump);
    ASSERT_NE(pkBump, nullptr);
    // The file is inspected once and then turned down, so no cube is created from it.
    EXPECT_EQ(d3d9::Calls().Count("D3DXGetImageInfoFromFileInMemory"), 1u);
    EXPECT_EQ(d3d9::Calls().Count("D3DXCreateCubeTextureFromFileInMemory"), 0u);
    // Extra data other than 0 shows that the format came from the table, as it does for images
    // that go through the converter.
    EXPECT_NE(pkBump->GetPixelFormat()->GetExtraData(), 0u);
}
