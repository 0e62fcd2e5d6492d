/*
 * Checks that the converter shrinks images into mipmap chains and turns heights into bump offsets
 * with exact bytes. The tests build small images in memory, pass them to m_spConverter and compare
 * the resulting levels with values worked out by hand, so a change in rounding, pixel order or
 * edge handling shows as a wrong byte. GenerateMipmaps is tried first on sizes, formats, reuse
 * images and faces, then MakeBumpMap on slopes, formats and levels. The last test joins both
 * through ConvertPixelData, where the order of the two steps changes the result.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/image/NiPalette.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiPixelFormat.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/renderer/image/tests/ConverterTestSupport.h"

namespace {

using F = NiPixelFormat;
using NiFullImageConverterMipmapTest = ConverterTest;

// Level 0 of a 5 x 3 RGBA32 image with four unrelated channels.
Bytes FiveByThree() {
    // Pixels are pushed row by row, four bytes each, which is the layout the expected levels are
    // worked out from. At (3, 1) the red is 3 * 37 + 91 = 202 and the blue 255 - 202 = 53. Alpha
    // depends on x * y, so it is 3 along the whole first row and column.
    Bytes kBytes;
    for (std::uint32_t uiY = 0; uiY < 3; uiY++) {
        for (std::uint32_t uiX = 0; uiX < 5; uiX++) {
            const std::uint32_t uiRed = (uiX * 37 + uiY * 91) % 256;
            kBytes.push_back(static_cast<std::uint8_t>(uiRed));
            kBytes.push_back(static_cast<std::uint8_t>((uiX * 13 + uiY * 7 + 5) % 256));
            kBytes.push_back(static_cast<std::uint8_t>(255 - uiRed));
            kBytes.push_back(static_cast<std::uint8_t>((uiX * uiY * 29 + 3) % 256));
        }
    }
    return kBytes;
}

// Means are cut down to whole numbers, not rounded. In the 5 x 3 case the first block has the reds
// 0, 37, 91 and 128, whose sum 256 gives 64, while its alphas 3, 3, 3 and 32 sum to 41 and give
// 10.
TEST_F(NiFullImageConverterMipmapTest, ChainsReachOneByOneForAnySize) {
    // m_kExpected starts at level 1, because level 0 has to come back unchanged. An empty list
    // means that the image is its own whole chain, as for 1 x 1.
    struct Case {
        const char* m_pcName;
        NiPixelFormat m_kFormat;
        std::uint32_t m_uiWidth;
        std::uint32_t m_uiHeight;
        Bytes m_kLevel0;
        std::vector<Bytes> m_kExpected;
    };
    // Each level is computed from the level before it, already cut down, and not from level 0. In
    // the 4 x 1 case 0 and 3 give 1, then 1 and 100 give 50. In the 1 x 6 case 255 and 2 give 128,
    // which needs a sum wider than a byte.
    const Case akCases[] = {
        // 2 x 2 blocks (the last column and row left out), then a pair across.
        {"5 x 3 with alpha",
         F::RGBA32,
         5,
         3,
         FiveByThree(),
         {{64, 15, 191, 10, 138, 41, 117, 39}, {101, 28, 154, 24}}},
        // Pairs across a one-pixel-high level.
        {"4 x 1 with alpha",
         F::RGBA32,
         4,
         1,
         {0, 10, 20, 30, 3, 11, 21, 31, 100, 200, 0, 255, 101, 201, 1, 254},
         {{1, 10, 20, 30, 100, 200, 0, 254}, {50, 105, 10, 142}}},
        // Pairs down a one-pixel-wide level; the odd third row of level 1 is left out.
        {"1 x 6 opaque",
         F::RGB24,
         1,
         6,
         {0, 0, 0, 9, 9, 9, 20, 40, 60, 21, 41, 61, 255, 255, 255, 0, 1, 2},
         {{4, 4, 4, 20, 40, 60, 127, 128, 128}, {12, 22, 32}}},
        {"3 x 1 opaque", F::RGB24, 3, 1, {10, 20, 30, 11, 21, 31, 99, 99, 99}, {{10, 20, 30}}},
        {"1 x 1", F::RGB24, 1, 1, {1, 2, 3}, {}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        NiPixelDataPtr spSrc =
            MakeImage(kCase.m_uiWidth, kCase.m_uiHeight, kCase.m_kFormat, {kCase.m_kLevel0});
        NiPixelDataPtr spOut = m_spConverter->GenerateMipmaps(*spSrc, nullptr);
        ASSERT_TRUE(spOut);
        EXPECT_EQ(spOut->GetPixelFormat(), kCase.m_kFormat);
        // This has to be fatal, since the loop below reads one level for each expected entry. For
        // 5 x 3 the sizes go 5 x 3, 2 x 1, 1 x 1, so two expected entries mean three levels.
        ASSERT_EQ(spOut->GetMipmapLevels(), kCase.m_kExpected.size() + 1);
        EXPECT_EQ(spOut->GetWidth(spOut->GetMipmapLevels() - 1), 1u);
        EXPECT_EQ(spOut->GetHeight(spOut->GetMipmapLevels() - 1), 1u);
        EXPECT_EQ(LevelBytes(*spOut, 0), kCase.m_kLevel0);
        for (std::uint32_t ui = 0; ui < kCase.m_kExpected.size(); ui++) {
            EXPECT_EQ(LevelBytes(*spOut, ui + 1), kCase.m_kExpected[ui]) << "level " << ui + 1;
        }
    }
}

// Indices cannot be averaged, because the mean of two indices names an unrelated colour. The chain
// is therefore built from the looked-up colours, and the output leaves the palette format for
// RGB24, or for RGBA32 where the format carries alpha.
TEST_F(NiFullImageConverterMipmapTest, PalettesAreMipmappedAsTheirColours) {
    struct Case {
        const char* m_pcName;
        NiPixelFormat m_kFormat;
        Bytes m_kIndices;
        NiPixelFormat m_kExpectedFormat;
        Bytes m_kLevel1;
    };
    // The PALA8 case has one pixel of entry 0 and three of entry 1: red (0 + 3 * 100) / 4 = 75 and
    // alpha (0 + 3 * 200) / 4 = 150. The 4-bit formats pack two pixels in a byte, so 0x01, 0x10
    // holds the same four indices as the PAL8 case and gives the same mean.
    const Case akCases[] = {
        {"PAL8", F::PAL8, {0, 1, 1, 0}, F::RGB24, {50, 60, 70}},
        {"PALA8", F::PALA8, {0, 1, 1, 1}, F::RGBA32, {75, 85, 95, 150}},
        {"PAL4", F::PAL4, {0x01, 0x10}, F::RGB24, {50, 60, 70}},
        {"PALA4", F::PALA4, {0x00, 0x01}, F::RGBA32, {25, 35, 45, 50}},
    };
    // Two entries of red, green, blue and alpha. All four cases share them, so the alpha of 200
    // must be dropped for PAL8 and PAL4 and kept for PALA8 and PALA4.
    const std::vector<NiPalette::PaletteEntry> kEntries =
        Entries({0, 10, 20, 0, 100, 110, 120, 200});
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        NiPixelDataPtr spSrc = MakeImage(2, 2, kCase.m_kFormat, {kCase.m_kIndices});
        spSrc->SetPalette(new NiPalette(true, 2, kEntries.data()));
        EXPECT_TRUE(m_spConverter->IsMipmappable(kCase.m_kFormat));
        NiPixelDataPtr spOut = m_spConverter->GenerateMipmaps(*spSrc, nullptr);
        ASSERT_TRUE(spOut);
        EXPECT_EQ(spOut->GetPixelFormat(), kCase.m_kExpectedFormat);
        ASSERT_EQ(spOut->GetMipmapLevels(), 2u);
        EXPECT_EQ(LevelBytes(*spOut, 1), kCase.m_kLevel1);
    }
}

TEST_F(NiFullImageConverterMipmapTest, OnlyTheSixPaletteAndByteFormatsAreMipmappable) {
    const NiPixelFormat akYes[] = {F::PAL4, F::PALA4, F::PAL8, F::PALA8, F::RGB24, F::RGBA32};
    // BGRA32 and BGR24 are refused although their channels are whole bytes too, so the channel
    // order counts as well as the size.
    const NiPixelFormat akNo[] = {F::BGRA32, F::BGR24, F::BGR565, F::DXT1, F::BUMP16, F::RGBA64};
    for (const NiPixelFormat& kFormat : akYes) {
        EXPECT_TRUE(m_spConverter->IsMipmappable(kFormat));
    }
    for (const NiPixelFormat& kFormat : akNo) {
        EXPECT_FALSE(m_spConverter->IsMipmappable(kFormat));
        NiPixelDataPtr spSrc = MakeImage(4, 4, kFormat, {});
        // IsMipmappable and GenerateMipmaps have to agree: a format that the first denies gives a
        // null image from the second, not an unfiltered copy.
        EXPECT_FALSE(m_spConverter->GenerateMipmaps(*spSrc, nullptr));
    }
    // The two narrower queries split the accepted formats by alpha. PALA8 and PAL8 differ only in
    // that, and so do the two answers.
    EXPECT_TRUE(m_spConverter->IsMipmappableWithAlpha(F::PALA8));
    EXPECT_FALSE(m_spConverter->IsMipmappableWithAlpha(F::PAL8));
    EXPECT_TRUE(m_spConverter->IsMipmappableOpaque(F::PAL4));
    EXPECT_FALSE(m_spConverter->IsMipmappableOpaque(F::RGBA32));
}

TEST_F(NiFullImageConverterMipmapTest, ChainsGoIntoAFittingReuseImageOrTheSourceItself) {
    NiPixelDataPtr spSrc =
        MakeImage(2, 2, F::RGBA32, {Bytes{0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12}});
    // A reuse image of the working format with two levels and the source's faces is filled.
    NiPixelDataPtr spReuse = MakeImage(2, 2, F::RGBA32, {Bytes(16, 0xAA), Bytes(4, 0xAA)});
    // The returned pointer must be the reuse image itself, which tells filling it apart from
    // allocating an equal one. Level 1 is (0 + 4 + 8 + 12) / 4 = 6 in all four channels.
    EXPECT_EQ(m_spConverter->GenerateMipmaps(*spSrc, spReuse), spReuse);
    EXPECT_EQ(LevelBytes(*spReuse, 0), LevelBytes(*spSrc, 0));
    EXPECT_EQ(LevelBytes(*spReuse, 1), Bytes(4, 6));

    // The source as its own target keeps level 0 and gets the rest.
    NiPixelDataPtr spSelf =
        MakeImage(2, 2, F::RGB24, {Bytes{0, 0, 0, 4, 4, 4, 8, 8, 8, 13, 13, 13}, Bytes(3, 0xAA)});
    EXPECT_EQ(m_spConverter->GenerateMipmaps(*spSelf, spSelf), spSelf);
    EXPECT_EQ(LevelBytes(*spSelf, 1), Bytes(3, 6));

    // Reuse images of another format, one level or other faces are passed over.
    struct Case {
        const char* m_pcName;
        NiPixelFormat m_kFormat;
        std::uint32_t m_uiLevels;
        std::uint32_t m_uiFaces;
    };
    // Each row breaks one condition and meets the others, so a failure names the check that was
    // lost. The source is RGBA32 with one face and needs two levels.
    const Case akCases[] = {{"another format", F::BGRA32, 2, 1},
                            {"one level", F::RGBA32, 1, 1},
                            {"other faces", F::RGBA32, 2, 6}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        NiPixelDataPtr spOther =
            new NiPixelData(2, 2, kCase.m_kFormat, kCase.m_uiLevels, kCase.m_uiFaces);
        NiPixelDataPtr spOut = m_spConverter->GenerateMipmaps(*spSrc, spOther);
        ASSERT_TRUE(spOut);
        // An unsuitable reuse image is no error: the caller gets a different image with the full
        // chain, so the result must be used and not the image passed in.
        EXPECT_NE(spOut, spOther);
        EXPECT_EQ(LevelBytes(*spOut, 1), Bytes(4, 6));
    }

    // A fitting reuse image of another size cannot take level 0.
    NiPixelDataPtr spSmall = new NiPixelData(1, 1, F::RGBA32, 2);
    EXPECT_FALSE(m_spConverter->GenerateMipmaps(*spSrc, spSmall));
}

TEST_F(NiFullImageConverterMipmapTest, EachFaceIsFilteredOnItsOwn) {
    NiPixelDataPtr spSrc = MakeImage(2, 2, F::RGB24, {Bytes(12, 40)}, 6);
    for (std::uint32_t uiFace = 0; uiFace < 6; uiFace++) {
        // Each face gets one flat value, 0 to 50 in steps of 10, over its 2 * 2 * 3 = 12 bytes. A
        // flat face keeps its value when averaged, so any pixel taken from a neighbouring face
        // would shift the result.
        std::fill_n(spSrc->GetPixels(0, uiFace), 12, static_cast<std::uint8_t>(uiFace * 10));
    }
    NiPixelDataPtr spOut = m_spConverter->GenerateMipmaps(*spSrc, nullptr);
    ASSERT_TRUE(spOut);
    ASSERT_EQ(spOut->GetFaces(), 6u);
    for (std::uint32_t uiFace = 0; uiFace < 6; uiFace++) {
        EXPECT_EQ(LevelBytes(*spOut, 1, uiFace), Bytes(3, static_cast<std::uint8_t>(uiFace * 10)));
    }
}

// An RGB24 height field of uiWidth x uiHeight with the height at (x, y) from kHeight.
template <class Height>
NiPixelData* HeightField(std::uint32_t uiWidth, std::uint32_t uiHeight, Height&& kHeight) {
    Bytes kBytes;
    for (std::uint32_t uiY = 0; uiY < uiHeight; uiY++) {
        for (std::uint32_t uiX = 0; uiX < uiWidth; uiX++) {
            // Only the first byte carries the height. The constants 77 and 88 stand in the other
            // channels so that a height read from the wrong byte would show no slope. The cast
            // keeps heights modulo 256.
            kBytes.insert(kBytes.end(), {static_cast<std::uint8_t>(kHeight(uiX, uiY)), 77, 88});
        }
    }
    return MakeImage(uiWidth, uiHeight, F::RGB24, {kBytes});
}

// U is the height step to the right and V the step downwards, each kept as one byte. A constant
// slope gives the same pair at each pixel, so one expected U and V serve the whole image.
TEST_F(NiFullImageConverterMipmapTest, BumpOffsetsAreHeightDifferencesModulo256) {
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiWidth;
        std::uint32_t m_uiHeight;
        std::uint32_t m_uiStepX;
        std::uint32_t m_uiStepY;
        std::uint8_t m_ucU;
        std::uint8_t m_ucV;
    };
    const Case akCases[] = {
        // Rising by 10 to the right: U 10 everywhere, the last column included.
        {"rising to the right", 4, 3, 10, 0, 10, 0},
        {"rising downwards", 3, 4, 0, 7, 0, 7},
        // Falling: the differences wrap to bytes.
        {"falling both ways", 4, 4, 256 - 10, 256 - 3, 246, 253},
        {"one pixel wide", 1, 3, 5, 4, 0, 4},
        {"one pixel high", 3, 1, 5, 4, 5, 0},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        NiPixelDataPtr spSrc = HeightField(
            kCase.m_uiWidth, kCase.m_uiHeight, [&](std::uint32_t uiX, std::uint32_t uiY) {
                return 100 + uiX * kCase.m_uiStepX + uiY * kCase.m_uiStepY;
            });
        NiPixelDataPtr spOut = m_spConverter->MakeBumpMap(*spSrc, F::BUMP16);
        ASSERT_TRUE(spOut);
        EXPECT_EQ(spOut->GetPixelFormat(), F::BUMP16);
        const Bytes kBytes = LevelBytes(*spOut);
        ASSERT_EQ(kBytes.size(), kCase.m_uiWidth * kCase.m_uiHeight * 2);
        for (std::size_t ui = 0; ui < kBytes.size(); ui += 2) {
            EXPECT_EQ(kBytes[ui], kCase.m_ucU) << "pixel " << ui / 2;
            EXPECT_EQ(kBytes[ui + 1], kCase.m_ucV) << "pixel " << ui / 2;
        }
    }
}

TEST_F(NiFullImageConverterMipmapTest, BumpFormatsByTheSourceAndTheDestination) {
    // 2 x 2 heights 10, 30 / 15, 45.
    NiPixelDataPtr spRGBA =
        MakeImage(2, 2, F::RGBA32, {{10, 0, 0, 1, 30, 0, 0, 2, 15, 0, 0, 3, 45, 0, 0, 4}});
    // A source with alpha gives BUMPLUMA32 even though BUMP16 is asked for, so callers must look
    // at the format of the result.
    NiPixelDataPtr spOut = m_spConverter->MakeBumpMap(*spRGBA, F::BUMP16);
    ASSERT_TRUE(spOut);
    EXPECT_EQ(spOut->GetPixelFormat(), F::BUMPLUMA32);
    // U, V, luminance from alpha, the height.
    EXPECT_EQ(LevelBytes(*spOut),
              (Bytes{20, 5, 1, 10, 20, 15, 2, 30, 30, 5, 3, 15, 30, 15, 4, 45}));

    NiPixelDataPtr spRGB = MakeImage(2, 1, F::RGB24, {{10, 0, 0, 30, 0, 0}});
    spOut = m_spConverter->MakeBumpMap(*spRGB, F::BUMPLUMA32);
    ASSERT_TRUE(spOut);
    EXPECT_EQ(spOut->GetPixelFormat(), F::BUMPLUMA32);
    // RGB24 has no alpha, so the luminance is filled with 255. The image is one row high, which
    // makes V 0.
    EXPECT_EQ(LevelBytes(*spOut), (Bytes{20, 0, 255, 10, 20, 0, 255, 30}));
    // A destination that is not a bump format does not fail. For an opaque source it falls back to
    // BUMP16.
    spOut = m_spConverter->MakeBumpMap(*spRGB, F::RGBA32);
    ASSERT_TRUE(spOut);
    EXPECT_EQ(spOut->GetPixelFormat(), F::BUMP16);
    EXPECT_EQ(LevelBytes(*spOut), (Bytes{20, 0, 20, 0}));

    for (const NiPixelFormat& kFormat : {F::BGRA32, F::PAL8, F::BUMP16, F::DXT1}) {
        NiPixelDataPtr spOther = MakeImage(2, 2, kFormat, {});
        EXPECT_FALSE(m_spConverter->MakeBumpMap(*spOther, F::BUMPLUMA32));
    }
}

TEST_F(NiFullImageConverterMipmapTest, BumpMapsKeepTheLevelsAndTakeOneFace) {
    NiPixelDataPtr spSrc =
        MakeImage(2, 2, F::RGB24, {{10, 0, 0, 30, 0, 0, 15, 0, 0, 45, 0, 0}, {9, 9, 9}}, 6);
    NiPixelDataPtr spOut = m_spConverter->MakeBumpMap(*spSrc, F::BUMP16);
    ASSERT_TRUE(spOut);
    EXPECT_EQ(spOut->GetFaces(), 1u);
    ASSERT_EQ(spOut->GetMipmapLevels(), 2u);
    EXPECT_EQ(LevelBytes(*spOut, 0), (Bytes{20, 5, 20, 15, 30, 5, 30, 15}));
    // A single pixel has neither a right nor a lower neighbour, so both offsets are 0 whatever its
    // height.
    EXPECT_EQ(LevelBytes(*spOut, 1), (Bytes{0, 0}));

    // Through ConvertPixelData with mipmaps: the chain first, then the offsets of each level.
    NiPixelDataPtr spField =
        HeightField(4, 4, [](std::uint32_t uiX, std::uint32_t) { return uiX * 8; });
    // The heights 0, 8, 16, 24 give U 8 on level 0. Averaging those offsets would leave 8 on level
    // 1 as well, so the 16 expected below proves that heights are shrunk before offsets are taken.
    NiPixelDataPtr spBump = m_spConverter->ConvertPixelData(*spField, F::BUMP16, nullptr, true);
    ASSERT_TRUE(spBump);
    ASSERT_EQ(spBump->GetMipmapLevels(), 3u);
    // Level 1 heights 4 and 20: U 16.
    EXPECT_EQ(LevelBytes(*spBump, 1), (Bytes{16, 0, 16, 0, 16, 0, 16, 0}));
    EXPECT_EQ(LevelBytes(*spBump, 0)[0], 8);
}

} // namespace
