/*
 * Builds DDS files in memory with WriteDds, reads them through the shared ImageReaderTest fixture
 * and compares levels, faces and pixels with bytes worked out separately. FourCCImage and RGBImage
 * fill the write options for block or float data and for masked pixels, while Chain and Joined
 * make the data in file order, largest level first and face after face. Block and float data must
 * come back unchanged; masked pixels must come back as RGB24 or RGBA32, red first. The block test
 * also runs the result through NiDXTDecoder, and one test checks the bit expansion of the masked
 * formats directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/image/NiPixelData.h"
#include "engine/renderer/image/NiDDSImageReader.h"
#include "engine/renderer/image/NiDXTDecoder.h"
#include "engine/renderer/image/tests/ImageReaderTestSupport.h"
#include "testkit/ImageFileWriter.h"

namespace {

using F = NiPixelFormat;
using R = NiDDSImageReader;
using DdsTest = ImageReaderTest<NiDDSImageReader>;

// The usual caps of a file with mipmaps. The reader needs the complex and mipmap bits together
// before it looks at the level count; the texture bit makes no difference to that.
constexpr std::uint32_t CAPS_MIPMAPPED = R::CAPS_COMPLEX | R::CAPS_TEXTURE | R::CAPS_MIPMAP;
// The cube map bit together with the bits of all six faces; a file with any one face bit missing
// is refused.
constexpr std::uint32_t CAPS2_CUBE = R::CAPS2_CUBEMAP | R::CAPS2_CUBEMAP_ALL_FACES;

// For data named by a four-character or numeric code. kData is the whole pixel part of the file,
// with the levels one after another, and must agree with the size, the count and the caps, since
// nothing here checks it.
DdsWriteOptions FourCCImage(std::uint32_t uiFourCC, std::uint32_t uiWidth, std::uint32_t uiHeight,
                            std::uint32_t uiMipmaps, std::uint32_t uiCaps1, const Bytes& kData) {
    DdsWriteOptions kOptions;
    kOptions.width = uiWidth;
    kOptions.height = uiHeight;
    kOptions.mipmapCount = uiMipmaps;
    kOptions.pixelFormatFlags = R::PF_FOURCC;
    kOptions.fourCC = uiFourCC;
    kOptions.caps1 = uiCaps1;
    kOptions.data = kData;
    return kOptions;
}

// The alpha flag is separate from the alpha mask so that a test can write a mask without the flag.
// Level count and caps keep their defaults; a test that wants mipmaps or faces sets them on the
// result.
DdsWriteOptions RGBImage(std::uint32_t uiBitCount, std::uint32_t uiRed, std::uint32_t uiGreen,
                         std::uint32_t uiBlue, std::uint32_t uiAlpha, bool bAlphaFlag,
                         std::uint32_t uiWidth, std::uint32_t uiHeight, const Bytes& kData) {
    DdsWriteOptions kOptions;
    kOptions.width = uiWidth;
    kOptions.height = uiHeight;
    kOptions.pixelFormatFlags = R::PF_RGB | (bAlphaFlag ? R::PF_ALPHA_PIXELS : 0);
    kOptions.bitCount = uiBitCount;
    kOptions.masks[0] = uiRed;
    kOptions.masks[1] = uiGreen;
    kOptions.masks[2] = uiBlue;
    kOptions.masks[3] = uiAlpha;
    kOptions.data = kData;
    return kOptions;
}

// The bytes of each level of a chain in a format, filled with distinct samples.
std::vector<Bytes> Chain(const NiPixelFormat& kFormat, std::uint32_t uiWidth,
                         std::uint32_t uiHeight, std::uint32_t uiLevels, std::uint32_t uiSeed) {
    std::vector<Bytes> kLevels;
    for (std::uint32_t uiLevel = 0; uiLevel < uiLevels; uiLevel++) {
        // Sides halve and stop at 1, because a shift alone would reach 0: a 4 x 2 chain is 4 x 2,
        // 2 x 1, 1 x 1.
        const std::uint64_t uiSize = NiPixelData::ComputeLevelSize(
            kFormat, std::max(uiWidth >> uiLevel, 1u), std::max(uiHeight >> uiLevel, 1u));
        Bytes kLevel(uiSize);
        for (std::size_t ui = 0; ui < kLevel.size(); ui++) {
            // Multiplying the seed by 31 keeps the sample seeds of different chains apart as long
            // as a chain has fewer than 32 levels, so swapped levels or faces show up in a
            // comparison.
            kLevel[ui] = Sample(static_cast<std::uint32_t>(ui), uiSeed * 31 + uiLevel);
        }
        kLevels.push_back(kLevel);
    }
    return kLevels;
}

Bytes Joined(const std::vector<Bytes>& kParts) {
    Bytes kAll;
    for (const Bytes& kPart : kParts) {
        kAll.insert(kAll.end(), kPart.begin(), kPart.end());
    }
    return kAll;
}

// 0xF800 becomes the bytes 00 F8, or F8 00 with bBigEndian. The second form supplies pixels for
// byte-swapped files, whose data the tests give already swapped.
Bytes Words16(const std::vector<std::uint16_t>& kValues, bool bBigEndian = false) {
    Bytes kBytes;
    for (std::uint16_t usValue : kValues) {
        const std::uint8_t ucLow = static_cast<std::uint8_t>(usValue);
        const std::uint8_t ucHigh = static_cast<std::uint8_t>(usValue >> 8);
        kBytes.push_back(bBigEndian ? ucHigh : ucLow);
        kBytes.push_back(bBigEndian ? ucLow : ucHigh);
    }
    return kBytes;
}

TEST_F(DdsTest, ReadsAMipmapChainOnlyWithTheComplexAndMipmapCaps) {
    // 256 halves eight times before it reaches 1, so the full chain has nine levels.
    const std::vector<Bytes> kLevels = Chain(F::DXT1, 256, 256, 9, 1);
    struct ChainCase {
        const char* m_pcName;
        std::uint32_t m_uiCaps1;
        std::uint32_t m_uiMipmaps;
        std::uint32_t m_uiLevels;
    };
    // The written count matters only with both caps. There, 0 stands for the full chain, and
    // without them a count of 9 still gives one level.
    const ChainCase akCases[] = {
        {"complex, texture and mipmap, 9 levels", CAPS_MIPMAPPED, 9, 9},
        {"complex and mipmap, count 0: the full chain", R::CAPS_COMPLEX | R::CAPS_MIPMAP, 0, 9},
        {"complex and mipmap, 4 levels", R::CAPS_COMPLEX | R::CAPS_MIPMAP, 4, 4},
        {"texture only", R::CAPS_TEXTURE, 9, 1},
        {"mipmap without complex", R::CAPS_MIPMAP, 9, 1},
        {"a count of 1", CAPS_MIPMAPPED, 1, 1},
    };
    for (const ChainCase& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        // Every case writes the data of all nine levels, so where fewer are expected the file
        // simply has bytes left over, and these must not cause a refusal.
        const std::string kFile = WriteDds(FourCCImage(
            DdsFourCC("DXT1"), 256, 256, kCase.m_uiMipmaps, kCase.m_uiCaps1, Joined(kLevels)));
        HeaderInfo kInfo;
        ASSERT_TRUE(ReadHeader(kFile, kInfo));
        EXPECT_EQ(kInfo.m_uiWidth, 256u);
        EXPECT_EQ(kInfo.m_uiHeight, 256u);
        EXPECT_STREQ(FormatName(kInfo.m_kFormat), "DXT1");
        // The flag follows the levels found, not the caps: a count of 1 with all mipmap caps is
        // reported as not mipmapped.
        EXPECT_EQ(kInfo.m_bMipmap, kCase.m_uiLevels > 1);
        EXPECT_EQ(kInfo.m_uiFaces, 1u);
        // Checked between ReadHeader and Read, so the level count must already be known from the
        // header alone.
        EXPECT_EQ(m_kReader.GetLevelCount(), kCase.m_uiLevels);

        const NiPixelDataPtr spData = Read(kFile);
        ASSERT_TRUE(spData);
        ASSERT_EQ(spData->GetMipmapLevels(), kCase.m_uiLevels);
        for (std::uint32_t uiLevel = 0; uiLevel < kCase.m_uiLevels; uiLevel++) {
            EXPECT_EQ(LevelBytes(*spData, uiLevel), kLevels[uiLevel]) << "level " << uiLevel;
        }
    }
}

TEST_F(DdsTest, BlockFormatsKeepTheirBlocksAndDecodePixelByPixel) {
    // Every block of every level the same, so every pixel of the expansion is known.
    const Bytes kDXT1Block = {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0};            // red, index 0
    // DXT3 stores four bits of alpha per pixel, two bytes per row. 0xF expands to 15 * 17 = 255
    // and 0x5 to 5 * 17 = 85, which gives the alternating rows. The colour half holds 0x07E0, full
    // green, with every index 0.
    const Bytes kDXT3Block = {0xFF, 0xFF, 0x55, 0x55, 0xFF, 0xFF, 0x55, 0x55, // alpha 255/85 rows
                              0xE0, 0x07, 0x00, 0x00, 0,    0,    0,    0};   // green
    // The first byte is alpha 128 and all alpha indices are 0, which selects it for every pixel.
    // The colour 0x001F is full blue.
    const Bytes kDXT5Block = {0x80, 0x00, 0,    0,    0, 0, 0, 0,             // alpha a0 = 128
                              0x1F, 0x00, 0x00, 0x00, 0, 0, 0, 0};            // blue
    struct BlockCase {
        const char* m_pcName;
        NiPixelFormat m_kFormat;
        Bytes m_kBlock;
        // The block decoder fills the low bits with zeros, so full red or blue is 31 * 8 = 248 and
        // full green 63 * 4 = 252. The masked formats, which repeat the bits, would give 255.
        std::uint8_t m_aucRGBA[4];
        bool m_bAlphaByRow; // DXT3: rows 0 and 2 of a block 255, rows 1 and 3 85
    };
    const BlockCase akCases[] = {
        {"DXT1", F::DXT1, kDXT1Block, {248, 0, 0, 255}, false},
        {"DXT3", F::DXT3, kDXT3Block, {0, 252, 0, 255}, true},
        {"DXT5", F::DXT5, kDXT5Block, {0, 0, 248, 128}, false},
    };
    for (const BlockCase& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        // The sizes are 12 x 8, 6 x 4, 3 x 2 and 1 x 1. They take 6, 2, 1 and 1 blocks, so whole,
        // partly used and single blocks all occur.
        const std::uint32_t uiWidth = 12;
        const std::uint32_t uiHeight = 8;
        const std::uint32_t uiLevels = 4;
        Bytes kData;
        for (std::uint32_t uiLevel = 0; uiLevel < uiLevels; uiLevel++) {
            const std::uint64_t uiBlocks =
                NiPixelData::ComputeLevelSize(kCase.m_kFormat, std::max(uiWidth >> uiLevel, 1u),
                                              std::max(uiHeight >> uiLevel, 1u)) /
                kCase.m_kBlock.size();
            for (std::uint64_t ui = 0; ui < uiBlocks; ui++) {
                kData.insert(kData.end(), kCase.m_kBlock.begin(), kCase.m_kBlock.end());
            }
        }
        // The case name serves three ends: as the code in the file, as the expected format name
        // and as the trace text. Renaming a case would change the file it writes.
        const std::string kFile = WriteDds(FourCCImage(DdsFourCC(kCase.m_pcName), uiWidth, uiHeight,
                                                       uiLevels, CAPS_MIPMAPPED, kData));
        const NiPixelDataPtr spData = Read(kFile);
        ASSERT_TRUE(spData);
        EXPECT_STREQ(FormatName(spData->GetPixelFormat()), kCase.m_pcName);
        ASSERT_EQ(spData->GetMipmapLevels(), uiLevels);
        Bytes kRead;
        for (std::uint32_t uiLevel = 0; uiLevel < uiLevels; uiLevel++) {
            const Bytes kLevel = LevelBytes(*spData, uiLevel);
            kRead.insert(kRead.end(), kLevel.begin(), kLevel.end());
        }
        // The stored blocks are compared before anything is decoded, so a difference here lies in
        // the reader and one further down in the decoder.
        EXPECT_EQ(kRead, kData);

        NiDXTDecoder kDecoder;
        const NiPixelDataPtr spPixels = kDecoder.Decompress(*spData);
        ASSERT_TRUE(spPixels);
        for (std::uint32_t uiLevel = 0; uiLevel < uiLevels; uiLevel++) {
            const std::uint32_t uiLevelWidth = spPixels->GetWidth(uiLevel);
            const Bytes kLevel = LevelBytes(*spPixels, uiLevel);
            // The decoder's output has four bytes per pixel, so a quarter of the level's size is
            // its pixel count.
            for (std::size_t ui = 0; ui < kLevel.size() / 4; ui++) {
                const std::uint32_t uiY = static_cast<std::uint32_t>(ui / uiLevelWidth);
                std::uint8_t ucAlpha = kCase.m_aucRGBA[3];
                // A block is four rows high, an even number, so a row has the same parity in the
                // level as in its block: row 5 is row 1 of the second block row and has alpha 85.
                if (kCase.m_bAlphaByRow && (uiY % 2) == 1) {
                    ucAlpha = 85;
                }
                const Bytes kExpected = {kCase.m_aucRGBA[0], kCase.m_aucRGBA[1], kCase.m_aucRGBA[2],
                                         ucAlpha};
                ASSERT_EQ(Bytes(kLevel.begin() + static_cast<std::ptrdiff_t>(ui * 4),
                                kLevel.begin() + static_cast<std::ptrdiff_t>(ui * 4 + 4)),
                          kExpected)
                    << "level " << uiLevel << ", pixel " << ui;
            }
        }
    }
}

TEST_F(DdsTest, FloatFormatsAreReadAsTheyAre) {
    // These codes are plain numbers rather than four letters, so they go into the FourCC field
    // directly. The code also seeds the samples, which gives each format different data.
    const struct {
        std::uint32_t m_uiFourCC;
        NiPixelFormat m_kFormat;
    } akCases[] = {{111, F::R16F}, {112, F::RG16F}, {113, F::RGBA64},
                   {114, F::R32F}, {115, F::RG32F}, {116, F::RGBA128}};
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.m_uiFourCC);
        // 4 x 2 with three levels is a full chain, so the smallest level holds a single pixel of
        // the format.
        const std::vector<Bytes> kLevels = Chain(kCase.m_kFormat, 4, 2, 3, kCase.m_uiFourCC);
        const NiPixelDataPtr spData =
            Read(WriteDds(FourCCImage(kCase.m_uiFourCC, 4, 2, 3, CAPS_MIPMAPPED, Joined(kLevels))));
        ASSERT_TRUE(spData);
        EXPECT_STREQ(FormatName(spData->GetPixelFormat()), FormatName(kCase.m_kFormat));
        ASSERT_EQ(spData->GetMipmapLevels(), 3u);
        for (std::uint32_t uiLevel = 0; uiLevel < 3; uiLevel++) {
            EXPECT_EQ(LevelBytes(*spData, uiLevel), kLevels[uiLevel]);
        }
    }
}

TEST_F(DdsTest, UncompressedPixelsBecomeRGB24OrRGBA32PixelByPixel) {
    struct RGBCase {
        const char* m_pcName;
        DdsWriteOptions m_kSpec;
        NiPixelFormat m_kFormat;
        Bytes m_kPixels;
    };
    // The format depends on the size and the alpha flag: 32-bit pixels give RGBA32 even without
    // alpha, which is then 255, while 16-bit ones do so only with the flag. 0x8410 in 5-6-5 is 16,
    // 32, 16 and expands to 132, 130, 132. 0x1234 in 4-4-4-4 has alpha 1 and red 2, so it becomes
    // 0x22, 0x33, 0x44, 0x11.
    const std::vector<RGBCase> kCases = {
        {"16-bit 5-6-5",
         RGBImage(16, 0xF800, 0x07E0, 0x001F, 0, false, 5, 1,
                  Words16({0xFFFF, 0xF800, 0x07E0, 0x001F, 0x8410})),
         F::RGB24,
         {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 132, 130, 132}},
        {"16-bit 1-5-5-5 with alpha",
         RGBImage(16, 0x7C00, 0x03E0, 0x001F, 0x8000, true, 2, 1, Words16({0xFC00, 0x001F})),
         F::RGBA32,
         {255, 0, 0, 255, 0, 0, 255, 0}},
        {"16-bit alpha mask without the alpha flag",
         RGBImage(16, 0x7C00, 0x03E0, 0x001F, 0x8000, false, 1, 1, Words16({0x03E0})),
         F::RGB24,
         {0, 255, 0}},
        {"16-bit 4-4-4-4",
         RGBImage(16, 0x0F00, 0x00F0, 0x000F, 0xF000, true, 2, 1, Words16({0xF0F0, 0x1234})),
         F::RGBA32,
         {0, 255, 0, 255, 0x22, 0x33, 0x44, 0x11}},
        {"32-bit X8R8G8B8",
         RGBImage(32, 0xFF0000, 0xFF00, 0xFF, 0, false, 2, 1, {1, 2, 3, 99, 4, 5, 6, 7}),
         F::RGBA32,
         {3, 2, 1, 255, 6, 5, 4, 255}},
        {"32-bit A8R8G8B8",
         RGBImage(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, true, 1, 1, {1, 2, 3, 99}),
         F::RGBA32,
         {3, 2, 1, 99}},
        {"32-bit A8B8G8R8",
         RGBImage(32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, true, 1, 1, {1, 2, 3, 4}),
         F::RGBA32,
         {1, 2, 3, 4}},
        {"32-bit 5-6-5 in the high half",
         RGBImage(32, 0xF8000000, 0x07E00000, 0x001F0000, 0, false, 1, 1, {0, 0, 0xFF, 0xFF}),
         F::RGBA32,
         {255, 255, 255, 255}},
        {"24-bit R8G8B8",
         RGBImage(24, 0xFF0000, 0xFF00, 0xFF, 0, false, 2, 1, {1, 2, 3, 4, 5, 6}),
         F::RGB24,
         {3, 2, 1, 6, 5, 4}},
        {"24-bit B8G8R8",
         RGBImage(24, 0xFF, 0xFF00, 0xFF0000, 0, false, 2, 1, {1, 2, 3, 4, 5, 6}),
         F::RGB24,
         {1, 2, 3, 4, 5, 6}},
    };
    for (const RGBCase& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcName);
        const std::string kFile = WriteDds(kCase.m_kSpec);
        HeaderInfo kInfo;
        ASSERT_TRUE(ReadHeader(kFile, kInfo));
        // The header's answer must name the format that ReadFile then gives, not the one stored in
        // the file.
        EXPECT_STREQ(FormatName(kInfo.m_kFormat), FormatName(kCase.m_kFormat));
        const NiPixelDataPtr spData = Read(kFile);
        ASSERT_TRUE(spData);
        EXPECT_STREQ(FormatName(spData->GetPixelFormat()), FormatName(kCase.m_kFormat));
        EXPECT_EQ(LevelBytes(*spData), kCase.m_kPixels);
    }
}

TEST_F(DdsTest, A16BitLevelLargerThanOnePieceAndAMipmappedRGBChain) {
    // 40 x 20 pixels take several 512-byte pieces; the chain's levels each convert on their own.
    const std::uint32_t uiWidth = 40;
    const std::uint32_t uiHeight = 20;
    std::vector<std::uint16_t> kValues;
    Bytes kExpected;
    for (std::uint32_t uiLevel = 0; uiLevel < 3; uiLevel++) {
        // The levels have 800, 200 and 50 pixels. The first takes 1600 bytes, so three full pieces
        // and one of 64 bytes, which also covers the short last piece. No side reaches 0 in three
        // levels, so no lower limit is needed.
        const std::uint32_t uiPixels = (uiWidth >> uiLevel) * (uiHeight >> uiLevel);
        for (std::uint32_t ui = 0; ui < uiPixels; ui++) {
            // Adding the level to red makes the levels start differently, so a level converted
            // from the wrong place is noticed.
            const std::uint32_t uiRed = (ui + uiLevel) % 32;
            const std::uint32_t uiGreen = (ui * 7) % 64;
            const std::uint32_t uiBlue = (ui * 3 + 5) % 32;
            kValues.push_back(static_cast<std::uint16_t>(uiRed << 11 | uiGreen << 5 | uiBlue));
            // The expected bytes come from the reader's own bit expansion, so this test covers
            // pieces and levels; the expansion is checked against fixed values in a test of its
            // own.
            kExpected.insert(kExpected.end(), {R::ExpandBits(uiRed, 5), R::ExpandBits(uiGreen, 6),
                                               R::ExpandBits(uiBlue, 5)});
        }
    }
    DdsWriteOptions kOptions =
        RGBImage(16, 0xF800, 0x07E0, 0x001F, 0, false, uiWidth, uiHeight, Words16(kValues));
    // RGBImage sets neither caps nor count, and without both the reader would give the first level
    // only.
    kOptions.caps1 = CAPS_MIPMAPPED;
    kOptions.mipmapCount = 3;
    const NiPixelDataPtr spData = Read(WriteDds(kOptions));
    ASSERT_TRUE(spData);
    ASSERT_EQ(spData->GetMipmapLevels(), 3u);
    Bytes kRead;
    for (std::uint32_t uiLevel = 0; uiLevel < 3; uiLevel++) {
        const Bytes kLevel = LevelBytes(*spData, uiLevel);
        kRead.insert(kRead.end(), kLevel.begin(), kLevel.end());
    }
    EXPECT_EQ(kRead, kExpected);
}

TEST_F(DdsTest, ReadsAByteSwappedFileWithSwappingOn) {
    // The pixel words are passed in big-endian order because the writer's swap option leaves the
    // data as given.
    DdsWriteOptions kOptions =
        RGBImage(16, 0xF800, 0x07E0, 0x001F, 0, false, 2, 1, Words16({0xF800, 0x001F}, true));
    kOptions.byteSwapped = true;
    const std::string kFile = WriteDds(kOptions);
    // The magic "DDS " written as a swapped word, which is how such a file differs from an
    // ordinary one in its first bytes.
    EXPECT_EQ(kFile.substr(0, 4), " SDD");
    const NiPixelDataPtr spData = Read(kFile);
    ASSERT_TRUE(spData);
    EXPECT_EQ(LevelBytes(*spData), (Bytes{255, 0, 0, 0, 0, 255}));

    // The bytes 99, 3, 2, 1 form the word 0x63030201, so the masks give red 3, green 2, blue 1 and
    // alpha 99.
    DdsWriteOptions kWords =
        RGBImage(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, true, 1, 1, {99, 3, 2, 1});
    kWords.byteSwapped = true;
    const NiPixelDataPtr spWords = Read(WriteDds(kWords));
    ASSERT_TRUE(spWords);
    EXPECT_EQ(LevelBytes(*spWords), (Bytes{3, 2, 1, 99}));

    // A layout equal to RGBA32 is still read word by word.
    DdsWriteOptions kRGBA =
        RGBImage(32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, true, 1, 1, {4, 3, 2, 1});
    kRGBA.byteSwapped = true;
    const NiPixelDataPtr spRGBA = Read(WriteDds(kRGBA));
    ASSERT_TRUE(spRGBA);
    EXPECT_EQ(LevelBytes(*spRGBA), (Bytes{1, 2, 3, 4}));

    // Blocks are bytes as they are.
    const Bytes kBlock = {1, 2, 3, 4, 5, 6, 7, 8};
    DdsWriteOptions kBlocks = FourCCImage(DdsFourCC("DXT1"), 4, 4, 1, R::CAPS_TEXTURE, kBlock);
    kBlocks.byteSwapped = true;
    const NiPixelDataPtr spBlocks = Read(WriteDds(kBlocks));
    ASSERT_TRUE(spBlocks);
    EXPECT_EQ(LevelBytes(*spBlocks), kBlock);
}

TEST_F(DdsTest, ReadsACompleteCubeMapFaceByFace) {
    struct CubeCase {
        const char* m_pcName;
        DdsWriteOptions m_kSpec;
        NiPixelFormat m_kFormat;
    };
    const std::vector<CubeCase> kCases = {
        {"DXT5", FourCCImage(DdsFourCC("DXT5"), 8, 8, 2, CAPS_MIPMAPPED, {}), F::DXT5},
        {"24-bit", RGBImage(24, 0xFF, 0xFF00, 0xFF0000, 0, false, 4, 2, {}), F::RGB24},
    };
    // Each case is copied because the loop adds caps and face data to its options, while the list
    // itself is const.
    for (CubeCase kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcName);
        DdsWriteOptions& kOptions = kCase.m_kSpec;
        kOptions.caps1 |= R::CAPS_COMPLEX | R::CAPS_MIPMAP;
        kOptions.mipmapCount = 2;
        kOptions.caps2 = CAPS2_CUBE;
        std::vector<std::vector<Bytes>> kFaces;
        for (std::uint32_t uiFace = 0; uiFace < 6; uiFace++) {
            // The seed differs by face, so a face read into the wrong place is noticed. The 24-bit
            // case stores red first already, so its raw bytes are also the expected pixels.
            kFaces.push_back(
                Chain(kCase.m_kFormat, kOptions.width, kOptions.height, 2, uiFace + 7));
            const Bytes kFaceBytes = Joined(kFaces.back());
            // The file holds both levels of one face before the next face begins, and the reader
            // must step through it in that order.
            kOptions.data.insert(kOptions.data.end(), kFaceBytes.begin(), kFaceBytes.end());
        }
        const std::string kFile = WriteDds(kOptions);
        HeaderInfo kInfo;
        ASSERT_TRUE(ReadHeader(kFile, kInfo));
        EXPECT_EQ(kInfo.m_uiFaces, 6u);
        EXPECT_TRUE(kInfo.m_bMipmap);
        const NiPixelDataPtr spData = Read(kFile);
        ASSERT_TRUE(spData);
        ASSERT_EQ(spData->GetFaces(), 6u);
        ASSERT_EQ(spData->GetMipmapLevels(), 2u);
        for (std::uint32_t uiFace = 0; uiFace < 6; uiFace++) {
            for (std::uint32_t uiLevel = 0; uiLevel < 2; uiLevel++) {
                EXPECT_EQ(LevelBytes(*spData, uiLevel, uiFace), kFaces[uiFace][uiLevel])
                    << "face " << uiFace << ", level " << uiLevel;
            }
        }
        // The last face one byte short.
        EXPECT_FALSE(NiPixelDataPtr(Read(kFile.substr(0, kFile.size() - 1))));
        // Any face bit missing.
        for (std::uint32_t uiBit = 0x400; uiBit <= 0x8000; uiBit <<= 1) {
            DdsWriteOptions kPartial = kOptions;
            // Clears one of the six face bits from 0x400 to 0x8000 while the data stays complete,
            // so only the caps can cause the refusal. ReadHeader must refuse as well as ReadFile.
            kPartial.caps2 &= ~uiBit;
            const std::string kPartialFile = WriteDds(kPartial);
            EXPECT_FALSE(ReadHeader(kPartialFile, kInfo)) << "face bit " << uiBit;
            EXPECT_FALSE(NiPixelDataPtr(Read(kPartialFile)));
        }
    }
}

TEST_F(DdsTest, RefusesWhatItCannotRead) {
    const DdsWriteOptions kGood =
        FourCCImage(DdsFourCC("DXT1"), 4, 4, 1, R::CAPS_TEXTURE, Bytes(8, 1));
    // Works on a copy of the good DXT1 file's options, so each case differs from a readable file
    // in its own change only.
    auto with = [&](auto kChange) {
        DdsWriteOptions kOptions = kGood;
        kChange(kOptions);
        return WriteDds(kOptions);
    };
    // The second base has four 32-bit pixels in 16 bytes, for the cases about bit counts and
    // masks, which do not apply to block data.
    const DdsWriteOptions kRGB = RGBImage(32, 0xFF0000, 0xFF00, 0xFF, 0, false, 2, 2, Bytes(16, 3));
    auto withRGB = [&](auto kChange) {
        DdsWriteOptions kOptions = kRGB;
        kChange(kOptions);
        return WriteDds(kOptions);
    };
    const std::string kGoodFile = WriteDds(kGood);
    const std::string kRGBFile = WriteDds(kRGB);
    // The required flags together are 0x1007, and each flag case leaves one out: 0x1006 lacks
    // caps, 0x1005 height, 0x1003 width and 0x0007 the pixel format. The short header has 127
    // bytes, one less than the magic and the 124-byte header need.
    const struct {
        const char* m_pcName;
        std::string m_kFile;
    } akRefusals[] = {
        {"another magic", with([](DdsWriteOptions& k) { k.magic = DdsFourCC("DDS!"); })},
        {"a header size of 123", with([](DdsWriteOptions& k) { k.headerSize = 123; })},
        {"no caps flag", with([](DdsWriteOptions& k) { k.flags = 0x1006; })},
        {"no height flag", with([](DdsWriteOptions& k) { k.flags = 0x1005; })},
        {"no width flag", with([](DdsWriteOptions& k) { k.flags = 0x1003; })},
        {"no pixel-format flag", with([](DdsWriteOptions& k) { k.flags = 0x0007; })},
        {"a depth", with([](DdsWriteOptions& k) {
             // The flag and a depth above 0 are both needed for a refusal; each on its own is
             // accepted at the end of this test.
             k.flags |= R::FLAG_DEPTH;
             k.depth = 2;
         })},
        {"a volume", with([](DdsWriteOptions& k) { k.caps2 = R::CAPS2_VOLUME; })},
        {"DXT2", with([](DdsWriteOptions& k) { k.fourCC = DdsFourCC("DXT2"); })},
        {"DXT4", with([](DdsWriteOptions& k) { k.fourCC = DdsFourCC("DXT4"); })},
        {"FourCC 0", with([](DdsWriteOptions& k) { k.fourCC = 0; })},
        {"neither FourCC nor RGB", with([](DdsWriteOptions& k) { k.pixelFormatFlags = 0x2; })},
        {"caps without texture, mipmap or complex",
         with([](DdsWriteOptions& k) { k.caps1 = 0x2; })},
        {"no width", with([](DdsWriteOptions& k) { k.width = 0; })},
        {"no height", with([](DdsWriteOptions& k) { k.height = 0; })},
        {"more levels than the chain", with([](DdsWriteOptions& k) {
             k.caps1 = CAPS_MIPMAPPED;
             // A 4 x 4 image has three levels, 4, 2 and 1, so a fourth can't exist.
             k.mipmapCount = 4;
         })},
        {"a full chain longer than pixel data holds", with([](DdsWriteOptions& k) {
             k.caps1 = CAPS_MIPMAPPED;
             // 65536 halves sixteen times, so a count of 0 asks for 17 levels. The count is worked
             // out by the reader here, and must be checked like a written one.
             k.width = 65536;
             k.height = 4;
             k.mipmapCount = 0;
         })},
        {"a short header", kGoodFile.substr(0, 127)},
        {"short blocks", kGoodFile.substr(0, kGoodFile.size() - 1)},
        {"more pixels than sizes can count", with([](DdsWriteOptions& k) {
             // The product of the sides is close to 2 to the power of 64, so a size kept in 32
             // bits would wrap to a small number and could seem to fit the file.
             k.width = 0xFFFFFFFF;
             k.height = 0xFFFFFFFF;
         })},
        {"a width the file cannot hold", with([](DdsWriteOptions& k) { k.width = 0x40000000; })},
        {"8-bit RGB", withRGB([](DdsWriteOptions& k) { k.bitCount = 8; })},
        {"48-bit RGB", withRGB([](DdsWriteOptions& k) { k.bitCount = 48; })},
        {"10-bit channels", withRGB([](DdsWriteOptions& k) {
             // Three masks of ten bits each, side by side. The masks are whole and inside the
             // pixel, so the width of the channels is the one thing to refuse.
             k.masks[0] = 0x3FF00000;
             k.masks[1] = 0x000FFC00;
             k.masks[2] = 0x000003FF;
         })},
        {"a split mask", withRGB([](DdsWriteOptions& k) { k.masks[1] = 0xF00F; })},
        {"a mask outside a 16-bit pixel", withRGB([](DdsWriteOptions& k) { k.bitCount = 16; })},
        {"a 10-bit alpha mask", withRGB([](DdsWriteOptions& k) {
             k.pixelFormatFlags |= R::PF_ALPHA_PIXELS;
             k.masks[3] = 0xFFC00000;
         })},
        {"short RGB pixels", kRGBFile.substr(0, kRGBFile.size() - 1)},
    };
    for (const auto& kRefusal : akRefusals) {
        SCOPED_TRACE(kRefusal.m_pcName);
        // The fixture also expects an error text for each null result, so a silent refusal fails
        // here too.
        EXPECT_FALSE(NiPixelDataPtr(Read(kRefusal.m_kFile)));
    }
    // A depth without its flag, and a depth flag with depth 0, are not volumes.
    EXPECT_TRUE(NiPixelDataPtr(Read(with([](DdsWriteOptions& k) { k.depth = 3; }))));
    EXPECT_TRUE(NiPixelDataPtr(Read(with([](DdsWriteOptions& k) { k.flags |= R::FLAG_DEPTH; }))));
    // Both unchanged base files must read, otherwise the refusals above would prove nothing about
    // the single changes.
    EXPECT_TRUE(NiPixelDataPtr(Read(kGoodFile)));
    EXPECT_TRUE(NiPixelDataPtr(Read(kRGBFile)));
}

TEST_F(DdsTest, FillsAnImageOnlyWhenFormatLevelsAndFacesMatch) {
    DdsWriteOptions kOptions = FourCCImage(DdsFourCC("DXT5"), 8, 8, 2, CAPS_MIPMAPPED, {});
    kOptions.data = Joined(Chain(F::DXT5, 8, 8, 2, 3));
    const std::string kFile = WriteDds(kOptions);
    // Two levels as in the file, not the four of a full 8 x 8 chain; the match is with what the
    // file holds.
    const NiPixelDataPtr spReuse = new NiPixelData(8, 8, F::DXT5, 2);
    const NiPixelDataPtr spData = Read(kFile, spReuse);
    EXPECT_EQ(spData, spReuse);
    EXPECT_EQ(spReuse->GetRevisionID(), 2u);

    // Each image differs from the file in one respect only: the number of levels, the number of
    // faces, or the format. One match too few is enough for a new image.
    const NiPixelDataPtr aspOthers[] = {new NiPixelData(8, 8, F::DXT5, 1),
                                        new NiPixelData(8, 8, F::DXT5, 2, 6),
                                        new NiPixelData(8, 8, F::DXT1, 2)};
    for (const NiPixelDataPtr& spOther : aspOthers) {
        const NiPixelDataPtr spNew = Read(kFile, spOther);
        ASSERT_TRUE(spNew);
        EXPECT_NE(spNew, spOther);
        // Still the revision of a new image, so the reader left the unsuitable one alone.
        EXPECT_EQ(spOther->GetRevisionID(), 1u);
    }
}

TEST_F(DdsTest, ExpandBitsRepeatsTheBitsDownward) {
    // The value's bits are written from the top down and repeated until eight are filled. 16 in
    // five bits is 10000, then 100, which makes 132; 5 in three bits is 101, 101, 10, or 0xB6. All
    // ones therefore give 255 at any width and zero stays zero, and an eight-bit value is
    // unchanged.
    const struct {
        std::uint32_t m_uiValue;
        std::uint32_t m_uiBits;
        std::uint8_t m_ucExpected;
    } akCases[] = {{31, 5, 255}, {16, 5, 132},  {1, 5, 8},      {63, 6, 255}, {32, 6, 130},
                   {15, 4, 255}, {3, 4, 0x33},  {1, 1, 255},    {0, 1, 0},    {5, 3, 0xB6},
                   {2, 2, 0xAA}, {100, 7, 201}, {0x5A, 8, 0x5A}};
    for (const auto& kCase : akCases) {
        EXPECT_EQ(R::ExpandBits(kCase.m_uiValue, kCase.m_uiBits), kCase.m_ucExpected)
            << kCase.m_uiValue << " in " << kCase.m_uiBits << " bits";
    }
}

TEST_F(DdsTest, ReadsTheDdsExtensionInAnyCase) {
    EXPECT_TRUE(m_kReader.CanRead(".dds"));
    EXPECT_TRUE(m_kReader.CanRead(".DDS"));
    // The dot is part of the extension, a shortened one doesn't match, and null gives false.
    EXPECT_FALSE(m_kReader.CanRead("dds"));
    EXPECT_FALSE(m_kReader.CanRead(".dd"));
    EXPECT_FALSE(m_kReader.CanRead(nullptr));
}

} // namespace
