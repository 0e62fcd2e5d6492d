/*
 * Checks the routines that convert pixels from one layout to another, the per-channel masks,
 * shifts and losses that steer them, and the palette tables that indexed pixels are looked up in.
 * A pixel format is first turned into a NiPixelChannelInfo, and a routine then gets one such
 * description for each side along with the level's width and height, the destination's size in
 * bytes and, for indexed sources, a palette. One shared list of cases feeds two tests, the first
 * with a destination of exactly the right size and the second with a size one byte too small.
 * Destinations are filled with 0xAA beforehand, so a byte that was wrongly written or wrongly
 * skipped shows up in the comparison.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/image/NiPalette.h"
#include "engine/core/image/NiPixelFormat.h"
#include "engine/renderer/image/NiPaletteTable.h"
#include "engine/renderer/image/NiPixelChannelInfo.h"
#include "engine/renderer/image/NiPixelRowConverters.h"
#include "engine/renderer/image/tests/ConverterTestSupport.h"

namespace {

using F = NiPixelFormat;
namespace R = NiPixelRowConverters;
namespace S = NiPixelFormatSlots;

// A 24-bit layout of neither byte order the routines know: green in the low byte.
constexpr NiPixelFormat GRB24{24, F::FORMAT_RGB, S::G(8), S::R(8), S::B(8), F::EMPTY_SLOT};

// Expected channel description of one format. The three arrays run red, green, blue, alpha, the
// order in which the test below reads them.
struct ChannelCase {
    const char* m_pcName;
    NiPixelFormat m_kFormat;
    // Bits of the channel within the low 32 bits of a pixel; 0 for a channel the format lacks.
    std::uint32_t m_auiMasks[4];
    // Position of the channel's lowest bit, 0 for an absent channel.
    std::uint8_t m_aucShifts[4];
    // Bits lost against a full byte: 8 less the channel's width, so 3 for a 5-bit channel and 8
    // for an absent one.
    std::uint8_t m_aucLosses[4];
};

// In BGR565 red has the mask 0xF800: its lowest bit is bit 11 and it is 5 bits wide, hence shift
// 11 and loss 8 - 5 = 3. The bump formats use the red and green places for their first two bytes,
// and BUMPLUMA32 has its third byte, 0xFF0000, in the alpha place. PAL8 has no colour channels at
// all, so its pixels mean nothing without a palette.
const ChannelCase g_akChannelCases[] = {
    {"BGR565", F::BGR565, {0xF800, 0x07E0, 0x001F, 0}, {11, 5, 0, 0}, {3, 2, 3, 8}},
    {"RGBA16", F::RGBA16, {0x001F, 0x03E0, 0x7C00, 0x8000}, {0, 5, 10, 15}, {3, 3, 3, 7}},
    {"BGRA4444", F::BGRA4444, {0x0F00, 0x00F0, 0x000F, 0xF000}, {8, 4, 0, 12}, {4, 4, 4, 4}},
    {"RGBA32", F::RGBA32, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, {0, 8, 16, 24}, {0, 0, 0, 0}},
    {"BGRX32", F::BGRX32, {0xFF0000, 0xFF00, 0xFF, 0}, {16, 8, 0, 0}, {0, 0, 0, 8}},
    {"PAL8", F::PAL8, {0, 0, 0, 0}, {0, 0, 0, 0}, {8, 8, 8, 8}},
    {"BUMP16", F::BUMP16, {0xFF, 0xFF00, 0, 0}, {0, 8, 0, 0}, {0, 0, 8, 8}},
    {"BUMPLUMA32", F::BUMPLUMA32, {0xFF, 0xFF00, 0, 0xFF0000}, {0, 8, 0, 16}, {0, 0, 8, 0}},
    // Channels past the low 32 bits count as absent; a 32-bit channel keeps 8 bits (loss 0).
    {"RGBA128", F::RGBA128, {0xFFFFFFFF, 0, 0, 0}, {0, 0, 0, 0}, {0, 8, 8, 8}},
    // Widths only a file could give: a 127-bit red fills the pixel, the rest lie past it.
    {"127-bit red",
     NiPixelFormat(32, F::FORMAT_RGBA, S::R(127), S::G(8), S::B(200), S::A(8)),
     {0xFFFFFFFF, 0, 0, 0},
     {0, 0, 0, 0},
     {0, 8, 8, 8}},
};

// Compares the twelve derived values of each layout one by one, so a failure names the exact
// channel and value.
TEST(NiPixelChannelInfoTest, MasksShiftsAndLossesOfEachLayout) {
    for (const ChannelCase& kCase : g_akChannelCases) {
        // The loop runs the same lines for each case, so the name in the trace is what tells a
        // failing layout from the others.
        SCOPED_TRACE(kCase.m_pcName);
        const NiPixelChannelInfo kInfo = NiPixelChannelInfo::FromFormat(kCase.m_kFormat);
        EXPECT_EQ(kInfo.m_uiRedMask, kCase.m_auiMasks[0]);
        EXPECT_EQ(kInfo.m_uiGreenMask, kCase.m_auiMasks[1]);
        EXPECT_EQ(kInfo.m_uiBlueMask, kCase.m_auiMasks[2]);
        EXPECT_EQ(kInfo.m_uiAlphaMask, kCase.m_auiMasks[3]);
        EXPECT_EQ(kInfo.m_ucRedShift, kCase.m_aucShifts[0]);
        EXPECT_EQ(kInfo.m_ucGreenShift, kCase.m_aucShifts[1]);
        EXPECT_EQ(kInfo.m_ucBlueShift, kCase.m_aucShifts[2]);
        EXPECT_EQ(kInfo.m_ucAlphaShift, kCase.m_aucShifts[3]);
        EXPECT_EQ(kInfo.m_ucRedLoss, kCase.m_aucLosses[0]);
        EXPECT_EQ(kInfo.m_ucGreenLoss, kCase.m_aucLosses[1]);
        EXPECT_EQ(kInfo.m_ucBlueLoss, kCase.m_aucLosses[2]);
        EXPECT_EQ(kInfo.m_ucAlphaLoss, kCase.m_aucLosses[3]);
    }
}

// Pins the arithmetic that the packed routines' expected bytes rest on. Unpacking moves a channel
// down by its shift and up by its loss, without spreading the bits over the whole byte: 31 becomes
// 31 * 8 = 248.
TEST(NiPixelChannelInfoTest, PackingPutsBitsAtTheTopOfAByte) {
    EXPECT_EQ(NiUnpackChannel(0x001F, 0x001F, 0, 3), 248) << "a 5-bit 31 is 248, not 255";
    EXPECT_EQ(NiUnpackChannel(0x8000, 0x8000, 15, 7), 128) << "a 1-bit alpha is 128";
    // A loss of 8 pushes the whole byte out, so an absent channel adds nothing to the pixel and
    // needs no special case.
    EXPECT_EQ(NiPackChannel(0xFF, 0, 0, 8), 0u) << "no alpha bits: opaque alpha is 0";
    // 0xFF moved down by 7 leaves 1, which moved up by 15 is 0x8000.
    EXPECT_EQ(NiPackChannel(0xFF, 0x8000, 15, 7), 0x8000u);
    EXPECT_TRUE(NiPixelChannelInfo::FromFormat(F::RGB24).Is24BitLayout());
    EXPECT_TRUE(NiPixelChannelInfo::FromFormat(F::BGR24).Is24BitLayout());
    // Being 24 bits wide is not enough: the byte order must be red first or blue first.
    EXPECT_FALSE(NiPixelChannelInfo::FromFormat(GRB24).Is24BitLayout());
}

// One routine over a level, pixel by pixel.
struct RoutineCase {
    const char* m_pcName;
    // Called through a pointer, which works because the routines share one signature, palette
    // argument included.
    NiPixelRowConverter m_pfnRoutine;
    NiPixelFormat m_kSrc;
    NiPixelFormat m_kDest;
    // Width and height are in pixels; rows follow each other without padding on either side.
    std::uint32_t m_uiWidth;
    std::uint32_t m_uiHeight;
    Bytes m_kSrcBytes;
    // Its length doubles as the size of the destination level handed to the routine, so it must
    // cover the whole level.
    Bytes m_kExpected;
};

// Cases for routines that need no palette, since both tests using the list pass a null one. Pixels
// wider than a byte are listed low byte first: (0x10, 0x20, 0x30, 0x40) into BGRA4444 gives red 1,
// green 2, blue 3 and alpha 4, packed as 0x4123 and written as 0x23, 0x41.
const std::vector<RoutineCase>& RoutineCases() {
    static const std::vector<RoutineCase> s_kCases = {
        // White and (8, 4, 8) into blue-low 5-6-5: 0xFFFF and 0x0821.
        {"RGB24 to BGR565",
         R::RGB24ToPacked16,
         F::RGB24,
         F::BGR565,
         2,
         1,
         {255, 255, 255, 8, 4, 8},
         {0xFF, 0xFF, 0x21, 0x08}},
        // Opaque alpha packed as a 1-bit alpha.
        {"RGB24 to BGRA16",
         R::RGB24ToPacked16,
         F::RGB24,
         F::BGRA16,
         1,
         1,
         {248, 0, 8},
         {0x01, 0xFC}},
        {"RGB24 to RGB24",
         R::RGB24To24,
         F::RGB24,
         F::RGB24,
         2,
         1,
         {1, 2, 3, 4, 5, 6},
         {1, 2, 3, 4, 5, 6}},
        {"RGB24 to BGR24",
         R::RGB24To24,
         F::RGB24,
         F::BGR24,
         2,
         1,
         {1, 2, 3, 4, 5, 6},
         {3, 2, 1, 6, 5, 4}},
        // No alpha bits: the unused byte is 0; an 8-bit alpha slot gets 0xFF.
        {"RGB24 to RGBX32", R::RGB24ToPacked32, F::RGB24, F::RGBX32, 1, 1, {1, 2, 3}, {1, 2, 3, 0}},
        {"RGB24 to BGRA32",
         R::RGB24ToPacked32,
         F::RGB24,
         F::BGRA32,
         1,
         1,
         {1, 2, 3},
         {3, 2, 1, 0xFF}},
        {"RGBA32 to BGRA4444",
         R::RGBA32ToPacked16,
         F::RGBA32,
         F::BGRA4444,
         1,
         1,
         {0x10, 0x20, 0x30, 0x40},
         {0x23, 0x41}},
        {"RGBA32 to RGB24",
         R::RGBA32To24,
         F::RGBA32,
         F::RGB24,
         2,
         1,
         {1, 2, 3, 4, 5, 6, 7, 8},
         {1, 2, 3, 5, 6, 7}},
        {"RGBA32 to BGR24", R::RGBA32To24, F::RGBA32, F::BGR24, 1, 1, {1, 2, 3, 4}, {3, 2, 1}},
        {"RGBA32 to BGRA32",
         R::RGBA32ToPacked32,
         F::RGBA32,
         F::BGRA32,
         2,
         1,
         {1, 2, 3, 4, 5, 6, 7, 8},
         {3, 2, 1, 4, 7, 6, 5, 8}},
        // All bits of the 5-6-5 channels: 5-bit 31 unpacks to 248, 6-bit 63 to 252.
        {"BGR565 to RGB24",
         R::Packed16ToRGB24,
         F::BGR565,
         F::RGB24,
         2,
         1,
         {0xFF, 0xFF, 0x21, 0x08},
         {248, 252, 248, 8, 4, 8}},
        // A 1-bit alpha of 1 unpacks to 128.
        {"RGBA16 to RGBA32 with alpha",
         R::Packed16ToRGBA32WithAlpha,
         F::RGBA16,
         F::RGBA32,
         2,
         1,
         {0x1F, 0x80, 0x00, 0x7C},
         {248, 0, 0, 128, 0, 0, 248, 0}},
        {"BGR565 to RGBA32 opaque",
         R::Packed16ToRGBA32Opaque,
         F::BGR565,
         F::RGBA32,
         1,
         1,
         {0x21, 0x08},
         {8, 4, 8, 255}},
        {"RGB24 bytes to RGB24", R::Bits24ToRGB24, F::RGB24, F::RGB24, 1, 1, {1, 2, 3}, {1, 2, 3}},
        {"BGR24 to RGB24",
         R::Bits24ToRGB24,
         F::BGR24,
         F::RGB24,
         2,
         1,
         {1, 2, 3, 4, 5, 6},
         {3, 2, 1, 6, 5, 4}},
        {"RGB24 to RGBA32 through 24",
         R::Bits24ToRGBA32,
         F::RGB24,
         F::RGBA32,
         1,
         1,
         {1, 2, 3},
         {1, 2, 3, 255}},
        {"BGR24 to RGBA32",
         R::Bits24ToRGBA32,
         F::BGR24,
         F::RGBA32,
         1,
         1,
         {1, 2, 3},
         {3, 2, 1, 255}},
        {"BGRA32 to RGB24", R::Packed32ToRGB24, F::BGRA32, F::RGB24, 1, 1, {1, 2, 3, 4}, {3, 2, 1}},
        {"BGRA32 to RGBA32",
         R::Packed32ToRGBA32WithAlpha,
         F::BGRA32,
         F::RGBA32,
         1,
         1,
         {1, 2, 3, 4},
         {3, 2, 1, 4}},
        {"BGRX32 to RGBA32",
         R::Packed32ToRGBA32Opaque,
         F::BGRX32,
         F::RGBA32,
         1,
         1,
         {1, 2, 3, 4},
         {3, 2, 1, 255}},
        // Red in the low bits to red in the high bits, alpha kept.
        {"RGBA16 to BGRA16",
         R::Repack16,
         F::RGBA16,
         F::BGRA16,
         2,
         1,
         {0x1F, 0x80, 0xE0, 0x03},
         {0x00, 0xFC, 0xE0, 0x03}},
        {"BGRA16 to RGBA16", R::Repack16, F::BGRA16, F::RGBA16, 1, 1, {0x00, 0xFC}, {0x1F, 0x80}},
        // U and V kept; the luminance slot filled with ones, the unused byte 0.
        {"BUMP16 to BUMPLUMA32",
         R::BumpToPacked32,
         F::BUMP16,
         F::BUMPLUMA32,
         2,
         1,
         {10, 246, 0, 1},
         {10, 246, 255, 0, 0, 1, 255, 0}},
        {"BUMP16 to BUMP16", R::BumpToPacked16, F::BUMP16, F::BUMP16, 1, 1, {7, 9}, {7, 9}},
        {"BUMPLUMA32 to BUMP16",
         R::BumpLumaToPacked16,
         F::BUMPLUMA32,
         F::BUMP16,
         2,
         1,
         {10, 246, 200, 99, 1, 2, 3, 4},
         {10, 246, 1, 2}},
        {"BUMPLUMA32 to BUMPLUMA32",
         R::BumpLumaToPacked32,
         F::BUMPLUMA32,
         F::BUMPLUMA32,
         1,
         1,
         {10, 246, 200, 99},
         {10, 246, 200, 0}},
    };
    // The list is a function-local static, built on the first call, so the reference stays valid
    // for both tests.
    return s_kCases;
}

// Runs each case with a destination size that fits exactly and compares the complete output.
TEST(NiPixelRowConvertersTest, EachRoutineConvertsPixelByPixel) {
    for (const RoutineCase& kCase : RoutineCases()) {
        SCOPED_TRACE(kCase.m_pcName);
        // One guard byte past the level must stay as it was.
        Bytes kDest(kCase.m_kExpected.size() + 1, 0xAA);
        // The size passed leaves out the guard byte, so a routine that respects it has no reason
        // to touch the last 0xAA.
        kCase.m_pfnRoutine(kCase.m_uiWidth, kCase.m_uiHeight,
                           static_cast<std::uint32_t>(kCase.m_kExpected.size()), kDest.data(),
                           nullptr, NiPixelChannelInfo::FromFormat(kCase.m_kDest),
                           kCase.m_kSrcBytes.data(), NiPixelChannelInfo::FromFormat(kCase.m_kSrc));
        // Copied because the case is shared and const; the guard value is added to the copy only.
        Bytes kExpected = kCase.m_kExpected;
        kExpected.push_back(0xAA);
        EXPECT_EQ(kDest, kExpected);
    }
}

// A level that does not fit is refused as a whole, not filled as far as it goes. Two pixels into
// BGR565 need 4 bytes; told 3, the routine must not write even the first pixel.
TEST(NiPixelRowConvertersTest, ADestinationLevelTooSmallIsLeftUntouched) {
    for (const RoutineCase& kCase : RoutineCases()) {
        SCOPED_TRACE(kCase.m_pcName);
        // The buffer really has the full size and only the stated size is short, so a routine that
        // ignored the limit would fail the comparison and not write out of bounds.
        Bytes kDest(kCase.m_kExpected.size(), 0xAA);
        kCase.m_pfnRoutine(kCase.m_uiWidth, kCase.m_uiHeight,
                           static_cast<std::uint32_t>(kCase.m_kExpected.size() - 1), kDest.data(),
                           nullptr, NiPixelChannelInfo::FromFormat(kCase.m_kDest),
                           kCase.m_kSrcBytes.data(), NiPixelChannelInfo::FromFormat(kCase.m_kSrc));
        EXPECT_EQ(kDest, Bytes(kCase.m_kExpected.size(), 0xAA));
    }
}

// The 24-bit routines handle two byte orders. With any other order on their 24-bit side they must
// do nothing, because swapping or copying bytes would put colours in the wrong channels.
TEST(NiPixelRowConvertersTest, TwentyFourBitSidesOfAnotherByteOrderAreLeftUntouched) {
    const NiPixelChannelInfo kOdd = NiPixelChannelInfo::FromFormat(GRB24);
    const NiPixelChannelInfo kRGB = NiPixelChannelInfo::FromFormat(F::RGB24);
    const NiPixelChannelInfo kRGBA = NiPixelChannelInfo::FromFormat(F::RGBA32);
    const NiPixelChannelInfo kPal = NiPixelChannelInfo::FromFormat(F::PAL8);
    // Four bytes are enough for one pixel of the widest source here, RGBA32.
    const Bytes kSrc = {1, 2, 3, 4};
    const std::vector<NiPalette::PaletteEntry> kEntries = Entries({1, 2, 3, 4});
    // One palette serves all the cases; those without an indexed source are handed it as well.
    NiPalettePtr spPalette = new NiPalette(true, 1, kEntries.data());
    struct Case {
        const char* m_pcName;
        NiPixelRowConverter m_pfnRoutine;
        // References to the descriptions declared above, which outlive the array.
        const NiPixelChannelInfo& m_kDest;
        const NiPixelChannelInfo& m_kSrc;
    };
    const Case akCases[] = {
        {"RGB bytes to 24", R::RGB24To24, kOdd, kRGB},
        {"RGBA bytes to 24", R::RGBA32To24, kOdd, kRGBA},
        {"8-bit palette to 24", R::Palette8To24, kOdd, kPal},
        {"4-bit palette to 24", R::Palette4To24, kOdd, kPal},
        {"24 to RGB", R::Bits24ToRGB24, kRGB, kOdd},
        {"24 to RGBA", R::Bits24ToRGBA32, kRGBA, kOdd},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        Bytes kDest(8, 0xAA);
        // Eight bytes are more than the one pixel needs, so the size check cannot be what keeps
        // the destination unchanged; only the byte order can.
        kCase.m_pfnRoutine(1, 1, 8, kDest.data(), spPalette, kCase.m_kDest, kSrc.data(),
                           kCase.m_kSrc);
        EXPECT_EQ(kDest, Bytes(8, 0xAA));
    }
}

// Sends the same three indices through the routines that keep the palette's alpha, replace it with
// 255 or drop it.
TEST(NiPixelRowConvertersTest, EightBitPalettesWithAndWithoutAlpha) {
    // Entries other than 1 and 7 stay zero, so a wrong lookup gives black and not a plausible
    // colour.
    std::vector<NiPalette::PaletteEntry> kEntries(8, NiPalette::PaletteEntry{0, 0, 0, 0});
    kEntries[7] = {10, 20, 30, 40};
    kEntries[1] = {1, 2, 3, 4};
    NiPalettePtr spPalette = new NiPalette(true, 8, kEntries.data());
    const NiPixelChannelInfo kRGBA = NiPixelChannelInfo::FromFormat(F::RGBA32);
    const NiPixelChannelInfo kPal = NiPixelChannelInfo::FromFormat(F::PAL8);
    // Index 9 lies past the palette's eight entries: a zero entry.
    const Bytes kIndices = {7, 1, 9};

    Bytes kDest(12, 0xAA);
    // Twelve bytes are three pixels of four bytes. The index past the palette yields a pixel of
    // zeros, alpha included.
    R::Pal8AlphaToPacked(3, 1, 12, kDest.data(), spPalette, kRGBA, kIndices.data(), kPal);
    EXPECT_EQ(kDest, (Bytes{10, 20, 30, 40, 1, 2, 3, 4, 0, 0, 0, 0}));

    // Overwrites the previous result. Opaque applies to the out-of-range index too: its colour is
    // zero but its alpha is 255.
    R::Pal8OpaqueToPacked(3, 1, 12, kDest.data(), spPalette, kRGBA, kIndices.data(), kPal);
    EXPECT_EQ(kDest, (Bytes{10, 20, 30, 255, 1, 2, 3, 255, 0, 0, 0, 255}));

    // A 16-bit destination level: 16-bit pixels.
    Bytes kDest16(6, 0xAA);
    // The same routine now writes two bytes a pixel. BGR565 has no alpha bits, so the opaque alpha
    // vanishes and the last pixel is plain 0.
    R::Pal8OpaqueToPacked(3, 1, 6, kDest16.data(), spPalette,
                          NiPixelChannelInfo::FromFormat(F::BGR565), kIndices.data(), kPal);
    // (10, 20, 30): red 1, green 5, blue 3 -> 0x08A3; (1, 2, 3): all 0.
    EXPECT_EQ(kDest16, (Bytes{0xA3, 0x08, 0x00, 0x00, 0x00, 0x00}));

    Bytes kDest24(9, 0xAA);
    // Blue comes first in BGR24, so the entry (10, 20, 30, 40) is written as 30, 20, 10 and its
    // alpha is dropped.
    R::Palette8To24(3, 1, 9, kDest24.data(), spPalette, NiPixelChannelInfo::FromFormat(F::BGR24),
                    kIndices.data(), kPal);
    EXPECT_EQ(kDest24, (Bytes{30, 20, 10, 3, 2, 1, 0, 0, 0}));
}

// Each source byte holds two pixels, the left one in the high nibble.
TEST(NiPixelRowConvertersTest, FourBitIndicesRunHighNibbleFirstAcrossRows) {
    std::vector<NiPalette::PaletteEntry> kEntries(16);
    for (std::uint8_t uc = 0; uc < 16; uc++) {
        // Red equals the index and green is the index plus 100, so an output pixel tells which
        // entry it came from. Alpha is at most 15 * 16 = 240 and fits its byte.
        kEntries[uc] = {uc, static_cast<std::uint8_t>(uc + 100), 0,
                        static_cast<std::uint8_t>(uc * 16)};
    }
    NiPalettePtr spPalette = new NiPalette(true, 16, kEntries.data());
    const NiPixelChannelInfo kPal = NiPixelChannelInfo::FromFormat(F::PAL4);
    const NiPixelChannelInfo kRGBA = NiPixelChannelInfo::FromFormat(F::RGBA32);
    // A 3 x 1 level holds one byte: two pixels and a third without a nibble (index 0).
    const Bytes kIndices = {0x2F};

    Bytes kDest(12, 0xAA);
    // 0x2F gives index 2, then 15. The source length is not among the arguments, so the routine
    // must itself stop after 3 / 2 = 1 byte. The third pixel shows entry 0, recognisable by its
    // green of 100, and not a zero entry.
    R::Pal4AlphaToPacked(3, 1, 12, kDest.data(), spPalette, kRGBA, kIndices.data(), kPal);
    EXPECT_EQ(kDest, (Bytes{2, 102, 0, 32, 15, 115, 0, 240, 0, 100, 0, 0}));

    // Same indices, with 255 in place of the alphas 32, 240 and 0.
    R::Pal4OpaqueToPacked(3, 1, 12, kDest.data(), spPalette, kRGBA, kIndices.data(), kPal);
    EXPECT_EQ(kDest, (Bytes{2, 102, 0, 255, 15, 115, 0, 255, 0, 100, 0, 255}));

    // 2 x 2: the second row continues with the next byte.
    const Bytes kTwoRows = {0x12, 0x34};
    Bytes kDest24(12, 0xAA);
    // The four pixels take indices 1, 2, 3 and 4 in turn: 0x12 fills the first row and 0x34 the
    // second.
    R::Palette4To24(2, 2, 12, kDest24.data(), spPalette, NiPixelChannelInfo::FromFormat(F::RGB24),
                    kTwoRows.data(), kPal);
    EXPECT_EQ(kDest24, (Bytes{1, 101, 0, 2, 102, 0, 3, 103, 0, 4, 104, 0}));
}

// A table has the requested size whatever the number of entries supplied: extra ones are dropped,
// and places without one are zero.
TEST(NiPaletteTableTest, TablesTakeAtMostTheirSizeAndZeroTheRest) {
    struct Case {
        std::uint32_t m_uiCount;
        std::uint32_t m_uiSize;
    };
    // Covers too few, exactly enough and too many entries, then the 16-entry size partly filled
    // and with nothing supplied at all.
    const Case akCases[] = {{3, 256}, {256, 256}, {300, 256}, {20, 16}, {0, 16}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(std::to_string(kCase.m_uiCount) + " into " + std::to_string(kCase.m_uiSize));
        std::vector<NiPalette::PaletteEntry> kEntries(kCase.m_uiCount);
        for (std::uint32_t ui = 0; ui < kCase.m_uiCount; ui++) {
            // Red starts at 1 so that entry 0 differs from a zeroed one. At index 255 it wraps to
            // 0, and there the alpha of 4 still tells a taken entry from an empty one.
            kEntries[ui] = {static_cast<std::uint8_t>(ui + 1), 2, 3, 4};
        }
        NiPalettePtr spPalette =
            NiPaletteTable::Create(true, kEntries.data(), kCase.m_uiCount, kCase.m_uiSize);
        // Must hold before the loop, which reads that many entries; a shorter table would be read
        // past its end.
        ASSERT_EQ(spPalette->GetNumEntries(), kCase.m_uiSize);
        EXPECT_TRUE(spPalette->GetHasAlpha());
        for (std::uint32_t ui = 0; ui < kCase.m_uiSize; ui++) {
            const NiPalette::PaletteEntry& kEntry = spPalette->GetEntries()[ui];
            // With 300 into 256 this is true for the whole table, and entries 256 to 299 appear
            // nowhere.
            const bool bTaken = ui < kCase.m_uiCount;
            EXPECT_EQ(kEntry.m_ucRed, bTaken ? static_cast<std::uint8_t>(ui + 1) : 0) << ui;
            EXPECT_EQ(kEntry.m_ucAlpha, bTaken ? 4 : 0) << ui;
        }
    }
}

} // namespace
