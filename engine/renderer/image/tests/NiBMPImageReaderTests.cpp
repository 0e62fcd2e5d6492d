/*
 * Builds small BMP files in memory with WriteBmp, reads them back through the shared
 * ImageReaderTest fixture and compares format, pixels and palette byte by byte. Bitmap fills the
 * write options and ColorTable makes a colour table together with the palette it should become, so
 * expected values come from the same numbers as the file. Rows are given in file order, so the
 * expected pixels of a file with positive height list them in reverse. The fixture's Read also
 * checks the reader's lock and its error text, so a refusal test covers the reason as well as the
 * null result.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/image/NiPixelData.h"
#include "engine/renderer/image/NiBMPImageReader.h"
#include "engine/renderer/image/tests/ImageReaderTestSupport.h"
#include "testkit/ImageFileWriter.h"

namespace {

using F = NiPixelFormat;
using BmpTest = ImageReaderTest<NiBMPImageReader>;

// kRows holds the rows in file order without padding, and WriteBmp pads them. A negative iHeight
// marks a file stored top row first, so the number of rows must be the absolute value of iHeight.
// Options not set here keep their defaults; tests change them on the returned copy.
BmpWriteOptions Bitmap(std::uint16_t usBitCount, std::uint32_t uiWidth, std::int32_t iHeight,
                       const std::vector<Bytes>& kRows) {
    BmpWriteOptions kOptions;
    kOptions.bitCount = usBitCount;
    kOptions.width = uiWidth;
    kOptions.height = iHeight;
    kOptions.rows = kRows;
    return kOptions;
}

// A colour table of uiCount entries stored (b, g, r, 0) = (i, 2i, 3i), and the palette of 256
// entries it gives: (3i, 2i, i, 255) for the first uiTaken, zero after.
void ColorTable(std::uint32_t uiCount, std::uint32_t uiTaken, Bytes& kTable, Bytes& kPalette) {
    // The palette is rebuilt from zeros, but the table below is appended to, so kTable must come
    // in empty. uiTaken must not exceed 256, or the writes would run past these 1024 bytes.
    kPalette.assign(256 * 4, 0);
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        // The casts keep the low eight bits, so larger entries wrap: entry 100 has red 300 - 256 =
        // 44, and entry 256 repeats entry 0.
        const std::uint8_t ucB = static_cast<std::uint8_t>(ui);
        const std::uint8_t ucG = static_cast<std::uint8_t>(ui * 2);
        const std::uint8_t ucR = static_cast<std::uint8_t>(ui * 3);
        // The fourth byte is written as 0xEE while the expected alpha is 255, so a reader that
        // copied this byte into the palette would fail the comparison.
        kTable.insert(kTable.end(), {ucB, ucG, ucR, 0xEE});
        // With 300 entries and 256 taken, entries 256 to 299 go into the file only; they have no
        // place in the palette.
        if (ui < uiTaken) {
            kPalette[ui * 4] = ucR;
            kPalette[ui * 4 + 1] = ucG;
            kPalette[ui * 4 + 2] = ucB;
            kPalette[ui * 4 + 3] = 255;
        }
    }
}

TEST_F(BmpTest, A24BitFileIsPaddedStoredBottomUpAndBlueFirst) {
    // Rows of 9 bytes and 3 of padding; the file's first row is the image's last.
    const std::vector<Bytes> kRows = {{1, 2, 3, 4, 5, 6, 7, 8, 9},
                                      {10, 11, 12, 13, 14, 15, 16, 17, 18}};
    // The file's first row with each blue-green-red triple turned round: 1, 2, 3 becomes 3, 2, 1.
    // The padding bytes must not show up between rows.
    const Bytes kBottomRow = {3, 2, 1, 6, 5, 4, 9, 8, 7};
    const Bytes kTopRow = {12, 11, 10, 15, 14, 13, 18, 17, 16};
    const std::string kFile = WriteBmp(Bitmap(24, 3, 2, kRows));
    // 54 is the 14-byte file header plus the 40-byte info header. Each 9-byte row is padded to the
    // next multiple of four, 12, so two rows take 24.
    EXPECT_EQ(kFile.size(), 54u + 24u);
    const NiPixelDataPtr spBottomUp = Read(kFile);
    ASSERT_TRUE(spBottomUp);
    EXPECT_STREQ(FormatName(spBottomUp->GetPixelFormat()), "RGB24");
    Bytes kExpected = kTopRow;
    kExpected.insert(kExpected.end(), kBottomRow.begin(), kBottomRow.end());
    EXPECT_EQ(LevelBytes(*spBottomUp), kExpected);

    // A negative height keeps the file's row order.
    const NiPixelDataPtr spTopDown = Read(WriteBmp(Bitmap(24, 3, -2, kRows)));
    ASSERT_TRUE(spTopDown);
    kExpected = kBottomRow;
    kExpected.insert(kExpected.end(), kTopRow.begin(), kTopRow.end());
    EXPECT_EQ(LevelBytes(*spTopDown), kExpected);
}

TEST_F(BmpTest, DecodesEveryBitCountPixelByPixel) {
    struct BmpCase {
        const char* m_pcName;
        BmpWriteOptions m_kSpec;
        NiPixelFormat m_kFormat;
        Bytes m_kPixels;
    };
    // Rows that need no padding, read top-down in one piece.
    const BmpWriteOptions kOnePiece =
        Bitmap(24, 4, -2, {Bytes(12, 1), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}});
    // The first row is all ones, so swapping red and blue leaves it unchanged; the second row is
    // the one that shows the byte order.
    Bytes kOnePieceRGB(12, 1);
    kOnePieceRGB.insert(kOnePieceRGB.end(), {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10});
    // Indices of 4 bits are widened to one byte each, high half first. Width 5 from 0x12, 0x34,
    // 0x50 gives 1, 2, 3, 4, 5, and the last low half is dropped. The two-row case gives 12, 13
    // before 10, 11 because 0xCD is the upper row.
    std::vector<BmpCase> kCases = {
        {"24-bit, no padding, top-down", kOnePiece, F::RGB24, kOnePieceRGB},
        {"32-bit with alpha 0",
         Bitmap(32, 2, 1, {{1, 2, 3, 0, 4, 5, 6, 0}}),
         F::RGBA32,
         {3, 2, 1, 0, 6, 5, 4, 0}},
        {"32-bit keeps its fourth byte as alpha",
         Bitmap(32, 1, -2, {{1, 2, 3, 200}, {4, 5, 6, 7}}),
         F::RGBA32,
         {3, 2, 1, 200, 6, 5, 4, 7}},
        {"8-bit indices, odd width",
         Bitmap(8, 3, 2, {{1, 2, 3}, {4, 5, 6}}),
         F::PAL8,
         {4, 5, 6, 1, 2, 3}},
        {"4-bit indices, odd width",
         Bitmap(4, 5, 1, {{0x12, 0x34, 0x50}}),
         F::PAL8,
         {1, 2, 3, 4, 5}},
        {"4-bit indices, two rows", Bitmap(4, 2, 2, {{0xAB}, {0xCD}}), F::PAL8, {12, 13, 10, 11}},
    };
    // The loop variable is not const because the indexed cases get their colour table only here.
    for (BmpCase& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcName);
        if (kCase.m_kFormat == F::PAL8) {
            Bytes kPalette;
            // A full table for the bit count: 16 entries at 4 bits, 256 at 8. The expected palette
            // is not compared in this test, only that one is present.
            ColorTable(1u << kCase.m_kSpec.bitCount, 256, kCase.m_kSpec.colorTable, kPalette);
        }
        const std::string kFile = WriteBmp(kCase.m_kSpec);
        HeaderInfo kInfo;
        ASSERT_TRUE(ReadHeader(kFile, kInfo));
        EXPECT_EQ(kInfo.m_uiWidth, kCase.m_kSpec.width);
        // The number of rows stands in for the height because the written height may be negative:
        // -2 must be reported as 2.
        EXPECT_EQ(kInfo.m_uiHeight, kCase.m_kSpec.rows.size());
        EXPECT_STREQ(FormatName(kInfo.m_kFormat), FormatName(kCase.m_kFormat));
        // The header answer says mipmapped although the image read below has a single level, so
        // callers can't take this flag as a level count.
        EXPECT_TRUE(kInfo.m_bMipmap) << "the bitmap reader reports mipmapped";
        EXPECT_EQ(kInfo.m_uiFaces, 1u);

        const NiPixelDataPtr spData = Read(kFile);
        ASSERT_TRUE(spData);
        EXPECT_STREQ(FormatName(spData->GetPixelFormat()), FormatName(kCase.m_kFormat));
        EXPECT_EQ(spData->GetMipmapLevels(), 1u);
        EXPECT_EQ(LevelBytes(*spData), kCase.m_kPixels);
        EXPECT_EQ(spData->GetPalette() != nullptr, kCase.m_kFormat == F::PAL8);
    }
}

TEST_F(BmpTest, ThePaletteHas256EntriesFromAtMost256OfTheTable) {
    struct PaletteCase {
        const char* m_pcName;
        std::uint16_t m_usBitCount;
        std::uint32_t m_uiColorsUsed; // as written
        std::uint32_t m_uiTableEntries;
        std::uint32_t m_uiTaken;
    };
    // Each case separates the count written in the header from the entries really in the file. A
    // written count of 0 means the full table for the bit count, and the last case has a count far
    // beyond the 256 entries present, which must still read.
    const PaletteCase akCases[] = {
        {"8-bit, colours used 0: 256", 8, 0, 256, 256},
        {"4-bit, colours used 0: 16", 4, 0, 16, 16},
        {"8-bit, 2 colours, the rest zero", 8, 2, 2, 2},
        {"8-bit, 300 colours: 256 taken, the rest stepped over", 8, 300, 300, 256},
        {"8-bit, colours used far too large", 8, 0xFFFFFFFF, 256, 256},
    };
    for (const PaletteCase& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        // Both bit counts store the same two pixels: bytes 1 and 0 at 8 bits, or the halves of
        // 0x10 at 4 bits. One expected level therefore serves every case.
        BmpWriteOptions kOptions =
            Bitmap(kCase.m_usBitCount, 2, 1, {kCase.m_usBitCount == 8 ? Bytes{1, 0} : Bytes{0x10}});
        kOptions.colorsUsed = kCase.m_uiColorsUsed;
        Bytes kPalette;
        ColorTable(kCase.m_uiTableEntries, kCase.m_uiTaken, kOptions.colorTable, kPalette);
        const NiPixelDataPtr spData = Read(WriteBmp(kOptions));
        ASSERT_TRUE(spData);
        ASSERT_TRUE(spData->GetPalette());
        EXPECT_FALSE(spData->GetPalette()->GetHasAlpha());
        EXPECT_EQ(PaletteBytes(*spData->GetPalette()), kPalette);
        EXPECT_EQ(LevelBytes(*spData), (Bytes{1, 0}));
    }
}

TEST_F(BmpTest, TheColourTableFollowsAHeaderOfAnySize) {
    // A 124-byte header, then the table, a gap and the rows the pixel data offset points at.
    for (std::uint32_t uiHeaderSize : {40u, 56u, 108u, 124u}) {
        for (std::uint32_t uiGap : {0u, 6u}) {
            SCOPED_TRACE("header " + std::to_string(uiHeaderSize) + ", gap " +
                         std::to_string(uiGap));
            BmpWriteOptions kOptions = Bitmap(8, 1, 1, {{3}});
            // A reader that assumed 40 bytes would take the tail of a longer header for palette
            // entries, so the palette comparison fails unless the size field is followed.
            kOptions.headerSize = uiHeaderSize;
            // With a gap of 6, the row no longer starts right after the table, so it is found only
            // through the pixel data offset.
            kOptions.gap = uiGap;
            kOptions.colorsUsed = 4;
            Bytes kPalette;
            ColorTable(4, 4, kOptions.colorTable, kPalette);
            const NiPixelDataPtr spData = Read(WriteBmp(kOptions));
            ASSERT_TRUE(spData);
            ASSERT_TRUE(spData->GetPalette());
            EXPECT_EQ(PaletteBytes(*spData->GetPalette()), kPalette);
            EXPECT_EQ(LevelBytes(*spData), (Bytes{3}));
        }
    }
}

TEST_F(BmpTest, RefusesWhatItCannotRead) {
    const BmpWriteOptions kGood = Bitmap(24, 2, 2, {Bytes(6, 1), Bytes(6, 2)});
    // Each call changes its own copy of the good options, so a refusal comes from that one change
    // and none carries over to the next case.
    auto with = [&](auto kChange) {
        BmpWriteOptions kOptions = kGood;
        kChange(kOptions);
        return WriteBmp(kOptions);
    };
    std::string kWrongMagic = WriteBmp(kGood);
    // Turns the leading "BM" into "BA".
    kWrongMagic[1] = 'A';
    const std::string kGoodFile = WriteBmp(kGood);
    std::string kHugeHeader = kGoodFile;
    // Offset 17 is the highest byte of the little-endian header size that starts at offset 14,
    // after the file header; the low byte stays 40.
    kHugeHeader[17] = '\x10'; // a header size of 0x10000028
    const struct {
        const char* m_pcName;
        std::string m_kFile;
    } akRefusals[] = {
        {"another magic", kWrongMagic},
        {"1 bit", with([](BmpWriteOptions& k) { k.bitCount = 1; })},
        {"16 bits", with([](BmpWriteOptions& k) { k.bitCount = 16; })},
        {"0 bits", with([](BmpWriteOptions& k) { k.bitCount = 0; })},
        {"8-bit run-length", with([](BmpWriteOptions& k) { k.compression = 1; })},
        {"4-bit run-length", with([](BmpWriteOptions& k) { k.compression = 2; })},
        {"a 12-byte header", with([](BmpWriteOptions& k) { k.headerSize = 12; })},
        {"a header size past the file", kHugeHeader},
        {"no width", with([](BmpWriteOptions& k) { k.width = 0; })},
        {"no height", with([](BmpWriteOptions& k) { k.height = 0; })},
        {"more pixels than sizes can count", with([](BmpWriteOptions& k) {
             k.width = 0xFFFFFFFF;
             k.height = 0x7FFFFFFF;
         })},
        {"a size the file cannot hold", with([](BmpWriteOptions& k) { k.width = 0x10000; })},
        {"a short header", kGoodFile.substr(0, 40)},
        {"a short last row", kGoodFile.substr(0, kGoodFile.size() - 1)},
        {"a short colour table", WriteBmp(Bitmap(8, 1, 1, {{0}}))},
        {"a pixel data offset past the file",
         with([](BmpWriteOptions& k) { k.pixelDataOffset = 4000; })},
    };
    for (const auto& kRefusal : akRefusals) {
        SCOPED_TRACE(kRefusal.m_pcName);
        // The smart pointer takes over an image returned by mistake, so a failure here does not
        // also show up as a leaked object.
        EXPECT_FALSE(NiPixelDataPtr(Read(kRefusal.m_kFile)));
    }
    // Compression values other than run-length are read as plain rows.
    const NiPixelDataPtr spBitFields = Read(with([](BmpWriteOptions& k) { k.compression = 3; }));
    EXPECT_TRUE(spBitFields);
    // The unchanged file still reads with the same reader after all the refusals, so none of them
    // leaves it in a state that blocks the next read.
    EXPECT_TRUE(NiPixelDataPtr(Read(kGoodFile)));
}

TEST_F(BmpTest, FillsAnImageOfTheSameSizeAndFormatAndReplacesItsPalette) {
    const NiPixelDataPtr spReuse = new NiPixelData(2, 1, F::PAL8);
    // The image starts with another palette, one with alpha, so the comparison below tells a
    // replaced palette from one left in place.
    spReuse->SetPalette(new NiPalette(true, 0, nullptr));
    BmpWriteOptions kOptions = Bitmap(8, 2, 1, {{5, 6}});
    // Indices 5 and 6 lie past the single entry of the table. They are still valid, because the
    // palette is filled up with zeros to 256 entries.
    kOptions.colorsUsed = 1;
    Bytes kPalette;
    ColorTable(1, 1, kOptions.colorTable, kPalette);
    const NiPixelDataPtr spData = Read(WriteBmp(kOptions), spReuse);
    EXPECT_EQ(spData, spReuse);
    // A new image has revision 1; filling it moves the revision on once, which tells users of the
    // image that its pixels changed.
    EXPECT_EQ(spReuse->GetRevisionID(), 2u);
    EXPECT_EQ(LevelBytes(*spReuse), (Bytes{5, 6}));
    ASSERT_TRUE(spReuse->GetPalette());
    EXPECT_EQ(PaletteBytes(*spReuse->GetPalette()), kPalette);

    // One row more than the file has, so this image can't be filled and the reader must return
    // another.
    const NiPixelDataPtr spOther = new NiPixelData(2, 2, F::PAL8);
    const NiPixelDataPtr spNew = Read(WriteBmp(kOptions), spOther);
    ASSERT_TRUE(spNew);
    EXPECT_NE(spNew, spOther);
}

TEST_F(BmpTest, ReadsTheBmpExtensionInAnyCase) {
    EXPECT_TRUE(m_kReader.CanRead(".bmp"));
    EXPECT_TRUE(m_kReader.CanRead(".BmP"));
    // The extension counts only with its leading dot, and a null extension is answered with false.
    EXPECT_FALSE(m_kReader.CanRead("bmp"));
    EXPECT_FALSE(m_kReader.CanRead(".dib"));
    EXPECT_FALSE(m_kReader.CanRead(nullptr));
}

} // namespace
