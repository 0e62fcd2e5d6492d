/*
 * Checks an image format converter by running small hand-made pixel buffers through it and
 * comparing the resulting bytes, sizes, levels, palettes and object identity with literal
 * expectations. Most tests walk a table of cases: each row names its formats and the expected
 * outcome, and SCOPED_TRACE puts the row's name into failure messages. Sources are usually built
 * with the support header's MakeImage, passed to the fixture's m_spConverter, and read back with
 * LevelBytes or PaletteBytes. Refusals count as results too: a refused conversion returns a null
 * image or false. Several expectations compare pointers, so whether the converter returns a new
 * image, the source or the caller's image is part of what is tested.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/image/NiPalette.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiPixelFormat.h"
#include "engine/core/image/NiTexture.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/renderer/image/tests/ConverterTestSupport.h"

namespace {

using F = NiPixelFormat;
using Prefs = NiTexture::FormatPrefs;
namespace S = NiPixelFormatSlots;

// A 24-bit layout of neither byte order the converter knows: green in the low byte.
constexpr NiPixelFormat GRB24{24, F::FORMAT_RGB, S::G(8), S::R(8), S::B(8), F::EMPTY_SLOT};

// RGB24 with the little-endian flag cleared.
NiPixelFormat BigEndianRGB24() {
    // The flags are cleared on a copy, so F::RGB24 itself keeps them for the other cases. The
    // result differs from RGB24 in its flags alone, so a refusal of it can be put down to byte
    // order and not to the channel layout.
    NiPixelFormat kFormat = F::RGB24;
    kFormat.SetFlags(0);
    return kFormat;
}

// A palette of (r, g, b, a) quadruples.
NiPalette* MakeTestPalette(const Bytes& kQuads, bool bAlpha = true) {
    // Four bytes make one entry, so the 12 bytes of PALETTE give three. bAlpha sets only the
    // palette's alpha flag: the fourth byte of each quadruple is passed on either way, which lets
    // a test build a palette without alpha whose entries still carry alpha values. The returned
    // raw pointer has no owner yet, so callers hand it straight to SetPalette or to an
    // NiPalettePtr.
    const std::vector<NiPalette::PaletteEntry> kEntries = Entries(kQuads);
    return new NiPalette(bAlpha, static_cast<std::uint32_t>(kEntries.size()), kEntries.data());
}

// The three entries the palettised cases use.
const Bytes PALETTE = {10, 20, 30, 40, 248, 252, 248, 128, 1, 2, 3, 0};

// A DXT1 block: c0 = red 31 above c1 = 0, every pixel index 0 (red, opaque).
const Bytes DXT1_RED = {0x00, 0xF8, 0x00, 0x00, 0, 0, 0, 0};
// A DXT5 block: alpha a0 = 77 at every pixel, colour c0 = blue 31, indices 0.
const Bytes DXT5_BLUE = {77, 0, 0, 0, 0, 0, 0, 0, 0x1F, 0x00, 0x00, 0x00, 0, 0, 0, 0};

// One row of the conversion table. m_bCanConvert and m_kExpected are independent: BGRA32 to RGB24
// is answered with false yet still yields bytes, while PAL8 without a palette is answered with
// true yet yields no image. A new row therefore needs both values worked out separately.
struct ConversionCase {
    const char* m_pcName;
    NiPixelFormat m_kSrc;
    std::uint32_t m_uiWidth;
    std::uint32_t m_uiHeight;
    // Level 0 in the source's own packing. For block formats this is a whole 4 x 4 block even when
    // the image is smaller: the 2 x 1 DXT1 case supplies 8 bytes, and only two decoded pixels
    // appear in the result.
    Bytes m_kSrcBytes;
    // True attaches the three-entry PALETTE to the source. A palettised source with false here
    // tests conversion with no palette to look up.
    bool m_bPalette;
    NiPixelFormat m_kDest;
    // What CanConvertPixelData answers for the two formats.
    bool m_bCanConvert;
    // The converted level 0; empty when the conversion is refused.
    Bytes m_kExpected;
};

// The table is built on the first call, from inside a running test, by which time the
// namespace-scope DXT1_RED and DXT5_BLUE that it copies have been initialised. Later calls return
// the same table.
const std::vector<ConversionCase>& ConversionCases() {
    // Packed 16-bit pixels are stored low byte first. For BGR565, the pixel (8, 4, 8) becomes red
    // 8 >> 3 = 1, green 4 >> 2 = 1 and blue 1, so 0x0821 is written as 0x21, 0x08. For BGRA4444,
    // (0x10, 0x20, 0x30, 0x40) gives nibbles 1, 2, 3, 4 and the value 0x4123, written as 0x23,
    // 0x41. Widening shifts back without filling the low bits: 31 becomes 248, 63 becomes 252, and
    // a set one-bit alpha becomes 128, not 255.
    static const std::vector<ConversionCase> s_kCases = {
        {"RGB24 to RGBA32",
         F::RGB24,
         2,
         1,
         {1, 2, 3, 4, 5, 6},
         false,
         F::RGBA32,
         true,
         {1, 2, 3, 255, 4, 5, 6, 255}},
        {"RGBA32 to RGB24", F::RGBA32, 1, 1, {1, 2, 3, 4}, false, F::RGB24, true, {1, 2, 3}},
        {"RGB24 to BGRA32", F::RGB24, 1, 1, {1, 2, 3}, false, F::BGRA32, true, {3, 2, 1, 255}},
        {"BGRA32 to RGB24", F::BGRA32, 1, 1, {3, 2, 1, 9}, false, F::RGB24, false, {1, 2, 3}},
        {"RGBA32 to BGRA32", F::RGBA32, 1, 1, {1, 2, 3, 4}, false, F::BGRA32, true, {3, 2, 1, 4}},
        {"BGRA32 to RGBA32", F::BGRA32, 1, 1, {3, 2, 1, 4}, false, F::RGBA32, false, {1, 2, 3, 4}},
        {"RGB24 to BGR565",
         F::RGB24,
         2,
         1,
         {255, 255, 255, 8, 4, 8},
         false,
         F::BGR565,
         true,
         {0xFF, 0xFF, 0x21, 0x08}},
        {"BGR565 to RGB24",
         F::BGR565,
         2,
         1,
         {0xFF, 0xFF, 0x21, 0x08},
         false,
         F::RGB24,
         false,
         {248, 252, 248, 8, 4, 8}},
        {"BGR565 to RGBA32",
         F::BGR565,
         1,
         1,
         {0x21, 0x08},
         false,
         F::RGBA32,
         false,
         {8, 4, 8, 255}},
        {"RGBA32 to BGRA4444",
         F::RGBA32,
         1,
         1,
         {0x10, 0x20, 0x30, 0x40},
         false,
         F::BGRA4444,
         true,
         {0x23, 0x41}},
        {"BGRA4444 to RGBA32",
         F::BGRA4444,
         1,
         1,
         {0x23, 0x41},
         false,
         F::RGBA32,
         false,
         {0x10, 0x20, 0x30, 0x40}},
        {"RGB24 to BGR24", F::RGB24, 1, 1, {1, 2, 3}, false, F::BGR24, true, {3, 2, 1}},
        {"BGR24 to RGB24", F::BGR24, 1, 1, {3, 2, 1}, false, F::RGB24, false, {1, 2, 3}},
        {"BGR24 to RGBA32", F::BGR24, 1, 1, {3, 2, 1}, false, F::RGBA32, false, {1, 2, 3, 255}},
        {"RGBA16 to BGRA16", F::RGBA16, 1, 1, {0x1F, 0x80}, false, F::BGRA16, true, {0x00, 0xFC}},
        {"BGRA16 to RGBA16", F::BGRA16, 1, 1, {0x00, 0xFC}, false, F::RGBA16, true, {0x1F, 0x80}},
        {"RGBA16 to RGBA32",
         F::RGBA16,
         1,
         1,
         {0x1F, 0x80},
         false,
         F::RGBA32,
         false,
         {248, 0, 0, 128}},
        {"BGRX32 to RGBA32",
         F::BGRX32,
         1,
         1,
         {3, 2, 1, 77},
         false,
         F::RGBA32,
         false,
         {1, 2, 3, 255}},
        {"PAL8 to RGB24",
         F::PAL8,
         3,
         1,
         {0, 1, 2},
         true,
         F::RGB24,
         true,
         {10, 20, 30, 248, 252, 248, 1, 2, 3}},
        {"PAL8 to BGRA32",
         F::PAL8,
         2,
         1,
         {1, 0},
         true,
         F::BGRA32,
         true,
         {248, 252, 248, 255, 30, 20, 10, 255}},
        {"PAL8 to BGR565", F::PAL8, 1, 1, {1}, true, F::BGR565, true, {0xFF, 0xFF}},
        {"PALA8 to RGBA32",
         F::PALA8,
         2,
         1,
         {0, 1},
         true,
         F::RGBA32,
         true,
         {10, 20, 30, 40, 248, 252, 248, 128}},
        {"PALA8 to BGRA4444", F::PALA8, 1, 1, {0}, true, F::BGRA4444, true, {0x11, 0x20}},
        // Index 5 lies past the three entries: a zero entry.
        {"PALA8 past its entries", F::PALA8, 1, 1, {5}, true, F::RGBA32, true, {0, 0, 0, 0}},
        {"PAL4 to RGB24", F::PAL4, 2, 1, {0x21}, true, F::RGB24, true, {1, 2, 3, 248, 252, 248}},
        {"PAL4 to RGBA32",
         F::PAL4,
         2,
         1,
         {0x01},
         true,
         F::RGBA32,
         true,
         {10, 20, 30, 255, 248, 252, 248, 255}},
        {"PALA4 to BGRA32",
         F::PALA4,
         2,
         1,
         {0x10},
         true,
         F::BGRA32,
         true,
         {248, 252, 248, 128, 30, 20, 10, 40}},
        {"BUMP16 to BUMPLUMA32",
         F::BUMP16,
         1,
         1,
         {10, 246},
         false,
         F::BUMPLUMA32,
         true,
         {10, 246, 255, 0}},
        {"BUMPLUMA32 to BUMP16",
         F::BUMPLUMA32,
         1,
         1,
         {10, 246, 200, 0},
         false,
         F::BUMP16,
         true,
         {10, 246}},
        {"DXT1 to RGBA32",
         F::DXT1,
         2,
         1,
         DXT1_RED,
         false,
         F::RGBA32,
         true,
         {248, 0, 0, 255, 248, 0, 0, 255}},
        {"DXT5 to BGRA32", F::DXT5, 1, 1, DXT5_BLUE, false, F::BGRA32, true, {248, 0, 0, 77}},
        // Heights 10 and 30: U 20 in both columns, V 0 in a one-pixel-high image.
        {"RGB24 to BUMP16",
         F::RGB24,
         2,
         1,
         {10, 0, 0, 30, 0, 0},
         false,
         F::BUMP16,
         true,
         {20, 0, 20, 0}},
        {"RGBA32 to BUMPLUMA32",
         F::RGBA32,
         2,
         1,
         {10, 0, 0, 77, 30, 0, 0, 88},
         false,
         F::BUMPLUMA32,
         true,
         {20, 0, 77, 10, 20, 0, 88, 30}},
        {"RGB24 to BUMPLUMA32",
         F::RGB24,
         1,
         1,
         {10, 0, 0},
         false,
         F::BUMPLUMA32,
         true,
         {0, 0, 255, 10}},
        {"RGBA32 to BUMP16",
         F::RGBA32,
         2,
         1,
         {10, 0, 0, 77, 30, 0, 0, 88},
         false,
         F::BUMP16,
         true,
         {20, 0, 20, 0}},

        // Refusals.
        {"RGB24 to DXT1", F::RGB24, 1, 1, {1, 2, 3}, false, F::DXT1, false, {}},
        {"RGBA32 to DXT5", F::RGBA32, 1, 1, {1, 2, 3, 4}, false, F::DXT5, false, {}},
        {"DXT5 to DXT1", F::DXT5, 1, 1, DXT5_BLUE, false, F::DXT1, false, {}},
        {"BGRA32 to BGR565", F::BGRA32, 1, 1, {1, 2, 3, 4}, false, F::BGR565, false, {}},
        {"BGR565 to BGRA32", F::BGR565, 1, 1, {1, 2}, false, F::BGRA32, false, {}},
        {"PAL8 without a palette", F::PAL8, 1, 1, {0}, false, F::RGB24, true, {}},
        {"PAL4 to BGR565", F::PAL4, 2, 1, {0}, true, F::BGR565, false, {}},
        {"PAL8 to PAL4", F::PAL8, 2, 1, {0, 0}, true, F::PAL4, false, {}},
        {"RGB24 to an unknown 24-bit order", F::RGB24, 1, 1, {1, 2, 3}, false, GRB24, false, {}},
        {"an unknown 24-bit order to RGBA32", GRB24, 1, 1, {1, 2, 3}, false, F::RGBA32, false, {}},
        {"RGBA64 to RGBA32", F::RGBA64, 1, 1, Bytes(8, 0), false, F::RGBA32, false, {}},
        {"RGBA32 to RGBA64", F::RGBA32, 1, 1, {1, 2, 3, 4}, false, F::RGBA64, false, {}},
        {"BUMP16 to RGB24", F::BUMP16, 1, 1, {1, 2}, false, F::RGB24, false, {}},
        {"a big-endian source", BigEndianRGB24(), 1, 1, {1, 2, 3}, false, F::RGBA32, false, {}},
        {"a big-endian destination",
         F::RGBA32,
         1,
         1,
         {1, 2, 3, 4},
         false,
         BigEndianRGB24(),
         false,
         {}},
    };
    return s_kCases;
}

using NiFullImageConverterConvertTest = ConverterTest;

// Each row is checked twice: first the yes-or-no answer for the two formats, then the actual
// conversion without a reuse image and without mipmaps. The two are kept apart because they may
// disagree.
TEST_F(NiFullImageConverterConvertTest, ConversionsBetweenThePredefinedFormats) {
    for (const ConversionCase& kCase : ConversionCases()) {
        SCOPED_TRACE(kCase.m_pcName);
        // One byte list is passed, so the source has level 0 only.
        NiPixelDataPtr spSrc =
            MakeImage(kCase.m_uiWidth, kCase.m_uiHeight, kCase.m_kSrc, {kCase.m_kSrcBytes});
        if (kCase.m_bPalette) {
            // Four-bit indices are read high nibble first: byte 0x21 means entry 2 and then entry
            // 1, which gives (1, 2, 3) and (248, 252, 248). PAL4 and PAL8 ignore the entries'
            // alpha and produce 255, whereas PALA4 and PALA8 pass it on, so entry 0 keeps its 40.
            spSrc->SetPalette(MakeTestPalette(PALETTE));
        }
        EXPECT_EQ(m_spConverter->CanConvertPixelData(kCase.m_kSrc, kCase.m_kDest),
                  kCase.m_bCanConvert);
        NiPixelDataPtr spOut =
            m_spConverter->ConvertPixelData(*spSrc, kCase.m_kDest, nullptr, false);
        // An empty expectation stands for a refusal, so the result must be null. The continue is
        // needed because the checks below dereference the image.
        if (kCase.m_kExpected.empty()) {
            EXPECT_FALSE(spOut);
            continue;
        }
        // A failed ASSERT leaves the whole test function, so the rows after a failing one are not
        // run. It has to come before the first dereference of spOut.
        ASSERT_TRUE(spOut);
        // No reuse image was offered, so the result may not be the source object, whose pixels the
        // caller still owns.
        EXPECT_NE(spOut, spSrc);
        EXPECT_EQ(spOut->GetPixelFormat(), kCase.m_kDest);
        EXPECT_EQ(spOut->GetWidth(0), kCase.m_uiWidth);
        EXPECT_EQ(spOut->GetHeight(0), kCase.m_uiHeight);
        // Alpha that the source lacks comes out as 255, as does the unused byte of BGRX32: {3, 2,
        // 1, 77} becomes {1, 2, 3, 255} and the 77 is dropped. In the bump map rows the third
        // BUMPLUMA32 byte is the source alpha, or 255 without one, and the fourth is the height:
        // the RGBA32 pixel (10, 0, 0, 77) gives {20, 0, 77, 10}.
        EXPECT_EQ(LevelBytes(*spOut), kCase.m_kExpected);
        // spOut is the sole holder at this point. A count of 2 would mean that a reference was
        // left behind and the image would never be freed.
        EXPECT_EQ(spOut->GetRefCount(), 1u) << "a new image comes back without a reference";
    }
}

// Only formats are passed here, with no image, so the answer cannot depend on size, levels or
// whether a palette is present.
TEST_F(NiFullImageConverterConvertTest, CanConvertFollowsTheFormatTable) {
    struct Case {
        const char* m_pcName;
        NiPixelFormat m_kSrc;
        NiPixelFormat m_kDest;
        bool m_bExpected;
    };
    // The relation has a direction: RGB24 to BGR565 is accepted in the conversion table, while
    // BGR565 to RGB24 is refused here. Equal formats are accepted even for GRB24, whose layout is
    // refused in conversions to or from other formats. Palettised formats may swap alpha within
    // one index size, but PAL4 to PAL8 is refused.
    const Case akCases[] = {
        {"equal block formats", F::DXT5, F::DXT5, true},
        {"equal formats of unknown layout", GRB24, GRB24, true},
        {"PAL4 to PALA4", F::PAL4, F::PALA4, true},
        {"PALA4 to PAL4", F::PALA4, F::PAL4, true},
        {"PAL4 to PAL8", F::PAL4, F::PAL8, false},
        {"PAL4 to BGR24", F::PAL4, F::BGR24, true},
        {"PAL8 to PALA8", F::PAL8, F::PALA8, true},
        {"PALA8 to PAL8", F::PALA8, F::PAL8, true},
        {"PAL8 to BGRA4444", F::PAL8, F::BGRA4444, true},
        {"PAL8 to BUMP16", F::PAL8, F::BUMP16, false},
        {"RGB24 to BUMPLUMA32", F::RGB24, F::BUMPLUMA32, true},
        {"DXT3 to BUMP16", F::DXT3, F::BUMP16, true},
        {"DXT1 to RGBX32", F::DXT1, F::RGBX32, true},
        {"RGBA32 to A8", F::RGBA32, F::A8, false},
        {"BUMP16 to BGRA32", F::BUMP16, F::BGRA32, false},
        {"RGBA16 to BGRA5551", F::RGBA16, F::BGRA5551, true},
        {"RGBA16 to BGRX5551", F::RGBA16, F::BGRX5551, false},
        {"BGRA16 to BGRA4444", F::BGRA16, F::BGRA4444, false},
        {"BGR565 to RGB24", F::BGR565, F::RGB24, false},
        {"RGBA128 to RGBA64", F::RGBA128, F::RGBA64, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        EXPECT_EQ(m_spConverter->CanConvertPixelData(kCase.m_kSrc, kCase.m_kDest),
                  kCase.m_bExpected);
    }
}

// Pins down that ConvertPixelDataInto does not use CanConvertPixelData as its gate. Adding that
// check to it would break callers converting BGRA32 to RGBA32, which is refused by the query but
// carried out here.
TEST_F(NiFullImageConverterConvertTest, ConvertIntoGoesBeyondWhatCanConvertAnswers) {
    NiPixelDataPtr spSrc = MakeImage(1, 1, F::BGRA32, {{3, 2, 1, 4}});
    // With no level data given, the image still has its level 0 allocated, ready to be written by
    // the conversion.
    NiPixelDataPtr spDest = MakeImage(1, 1, F::RGBA32, {});
    EXPECT_FALSE(m_spConverter->CanConvertPixelData(F::BGRA32, F::RGBA32));
    EXPECT_TRUE(
        m_spConverter->ConvertPixelDataInto(*spDest, *spSrc, NiFullImageConverter::ALL_LEVELS));
    EXPECT_EQ(LevelBytes(*spDest), (Bytes{1, 2, 3, 4}));
}

// Equal block formats need no decoding. What comes back depends on the reuse argument: the source
// itself if it is offered as the reuse image, otherwise a separate copy.
TEST_F(NiFullImageConverterConvertTest, BlockImagesStayAsTheyAreForTheirOwnFormat) {
    NiPixelDataPtr spSrc = MakeImage(4, 4, F::DXT5, {DXT5_BLUE});
    EXPECT_EQ(m_spConverter->ConvertPixelData(*spSrc, F::DXT5, spSrc, false), spSrc);
    // The revision must not move when nothing was written, because a changed revision tells the
    // renderer to convert the image again.
    EXPECT_EQ(spSrc->GetRevisionID(), 1u) << "unchanged";
    // Mipmaps are asked for, yet the copy must still equal the source, which was given a single
    // level: the request is passed over for a block image in its own format.
    NiPixelDataPtr spCopy = m_spConverter->ConvertPixelData(*spSrc, F::DXT5, nullptr, true);
    ASSERT_TRUE(spCopy);
    EXPECT_NE(spCopy, spSrc);
    EXPECT_TRUE(spCopy->IsEqual(spSrc));
    // Going from one block format to another is refused both with and without a reuse image, so
    // offering the source as the target does not open another route.
    EXPECT_FALSE(m_spConverter->ConvertPixelData(*spSrc, F::DXT1, nullptr, false));
    EXPECT_FALSE(m_spConverter->ConvertPixelData(*spSrc, F::DXT1, spSrc, false));
}

// A full chain halves each side down to 1 x 1. For 256 x 64 the longer side needs eight halvings,
// which makes nine levels, with the shorter side staying at 1 once it gets there. Either side
// being no power of two, as in 100 x 64 and 64 x 100, leaves one level instead of causing a
// refusal.
TEST_F(NiFullImageConverterConvertTest, MipmapsAreMadeOnlyForPowersOfTwo) {
    struct Case {
        std::uint32_t m_uiWidth;
        std::uint32_t m_uiHeight;
        NiPixelFormat m_kDest;
        std::uint32_t m_uiLevels;
    };
    // 1 x 1 is a power of two in both directions, but its chain is complete with level 0, hence
    // one level. The level count in the PAL8 row is not read, since that conversion returns no
    // image.
    const Case akCases[] = {
        {256, 64, F::BGR565, 9}, {100, 64, F::BGR565, 1}, {64, 100, F::BGRA32, 1},
        {1, 1, F::BGRA32, 1},    {8, 2, F::BUMP16, 4},    {16, 16, F::PAL8, 1},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(std::to_string(kCase.m_uiWidth) + " x " + std::to_string(kCase.m_uiHeight));
        NiPixelDataPtr spSrc = MakeImage(kCase.m_uiWidth, kCase.m_uiHeight, F::RGB24, {});
        NiPixelDataPtr spOut =
            m_spConverter->ConvertPixelData(*spSrc, kCase.m_kDest, nullptr, true);
        // A colour source cannot become palettised, so this row expects null and must skip the
        // level checks that follow.
        if (kCase.m_kDest == F::PAL8) {
            EXPECT_FALSE(spOut) << "no routine makes palettes";
            continue;
        }
        ASSERT_TRUE(spOut);
        EXPECT_EQ(spOut->GetMipmapLevels(), kCase.m_uiLevels);
        EXPECT_EQ(spOut->GetPixelFormat(), kCase.m_kDest);
    }
}

TEST_F(NiFullImageConverterConvertTest, MipmappedConversionFiltersEveryLevel) {
    // 2 x 2 RGB24: level 1 is the average of the four pixels.
    NiPixelDataPtr spSrc = MakeImage(2, 2, F::RGB24, {{0, 4, 8, 4, 8, 12, 8, 12, 16, 12, 16, 21}});
    // Filtering and the change of channel order happen in one call. The averages are 6, 10 and 14
    // in red, green, blue order, so the BGRA32 level 1 reads 14, 10, 6 with alpha 255.
    NiPixelDataPtr spOut = m_spConverter->ConvertPixelData(*spSrc, F::BGRA32, nullptr, true);
    ASSERT_TRUE(spOut);
    ASSERT_EQ(spOut->GetMipmapLevels(), 2u);
    EXPECT_EQ(LevelBytes(*spOut, 0),
              (Bytes{8, 4, 0, 255, 12, 8, 4, 255, 16, 12, 8, 255, 21, 16, 12, 255}));
    // (0 + 4 + 8 + 12) / 4 = 6, (4 + 8 + 12 + 16) / 4 = 10, (8 + 12 + 16 + 21) / 4 = 14.
    EXPECT_EQ(LevelBytes(*spOut, 1), (Bytes{14, 10, 6, 255}));

    // A source that has its levels already keeps them.
    NiPixelDataPtr spChain = MakeImage(2, 2, F::RGB24, {Bytes(12, 40), {7, 8, 9}});
    // Level 0 of this source is 40 throughout, so a newly filtered level 1 would be 40 as well.
    // Finding 7, 8, 9 there shows that the stored level was converted and not rebuilt.
    spOut = m_spConverter->ConvertPixelData(*spChain, F::RGBA32, nullptr, true);
    ASSERT_TRUE(spOut);
    EXPECT_EQ(LevelBytes(*spOut, 1), (Bytes{7, 8, 9, 255}));
}

// Compares two routes through the converter with each other instead of with literal bytes. Any
// change to the filtering, rounding or channel order in one route has to be made in the other, or
// this test fails.
TEST_F(NiFullImageConverterConvertTest, ChainsMadeInTheDestinationMatchTheWorkingChain) {
    // Without a reuse image a destination of byte channels gets its chain filtered in its own
    // layout; a reuse image that fits nothing makes the converter go through the working
    // chain instead. Both must give the same bytes.
    const NiPixelFormat akSources[] = {F::RGBA32, F::RGB24, F::PAL8, F::PALA4, F::DXT5};
    const NiPixelFormat akDests[] = {F::BGRA32, F::RGBA32, F::BGR24,  F::RGB24,
                                     F::BGRX32, F::RGBX32, F::BGR565, F::BGRA4444};
    for (const NiPixelFormat& kSrcFmt : akSources) {
        NiPixelDataPtr spSrc = new NiPixelData(8, 4, kSrcFmt);
        std::uint8_t* puc = spSrc->GetPixels(0);
        // Because 89 is odd, ui * 89 + 7 modulo 256 does not repeat within 256 bytes. The 128
        // bytes of the 8 x 4 RGBA32 image therefore all differ, and a swapped channel or misplaced
        // pixel changes the result.
        for (std::uint32_t ui = 0; ui < spSrc->GetSizeInBytes(); ui++) {
            puc[ui] = static_cast<std::uint8_t>(ui * 89 + 7);
        }
        Bytes kQuads;
        // With 256 entries, each possible byte index finds a real entry. The odd multipliers 3, 5,
        // 7 and 11 make the channels of an entry run differently, so mixing them up is noticed.
        for (std::uint32_t ui = 0; ui < 256; ui++) {
            kQuads.insert(kQuads.end(),
                          {static_cast<std::uint8_t>(ui * 3), static_cast<std::uint8_t>(ui * 5),
                           static_cast<std::uint8_t>(ui * 7), static_cast<std::uint8_t>(ui * 11)});
        }
        // The palette is attached to the sources that hold colours as well, where the pixels do
        // not refer to it.
        spSrc->SetPalette(MakeTestPalette(kQuads));
        for (const NiPixelFormat& kDestFmt : akDests) {
            // Differs from the wanted image in size, format and level count, so it can never be
            // filled. Its presence alone steers the converter onto the other route.
            NiPixelDataPtr spIgnored = new NiPixelData(1, 1, F::BUMP16);
            NiPixelDataPtr spDirect =
                m_spConverter->ConvertPixelData(*spSrc, kDestFmt, nullptr, true);
            NiPixelDataPtr spThrough =
                m_spConverter->ConvertPixelData(*spSrc, kDestFmt, spIgnored, true);
            ASSERT_TRUE(spDirect && spThrough);
            // 8 x 4, 4 x 2, 2 x 1 and 1 x 1 make four levels. Without this check the two routes
            // could agree simply by both leaving out the chain.
            ASSERT_EQ(spDirect->GetMipmapLevels(), 4u);
            EXPECT_TRUE(spDirect->IsEqual(spThrough))
                << kSrcFmt.GetFormat() << " " << int{kSrcFmt.GetBitsPerPixel()} << " to "
                << int{kDestFmt.GetBitsPerPixel()} << "-bit format " << kDestFmt.GetFormat();
        }
    }
}

// A reuse image is filled in place only if its format, size and levels suit the request; otherwise
// it is passed over and a new image is returned. Callers must therefore use the returned pointer
// and not assume that their own image was written.
TEST_F(NiFullImageConverterConvertTest, AReuseImageOfTheFormatIsFilledAndReturned) {
    NiPixelDataPtr spSrc = MakeImage(2, 1, F::RGB24, {{1, 2, 3, 4, 5, 6}});
    NiPixelDataPtr spReuse = MakeImage(2, 1, F::BGRA32, {});
    // Taken before the conversion, because the test asks only that the revision changes, not which
    // value it gets.
    const std::uint32_t uiRevision = spReuse->GetRevisionID();
    EXPECT_EQ(m_spConverter->ConvertPixelData(*spSrc, F::BGRA32, spReuse, false), spReuse);
    EXPECT_EQ(LevelBytes(*spReuse), (Bytes{3, 2, 1, 255, 6, 5, 4, 255}));
    EXPECT_NE(spReuse->GetRevisionID(), uiRevision) << "the renderer must convert it again";

    // Of another size, or with one level when mipmaps are asked for: a new image.
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiWidth;
        std::uint32_t m_uiLevels;
        bool m_bMipmap;
    };
    // The source is 2 x 1. The first row offers a width of 4; the second has the right size, but a
    // mipmapped 2 x 1 image needs two levels and it has one.
    const Case akCases[] = {{"another size", 4, 1, false}, {"one level", 2, 1, true}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        NiPixelDataPtr spOther =
            MakeImage(kCase.m_uiWidth, 1, F::BGRA32, std::vector<Bytes>(kCase.m_uiLevels));
        NiPixelDataPtr spOut =
            m_spConverter->ConvertPixelData(*spSrc, F::BGRA32, spOther, kCase.m_bMipmap);
        ASSERT_TRUE(spOut);
        EXPECT_NE(spOut, spOther);
        // Only level 0 is compared, as it is common to both rows; the mipmapped row has a further
        // level.
        EXPECT_EQ(LevelBytes(*spOut, 0), (Bytes{3, 2, 1, 255, 6, 5, 4, 255}));
    }

    // A reuse image of the working format takes the mipmaps and is the result.
    NiPixelDataPtr spSquare =
        MakeImage(2, 2, F::RGB24, {{0, 4, 8, 4, 8, 12, 8, 12, 16, 12, 16, 21}});
    NiPixelDataPtr spChain = MakeImage(2, 2, F::RGB24, {Bytes(12, 0), Bytes(3, 0)});
    // Source and destination formats are equal, but the source lacks level 1. The converter has to
    // copy level 0 and filter level 1 into spChain, so the source cannot simply be returned.
    EXPECT_EQ(m_spConverter->ConvertPixelData(*spSquare, F::RGB24, spChain, true), spChain);
    EXPECT_EQ(LevelBytes(*spChain, 0), LevelBytes(*spSquare, 0));
    EXPECT_EQ(LevelBytes(*spChain, 1), (Bytes{6, 10, 14}));
}

// Indices are carried over byte for byte in both directions, and only the palette is rebuilt. That
// works because the two formats of each pair share one index size.
TEST_F(NiFullImageConverterConvertTest, PalettesGainOrLoseAlphaWithTheirIndicesKept) {
    // PAL8 to PALA8: the same indices and entries, entry 0 made opaque.
    NiPixelDataPtr spSrc = MakeImage(3, 1, F::PAL8, {{2, 0, 1}});
    // The palette is flagged as having no alpha although its entries carry 40, 128 and 0 in the
    // fourth byte.
    spSrc->SetPalette(MakeTestPalette(PALETTE, false));
    NiPixelDataPtr spOut = m_spConverter->ConvertPixelData(*spSrc, F::PALA8, nullptr, false);
    ASSERT_TRUE(spOut && spOut->GetPalette());
    EXPECT_EQ(LevelBytes(*spOut), (Bytes{2, 0, 1}));
    Bytes kExpected = PALETTE;
    // Byte 3 is the alpha of entry 0, which changes from 40 to 255. Entries 1 and 2 keep their 128
    // and 0.
    kExpected[3] = 255;
    EXPECT_EQ(PaletteBytes(*spOut->GetPalette()), kExpected);
    // The result needs a palette of its own: changing entry 0 in a shared one would also alter the
    // source, which the next check rules out.
    EXPECT_NE(spOut->GetPalette(), spSrc->GetPalette());
    EXPECT_EQ(PaletteBytes(*spSrc->GetPalette()), PALETTE) << "the source keeps its palette";

    // Into an image that has a palette: that palette takes the entries.
    NiPixelDataPtr spDest = MakeImage(3, 1, F::PALA8, {});
    // Starts with a single entry and must end up with the source's three. The test keeps its own
    // pointer to show that the same palette object is refilled and not replaced, so other holders
    // of it see the new entries.
    NiPalettePtr spDestPalette = MakeTestPalette({9, 9, 9, 9});
    spDest->SetPalette(spDestPalette);
    ASSERT_TRUE(
        m_spConverter->ConvertPixelDataInto(*spDest, *spSrc, NiFullImageConverter::ALL_LEVELS));
    EXPECT_EQ(spDest->GetPalette(), spDestPalette);
    EXPECT_EQ(PaletteBytes(*spDestPalette), kExpected);

    // PALA8 to PAL8 and PALA4 to PAL4: a new palette of the full table without alpha, built
    // from the first entries and zero after them.
    struct Case {
        const char* m_pcName;
        NiPixelFormat m_kSrc;
        NiPixelFormat m_kDest;
        std::uint32_t m_uiEntries;
        std::uint32_t m_uiTable;
    };
    // The table size follows from the destination's index width: 256 for PAL8 and 16 for PAL4. The
    // rows cover both sides of it: 300 entries are cut to 256 and 20 to 16, while 3 and 2 are
    // padded with zero entries.
    const Case akCases[] = {{"PALA8 of 3 entries", F::PALA8, F::PAL8, 3, 256},
                            {"PALA8 of 300 entries", F::PALA8, F::PAL8, 300, 256},
                            {"PALA4 of 20 entries", F::PALA4, F::PAL4, 20, 16},
                            {"PALA4 of 2 entries", F::PALA4, F::PAL4, 2, 16}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        // Read as 8-bit indices, these bytes are 16, 50, 84 and 118, well past a three-entry
        // palette. They must still be copied unchanged, since indices are not clamped to the
        // entries present.
        NiPixelDataPtr spAlpha = MakeImage(2, 2, kCase.m_kSrc, {{0x10, 0x32, 0x54, 0x76}});
        Bytes kQuads;
        for (std::uint32_t ui = 0; ui < kCase.m_uiEntries; ui++) {
            kQuads.insert(kQuads.end(), {static_cast<std::uint8_t>(ui + 1), 1, 2, 3});
        }
        spAlpha->SetPalette(MakeTestPalette(kQuads));
        NiPixelDataPtr spOpaque =
            m_spConverter->ConvertPixelData(*spAlpha, kCase.m_kDest, nullptr, false);
        ASSERT_TRUE(spOpaque && spOpaque->GetPalette());
        EXPECT_EQ(LevelBytes(*spOpaque), LevelBytes(*spAlpha));
        const NiPalette& kPalette = *spOpaque->GetPalette();
        EXPECT_FALSE(kPalette.GetHasAlpha());
        ASSERT_EQ(kPalette.GetNumEntries(), kCase.m_uiTable);
        for (std::uint32_t ui = 0; ui < kCase.m_uiTable; ui++) {
            // Entry number ui was given red ui + 1, so the value tells which source entry landed
            // where. It wraps at entry 255, where 256 becomes 0 in a byte; building the palette
            // and checking it use the same cast, so they agree.
            const std::uint8_t ucRed =
                ui < kCase.m_uiEntries ? static_cast<std::uint8_t>(ui + 1) : std::uint8_t{0};
            EXPECT_EQ(kPalette.GetEntries()[ui].m_ucRed, ucRed) << ui;
        }
    }
}

// The destination decides how many levels are converted: it may have fewer than the source but not
// more, while width, height and face count must match exactly.
TEST_F(NiFullImageConverterConvertTest, ConvertIntoChecksSizesFacesAndLevels) {
    // The level sizes are 4 * 4 * 3 = 48, 2 * 2 * 3 = 12 and 3 bytes. Each level is filled with
    // its own value, 1, 2 or 3, so the output shows which source level it came from.
    NiPixelDataPtr spSrc = MakeImage(4, 4, F::RGB24, {Bytes(48, 1), Bytes(12, 2), Bytes(3, 3)});
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiWidth;
        std::uint32_t m_uiHeight;
        std::uint32_t m_uiLevels;
        std::uint32_t m_uiFaces;
        int m_iLevel;
        bool m_bExpected;
    };
    // A single level must exist on both sides. Level 2 fails against a destination with levels 0
    // and 1, though the source has it, and level 3 fails against the source, which ends at 2. A
    // negative number other than ALL_LEVELS, here -2, is refused and not taken to mean every
    // level.
    const Case akCases[] = {
        {"every level", 4, 4, 3, 1, NiFullImageConverter::ALL_LEVELS, true},
        {"fewer levels", 4, 4, 2, 1, NiFullImageConverter::ALL_LEVELS, true},
        {"more levels than the source", 4, 4, 4, 1, NiFullImageConverter::ALL_LEVELS, false},
        {"another width", 2, 4, 1, 1, NiFullImageConverter::ALL_LEVELS, false},
        {"another height", 4, 2, 1, 1, NiFullImageConverter::ALL_LEVELS, false},
        {"another face count", 4, 4, 1, 6, NiFullImageConverter::ALL_LEVELS, false},
        {"one level", 4, 4, 3, 1, 1, true},
        {"a level past the destination's", 4, 4, 2, 1, 2, false},
        {"a level past the source's", 4, 4, 4, 1, 3, false},
        {"a negative level", 4, 4, 3, 1, -2, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        NiPixelDataPtr spDest = new NiPixelData(kCase.m_uiWidth, kCase.m_uiHeight, F::RGBA32,
                                                kCase.m_uiLevels, kCase.m_uiFaces);
        for (std::uint32_t ui = 0; ui < spDest->GetMipmapLevels(); ui++) {
            // The fill value 0xAA occurs in no source level, so bytes that the conversion left
            // alone can be recognised afterwards.
            std::fill_n(spDest->GetPixels(ui), spDest->GetSizeInBytes(ui), std::uint8_t{0xAA});
        }
        EXPECT_EQ(m_spConverter->ConvertPixelDataInto(*spDest, *spSrc, kCase.m_iLevel),
                  kCase.m_bExpected);
        if (kCase.m_iLevel == 1 && kCase.m_bExpected) {
            // Level 0 of a 4 x 4 RGBA32 image takes 4 * 4 * 4 = 64 bytes, all of which must still
            // hold the fill value.
            EXPECT_EQ(LevelBytes(*spDest, 0), Bytes(64, 0xAA)) << "only level 1 is converted";
            EXPECT_EQ(LevelBytes(*spDest, 1),
                      (Bytes{2, 2, 2, 255, 2, 2, 2, 255, 2, 2, 2, 255, 2, 2, 2, 255}));
        }
    }
}

TEST_F(NiFullImageConverterConvertTest, StoredLevelTablesThatDoNotMatchAreRefused) {
    // Level 1 of the stored image is 4 x 1 while a 2 x 2 image's level 1 is 1 x 1: converting
    // it pixel by pixel would write past the destination.
    NiPixelDataPtr spStored = LoadStoredImage(F::RGB24, {{2, 2, 0}, {4, 1, 12}}, 24);
    ASSERT_TRUE(spStored);
    NiPixelDataPtr spDest = new NiPixelData(2, 2, F::RGBA32, 2);
    // Four RGBA32 pixels would need 16 bytes where the destination's 1 x 1 level has 4. Each
    // public entry point tried below must refuse the image by itself, since callers can reach it
    // without going through the others.
    EXPECT_FALSE(
        m_spConverter->ConvertPixelDataInto(*spDest, *spStored, NiFullImageConverter::ALL_LEVELS));
    EXPECT_FALSE(m_spConverter->ConvertPixelData(*spStored, F::RGBA32, nullptr, false));
    EXPECT_FALSE(m_spConverter->GenerateMipmaps(*spStored, spStored));
    EXPECT_FALSE(m_spConverter->MakeBumpMap(*spStored, F::BUMP16));
}

// The answer is a pointer to one of the predefined formats, and the comparison is by address:
// returning an equal format stored elsewhere would fail.
TEST_F(NiFullImageConverterConvertTest, LayoutsChooseTheirFormats) {
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiLayout;
        // This format alone settles whether the result carries alpha: with HIGH_COLOR_16, RGBA32
        // here and RGB24 as the source gives BGRA4444, and the reverse gives BGR565. DXT1 counts
        // as having alpha.
        NiPixelFormat m_kAlphaSrc;
        // The pixels' actual format. It matters for COMPRESSED, which keeps a source that is
        // already in a block format, and for PIX_DEFAULT, which goes by the source's kind and bit
        // depth.
        NiPixelFormat m_kSrc;
        const NiPixelFormat* m_pkExpected;
    };
    // The palettised layouts do not lead to palettised formats: they end in DXT5 with alpha and
    // DXT1 without. A layout with no rule of its own, such as ONE_CHANNEL_8, falls back to BGRA32.
    const Case akCases[] = {
        {"four floats", Prefs::FOUR_FLOAT_128, F::RGB24, F::RGB24, &F::RGBA128},
        {"four halves", Prefs::FOUR_HALF_64, F::RGB24, F::RGB24, &F::RGBA64},
        {"32-bit", Prefs::TRUE_COLOR_32, F::RGB24, F::RGB24, &F::BGRA32},
        {"16-bit with alpha", Prefs::HIGH_COLOR_16, F::RGBA32, F::RGB24, &F::BGRA4444},
        {"16-bit opaque", Prefs::HIGH_COLOR_16, F::RGB24, F::RGBA32, &F::BGR565},
        {"8-bit palette with alpha", Prefs::PALETTIZED_8, F::PALA8, F::PAL8, &F::DXT5},
        {"8-bit palette opaque", Prefs::PALETTIZED_8, F::PAL8, F::PAL8, &F::DXT1},
        {"4-bit palette, block alpha source", Prefs::PALETTIZED_4, F::DXT1, F::PAL4, &F::DXT5},
        {"bump map", Prefs::BUMPMAP, F::RGB24, F::RGB24, &F::BUMPLUMA32},
        {"compressed keeps DXT1", Prefs::COMPRESSED, F::RGBA32, F::DXT1, &F::DXT1},
        {"compressed keeps DXT3", Prefs::COMPRESSED, F::RGB24, F::DXT3, &F::DXT3},
        {"compressed keeps DXT5", Prefs::COMPRESSED, F::RGB24, F::DXT5, &F::DXT5},
        {"compressed with alpha", Prefs::COMPRESSED, F::BGRA16, F::RGB24, &F::DXT5},
        {"compressed opaque", Prefs::COMPRESSED, F::BGR565, F::RGB24, &F::DXT1},
        {"default of a palette", Prefs::PIX_DEFAULT, F::PAL8, F::PAL8, &F::DXT1},
        {"default of a block format", Prefs::PIX_DEFAULT, F::DXT3, F::DXT3, &F::DXT3},
        {"default of 16 bits with alpha", Prefs::PIX_DEFAULT, F::BGRA16, F::BGRA16, &F::BGRA4444},
        {"default of 16 bits opaque", Prefs::PIX_DEFAULT, F::BGR565, F::BGR565, &F::BGR565},
        {"default of 64 bits", Prefs::PIX_DEFAULT, F::RGBA64, F::RGBA64, &F::RGBA64},
        {"default of 128 bits", Prefs::PIX_DEFAULT, F::RGBA128, F::RGBA128, &F::RGBA128},
        {"default of 24 bits", Prefs::PIX_DEFAULT, F::RGB24, F::RGB24, &F::BGRA32},
        {"another layout", Prefs::ONE_CHANNEL_8, F::RGB24, F::RGB24, &F::BGRA32},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        // Alpha and mipmap preferences stay at their defaults, so differences between rows come
        // from the layout and the two formats.
        const Prefs kPrefs(kCase.m_uiLayout, Prefs::ALPHA_DEFAULT, Prefs::MIP_DEFAULT);
        EXPECT_EQ(m_spConverter->ChooseFormatForLayout(kPrefs, kCase.m_kAlphaSrc, kCase.m_kSrc),
                  kCase.m_pkExpected);
    }
}

TEST_F(NiFullImageConverterConvertTest, PreferredFormatsByMode) {
    const Prefs kBump(Prefs::BUMPMAP, Prefs::ALPHA_DEFAULT, Prefs::MIP_DEFAULT);
    const Prefs kColor(Prefs::TRUE_COLOR_32, Prefs::ALPHA_DEFAULT, Prefs::MIP_DEFAULT);
    // The candidates are local copies, so their addresses differ from those of the predefined
    // formats. The checks can then tell the caller's own candidate being handed back from a format
    // picked by the converter.
    const NiPixelFormat kCandidate = F::BGR565;
    const NiPixelFormat kPalette = F::PAL8;
    const NiPixelFormat kWide = F::BGRA32;
    EXPECT_EQ(m_spConverter->GetPreferredFormat(0, kColor, F::RGB24, kCandidate), &kCandidate);
    // In mode 0 a bump map request replaces the 16-bit and the palettised candidate with RGBA32,
    // but leaves the BGRA32 candidate in place.
    EXPECT_EQ(m_spConverter->GetPreferredFormat(0, kBump, F::RGB24, kCandidate), &F::RGBA32);
    EXPECT_EQ(m_spConverter->GetPreferredFormat(0, kBump, F::RGB24, kPalette), &F::RGBA32);
    EXPECT_EQ(m_spConverter->GetPreferredFormat(0, kBump, F::RGB24, kWide), &kWide);
    // Mode 4 disregards the candidate and follows the layout, with the same results as the layout
    // table above: BGRA32 for TRUE_COLOR_32 and BUMPLUMA32 for BUMPMAP.
    EXPECT_EQ(m_spConverter->GetPreferredFormat(4, kColor, F::RGB24, kCandidate), &F::BGRA32);
    EXPECT_EQ(m_spConverter->GetPreferredFormat(4, kBump, F::RGB24, kCandidate), &F::BUMPLUMA32);
    // In mode 1 even a bump map request leaves the candidate as it is.
    EXPECT_EQ(m_spConverter->GetPreferredFormat(1, kBump, F::RGB24, kCandidate), &kCandidate);
}

TEST_F(NiFullImageConverterConvertTest, ConvertingToThePreferredFormat) {
    const Prefs kColor(Prefs::TRUE_COLOR_32, Prefs::ALPHA_DEFAULT, Prefs::MIP_DEFAULT);
    // Levels 0 and 1 hold 5 and 6, so a level 1 filtered from level 0 would read 5 and be told
    // apart from the stored one.
    NiPixelDataPtr spSrc = MakeImage(2, 2, F::RGB24, {Bytes(12, 5), Bytes(3, 6)});
    // The source's own format: the source itself.
    EXPECT_EQ(m_spConverter->ConvertToPreferredFormat(0, kColor, *spSrc, F::RGB24), spSrc);
    // A convertible one: a new image of every level.
    NiPixelDataPtr spOut = m_spConverter->ConvertToPreferredFormat(4, kColor, *spSrc, F::RGB24);
    ASSERT_TRUE(spOut);
    EXPECT_EQ(spOut->GetPixelFormat(), F::BGRA32);
    ASSERT_EQ(spOut->GetMipmapLevels(), 2u);
    EXPECT_EQ(LevelBytes(*spOut, 1), (Bytes{6, 6, 6, 255}));
    // One CanConvert refuses.
    EXPECT_FALSE(m_spConverter->ConvertToPreferredFormat(0, kColor, *spSrc, F::DXT1));
    NiPixelDataPtr spBgra = MakeImage(1, 1, F::BGRA32, {});
    // ConvertPixelData does carry out BGRA32 to RGBA32, but this method asks CanConvertPixelData
    // first and returns null on its refusal. Dropping that question would change the result here.
    EXPECT_FALSE(m_spConverter->ConvertToPreferredFormat(0, kColor, *spBgra, F::RGBA32));
}

} // namespace
