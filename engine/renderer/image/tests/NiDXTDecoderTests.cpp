/*
 * Checks that compressed DXT1, DXT3 and DXT5 images decode to the right RGBA32 pixels, and that
 * images the decoder can't handle come back as a null result. The early tests pack small blocks by
 * hand and compare them with literal colours. The later ones fill whole images with systematic or
 * random blocks and compare each pixel with ReferencePixel, a plain scalar model of the block
 * rules. In both kinds, data goes from the block builders through MakeImage into Decompress and is
 * read back with PixelAt. Because the builders and ReferencePixel each spell out the block byte
 * layout, a change to one must be matched in the other.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiPixelFormat.h"
#include "engine/renderer/image/NiDXTDecoder.h"
#include "engine/renderer/image/tests/ConverterTestSupport.h"

namespace {

using F = NiPixelFormat;

// One R, G, B, A pixel.
struct Pixel {
    std::uint8_t m_aucRGBA[4];
    // The bulk tests compare with !=, which C++20 derives from this defaulted ==.
    bool operator==(const Pixel&) const = default;
};

// Lets gtest print a pixel when a comparison fails. The int{} conversions matter because a
// std::uint8_t would be streamed as a character, not a number.
std::ostream& operator<<(std::ostream& kOut, const Pixel& kPixel) {
    return kOut << "(" << int{kPixel.m_aucRGBA[0]} << ", " << int{kPixel.m_aucRGBA[1]} << ", "
                << int{kPixel.m_aucRGBA[2]} << ", " << int{kPixel.m_aucRGBA[3]} << ")";
}

// Reads one pixel of a decoded image. Rows are taken as tightly packed at four bytes a pixel,
// using the width of the level asked for, not of level 0: in a level 5 pixels wide, (2, 1) starts
// at byte (1 * 5 + 2) * 4 = 28. Coordinates are not checked, so the caller must keep them inside
// the level.
Pixel PixelAt(const NiPixelData& kData, std::uint32_t uiX, std::uint32_t uiY,
              std::uint32_t uiLevel = 0, std::uint32_t uiFace = 0) {
    const std::uint8_t* puc = kData.GetPixels(uiLevel, uiFace) +
                              (static_cast<std::size_t>(uiY) * kData.GetWidth(uiLevel) + uiX) * 4;
    return {{puc[0], puc[1], puc[2], puc[3]}};
}

// A colour block: c0, c1 (little-endian) and one index byte per row.
Bytes ColorBlock(std::uint16_t usC0, std::uint16_t usC1, const Bytes& kRows) {
    // RED, BLUE gives 00 F8 1F 00 and then the index bytes. kRows must hold four bytes for the
    // result to be the 8 bytes of a colour block; the length is not checked.
    Bytes kBlock = {static_cast<std::uint8_t>(usC0), static_cast<std::uint8_t>(usC0 >> 8),
                    static_cast<std::uint8_t>(usC1), static_cast<std::uint8_t>(usC1 >> 8)};
    kBlock.insert(kBlock.end(), kRows.begin(), kRows.end());
    return kBlock;
}

// A DXT5 alpha block: a0, a1 and the sixteen 3-bit indices.
Bytes InterpolatedAlphaBlock(std::uint8_t ucA0, std::uint8_t ucA1,
                             const std::vector<std::uint32_t>& kIndices) {
    // The sixteen indices form one 48-bit number with pixel 0 in the lowest bits, so some cross a
    // byte boundary: index 2 takes bits 6 to 8, two in the first byte and one in the second.
    // Packing into 64 bits first and cutting into bytes afterwards avoids handling those cases,
    // and the cast before the shift is needed because shifts reach 45. kIndices must have at least
    // 16 entries.
    std::uint64_t uiBits = 0;
    for (std::size_t ui = 0; ui < 16; ui++) {
        uiBits |= static_cast<std::uint64_t>(kIndices[ui] & 7) << (3 * ui);
    }
    Bytes kBlock = {ucA0, ucA1};
    for (std::uint32_t ui = 0; ui < 6; ui++) {
        kBlock.push_back(static_cast<std::uint8_t>(uiBits >> (8 * ui)));
    }
    return kBlock;
}

// Joins the halves of a 16-byte DXT3 or DXT5 block, where the alpha half has to come before the
// colour half. It also joins whole blocks into a level.
Bytes Concat(std::initializer_list<Bytes> kParts) {
    Bytes kAll;
    for (const Bytes& kPart : kParts) {
        kAll.insert(kAll.end(), kPart.begin(), kPart.end());
    }
    return kAll;
}

// Index byte with the columns' indices 0, 1, 2, 3.
constexpr std::uint8_t COLUMNS_0123 = 0xE4;

// Red 31 and blue 31 in 5-6-5.
constexpr std::uint16_t RED = 0xF800;
// A full 5-bit channel decodes to 31 << 3 = 248, not 255, because the low bits are left at zero.
// As numbers RED is greater than BLUE, so the order in which the two are passed to ColorBlock
// selects the four-colour or the three-colour case of DXT1.
constexpr std::uint16_t BLUE = 0x001F;

class NiDXTDecoderTest : public CoreLibraryTest {
protected:
    // Builds the source image and decodes it in one step. The source is local to this call, so
    // tests that patch or reread the compressed blocks use MakeImage and Decompress directly.
    NiPixelDataPtr Decode(std::uint32_t uiWidth, std::uint32_t uiHeight,
                          const NiPixelFormat& kFormat, const std::vector<Bytes>& kLevels,
                          std::uint32_t uiFaces = 1) {
        NiPixelDataPtr spSrc = MakeImage(uiWidth, uiHeight, kFormat, kLevels, uiFaces);
        return m_kDecoder.Decompress(*spSrc);
    }

    // gtest builds a new fixture for each test, so settings made on this decoder can't carry over
    // from one test to another.
    NiDXTDecoder m_kDecoder;
};

TEST_F(NiDXTDecoderTest, DXT1WithC0AboveC1UsesFourOpaqueColours) {
    NiPixelDataPtr spOut = Decode(4, 4, F::DXT1, {ColorBlock(RED, BLUE, Bytes(4, COLUMNS_0123))});
    ASSERT_TRUE(spOut);
    EXPECT_EQ(spOut->GetPixelFormat(), F::RGBA32);
    // Listed by index. Indices 2 and 3 lie a third of the way from one endpoint to the other, and
    // the division truncates: (2 * 248 + 0) / 3 = 165 and (248 + 0) / 3 = 82.
    const Pixel akExpected[4] = {
        {{248, 0, 0, 255}}, {{0, 0, 248, 255}}, {{165, 0, 82, 255}}, {{82, 0, 165, 255}}};
    for (std::uint32_t uiY = 0; uiY < 4; uiY++) {
        for (std::uint32_t uiX = 0; uiX < 4; uiX++) {
            EXPECT_EQ(PixelAt(*spOut, uiX, uiY), akExpected[uiX]) << uiX << ", " << uiY;
        }
    }
}

TEST_F(NiDXTDecoderTest, DXT1WithC0NotAboveC1UsesThreeColoursAndATransparentAverage) {
    struct Case {
        const char* m_pcName;
        std::uint16_t m_usC0;
        std::uint16_t m_usC1;
        Pixel m_akColors[4];
    };
    // Index 3 keeps the average colour and only its alpha drops to 0, so the expected value is
    // (124, 0, 124, 0), not transparent black. The equal pair pins down the comparison as strictly
    // greater: c0 == c1 belongs to the three-colour case. White gives 252 in green because that
    // channel has six bits, 63 << 2.
    const Case akCases[] = {
        {"c0 below c1",
         BLUE,
         RED,
         {{{0, 0, 248, 255}}, {{248, 0, 0, 255}}, {{124, 0, 124, 255}}, {{124, 0, 124, 0}}}},
        {"c0 equal to c1, white",
         0xFFFF,
         0xFFFF,
         {{{248, 252, 248, 255}},
          {{248, 252, 248, 255}},
          {{248, 252, 248, 255}},
          {{248, 252, 248, 0}}}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        // Rows pick the colours in different orders: 0123, 3210, 1111, 3333.
        NiPixelDataPtr spOut =
            Decode(4, 4, F::DXT1,
                   {ColorBlock(kCase.m_usC0, kCase.m_usC1, {COLUMNS_0123, 0x1B, 0x55, 0xFF})});
        ASSERT_TRUE(spOut);
        // The index bytes above, unpacked. The leftmost pixel uses the lowest two bits, so 0x1B,
        // which is 00 01 10 11 in binary, reads 3, 2, 1, 0 from left to right.
        const std::uint32_t auiRows[4][4] = {
            {0, 1, 2, 3}, {3, 2, 1, 0}, {1, 1, 1, 1}, {3, 3, 3, 3}};
        for (std::uint32_t uiY = 0; uiY < 4; uiY++) {
            for (std::uint32_t uiX = 0; uiX < 4; uiX++) {
                EXPECT_EQ(PixelAt(*spOut, uiX, uiY), kCase.m_akColors[auiRows[uiY][uiX]])
                    << uiX << ", " << uiY;
            }
        }
    }
}

TEST_F(NiDXTDecoderTest, DXT3AlphaIsSeventeenTimesEachNibbleLowNibbleFirst) {
    // Pixel i gets nibble i: bytes 0x10, 0x32, ... 0xFE.
    Bytes kAlpha;
    // The low nibble belongs to the even pixel and the high nibble to the odd one after it. For uc
    // = 2 the byte is 0x54, giving pixel 4 alpha 17 * 4 = 68 and pixel 5 alpha 85.
    for (std::uint8_t uc = 0; uc < 8; uc++) {
        kAlpha.push_back(static_cast<std::uint8_t>((2 * uc) | ((2 * uc + 1) << 4)));
    }
    NiPixelDataPtr spOut =
        Decode(4, 4, F::DXT3, {Concat({kAlpha, ColorBlock(BLUE, RED, Bytes(4, COLUMNS_0123))})});
    ASSERT_TRUE(spOut);
    // The colour block of DXT3 always has four colours, even with c0 below c1.
    const std::uint8_t aucRed[4] = {0, 248, 82, 165};
    for (std::uint32_t uiY = 0; uiY < 4; uiY++) {
        for (std::uint32_t uiX = 0; uiX < 4; uiX++) {
            const Pixel kPixel = PixelAt(*spOut, uiX, uiY);
            EXPECT_EQ(kPixel.m_aucRGBA[3], 17 * (uiY * 4 + uiX)) << uiX << ", " << uiY;
            // With c0 = BLUE and c1 = RED, red runs 0, 248, 248 / 3 = 82, 496 / 3 = 165. Had the
            // DXT1 three-colour rule been applied to this block, indices 2 and 3 would both show
            // 124.
            EXPECT_EQ(kPixel.m_aucRGBA[0], aucRed[uiX]);
        }
    }

    // 0xF0: 0 then 255.
    Bytes kEdge(8, 0);
    // Only byte 0 is set, and it covers pixels 0 and 1, so the two extremes of the nibble range
    // sit side by side.
    kEdge[0] = 0xF0;
    spOut = Decode(4, 4, F::DXT3, {Concat({kEdge, ColorBlock(RED, BLUE, Bytes(4, 0))})});
    ASSERT_TRUE(spOut);
    EXPECT_EQ(PixelAt(*spOut, 0, 0).m_aucRGBA[3], 0);
    EXPECT_EQ(PixelAt(*spOut, 1, 0).m_aucRGBA[3], 255);
}

TEST_F(NiDXTDecoderTest, DXT5AlphaInterpolatesBetweenItsEndpoints) {
    struct Case {
        const char* m_pcName;
        std::uint8_t m_ucA0;
        std::uint8_t m_ucA1;
        std::uint8_t m_aucAlphas[8];
    };
    // Alphas listed by code. With a0 above a1, codes 2 to 7 step in sevenths: code 2 of 200, 100
    // is (6 * 200 + 100) / 7 = 185, truncated. Otherwise codes 2 to 5 step in fifths, code 2 of
    // 100, 200 being (4 * 100 + 200) / 5 = 120, and codes 6 and 7 are fixed at 0 and 255. Equal
    // endpoints fall in this second group.
    const Case akCases[] = {
        {"eight alphas", 200, 100, {200, 100, 185, 171, 157, 142, 128, 114}},
        {"six alphas with 0 and 255", 100, 200, {100, 200, 120, 140, 160, 180, 0, 255}},
        {"equal endpoints", 50, 50, {50, 50, 50, 50, 50, 50, 0, 255}},
    };
    std::vector<std::uint32_t> kIndices(16);
    for (std::uint32_t ui = 0; ui < 16; ui++) {
        // Since 3 and 8 share no factor, this runs 0, 3, 6, 1, 4, 7, 2, 5 and repeats, so each
        // code appears twice and neighbouring pixels never share one.
        kIndices[ui] = (ui * 3) % 8;
    }
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        NiPixelDataPtr spOut =
            Decode(4, 4, F::DXT5,
                   {Concat({InterpolatedAlphaBlock(kCase.m_ucA0, kCase.m_ucA1, kIndices),
                            ColorBlock(RED, BLUE, Bytes(4, 0))})});
        ASSERT_TRUE(spOut);
        for (std::uint32_t ui = 0; ui < 16; ui++) {
            const Pixel kPixel = PixelAt(*spOut, ui % 4, ui / 4);
            EXPECT_EQ(kPixel.m_aucRGBA[3], kCase.m_aucAlphas[kIndices[ui]]) << ui;
            // The alpha is copied from the decoded pixel itself, so this line tests only that the
            // alpha half leaves the colour alone. The line before it tests the alpha.
            EXPECT_EQ(kPixel, (Pixel{{248, 0, 0, kPixel.m_aucRGBA[3]}})) << ui;
        }
    }

    // 255, 0 with every index 1 is 0 everywhere; 0, 255 with every index 7 is 255.
    const std::vector<std::uint32_t> kOnes(16, 1);
    const std::vector<std::uint32_t> kSevens(16, 7);
    NiPixelDataPtr spZero =
        Decode(4, 4, F::DXT5,
               {Concat({InterpolatedAlphaBlock(255, 0, kOnes), ColorBlock(0, 0, Bytes(4, 0))})});
    NiPixelDataPtr spFull =
        Decode(4, 4, F::DXT5,
               {Concat({InterpolatedAlphaBlock(0, 255, kSevens), ColorBlock(0, 0, Bytes(4, 0))})});
    // Code 1 returns the second endpoint itself, here 0. Code 7 with a0 below a1 is the fixed 255,
    // not a blend.
    ASSERT_TRUE(spZero && spFull);
    for (std::uint32_t ui = 0; ui < 16; ui++) {
        EXPECT_EQ(PixelAt(*spZero, ui % 4, ui / 4).m_aucRGBA[3], 0);
        EXPECT_EQ(PixelAt(*spFull, ui % 4, ui / 4).m_aucRGBA[3], 255);
    }
}

// Block b of a test image: a solid colour whose red byte tells the block apart.
Bytes SolidBlock(std::uint32_t uiBlock) {
    // c0 = c1 = red (uiBlock + 1) in 5 bits; all indices 0: every pixel is c0, opaque.
    const std::uint16_t usColor = static_cast<std::uint16_t>((uiBlock + 1) << 11);
    // Adding 1 to the block number keeps block 0 from being black, which a skipped block could
    // also look like. The red field has five bits, so uiBlock must stay at 30 or below: 31 would
    // give 32 << 11, which the 16-bit cast turns into 0.
    return ColorBlock(usColor, usColor, Bytes(4, 0));
}

TEST_F(NiDXTDecoderTest, PartialBlocksCopyOnlyThePixelsTheLevelHas) {
    struct Case {
        std::uint32_t m_uiWidth;
        std::uint32_t m_uiHeight;
    };
    // Sizes cut at the right edge, the bottom edge or both. 5 x 5 needs 2 x 2 blocks, of which the
    // last supplies a single pixel; 9 x 3 needs 3 x 1, with the last one pixel wide and all of
    // them three rows high.
    const Case akCases[] = {{1, 1}, {2, 2}, {6, 4}, {5, 5}, {4, 7}, {9, 3}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(std::to_string(kCase.m_uiWidth) + " x " + std::to_string(kCase.m_uiHeight));
        // Rounds up, because a level stores whole blocks even where only part of one is visible.
        const std::uint32_t uiBlocksX = (kCase.m_uiWidth + 3) / 4;
        const std::uint32_t uiBlocksY = (kCase.m_uiHeight + 3) / 4;
        Bytes kLevel;
        for (std::uint32_t ui = 0; ui < uiBlocksX * uiBlocksY; ui++) {
            const Bytes kBlock = SolidBlock(ui);
            kLevel.insert(kLevel.end(), kBlock.begin(), kBlock.end());
        }
        NiPixelDataPtr spOut = Decode(kCase.m_uiWidth, kCase.m_uiHeight, F::DXT1, {kLevel});
        ASSERT_TRUE(spOut);
        // The output has no padding up to whole blocks: 5 x 5 must take 100 bytes, not the 256 of
        // an 8 x 8 area. PixelAt relies on this when it steps from row to row.
        ASSERT_EQ(spOut->GetSizeInBytes(0), kCase.m_uiWidth * kCase.m_uiHeight * 4);
        for (std::uint32_t uiY = 0; uiY < kCase.m_uiHeight; uiY++) {
            for (std::uint32_t uiX = 0; uiX < kCase.m_uiWidth; uiX++) {
                // Blocks are stored row by row. In the 5 x 5 case pixel (4, 4) is in block 1 * 2 +
                // 1 = 3, so its red must be (3 + 1) << 3 = 32.
                const std::uint32_t uiBlock = (uiY / 4) * uiBlocksX + uiX / 4;
                EXPECT_EQ(PixelAt(*spOut, uiX, uiY),
                          (Pixel{{static_cast<std::uint8_t>((uiBlock + 1) << 3), 0, 0, 255}}))
                    << uiX << ", " << uiY;
            }
        }
    }
}

TEST_F(NiDXTDecoderTest, EveryLevelOfEveryFaceIsDecoded) {
    // 8 x 8 with four levels (four blocks, then one block each) on two faces.
    const std::vector<Bytes> kLevels = {
        Concat({SolidBlock(0), SolidBlock(1), SolidBlock(2), SolidBlock(3)}), SolidBlock(4),
        SolidBlock(5), SolidBlock(6)};
    NiPixelDataPtr spSrc = MakeImage(8, 8, F::DXT1, kLevels, 2);
    // The second face: every level's blocks one colour further on.
    for (std::uint32_t uiLevel = 0; uiLevel < 4; uiLevel++) {
        std::uint8_t* puc = spSrc->GetPixels(uiLevel, 1);
        for (std::uint32_t ui = 0; ui < spSrc->GetSizeInBytes(uiLevel); ui += 8) {
            // Byte 1 is the high byte of c0, whose top five bits are red, so adding 8 raises red
            // by one step. Copying it to byte 3 keeps c1 equal to c0. The expected values below
            // depend on both faces starting out with the same blocks.
            puc[ui + 1] = static_cast<std::uint8_t>(puc[ui + 1] + 8);
            puc[ui + 3] = puc[ui + 1];
        }
    }
    NiPixelDataPtr spOut = m_kDecoder.Decompress(*spSrc);
    ASSERT_TRUE(spOut);
    ASSERT_EQ(spOut->GetMipmapLevels(), 4u);
    ASSERT_EQ(spOut->GetFaces(), 2u);
    for (std::uint32_t uiFace = 0; uiFace < 2; uiFace++) {
        // Pixel (7, 7) lies in block 3 of the largest level, so red is 4 << 3 = 32 on face 0 and
        // 40 on face 1. The other checks read one pixel from each smaller level, whose block
        // numbers follow on, so a mixed-up level or face shows as a wrong red.
        EXPECT_EQ(PixelAt(*spOut, 7, 7, 0, uiFace).m_aucRGBA[0], (4 + uiFace) << 3);
        EXPECT_EQ(PixelAt(*spOut, 0, 0, 0, uiFace).m_aucRGBA[0], (1 + uiFace) << 3);
        EXPECT_EQ(PixelAt(*spOut, 3, 3, 1, uiFace).m_aucRGBA[0], (5 + uiFace) << 3);
        EXPECT_EQ(PixelAt(*spOut, 1, 1, 2, uiFace).m_aucRGBA[0], (6 + uiFace) << 3);
        EXPECT_EQ(PixelAt(*spOut, 0, 0, 3, uiFace).m_aucRGBA[0], (7 + uiFace) << 3);
    }
}

TEST_F(NiDXTDecoderTest, OnlyBlockFormatsAreDecoded) {
    for (const NiPixelFormat& kFormat : {F::RGBA32, F::RGB24, F::PAL8, F::BUMP16}) {
        NiPixelDataPtr spSrc = MakeImage(4, 4, kFormat, {});
        // Refusal is reported by a null result, which callers have to test before using the image.
        EXPECT_FALSE(m_kDecoder.Decompress(*spSrc));
    }
    // An image that was only default-constructed, without pixels being set up by MakeImage, must
    // be refused in the same way.
    NiPixelDataPtr spEmpty = new NiPixelData;
    spEmpty->SetPalette(nullptr);
    EXPECT_FALSE(m_kDecoder.Decompress(*spEmpty));
}

// The pixel (uiX, uiY) of a compressed block, worked out pixel by pixel from the rules: 5-6-5
// endpoints without bit replication; DXT1 with c0 > c1 and every DXT3 or DXT5 colour block with
// thirds, DXT1 otherwise with the average and a transparent fourth; DXT3 alpha 17 x nibble; DXT5
// alpha from sevenths or fifths with 0 and 255.
Pixel ReferencePixel(const std::uint8_t* pucBlock, std::uint32_t eFormat, std::uint32_t uiX,
                     std::uint32_t uiY) {
    const std::uint32_t uiPixel = uiY * 4 + uiX;
    // A DXT1 block is colour only. In the other two formats the first 8 bytes are alpha and the
    // colour half follows.
    const std::uint8_t* pucColor = eFormat == NiPixelFormat::FORMAT_DXT1 ? pucBlock : pucBlock + 8;
    const std::uint32_t uiC0 = std::uint32_t{pucColor[0]} | std::uint32_t{pucColor[1]} << 8;
    const std::uint32_t uiC1 = std::uint32_t{pucColor[2]} | std::uint32_t{pucColor[3]} << 8;
    // Each channel is shifted so that its top bit lands in bit 7, and the mask clears what came
    // from its neighbours. 0x7BEF gives 0x78, 0x7C, 0x78, that is 120, 124, 120.
    const std::uint32_t auiE0[3] = {(uiC0 >> 8) & 0xF8, (uiC0 >> 3) & 0xFC, (uiC0 << 3) & 0xFF};
    const std::uint32_t auiE1[3] = {(uiC1 >> 8) & 0xF8, (uiC1 >> 3) & 0xFC, (uiC1 << 3) & 0xFF};
    const std::uint32_t uiIndex = (std::uint32_t{pucColor[4 + uiY]} >> (2 * uiX)) & 3;
    // The format test comes first because endpoint order has a meaning only in DXT1. Without it,
    // DXT3 and DXT5 blocks with c0 <= c1 would be predicted with averages.
    const bool bThree = eFormat == NiPixelFormat::FORMAT_DXT1 && uiC0 <= uiC1;
    Pixel kOut{{0, 0, 0, 255}};
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        std::uint32_t uiValue = 0;
        switch (uiIndex) {
        case 0:
            uiValue = auiE0[ui];
            break;
        case 1:
            uiValue = auiE1[ui];
            break;
        default:
            if (bThree) {
                // Covers index 2 and index 3 alike; they differ only in the alpha chosen further
                // down.
                uiValue = (auiE0[ui] + auiE1[ui]) / 2;
            } else if (uiIndex == 2) {
                uiValue = (2 * auiE0[ui] + auiE1[ui]) / 3;
            } else {
                uiValue = (auiE0[ui] + 2 * auiE1[ui]) / 3;
            }
            break;
        }
        kOut.m_aucRGBA[ui] = static_cast<std::uint8_t>(uiValue);
    }
    if (eFormat == NiPixelFormat::FORMAT_DXT1) {
        kOut.m_aucRGBA[3] = bThree && uiIndex == 3 ? 0 : 255;
    } else if (eFormat == NiPixelFormat::FORMAT_DXT3) {
        // Two pixels share a byte: pixel 5 is the high nibble of byte 2. Multiplying by 17 spreads
        // 0 to 15 over exactly 0 to 255.
        const std::uint32_t uiNibble =
            (std::uint32_t{pucBlock[uiPixel / 2]} >> (4 * (uiPixel % 2))) & 15;
        kOut.m_aucRGBA[3] = static_cast<std::uint8_t>(17 * uiNibble);
    } else {
        // Any format other than DXT1 and DXT3 ends up here and is read as DXT5, so callers must
        // pass one of these three formats.
        const std::uint32_t uiA0 = pucBlock[0];
        const std::uint32_t uiA1 = pucBlock[1];
        std::uint64_t uiBits = 0;
        for (std::uint32_t ui = 0; ui < 6; ui++) {
            uiBits |= std::uint64_t{pucBlock[2 + ui]} << (8 * ui);
        }
        const std::uint32_t uiCode = (uiBits >> (3 * uiPixel)) & 7;
        std::uint32_t uiAlpha = 0;
        if (uiCode == 0) {
            uiAlpha = uiA0;
        } else if (uiCode == 1) {
            uiAlpha = uiA1;
        } else if (uiA0 > uiA1) {
            // The weights add up to 7 and run from 6 and 1 at code 2 to 1 and 6 at code 7. Codes 0
            // and 1 were handled above because this formula does not fit them.
            uiAlpha = ((8 - uiCode) * uiA0 + (uiCode - 1) * uiA1) / 7;
        } else if (uiCode < 6) {
            // The weights add up to 5 here. For endpoints 0 and 255, code 2 gives 255 / 5 = 51 and
            // code 5 gives 4 * 255 / 5 = 204.
            uiAlpha = ((6 - uiCode) * uiA0 + (uiCode - 1) * uiA1) / 5;
        } else {
            uiAlpha = uiCode == 6 ? 0 : 255;
        }
        kOut.m_aucRGBA[3] = static_cast<std::uint8_t>(uiAlpha);
    }
    return kOut;
}

// Every pixel of every level of every face, at sizes that are and are not multiples of 4 and
// with long chains, against the rules pixel by pixel. The blocks are random, with endpoints
// forced in turn above, below and equal to each other, so that every block case is met in
// every column of a block row and at the edges.
TEST_F(NiDXTDecoderTest, EveryPixelMatchesTheRulesAtAnySize) {
    struct Case {
        std::uint32_t m_uiWidth;
        std::uint32_t m_uiHeight;
        std::uint32_t m_uiLevels;
        std::uint32_t m_uiFaces;
    };
    // Width, height, levels, faces. Each level count is what halving the longer side down to 1
    // takes, so 33 x 9 has 6: 33, 16, 8, 4, 2, 1. In uneven sizes such as 64 x 12 the short side
    // reaches 1 first and has to stay there while the other goes on halving.
    const Case akCases[] = {{1, 1, 1, 1},  {3, 2, 2, 1},   {4, 4, 3, 1},   {5, 7, 3, 1},
                            {8, 8, 4, 2},  {13, 6, 4, 1},  {16, 16, 5, 1}, {17, 17, 5, 1},
                            {33, 9, 6, 1}, {64, 12, 7, 2}, {30, 70, 7, 1}, {128, 128, 8, 1}};
    std::uint32_t uiNoise = 4321;
    // A linear congruential generator with a fixed seed, so a failure can be repeated. Unsigned
    // overflow wraps by definition. The byte comes from bits 16 to 23 because the low bits of such
    // a generator repeat after short periods. The state runs on through all formats and cases, so
    // inserting a case changes the bytes of those after it.
    const auto Next = [&uiNoise]() {
        uiNoise = uiNoise * 1103515245u + 12345u;
        return static_cast<std::uint8_t>(uiNoise >> 16);
    };
    for (const NiPixelFormat& kFormat : {F::DXT1, F::DXT3, F::DXT5}) {
        const std::uint32_t eFormat = kFormat.GetFormat();
        const std::uint32_t uiBlockBytes = eFormat == NiPixelFormat::FORMAT_DXT1 ? 8 : 16;
        for (const Case& kCase : akCases) {
            SCOPED_TRACE(std::to_string(eFormat) + ": " + std::to_string(kCase.m_uiWidth) + " x " +
                         std::to_string(kCase.m_uiHeight));
            // The empty byte lists only set the number of levels; the loops below write the
            // blocks.
            NiPixelDataPtr spSrc = MakeImage(kCase.m_uiWidth, kCase.m_uiHeight, kFormat,
                                             std::vector<Bytes>(kCase.m_uiLevels), kCase.m_uiFaces);
            // Counts on across levels and faces instead of restarting, so one-block levels don't
            // all get the same endpoint order.
            std::uint32_t uiBlock = 0;
            for (std::uint32_t uiFace = 0; uiFace < kCase.m_uiFaces; uiFace++) {
                for (std::uint32_t uiLevel = 0; uiLevel < kCase.m_uiLevels; uiLevel++) {
                    std::uint8_t* puc = spSrc->GetPixels(uiLevel, uiFace);
                    for (std::uint32_t ui = 0; ui < spSrc->GetSizeInBytes(uiLevel); ui++) {
                        puc[ui] = Next();
                    }
                    // Endpoints above, below, equal, in turn; alpha endpoints likewise.
                    for (std::uint32_t ui = 0; ui + uiBlockBytes <= spSrc->GetSizeInBytes(uiLevel);
                         ui += uiBlockBytes, uiBlock++) {
                        // The colour half is the last 8 bytes of a block in all three formats:
                        // offset 0 in DXT1, offset 8 in the others.
                        std::uint8_t* pucColor = puc + ui + uiBlockBytes - 8;
                        const std::uint32_t uiOrder = uiBlock % 3;
                        const std::uint32_t uiC0 =
                            std::uint32_t{pucColor[0]} | std::uint32_t{pucColor[1]} << 8;
                        const std::uint32_t uiC1 =
                            std::uint32_t{pucColor[2]} | std::uint32_t{pucColor[3]} << 8;
                        // Order 0 wants c0 above c1 and order 1 wants it not above, so the pair is
                        // swapped when the random values disagree. Order 2 swaps too, which does
                        // no harm because c1 is overwritten with c0 just after. Both bytes of each
                        // endpoint move, since swapping only one would create new values.
                        if (uiOrder == 2 || (uiOrder == 0) != (uiC0 > uiC1)) {
                            std::swap(pucColor[0], pucColor[2]);
                            std::swap(pucColor[1], pucColor[3]);
                        }
                        if (uiOrder == 2) {
                            pucColor[2] = pucColor[0];
                            pucColor[3] = pucColor[1];
                        }
                        std::uint8_t* pucAlpha = puc + ui;
                        // Advances once for every three blocks while uiOrder advances with each
                        // one, so nine successive blocks meet all nine pairings of colour order
                        // and alpha order.
                        const std::uint32_t uiAlphaOrder = (uiBlock / 3) % 3;
                        // The size check keeps DXT1 out. There pucAlpha points at c0 itself, and
                        // swapping its bytes would undo the colour order set above.
                        if (uiBlockBytes == 16 &&
                            (uiAlphaOrder == 2 ||
                             (uiAlphaOrder == 0) != (pucAlpha[0] > pucAlpha[1]))) {
                            std::swap(pucAlpha[0], pucAlpha[1]);
                        }
                        if (uiBlockBytes == 16 && uiAlphaOrder == 2) {
                            pucAlpha[1] = pucAlpha[0];
                        }
                    }
                }
            }
            NiPixelDataPtr spOut = m_kDecoder.Decompress(*spSrc);
            ASSERT_TRUE(spOut);
            ASSERT_EQ(spOut->GetMipmapLevels(), kCase.m_uiLevels);
            ASSERT_EQ(spOut->GetFaces(), kCase.m_uiFaces);
            for (std::uint32_t uiFace = 0; uiFace < kCase.m_uiFaces; uiFace++) {
                for (std::uint32_t uiLevel = 0; uiLevel < kCase.m_uiLevels; uiLevel++) {
                    const std::uint32_t uiW = spOut->GetWidth(uiLevel);
                    const std::uint32_t uiH = spOut->GetHeight(uiLevel);
                    ASSERT_EQ(spOut->GetSizeInBytes(uiLevel), uiW * uiH * 4);
                    const std::uint32_t uiBlocksX = (uiW + 3) / 4;
                    const std::uint8_t* pucLevel = spSrc->GetPixels(uiLevel, uiFace);
                    std::uint32_t uiWrong = 0;
                    for (std::uint32_t uiY = 0; uiY < uiH; uiY++) {
                        for (std::uint32_t uiX = 0; uiX < uiW; uiX++) {
                            const std::uint8_t* pucBlock =
                                pucLevel + ((uiY / 4) * uiBlocksX + uiX / 4) * uiBlockBytes;
                            const Pixel kExpected =
                                ReferencePixel(pucBlock, eFormat, uiX % 4, uiY % 4);
                            const Pixel kGot = PixelAt(*spOut, uiX, uiY, uiLevel, uiFace);
                            // The operand order matters: uiWrong goes up only on a mismatch, and
                            // it goes up on each one, while just the first four are printed. A
                            // badly broken level therefore gives a short log and still a full
                            // count below.
                            if (kGot != kExpected && uiWrong++ < 4) {
                                ADD_FAILURE()
                                    << "level " << uiLevel << " face " << uiFace << " at " << uiX
                                    << ", " << uiY << ": " << kGot << " instead of " << kExpected;
                            }
                        }
                    }
                    EXPECT_EQ(uiWrong, 0u) << "level " << uiLevel << " face " << uiFace;
                }
            }
        }
    }
}

// Checks every pixel of level 0 of kOut against ReferencePixel over kSrc's blocks.
void ExpectReferencePixels(const NiPixelData& kSrc, const NiPixelData& kOut) {
    // Looks at level 0 of the first face only; smaller levels need their own check. Blocks are
    // found from the width of the decoded image, so both images must have the same size.
    const std::uint32_t eFormat = kSrc.GetPixelFormat().GetFormat();
    const std::uint32_t uiBlockBytes = eFormat == NiPixelFormat::FORMAT_DXT1 ? 8 : 16;
    const std::uint32_t uiW = kOut.GetWidth(0);
    std::uint32_t uiWrong = 0;
    for (std::uint32_t uiY = 0; uiY < kOut.GetHeight(0); uiY++) {
        for (std::uint32_t uiX = 0; uiX < uiW; uiX++) {
            const std::uint8_t* pucBlock =
                kSrc.GetPixels(0) + ((uiY / 4) * ((uiW + 3) / 4) + uiX / 4) * uiBlockBytes;
            const Pixel kExpected = ReferencePixel(pucBlock, eFormat, uiX % 4, uiY % 4);
            const Pixel kGot = PixelAt(kOut, uiX, uiY);
            if (kGot != kExpected && uiWrong++ < 4) {
                ADD_FAILURE() << uiX << ", " << uiY << ": " << kGot << " instead of " << kExpected;
            }
        }
    }
    // Does not stop the calling test, so the tests that loop over formats or images go on to the
    // next one.
    EXPECT_EQ(uiWrong, 0u);
}

// Every pair of alpha endpoints with every alpha code, and every pair of values of each colour
// channel in both endpoint orders, with every colour index: the interpolations and the divisions
// in them hold for every sum the endpoints can make.
TEST_F(NiDXTDecoderTest, EveryEndpointPairGivesTheRulesValues) {
    // 65536 DXT5 blocks, block b with a0 = b % 256 and a1 = b / 256; pixel p has code p % 8.
    NiPixelDataPtr spAlpha = MakeImage(1024, 1024, F::DXT5, {});
    // 1024 x 1024 pixels are 256 x 256 blocks, exactly one for each pair of 8-bit endpoints. The
    // loop below writes all of them.
    std::uint8_t* puc = spAlpha->GetPixels(0);
    std::vector<std::uint32_t> kCodes(16);
    for (std::uint32_t ui = 0; ui < 16; ui++) {
        kCodes[ui] = ui % 8;
    }
    for (std::uint32_t uiBlock = 0; uiBlock < 65536; uiBlock++) {
        // The casts split the block number into its two bytes. Block 0x6432 gets a0 = 0x32 = 50
        // and a1 = 0x64 = 100, the case in fifths, and block 0x3264 gets the same pair reversed,
        // the case in sevenths.
        const Bytes kBlock =
            Concat({InterpolatedAlphaBlock(static_cast<std::uint8_t>(uiBlock),
                                           static_cast<std::uint8_t>(uiBlock >> 8), kCodes),
                    ColorBlock(0, 0, Bytes(4, 0))});
        std::copy(kBlock.begin(), kBlock.end(), puc + uiBlock * 16);
    }
    NiPixelDataPtr spOut = m_kDecoder.Decompress(*spAlpha);
    ASSERT_TRUE(spOut);
    ExpectReferencePixels(*spAlpha, *spOut);

    // 8192 colour blocks: red and blue pairs from the block number, every green pair, each
    // pair once in each order; all four indices in every row.
    for (const NiPixelFormat& kFormat : {F::DXT1, F::DXT3, F::DXT5}) {
        SCOPED_TRACE(std::to_string(kFormat.GetFormat()));
        const std::uint32_t uiBlockBytes = kFormat == F::DXT1 ? 8 : 16;
        NiPixelDataPtr spColors = MakeImage(512, 256, kFormat, {});
        puc = spColors->GetPixels(0);
        for (std::uint32_t uiBlock = 0; uiBlock < 8192; uiBlock++) {
            const std::uint32_t uiPair = uiBlock % 4096;
            // uiPair has 12 bits: the low six are green of the first endpoint, the high six green
            // of the second. Red reuses the lower five bits of each half and blue the upper five,
            // so all pairs of 5-bit values turn up as well. Pair 67 gives red 3 and 1, green 3 and
            // 1, blue 1 and 0.
            std::uint32_t auiEnds[2] = {
                ((uiPair % 32) << 11) | ((uiPair % 64) << 5) | ((uiPair / 2) % 32),
                (((uiPair / 64) % 32) << 11) | ((uiPair / 64) << 5) | ((uiPair / 128) % 32)};
            // The second half repeats the pairs reversed, which for DXT1 moves unequal endpoints
            // to the other colour rule.
            if (uiBlock >= 4096) {
                std::swap(auiEnds[0], auiEnds[1]);
            }
            const Bytes kBlock =
                ColorBlock(static_cast<std::uint16_t>(auiEnds[0]),
                           static_cast<std::uint16_t>(auiEnds[1]), Bytes(4, COLUMNS_0123));
            // Only the colour half is written. In DXT3 and DXT5 the alpha bytes stay as MakeImage
            // left them, which is enough because ReferencePixel reads the same bytes.
            std::copy(kBlock.begin(), kBlock.end(),
                      puc + uiBlock * uiBlockBytes + uiBlockBytes - 8);
        }
        spOut = m_kDecoder.Decompress(*spColors);
        ASSERT_TRUE(spOut);
        ExpectReferencePixels(*spColors, *spOut);
    }
}

// The block routines, run one after another over a block as the cursor moves, give the block
// Decompress gives.
TEST_F(NiDXTDecoderTest, TheBlockRoutinesGiveWhatDecompressGives) {
    std::uint32_t uiNoise = 77;
    for (const NiPixelFormat& kFormat : {F::DXT1, F::DXT3, F::DXT5}) {
        SCOPED_TRACE(std::to_string(kFormat.GetFormat()));
        for (std::uint32_t uiRound = 0; uiRound < 64; uiRound++) {
            NiPixelDataPtr spSrc = MakeImage(4, 4, kFormat, {});
            std::uint8_t* puc = spSrc->GetPixels(0);
            for (std::uint32_t ui = 0; ui < spSrc->GetSizeInBytes(0); ui++) {
                uiNoise = uiNoise * 1103515245u + 12345u;
                puc[ui] = static_cast<std::uint8_t>(uiNoise >> 16);
            }
            NiPixelDataPtr spOut = m_kDecoder.Decompress(*spSrc);
            ASSERT_TRUE(spOut);
            std::uint8_t aucBlock[NiDXTDecoder::BLOCK_BYTES] = {};
            NiDXTDecoder kRoutines;
            // Each routine starts reading where the previous one left the cursor, so the calls
            // must follow the order of the block: alpha first, then colour.
            kRoutines.SetCursor(puc);
            if (kFormat == F::DXT1) {
                kRoutines.DecodeDXT1ColorBlock(aucBlock);
            } else {
                if (kFormat == F::DXT3) {
                    kRoutines.DecodeExplicitAlphaBlock(aucBlock);
                } else {
                    kRoutines.DecodeInterpolatedAlphaBlock(aucBlock);
                }
                // Writes into the same buffer as the alpha routine. The comparison below includes
                // alpha, so the values already placed there must survive this call.
                kRoutines.DecodeFourColorBlock(aucBlock);
            }
            // The routines together must use up the whole block, 8 bytes for DXT1 and 16
            // otherwise; a cursor that stops short or runs over would misplace the next block.
            EXPECT_EQ(kRoutines.GetCursor(), puc + spSrc->GetSizeInBytes(0));
            EXPECT_EQ(Bytes(aucBlock, aucBlock + sizeof(aucBlock)), LevelBytes(*spOut));
        }
    }
}

// The DXT3 and DXT5 loops with SSSE3 byte shuffles and the SSE2 loops give the same bytes, and
// the pixels of the rules: for DXT5 every endpoint case crossed with alpha code and colour index
// patterns that use all eight codes and all four indices in every position, for DXT3 every
// nibble in every position, and for both a batch of random blocks at a size with cut blocks on
// the right and bottom.
TEST_F(NiDXTDecoderTest, ByteShufflesAndTheSSE2LoopsGiveTheSamePixels) {
    NiDXTDecoder kShuffled;
    kShuffled.SetByteShuffles(true);
    // The setting is read back because a request to turn shuffles on may not take effect. Without
    // this check both decoders could run the same loops and the comparison would prove nothing.
    if (!kShuffled.GetByteShuffles()) {
        GTEST_SKIP() << "this processor has no SSSE3";
    }
    NiDXTDecoder kPlain;
    kPlain.SetByteShuffles(false);
    ASSERT_FALSE(kPlain.GetByteShuffles());

    const std::pair<std::uint16_t, std::uint16_t> akColorEnds[] = {
        {RED, BLUE}, {BLUE, RED}, {0x7BEF, 0x7BEF}, {0xFFFF, 0}, {0, 0xFFFF}, {0x1234, 0xFEDC}};
    // Four index bytes for each block, one per row. 0x4E, for instance, selects 2, 3, 0, 1 from
    // left to right.
    const Bytes akIndexRows[] = {
        {COLUMNS_0123, 0x1B, 0x55, 0xFF}, {0x00, 0xAA, 0x4E, 0xB1}, {0x39, 0x93, 0xC6, 0x6C}};
    // An image 64 pixels wide of the blocks made from each alpha block with each colour case.
    const auto TableImage = [&](const NiPixelFormat& kFormat, const std::vector<Bytes>& kAlphas) {
        // Each alpha block is paired with 6 colour cases and 3 index patterns, making 18 blocks.
        Bytes kTable;
        for (const Bytes& kAlpha : kAlphas) {
            for (const auto& kColor : akColorEnds) {
                for (const Bytes& kRows : akIndexRows) {
                    const Bytes kBlock =
                        Concat({kAlpha, ColorBlock(kColor.first, kColor.second, kRows)});
                    kTable.insert(kTable.end(), kBlock.begin(), kBlock.end());
                }
            }
        }
        const auto uiBlocks = static_cast<std::uint32_t>(kTable.size() / 16);
        // 64 pixels hold 16 blocks a row, and the row count is rounded up. The 180 interpolated
        // alpha blocks make 3240 blocks, which need 203 rows or 812 pixels of height, with the
        // last row only half used. The 64 explicit ones make 1152 and fill 72 rows exactly.
        return NiPixelDataPtr(MakeImage(64, (uiBlocks + 15) / 16 * 4, kFormat, {kTable}));
    };

    const std::pair<std::uint8_t, std::uint8_t> akAlphaEnds[] = {
        {200, 100}, {100, 200}, {50, 50}, {255, 0}, {0, 255}, {1, 0}, {0, 1}, {255, 255}, {0, 0}};
    std::vector<std::vector<std::uint32_t>> kCodePatterns;
    // Odd steps share no factor with 8, so each pattern runs through all eight codes twice. Start
    // 3 with step 5 gives 3, 0, 5, 2, 7, 4, 1, 6.
    for (std::uint32_t uiStep : {1u, 3u, 5u, 7u}) {
        for (std::uint32_t uiStart = 0; uiStart < 8; uiStart += 3) {
            std::vector<std::uint32_t> kCodes(16);
            for (std::uint32_t ui = 0; ui < 16; ui++) {
                kCodes[ui] = (uiStart + ui * uiStep) % 8;
            }
            kCodePatterns.push_back(kCodes);
        }
    }
    for (std::uint32_t uiCode = 0; uiCode < 8; uiCode++) {
        // Blocks of a single code put each code in all sixteen positions, which the twelve stepped
        // patterns alone do not.
        kCodePatterns.emplace_back(16, uiCode);
    }
    std::vector<Bytes> kInterpolated;
    for (const auto& kEnds : akAlphaEnds) {
        for (const std::vector<std::uint32_t>& kCodes : kCodePatterns) {
            kInterpolated.push_back(InterpolatedAlphaBlock(kEnds.first, kEnds.second, kCodes));
        }
    }
    // Explicit alphas: pixel p of block n has nibble (n + p x step) % 16.
    std::vector<Bytes> kExplicit;
    for (std::uint32_t uiStep : {1u, 3u, 5u, 7u}) {
        for (std::uint32_t uiStart = 0; uiStart < 16; uiStart++) {
            Bytes kAlpha(8, 0);
            for (std::uint32_t ui = 0; ui < 16; ui++) {
                // Start 1 with step 3 gives pixels 0 and 1 the nibbles 1 and 4, so byte 0 becomes
                // 0x41. Because the start runs over all 16 values, each position receives each
                // nibble.
                kAlpha[ui / 2] = static_cast<std::uint8_t>(
                    kAlpha[ui / 2] | ((uiStart + ui * uiStep) % 16) << (4 * (ui % 2)));
            }
            kExplicit.push_back(kAlpha);
        }
    }

    std::uint32_t uiNoise = 2024;
    const auto RandomImage = [&](const NiPixelFormat& kFormat) {
        // 130 x 67 takes 33 x 17 blocks, with the last column two pixels wide and the last row
        // three high. Halving to 65 x 33 leaves edges one pixel wide and one high.
        NiPixelDataPtr spRandom = MakeImage(130, 67, kFormat, std::vector<Bytes>(3));
        for (std::uint32_t uiLevel = 0; uiLevel < 3; uiLevel++) {
            std::uint8_t* puc = spRandom->GetPixels(uiLevel);
            for (std::uint32_t ui = 0; ui < spRandom->GetSizeInBytes(uiLevel); ui++) {
                uiNoise = uiNoise * 1103515245u + 12345u;
                puc[ui] = static_cast<std::uint8_t>(uiNoise >> 16);
            }
        }
        return spRandom;
    };

    // Elements in braces are evaluated from left to right, so the two RandomImage calls draw from
    // uiNoise in a fixed order and the images are the same on each run.
    const NiPixelDataPtr aspSources[] = {TableImage(F::DXT5, kInterpolated), RandomImage(F::DXT5),
                                         TableImage(F::DXT3, kExplicit), RandomImage(F::DXT3)};
    for (const NiPixelDataPtr& spSrc : aspSources) {
        SCOPED_TRACE(std::to_string(spSrc->GetPixelFormat().GetFormat()) + ": " +
                     std::to_string(spSrc->GetWidth(0)) + " x " +
                     std::to_string(spSrc->GetHeight(0)));
        NiPixelDataPtr spShuffled = kShuffled.Decompress(*spSrc);
        NiPixelDataPtr spPlain = kPlain.Decompress(*spSrc);
        ASSERT_TRUE(spShuffled && spPlain);
        for (std::uint32_t uiLevel = 0; uiLevel < spSrc->GetMipmapLevels(); uiLevel++) {
            // Compares all levels. The check against the rules below covers level 0 of the
            // shuffled result only, and this equality extends it to the plain loops.
            EXPECT_EQ(LevelBytes(*spShuffled, uiLevel), LevelBytes(*spPlain, uiLevel))
                << "level " << uiLevel;
        }
        ExpectReferencePixels(*spSrc, *spShuffled);
    }
}

// A stored DXT1 image whose level table passes the load but whose second level is larger than
// the first: decoding it into a chain of halving levels would write past them.
TEST_F(NiDXTDecoderTest, ALevelTableThatDoesNotHalveIsRefused) {
    // The entries read as width, height and offset: 4 x 4 takes 8 bytes at offset 0, and 8 x 8
    // takes 32 bytes at offset 8, which adds up to the 40 bytes given.
    NiPixelDataPtr spStored = LoadStoredImage(F::DXT1, {{4, 4, 0}, {8, 8, 8}}, 40);
    ASSERT_TRUE(spStored);
    NiPixelData* pkStored = spStored;
    // Confirms that loading kept the larger second level. If it had been changed to a halved size,
    // the refusal below would not be testing the level table.
    ASSERT_EQ(pkStored->GetWidth(1), 8u);
    EXPECT_FALSE(m_kDecoder.Decompress(*pkStored));
}

} // namespace
