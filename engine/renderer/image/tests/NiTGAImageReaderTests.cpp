/*
 * Checks NiTGAImageReader by building small TGA files in memory, reading them back and comparing
 * format, pixel bytes and palette with values worked out beforehand. Image and Mapped fill the
 * writer's options, WriteTga turns them into the bytes of a file, and the fixture's ReadHeader and
 * Read take those bytes. DecodeCases feeds one test that loops over pixel kinds; the other tests
 * build their own files for row order, packets, truncation, refusals and image reuse. Pixels are
 * given blue first, as the file stores them, and expected red first. Because a file is a plain
 * string, tests cut it with substr or append to it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/image/NiPixelData.h"
#include "engine/renderer/image/NiTGAImageReader.h"
#include "engine/renderer/image/tests/ImageReaderTestSupport.h"
#include "testkit/ImageFileWriter.h"

namespace {

using F = NiPixelFormat;
using TgaTest = ImageReaderTest<NiTGAImageReader>;

// Run-length types (10 and 11) take plain, unencoded pixels here as well; a test that wants exact
// packets sets the packets option instead. The descriptor keeps its default, and the multi-row
// cases expect rows in stored order, so they count on that default having the top-origin bit.
TgaWriteOptions Image(std::uint8_t ucType, std::uint8_t ucDepth, std::uint16_t usWidth,
                      std::uint16_t usHeight, const Bytes& kPixels) {
    TgaWriteOptions kOptions;
    kOptions.imageType = ucType;
    kOptions.depth = ucDepth;
    kOptions.width = usWidth;
    kOptions.height = usHeight;
    kOptions.pixels = kPixels;
    return kOptions;
}

// A colour-mapped image with a map of entries of that size as stored.
TgaWriteOptions Mapped(std::uint8_t ucType, std::uint8_t ucDepth, std::uint16_t usWidth,
                       std::uint16_t usHeight, const Bytes& kPixels, std::uint8_t ucEntrySize,
                       std::uint16_t usFirst, const Bytes& kMap) {
    // Starts from Image so that both helpers share the same defaults, then adds the map.
    TgaWriteOptions kOptions = Image(ucType, ucDepth, usWidth, usHeight, kPixels);
    kOptions.colorMapType = 1;
    kOptions.colorMapEntrySize = ucEntrySize;
    // The index that the first stored entry answers to: with usFirst 2, a pixel of 3 means the
    // second entry in kMap.
    kOptions.colorMapFirst = usFirst;
    // The length is counted in entries, each rounded up to whole bytes: 9 bytes at 24 bits give 9
    // / 3 = 3 entries, and 4 bytes at 12 bits give 4 / 2 = 2. ucEntrySize must be at least 1, or
    // this divides by zero.
    kOptions.colorMapLength = static_cast<std::uint16_t>(kMap.size() / ((ucEntrySize + 7u) / 8u));
    kOptions.colorMap = kMap;
    return kOptions;
}

// Splits each value low byte first, the byte order of TGA: 0x7C00 becomes 0x00, 0x7C.
Bytes Little16s(const std::vector<std::uint16_t>& kValues) {
    Bytes kBytes;
    for (std::uint16_t usValue : kValues) {
        kBytes.push_back(static_cast<std::uint8_t>(usValue));
        kBytes.push_back(static_cast<std::uint8_t>(usValue >> 8));
    }
    return kBytes;
}

// A palette of uiSize entries: the given (r, g, b, a) quadruples, then zeros.
Bytes PaletteOf(const Bytes& kQuads, std::uint32_t uiSize) {
    Bytes kPalette = kQuads;
    // resize pads with zeros but would also cut a longer list, so kQuads must not exceed uiSize
    // entries. Three quadruples in a palette of 256 are 12 bytes followed by 1012 zeros.
    kPalette.resize(uiSize * 4, 0);
    return kPalette;
}

// A map of uiCount 32-bit entries stored (b, g, r, a) = (i, 2i, 3i, 255 - i), and the palette
// quadruples it gives.
void Map32(std::uint32_t uiCount, Bytes& kMap, Bytes& kQuads) {
    // Appends to both lists without clearing them, so callers pass empty ones. Both describe the
    // same colours: entry 2 is stored as (2, 4, 6, 253) and expected as (6, 4, 2, 253).
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        const std::uint8_t ucB = static_cast<std::uint8_t>(ui);
        // The products wrap at 256: entry 200 gives green 400 - 256 = 144 and red 600 - 512 = 88.
        const std::uint8_t ucG = static_cast<std::uint8_t>(ui * 2);
        const std::uint8_t ucR = static_cast<std::uint8_t>(ui * 3);
        const std::uint8_t ucA = static_cast<std::uint8_t>(255 - ui);
        kMap.insert(kMap.end(), {ucB, ucG, ucR, ucA});
        kQuads.insert(kQuads.end(), {ucR, ucG, ucB, ucA});
    }
}

// One file to write and what must come back from it. The name goes into the failure trace.
struct TgaCase {
    std::string m_kName;
    // What the writer stores; its pixels are in file order, blue first.
    TgaWriteOptions m_kSpec;
    NiPixelFormat m_kFormat;
    // The decoded level, as LevelBytes gives it: red first for colours, indices for palettised
    // formats.
    Bytes m_kPixels;
    Bytes m_kPalette; // empty: no palette
};

// The expected bytes are mostly spelled out by hand and otherwise filled in the same loop as the
// input, so no case leans on the reader's own conversion.
std::vector<TgaCase> DecodeCases() {
    std::vector<TgaCase> kCases;
    kCases.push_back({"24-bit colour",
                      Image(2, 24, 2, 1, {0x10, 0x20, 0x30, 1, 2, 3}),
                      F::RGB24,
                      {0x30, 0x20, 0x10, 3, 2, 1},
                      {}});
    // Only red and blue change places; the fourth byte, alpha, stays where it is.
    kCases.push_back({"32-bit colour",
                      Image(2, 32, 2, 1, {1, 2, 3, 4, 5, 6, 7, 8}),
                      F::RGBA32,
                      {3, 2, 1, 4, 7, 6, 5, 8},
                      {}});
    // White with the top bit set, pure red, green with the top bit set, pure blue. Each 5-bit
    // channel is shifted up by 3, so full intensity is 31 << 3 = 248 and not 255, and the top bit
    // leaves no trace in the RGB24 result.
    const Bytes k16 = Little16s({0xFFFF, 0x7C00, 0x83E0, 0x001F});
    const Bytes k16Rgb = {248, 248, 248, 248, 0, 0, 0, 248, 0, 0, 0, 248};
    kCases.push_back({"16-bit colour", Image(2, 16, 4, 1, k16), F::RGB24, k16Rgb, {}});
    // A depth of 15 also takes two bytes a pixel and must decode exactly like 16.
    kCases.push_back({"15-bit colour", Image(2, 15, 4, 1, k16), F::RGB24, k16Rgb, {}});
    kCases.push_back({"8-bit grey",
                      Image(3, 8, 3, 1, {0, 127, 255}),
                      F::RGB24,
                      {0, 0, 0, 127, 127, 127, 255, 255, 255},
                      {}});
    // Greyscale at 16 bits is a grey byte, then an alpha byte; the right-to-left bit (0x10 of the
    // descriptor) is not read, so the pixels keep their order.
    const Bytes kGreyAlpha = {0, 255, 127, 64, 255, 0};
    const Bytes kGreyAlphaRgba = {0, 0, 0, 255, 127, 127, 127, 64, 255, 255, 255, 0};
    kCases.push_back(
        {"16-bit grey with alpha", Image(3, 16, 3, 1, kGreyAlpha), F::RGBA32, kGreyAlphaRgba, {}});
    kCases.push_back(
        {"15-bit grey with alpha", Image(3, 15, 3, 1, kGreyAlpha), F::RGBA32, kGreyAlphaRgba, {}});
    TgaWriteOptions kRightToLeft = Image(3, 16, 3, 1, kGreyAlpha);
    // 0x38 is top origin (0x20), right to left (0x10) and 8 alpha bits.
    kRightToLeft.descriptor = 0x38;
    kCases.push_back({"16-bit grey, right to left", kRightToLeft, F::RGBA32, kGreyAlphaRgba, {}});
    kCases.push_back({"8-bit true colour reads as grey",
                      Image(2, 8, 2, 1, {9, 200}),
                      F::RGB24,
                      {9, 9, 9, 200, 200, 200},
                      {}});

    Bytes kMap256;
    Bytes kQuads256;
    Map32(256, kMap256, kQuads256);
    // Entries of 32 bits carry alpha, hence the PALA8 format. The indices pass through untouched
    // because the map starts at 0.
    kCases.push_back({"8-bit indices, 256 entries of 32 bits",
                      Mapped(1, 8, 3, 1, {0, 255, 7}, 32, 0, kMap256),
                      F::PALA8,
                      {0, 255, 7},
                      kQuads256});
    // Indices are rebased by the first index, 2, within a byte: 2, 3, 4 become 0, 1, 2, while 1
    // wraps to 255 and 200 becomes 198. The last two land on the zero entries that fill the
    // palette up to 256.
    kCases.push_back({"8-bit indices, 3 entries of 24 bits from index 2",
                      Mapped(1, 8, 5, 1, {2, 3, 4, 1, 200}, 24, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9}),
                      F::PAL8,
                      {0, 1, 2, 255, 198},
                      PaletteOf({3, 2, 1, 255, 6, 5, 4, 255, 9, 8, 7, 255}, 256)});
    Bytes kMap16;
    Bytes kQuads16;
    for (std::uint32_t ui = 0; ui < 16; ui++) {
        // 16-bit entries: red ui, green 31 - ui, blue 1, attribute bit set.
        const std::uint16_t usEntry =
            static_cast<std::uint16_t>(0x8000 | ui << 10 | (31 - ui) << 5 | 1);
        // For ui = 5 the entry is 0x9741, stored as 0x41, 0x97.
        kMap16.insert(kMap16.end(), {static_cast<std::uint8_t>(usEntry),
                                     static_cast<std::uint8_t>(usEntry >> 8)});
        // The same entry as a palette quadruple: for ui = 5 it is (40, 208, 8, 255). The alpha is
        // a constant 255.
        kQuads16.insert(kQuads16.end(), {static_cast<std::uint8_t>(ui << 3),
                                         static_cast<std::uint8_t>((31 - ui) << 3), 8, 255});
    }
    // The format follows the pixel depth, not the map length. Index 20 lies past the 16 entries,
    // is kept as it is and meets a zero entry.
    kCases.push_back({"8-bit indices with a 16-entry map stay 8-bit",
                      Mapped(1, 8, 3, 1, {15, 0, 20}, 16, 0, kMap16),
                      F::PAL8,
                      {15, 0, 20},
                      PaletteOf(kQuads16, 256)});
    // An 8-bit map entry is a grey level, repeated in red, green and blue with alpha 255.
    kCases.push_back({"8-bit indices, grey map",
                      Mapped(1, 8, 2, 1, {1, 0}, 8, 0, {40, 90}),
                      F::PAL8,
                      {1, 0},
                      PaletteOf({40, 40, 40, 255, 90, 90, 90, 255}, 256)});

    // The first 64 bytes of the large map are its first 16 entries, which is all that 4-bit
    // indices can name.
    kCases.push_back({"4-bit indices, 16 entries",
                      Mapped(1, 4, 4, 2, {0x12, 0x34, 0x56, 0x78}, 32, 0,
                             Bytes(kMap256.begin(), kMap256.begin() + 64)),
                      F::PALA4,
                      {0x12, 0x34, 0x56, 0x78},
                      Bytes(kQuads256.begin(), kQuads256.begin() + 64)});
    // With first index 1, 0x12 gives halves 0 and 1, so 0x01, and 0x10 gives 0 and -1, which wraps
    // to 15, so 0x0F. Subtracting 0x11 from the whole byte would borrow across the halves and turn
    // 0x10 into 0xFF.
    kCases.push_back({"4-bit indices lose the first index half byte by half byte",
                      Mapped(1, 4, 4, 1, {0x12, 0x10}, 16, 1, kMap16),
                      F::PAL4,
                      {0x01, 0x0F},
                      kQuads16});
    // The file supplies 2 bytes for 3 x 2 pixels, but the level holds six half bytes, which is 3
    // bytes. The one left over must be 0.
    kCases.push_back({"4-bit indices, odd width",
                      Mapped(1, 4, 3, 2, {0xAB, 0xCD}, 16, 0, kMap16),
                      F::PAL4,
                      {0xAB, 0xCD, 0x00},
                      kQuads16});
    // Of a longer map only the first 16 entries reach the palette, 64 bytes.
    kCases.push_back({"4-bit indices, 256-entry map",
                      Mapped(1, 4, 2, 1, {0x9F}, 32, 0, kMap256),
                      F::PALA4,
                      {0x9F},
                      Bytes(kQuads256.begin(), kQuads256.begin() + 64)});

    const Bytes kMap24 = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // 16-bit indices are looked up at load time, so the result is plain colour without a palette.
    // The map covers indices 1 to 3: 1 gives its first entry and 3 its last, while 0, 4 and 0xFFFF
    // fall outside and come out black.
    kCases.push_back({"16-bit indices through a 24-bit map",
                      Mapped(1, 16, 5, 1, Little16s({1, 3, 0, 4, 0xFFFF}), 24, 1, kMap24),
                      F::RGB24,
                      {3, 2, 1, 9, 8, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                      {}});
    // Looked up in a map with alpha, the pixels become RGBA32: index 2 gives (6, 4, 2, 253).
    kCases.push_back({"16-bit indices through a 32-bit map",
                      Mapped(1, 16, 2, 1, Little16s({2, 0}), 32, 0,
                             Bytes(kMap256.begin(), kMap256.begin() + 12)),
                      F::RGBA32,
                      {6, 4, 2, 253, 0, 0, 0, 255},
                      {}});
    // At 24 bits and above the pixel is the colour itself; the map is stepped over and no palette
    // is attached.
    kCases.push_back({"24-bit colour-mapped pixels are colours",
                      Mapped(1, 24, 1, 1, {10, 20, 30}, 24, 0, kMap24),
                      F::RGB24,
                      {30, 20, 10},
                      {}});
    kCases.push_back({"32-bit colour-mapped pixels are colours",
                      Mapped(1, 32, 1, 1, {10, 20, 30, 40}, 24, 0, kMap24),
                      F::RGBA32,
                      {30, 20, 10, 40},
                      {}});

    // Run-length versions of the same kinds.
    Bytes kRuns24;
    Bytes kRgb;
    for (std::uint32_t ui = 0; ui < 7 * 5; ui++) {
        // The first 12 pixels are equal, longer than one 7-wide row. After them come pairs of 9
        // between pixels with values of their own: 12 and 13 give 9, then 14 and 15 keep their
        // numbers, so runs and raw stretches alternate.
        const std::uint8_t ucValue = static_cast<std::uint8_t>(ui < 12 ? 50 : ui % 4 < 2 ? 9 : ui);
        kRuns24.insert(kRuns24.end(), {ucValue, static_cast<std::uint8_t>(ucValue + 1), 7});
        kRgb.insert(kRgb.end(), {7, static_cast<std::uint8_t>(ucValue + 1), ucValue});
    }
    kCases.push_back(
        {"run-length 24-bit colour", Image(10, 24, 7, 5, kRuns24), F::RGB24, kRgb, {}});
    Bytes kGrey(20);
    Bytes kGreyRgb;
    for (std::uint32_t ui = 0; ui < kGrey.size(); ui++) {
        // Nine equal bytes, then values that differ from each other. The array is used twice: as
        // grey levels here and as palette indices in the 8-bit index case below.
        kGrey[ui] = static_cast<std::uint8_t>(ui < 9 ? 3 : ui);
        kGreyRgb.insert(kGreyRgb.end(), {kGrey[ui], kGrey[ui], kGrey[ui]});
    }
    kCases.push_back({"run-length grey", Image(11, 8, 4, 5, kGrey), F::RGB24, kGreyRgb, {}});
    // Runs and raw packets of grey-alpha pairs, running across the rows of a 3-wide image.
    Bytes kGreyAlphaRuns;
    Bytes kGreyAlphaRunsRgba;
    for (std::uint32_t ui = 0; ui < 3 * 4; ui++) {
        // The first five pairs are (40, 200), which fills row 0 and two pixels of row 1. From
        // pixel 5 on the pairs differ, starting with (45, 250).
        const std::uint8_t ucGrey = static_cast<std::uint8_t>(ui < 5 ? 40 : ui * 9);
        const std::uint8_t ucAlpha = static_cast<std::uint8_t>(ui < 5 ? 200 : 255 - ui);
        kGreyAlphaRuns.insert(kGreyAlphaRuns.end(), {ucGrey, ucAlpha});
        kGreyAlphaRunsRgba.insert(kGreyAlphaRunsRgba.end(), {ucGrey, ucGrey, ucGrey, ucAlpha});
    }
    kCases.push_back({"run-length 16-bit grey with alpha",
                      Image(11, 16, 3, 4, kGreyAlphaRuns),
                      F::RGBA32,
                      kGreyAlphaRunsRgba,
                      {}});
    kCases.push_back({"run-length 15-bit grey with alpha",
                      Image(11, 15, 3, 4, kGreyAlphaRuns),
                      F::RGBA32,
                      kGreyAlphaRunsRgba,
                      {}});
    kCases.push_back({"run-length 8-bit indices", Mapped(9, 8, 4, 5, kGrey, 32, 0, kMap256),
                      F::PALA8, kGrey, kQuads256});
    // Three red, two blue and one green pixel. Equality has to be judged on whole 2-byte pixels,
    // not on single bytes.
    kCases.push_back(
        {"run-length 16-bit colour",
         Image(10, 16, 3, 2, Little16s({0x7C00, 0x7C00, 0x7C00, 0x001F, 0x001F, 0x03E0})),
         F::RGB24,
         {248, 0, 0, 248, 0, 0, 248, 0, 0, 0, 0, 248, 0, 0, 248, 0, 248, 0},
         {}});
    kCases.push_back({"run-length 32-bit colour",
                      Image(10, 32, 3, 1, {1, 2, 3, 4, 1, 2, 3, 4, 9, 8, 7, 6}),
                      F::RGBA32,
                      {3, 2, 1, 4, 3, 2, 1, 4, 7, 8, 9, 6},
                      {}});
    return kCases;
}

// Compares the header-only answer and the full read with the same expected format, so the two
// paths cannot drift apart unnoticed.
TEST_F(TgaTest, DecodesEveryPixelKindPixelByPixel) {
    for (const TgaCase& kCase : DecodeCases()) {
        SCOPED_TRACE(kCase.m_kName);
        const std::string kFile = WriteTga(kCase.m_kSpec);
        HeaderInfo kInfo;
        // An ASSERT leaves the whole test, so the cases after a failing one do not run; the EXPECT
        // lines let the loop go on.
        ASSERT_TRUE(ReadHeader(kFile, kInfo));
        EXPECT_EQ(kInfo.m_uiWidth, kCase.m_kSpec.width);
        EXPECT_EQ(kInfo.m_uiHeight, kCase.m_kSpec.height);
        EXPECT_STREQ(FormatName(kInfo.m_kFormat), FormatName(kCase.m_kFormat));
        EXPECT_FALSE(kInfo.m_bMipmap);
        EXPECT_EQ(kInfo.m_uiFaces, 1u);

        const NiPixelDataPtr spData = Read(kFile);
        ASSERT_TRUE(spData);
        EXPECT_STREQ(FormatName(spData->GetPixelFormat()), FormatName(kCase.m_kFormat));
        EXPECT_EQ(spData->GetMipmapLevels(), 1u);
        EXPECT_EQ(spData->GetFaces(), 1u);
        EXPECT_EQ(LevelBytes(*spData), kCase.m_kPixels);
        if (kCase.m_kPalette.empty()) {
            EXPECT_FALSE(spData->GetPalette());
        } else {
            ASSERT_TRUE(spData->GetPalette());
            EXPECT_EQ(PaletteBytes(*spData->GetPalette()), kCase.m_kPalette);
            // The palette must claim alpha exactly when the format is of the palette-alpha kind.
            // Maps of 24, 16 or 8 bits therefore expect false, although their quadruples hold 255
            // as alpha.
            EXPECT_EQ(spData->GetPalette()->GetHasAlpha(),
                      kCase.m_kFormat.GetFormat() == F::FORMAT_PALALPHA);
        }
    }
}

// Bit 0x20 of the descriptor alone picks the row order; the right-to-left bit and the alpha-bit
// count must change nothing.
TEST_F(TgaTest, OnlyTheTopOriginBitDecidesTheRowOrder) {
    struct Origin {
        std::uint8_t m_ucDescriptor;
        bool m_bBottomUp;
    };
    // Bottom-left, bottom-right, top-left, top-right, and top-left with 8 alpha bits.
    const Origin akOrigins[] = {
        {0x00, true}, {0x10, true}, {0x20, false}, {0x30, false}, {0x28, false}};
    for (const Origin& kOrigin : akOrigins) {
        // Both the plain and the run-length form are tried, since each has to place its rows.
        for (std::uint8_t ucType : {std::uint8_t{2}, std::uint8_t{10}}) {
            SCOPED_TRACE("descriptor " + std::to_string(kOrigin.m_ucDescriptor) + ", type " +
                         std::to_string(ucType));
            // Three rows of two pixels, file rows A, B, C.
            Bytes kFilePixels;
            for (std::uint32_t ui = 0; ui < 6; ui++) {
                // Blue carries the pixel's position in the file, 0 to 5, and red a constant 100,
                // so a decoded pixel tells where it came from.
                kFilePixels.insert(kFilePixels.end(), {static_cast<std::uint8_t>(ui), 0, 100});
            }
            TgaWriteOptions kOptions = Image(ucType, 24, 2, 3, kFilePixels);
            kOptions.descriptor = kOrigin.m_ucDescriptor;
            const NiPixelDataPtr spData = Read(WriteTga(kOptions));
            ASSERT_TRUE(spData);
            const Bytes kLevel = LevelBytes(*spData);
            for (std::uint32_t uiRow = 0; uiRow < 3; uiRow++) {
                // Bottom-up, level row 0 is file row 2, whose blue values are 4 and 5.
                const std::uint32_t uiFileRow = kOrigin.m_bBottomUp ? 2 - uiRow : uiRow;
                for (std::uint32_t uiX = 0; uiX < 2; uiX++) {
                    // Three bytes a pixel: row 1, column 1 begins at (2 + 1) * 3 = 9.
                    const std::size_t uiAt = (uiRow * 2 + uiX) * 3;
                    EXPECT_EQ(kLevel[uiAt], 100);
                    EXPECT_EQ(kLevel[uiAt + 2], uiFileRow * 2 + uiX) << "row " << uiRow;
                }
            }
        }
    }
}

TEST_F(TgaTest, RunLengthPacketsRunAcrossRows) {
    // 100 pixels a row: a run of 128 fills row 0 and 28 pixels of row 1, a raw packet of 72
    // the rest; then, bottom-up, a raw packet of 5 pixels over a 3-wide image and a run of 1.
    TgaWriteOptions kWide = Image(10, 24, 100, 2, {});
    // A packet's first byte holds the run flag in its top bit and the pixel count less one below
    // it: 0xFF is a run of 128 pixels, 71 a raw packet of 72. Together they make 200 pixels,
    // exactly 100 x 2.
    kWide.packets = {0xFF, 1, 2, 3, 71};
    for (std::uint32_t ui = 0; ui < 72; ui++) {
        kWide.packets.insert(kWide.packets.end(), {static_cast<std::uint8_t>(ui), 9, 8});
    }
    const NiPixelDataPtr spWide = Read(WriteTga(kWide));
    ASSERT_TRUE(spWide);
    const Bytes kWideLevel = LevelBytes(*spWide);
    for (std::uint32_t ui = 0; ui < 200; ui++) {
        const Bytes kPixel(kWideLevel.begin() + ui * 3, kWideLevel.begin() + ui * 3 + 3);
        const Bytes kExpected =
            ui < 128 ? Bytes{3, 2, 1} : Bytes{8, 9, static_cast<std::uint8_t>(ui - 128)};
        EXPECT_EQ(kPixel, kExpected) << "pixel " << ui;
    }

    TgaWriteOptions kNarrow = Image(11, 8, 3, 2, {});
    kNarrow.descriptor = 0;
    // 4 opens a raw packet of five greys and 0x80 a run of a single pixel, 15. The raw packet ends
    // two pixels into the second row.
    kNarrow.packets = {4, 10, 11, 12, 13, 14, 0x80, 15};
    const NiPixelDataPtr spNarrow = Read(WriteTga(kNarrow));
    ASSERT_TRUE(spNarrow);
    // Descriptor 0 is bottom-up, so the second file row, 13, 14, 15, comes out first.
    EXPECT_EQ(LevelBytes(*spNarrow),
              (Bytes{13, 13, 13, 14, 14, 14, 15, 15, 15, 10, 10, 10, 11, 11, 11, 12, 12, 12}));
}

// 24-bit rows of every width from 1 to 21 and a wide one, stored plain and run-length encoded
// (runs and raw packets crossing the row ends), come out red first pixel by pixel; a file cut
// inside a raw packet of the last row is refused.
TEST_F(TgaTest, TwentyFourBitRowsOfAnyWidthSwapRedAndBlue) {
    // A fixed seed makes the same bytes on each run of the test.
    std::uint32_t uiNoise = 99;
    for (const std::uint16_t usWidth : std::vector<std::uint16_t>{
             1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 301}) {
        const std::uint16_t usHeight = 3;
        Bytes kPixels(std::size_t{usWidth} * usHeight * 3);
        for (std::size_t ui = 0; ui < kPixels.size(); ui++) {
            // The multiplication wraps at 32 bits, which is well defined for unsigned values. In
            // each group of seven pixels the first three are all (0, 50, 100); the other four take
            // bits 16 to 23 of this value.
            uiNoise = uiNoise * 1103515245u + 12345u;
            // Stretches of equal pixels make runs, the rest raw packets.
            kPixels[ui] = (ui / 3) % 7 < 3 ? static_cast<std::uint8_t>(ui % 3 * 50)
                                           : static_cast<std::uint8_t>(uiNoise >> 16);
        }
        for (std::uint8_t ucType : {std::uint8_t{2}, std::uint8_t{10}}) {
            SCOPED_TRACE(std::to_string(usWidth) + " wide, type " + std::to_string(ucType));
            const std::string kFile = WriteTga(Image(ucType, 24, usWidth, usHeight, kPixels));
            const NiPixelDataPtr spData = Read(kFile);
            ASSERT_TRUE(spData);
            Bytes kExpected = kPixels;
            for (std::size_t ui = 0; ui < kExpected.size(); ui += 3) {
                // Swapping bytes 0 and 2 of each pixel is the whole conversion; green keeps its
                // place.
                std::swap(kExpected[ui], kExpected[ui + 2]);
            }
            EXPECT_EQ(LevelBytes(*spData), kExpected);
            // Two bytes less leave only the first byte of the last stored pixel, which must fail
            // the read and not yield a half-filled image.
            EXPECT_FALSE(NiPixelDataPtr(Read(kFile.substr(0, kFile.size() - 2))));
        }
    }
}

TEST_F(TgaTest, TheImageIdAndWhatFollowsThePixelsAreNotPixels) {
    TgaWriteOptions kOptions = Image(2, 24, 1, 1, {1, 2, 3});
    // The id sits between the header and the pixels. A reader that ignored its length would take
    // the text for colours.
    kOptions.id = "made by a test";
    std::string kFile = WriteTga(kOptions);
    kFile += std::string(26, 'x'); // a footer
    const NiPixelDataPtr spData = Read(kFile);
    ASSERT_TRUE(spData);
    EXPECT_EQ(LevelBytes(*spData), (Bytes{3, 2, 1}));
}

TEST_F(TgaTest, AColourMapThePixelsDoNotUseMayHaveAnyEntrySize) {
    // Two 12-bit entries take 2 bytes each and are stepped over.
    TgaWriteOptions kOptions = Image(2, 24, 1, 1, {1, 2, 3});
    // The fields are set by hand because the image type stays 2, true colour, with a map that
    // merely lies in the way.
    kOptions.colorMapType = 1;
    kOptions.colorMapLength = 2;
    kOptions.colorMapEntrySize = 12;
    // Two entries of 2 bytes. Stepping over 2 * 12 bits, 3 bytes, would leave one 0xEE in front of
    // the pixel and spoil the colour checked below.
    kOptions.colorMap = {0xEE, 0xEE, 0xEE, 0xEE};
    const NiPixelDataPtr spData = Read(WriteTga(kOptions));
    ASSERT_TRUE(spData);
    EXPECT_EQ(LevelBytes(*spData), (Bytes{3, 2, 1}));
}

// What counts is first index plus length: 0 + 16382 is accepted and 0 + 16383 is refused.
TEST_F(TgaTest, AColourMapMustEndBelowIndex16384) {
    for (std::uint16_t usLength : {std::uint16_t{16382}, std::uint16_t{16383}}) {
        SCOPED_TRACE(usLength);
        TgaWriteOptions kOptions = Mapped(1, 8, 1, 1, {0}, 8, 0, Bytes(usLength, 7));
        const NiPixelDataPtr spData = Read(WriteTga(kOptions));
        EXPECT_EQ(spData != nullptr, usLength == 16382);
    }
    // 16000 + 383 is again 16383, so a short map is refused too when it starts high enough.
    TgaWriteOptions kShifted = Mapped(1, 8, 1, 1, {0}, 8, 16000, Bytes(383, 7));
    EXPECT_FALSE(NiPixelDataPtr(Read(WriteTga(kShifted))));
}

// Each entry breaks one thing. The flag says whether the header alone still reads; the full read
// has to fail in all of them.
TEST_F(TgaTest, RefusesWhatItCannotRead) {
    struct Refusal {
        const char* m_pcName;
        std::string m_kFile;
        // False where the header itself rules the file out, true where the fault shows only when
        // the map or pixels are loaded.
        bool m_bHeaderReads;
    };
    const TgaWriteOptions kGood = Image(2, 24, 2, 2, Bytes(12, 5));
    // Changes a copy of kGood, so one case cannot affect the next. The auto parameter is needed
    // because each lambda passed in has a type of its own.
    auto with = [&](auto kChange) {
        TgaWriteOptions kOptions = kGood;
        kChange(kOptions);
        return WriteTga(kOptions);
    };
    const std::string kGoodFile = WriteTga(kGood);
    // Four different pixels, so no two neighbours form a run.
    const TgaWriteOptions kRle = Image(10, 24, 2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    const std::string kRleFile = WriteTga(kRle);
    const TgaWriteOptions kMapped = Mapped(1, 8, 2, 1, {0, 1}, 24, 0, Bytes(6, 1));
    const std::string kMappedFile = WriteTga(kMapped);
    // The cuts are measured against the 18-byte header: 17 bytes miss its last byte, 18 + 4 leave
    // four of the six map bytes, and 18 alone leave no packet at all.
    const Refusal akRefusals[] = {
        {"image type 0", with([](TgaWriteOptions& k) { k.imageType = 0; }), false},
        {"image type 4", with([](TgaWriteOptions& k) { k.imageType = 4; }), false},
        {"image type 32", with([](TgaWriteOptions& k) { k.imageType = 32; }), false},
        {"4-bit true colour", with([](TgaWriteOptions& k) { k.depth = 4; }), false},
        {"4-bit run-length indices",
         WriteTga(Mapped(9, 4, 2, 1, {0x80, 0x12}, 24, 0, Bytes(48, 1))), false},
        {"no width", with([](TgaWriteOptions& k) { k.width = 0; }), false},
        // A run-length file can claim far more pixels than it holds: refused up front.
        {"more than 16384 x 16384 pixels", with([](TgaWriteOptions& k) {
             // 65535 x 65535 is 4,294,836,225 pixels, about sixteen times the 268,435,456 of 16384
             // x 16384.
             k.imageType = 10;
             k.width = 0xFFFF;
             k.height = 0xFFFF;
         }),
         false},
        {"no height", with([](TgaWriteOptions& k) { k.height = 0; }), false},
        {"a short header", kGoodFile.substr(0, 17), false},
        {"an id longer than the file",
         with([](TgaWriteOptions& k) { k.id = std::string(200, 'i'); }).substr(0, 100), false},
        {"a depth of 7", with([](TgaWriteOptions& k) { k.depth = 7; }), true},
        {"a depth of 12", with([](TgaWriteOptions& k) { k.depth = 12; }), true},
        {"colour-mapped without a map", with([](TgaWriteOptions& k) {
             k.imageType = 1;
             k.depth = 8;
         }),
         true},
        {"a used map with 12-bit entries", WriteTga(Mapped(1, 8, 1, 1, {0}, 12, 0, {1, 2, 3, 4})),
         true},
        {"a short colour map", kMappedFile.substr(0, 18 + 4), true},
        {"short rows", kGoodFile.substr(0, kGoodFile.size() - 1), true},
        {"short run-length rows", kRleFile.substr(0, kRleFile.size() - 1), true},
        {"run-length rows far too short", kRleFile.substr(0, 18), true},
    };
    for (const Refusal& kRefusal : akRefusals) {
        SCOPED_TRACE(kRefusal.m_pcName);
        HeaderInfo kInfo;
        EXPECT_EQ(ReadHeader(kRefusal.m_kFile, kInfo), kRefusal.m_bHeaderReads);
        EXPECT_FALSE(NiPixelDataPtr(Read(kRefusal.m_kFile)));
    }
    // The reader is still good for the next file.
    EXPECT_TRUE(NiPixelDataPtr(Read(kGoodFile)));
}

TEST_F(TgaTest, FillsAnImageOfTheSameSizeAndFormat) {
    // Size and format equal those of the file, which is what lets the reader fill this image and
    // not make a new one.
    const NiPixelDataPtr spReuse = new NiPixelData(2, 1, F::RGB24);
    // Taken before the read; filling the image must raise it by exactly one.
    const std::uint32_t uiRevision = spReuse->GetRevisionID();
    const NiPixelDataPtr spData = Read(WriteTga(Image(2, 24, 2, 1, {1, 2, 3, 4, 5, 6})), spReuse);
    EXPECT_EQ(spData, spReuse);
    EXPECT_EQ(spReuse->GetRevisionID(), uiRevision + 1);
    EXPECT_EQ(LevelBytes(*spReuse), (Bytes{3, 2, 1, 6, 5, 4}));

    // Another format or size: a new image, the other left alone.
    const NiPixelDataPtr spOther = new NiPixelData(2, 1, F::RGBA32);
    const NiPixelDataPtr spNew = Read(WriteTga(Image(2, 24, 2, 1, {1, 2, 3, 4, 5, 6})), spOther);
    ASSERT_TRUE(spNew);
    EXPECT_NE(spNew, spOther);
    // Still 1: the image that did not match was not written to.
    EXPECT_EQ(spOther->GetRevisionID(), 1u);

    // A palettised image gets the file's palette.
    const NiPixelDataPtr spIndexed = new NiPixelData(1, 1, F::PAL8);
    // Starts with a palette of no given entries, so the colours checked below can come only from
    // the file.
    spIndexed->SetPalette(new NiPalette(false, 0, nullptr));
    const NiPixelDataPtr spFilled =
        Read(WriteTga(Mapped(1, 8, 1, 1, {0}, 24, 0, {1, 2, 3})), spIndexed);
    EXPECT_EQ(spFilled, spIndexed);
    ASSERT_TRUE(spIndexed->GetPalette());
    EXPECT_EQ(PaletteBytes(*spIndexed->GetPalette()), PaletteOf({3, 2, 1, 255}, 256));
}

// The dot is part of the extension, so "tga" is refused. A mere prefix, an empty string and null
// are refused as well.
TEST_F(TgaTest, ReadsTheTgaExtensionsInAnyCase) {
    const struct {
        const char* m_pcExtension;
        bool m_bReads;
    } akCases[] = {{".tga", true},   {".TGA", true}, {".targa", true},
                   {".TarGA", true}, {"tga", false}, {".tg", false},
                   {".bmp", false},  {"", false},    {nullptr, false}};
    for (const auto& kCase : akCases) {
        EXPECT_EQ(m_kReader.CanRead(kCase.m_pcExtension), kCase.m_bReads)
            << (kCase.m_pcExtension ? kCase.m_pcExtension : "(null)");
    }
}

} // namespace
