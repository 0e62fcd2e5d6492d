/*
 * Checks the translation between Direct3D 9 format codes and engine pixel-format records in both
 * directions, and the order in which a texture's format preferences pick a target kind. A record
 * is either made from a D3DFORMAT or built by hand, then passed to DetermineD3DFormat, which
 * answers from the renderer hint when one is set and from the layout otherwise. Many cases are
 * therefore asked twice, with the hint and with it cleared. The choice of a target is tested by
 * emptying a table of kinds one entry at a time. Nothing here creates a device or a renderer, and
 * each test builds its own records and tables.
 */
#include "engine/renderer/dx9/NiDX9TextureData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/renderer/dx9/NiDX9FormatTables.h"

namespace {

using NiPixelFormatSlots::A;
using NiPixelFormatSlots::B;
using NiPixelFormatSlots::G;
using NiPixelFormatSlots::None;
using NiPixelFormatSlots::R;
using NiPixelFormatSlots::Slot;

// Layout code for the hand-built four-channel records below. No format in the round-trip table
// gets code 14, so that test never reaches the four-channel rule and the layout-rule cases have
// to.
constexpr std::uint32_t FORMAT_FOUR_CHANNEL = 14;
// Component types for the depth and stencil slots of hand-built records, which let the depth cases
// vary the bits of each part separately from the pixel size.
constexpr std::uint32_t COMP_DEPTH = 17;
constexpr std::uint32_t COMP_STENCIL = 18;

// Takes the record by value, so the caller's copy keeps its hint and can still be compared
// afterwards. Clearing means storing NO_HINT; storing 0 would not do, because 0 is itself a hint
// that is returned as D3DFMT_UNKNOWN.
NiPixelFormat WithoutHint(NiPixelFormat kFormat) {
    kFormat.SetRendererHint(NiPixelFormat::NO_HINT);
    return kFormat;
}

// Takes each format through record and back, once with the hint and once by layout alone. The
// second answer may differ: D3DFMT_D16_LOCKABLE comes back as itself through the hint, but as
// D3DFMT_D16 without it, since nothing else in the record tells the two apart.
TEST(NiDX9TextureDataFormats, EveryRecordedFormatRoundTripsThroughItsHint) {
    struct Case {
        D3DFORMAT m_eFormat;
        // The expected layout code, written as a plain number, so that a change in the values of
        // the FORMAT constants would show up here.
        std::uint32_t m_uiCode;
        // What the layout alone names once the hint is cleared.
        D3DFORMAT m_eWithoutHint;
    };
    // Formats with code 16, such as D3DFMT_Q8W8V8U8 and D3DFMT_CxV8U8, all have D3DFMT_UNKNOWN in
    // the last column: for them the hint is the only way back to the Direct3D format. The same
    // goes for D3DFMT_A8P8 with code 3.
    const Case akCases[] = {
        {D3DFMT_R8G8B8, 0, D3DFMT_R8G8B8},
        {D3DFMT_A8R8G8B8, 1, D3DFMT_A8R8G8B8},
        {D3DFMT_X8R8G8B8, 0, D3DFMT_X8R8G8B8},
        {D3DFMT_R5G6B5, 0, D3DFMT_R5G6B5},
        {D3DFMT_X1R5G5B5, 0, D3DFMT_X1R5G5B5},
        {D3DFMT_A1R5G5B5, 1, D3DFMT_A1R5G5B5},
        {D3DFMT_A4R4G4B4, 1, D3DFMT_A4R4G4B4},
        {D3DFMT_R3G3B2, 0, D3DFMT_R3G3B2},
        {D3DFMT_A8, 11, D3DFMT_A8},
        {D3DFMT_A8R3G3B2, 1, D3DFMT_A8R3G3B2},
        {D3DFMT_X4R4G4B4, 0, D3DFMT_X4R4G4B4},
        {D3DFMT_A2B10G10R10, 1, D3DFMT_A2B10G10R10},
        {D3DFMT_A8B8G8R8, 1, D3DFMT_A8B8G8R8},
        {D3DFMT_X8B8G8R8, 0, D3DFMT_X8B8G8R8},
        // Red sits in the low half; the layout rule names red in the high half.
        {D3DFMT_G16R16, 0, D3DFMT_UNKNOWN},
        {D3DFMT_A2R10G10B10, 1, D3DFMT_A2R10G10B10},
        // One record of four half floats serves both.
        {D3DFMT_A16B16G16R16, 1, D3DFMT_A16B16G16R16F},
        {D3DFMT_A16B16G16R16F, 1, D3DFMT_A16B16G16R16F},
        {D3DFMT_A8P8, 3, D3DFMT_UNKNOWN},
        {D3DFMT_P8, 2, D3DFMT_P8},
        {D3DFMT_L8, 11, D3DFMT_L8},
        {D3DFMT_A8L8, 1, D3DFMT_A8L8},
        {D3DFMT_A4L4, 1, D3DFMT_A4L4},
        {D3DFMT_V8U8, 8, D3DFMT_V8U8},
        {D3DFMT_L6V5U5, 9, D3DFMT_L6V5U5},
        {D3DFMT_X8L8V8U8, 9, D3DFMT_X8L8V8U8},
        {D3DFMT_Q8W8V8U8, 16, D3DFMT_UNKNOWN},
        {D3DFMT_V16U16, 16, D3DFMT_UNKNOWN},
        {D3DFMT_A2W10V10U10, 16, D3DFMT_UNKNOWN},
        {D3DFMT_D16_LOCKABLE, 15, D3DFMT_D16},
        {D3DFMT_D16, 15, D3DFMT_D16},
        {D3DFMT_D32, 15, D3DFMT_D32},
        {D3DFMT_D15S1, 15, D3DFMT_D15S1},
        {D3DFMT_D24S8, 15, D3DFMT_D24S8},
        {D3DFMT_D24X8, 15, D3DFMT_D24X8},
        {D3DFMT_D24X4S4, 15, D3DFMT_D24X4S4},
        {D3DFMT_L16, 0, D3DFMT_L16},
        // The floating-point depth formats are 32 bits of no known depth: plain D32.
        {D3DFMT_D32F_LOCKABLE, 15, D3DFMT_D32},
        {D3DFMT_D24FS8, 15, D3DFMT_D32},
        {D3DFMT_Q16W16V16U16, 16, D3DFMT_UNKNOWN},
        {D3DFMT_R16F, 11, D3DFMT_R16F},
        {D3DFMT_G16R16F, 12, D3DFMT_G16R16F},
        {D3DFMT_R32F, 11, D3DFMT_R32F},
        {D3DFMT_G32R32F, 12, D3DFMT_G32R32F},
        {D3DFMT_A32B32G32R32F, 1, D3DFMT_A32B32G32R32F},
        {D3DFMT_CxV8U8, 16, D3DFMT_UNKNOWN},
        {D3DFMT_DXT1, 4, D3DFMT_DXT1},
        {D3DFMT_DXT3, 5, D3DFMT_DXT3},
        {D3DFMT_DXT5, 6, D3DFMT_DXT5},
    };
    for (const Case& kCase : akCases) {
        // Adds the format's name to any failure in this pass, as the checks below don't print
        // which case they belong to.
        SCOPED_TRACE(NiDX9FormatName(kCase.m_eFormat));
        // A record holding something else is overwritten whole.
        NiPixelFormat kFormat = NiPixelFormat::RGBA128;
        // The extra data and the hint are set to values the conversion has to replace. A leftover
        // hint would be the worst of these, because DetermineD3DFormat would then answer D3DFMT_P8
        // for nearly every case.
        kFormat.SetExtraData(9);
        kFormat.SetRendererHint(D3DFMT_P8);
        CreatePixelFormatFromD3DFormat(kCase.m_eFormat, kFormat);

        EXPECT_EQ(kFormat.GetRendererHint(), static_cast<std::uint32_t>(kCase.m_eFormat));
        EXPECT_EQ(kFormat.GetExtraData(), 0u);
        EXPECT_EQ(kFormat.GetFlags(), NiPixelFormat::FLAG_LITTLE_ENDIAN);
        EXPECT_EQ(kFormat.GetTiling(), 0u);
        EXPECT_EQ(kFormat.GetFormat(), kCase.m_uiCode);
        EXPECT_EQ(static_cast<std::int32_t>(kFormat.GetBitsPerPixel()),
                  NiDX9FormatBitsPerPixel(kCase.m_eFormat));
        // The channels fill the pixel exactly (block-compressed records have none).
        std::uint32_t uiChannelBits = 0;
        // Adds up the widths over all component slots, used or not, so an unused slot must hold 0
        // bits. For D3DFMT_R5G6B5 the sum is 5 + 6 + 5 = 16, the size of the pixel.
        for (std::uint32_t ui = 0; ui < NiPixelFormat::NUM_COMPONENTS; ui++) {
            uiChannelBits += kFormat.GetComponent(ui).m_ucBits;
        }
        EXPECT_EQ(uiChannelBits, kFormat.GetBitsPerPixel());

        // The hint has to be present for this check and absent for the next, which is why the next
        // works on a copy. D3DFMT_A16B16G16R16 shows the difference: it gives itself here and
        // D3DFMT_A16B16G16R16F there.
        EXPECT_EQ(DetermineD3DFormat(kFormat), kCase.m_eFormat);
        EXPECT_EQ(DetermineD3DFormat(WithoutHint(kFormat)), kCase.m_eWithoutHint);

        // The allocating variant must give the same record as the one that fills a caller's
        // record. The null check is an ASSERT because the lines after it dereference the pointer.
        const std::unique_ptr<NiPixelFormat> spNew = NewPixelFormatFromD3DFormat(kCase.m_eFormat);
        ASSERT_NE(spNew, nullptr);
        EXPECT_EQ(*spNew, kFormat);
        // The hint and extra data are compared on their own, so the check holds whether or not
        // operator== takes them into account.
        EXPECT_EQ(spNew->GetRendererHint(), kFormat.GetRendererHint());
        EXPECT_EQ(spNew->GetExtraData(), 0u);
    }
}

// Checks where each channel sits within the pixel, which the bit totals of the round trip can't
// show: A8R8G8B8 and A8B8G8R8 have equal widths and differ only in the places of red and blue.
TEST(NiDX9TextureDataFormats, ChannelMasksFollowDirect3DLayouts) {
    struct Case {
        D3DFORMAT m_eFormat;
        std::uint32_t m_uiRed;
        std::uint32_t m_uiGreen;
        std::uint32_t m_uiBlue;
        std::uint32_t m_uiAlpha;
    };
    // A mask is the channel's width in ones, shifted to its lowest bit. In D3DFMT_R5G6B5 blue
    // takes bits 0 to 4 (0x1F), green bits 5 to 10 (0x07E0) and red bits 11 to 15 (0xF800). A
    // channel the format lacks gives 0, and luminance doesn't count as red: D3DFMT_A8L8 has only
    // an alpha mask.
    const Case akCases[] = {
        {D3DFMT_A8R8G8B8, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
        {D3DFMT_A8B8G8R8, 0xFF, 0xFF00, 0xFF0000, 0xFF000000},
        {D3DFMT_R5G6B5, 0xF800, 0x07E0, 0x1F, 0},
        {D3DFMT_A1R5G5B5, 0x7C00, 0x03E0, 0x1F, 0x8000},
        {D3DFMT_R3G3B2, 0xE0, 0x1C, 0x03, 0},
        {D3DFMT_A2R10G10B10, 0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000},
        {D3DFMT_A2B10G10R10, 0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000},
        {D3DFMT_G16R16, 0xFFFF, 0xFFFF0000, 0, 0},
        {D3DFMT_A8L8, 0, 0, 0, 0xFF00},
        {D3DFMT_A8, 0, 0, 0, 0xFF},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(NiDX9FormatName(kCase.m_eFormat));
        NiPixelFormat kFormat;
        CreatePixelFormatFromD3DFormat(kCase.m_eFormat, kFormat);
        EXPECT_EQ(kFormat.GetMask(NiPixelFormat::COMP_RED), kCase.m_uiRed);
        EXPECT_EQ(kFormat.GetMask(NiPixelFormat::COMP_GREEN), kCase.m_uiGreen);
        EXPECT_EQ(kFormat.GetMask(NiPixelFormat::COMP_BLUE), kCase.m_uiBlue);
        EXPECT_EQ(kFormat.GetMask(NiPixelFormat::COMP_ALPHA), kCase.m_uiAlpha);
    }
}

// A format without a record still yields a usable answer: an empty one-channel record of 0 bits
// that carries the requested value as its hint. Callers can't detect the case from the hint; the
// bit count and the empty components show it.
TEST(NiDX9TextureDataFormats, UnrecordedFormatsGetTheUnknownRecord) {
    // Held as DWORD because plain numbers stand beside the enumerators; each is cast to D3DFORMAT
    // in the loop.
    const DWORD auiFormats[] = {
        D3DFMT_UNKNOWN,
        37,
        D3DFMT_UYVY,
        D3DFMT_R8G8_B8G8,
        D3DFMT_YUY2,
        D3DFMT_G8R8_G8B8,
        D3DFMT_DXT2,
        D3DFMT_DXT4,
        D3DFMT_VERTEXDATA,
        D3DFMT_INDEX16,
        D3DFMT_INDEX32,
        D3DFMT_MULTI2_ARGB8,
        118,
        0x7FFFFFFF,
    };
    for (const DWORD uiFormat : auiFormats) {
        SCOPED_TRACE(uiFormat);
        const D3DFORMAT eFormat = static_cast<D3DFORMAT>(uiFormat);
        // Starts from a filled 32-bit record, so channels or a bit count left behind by the
        // conversion would fail the checks for emptiness.
        NiPixelFormat kFormat = NiPixelFormat::BGRA32;
        CreatePixelFormatFromD3DFormat(eFormat, kFormat);
        EXPECT_EQ(kFormat.GetFormat(), NiPixelFormat::FORMAT_ONE_CHANNEL);
        EXPECT_EQ(kFormat.GetBitsPerPixel(), 0u);
        for (std::uint32_t ui = 0; ui < NiPixelFormat::NUM_COMPONENTS; ui++) {
            EXPECT_EQ(kFormat.GetComponent(ui).m_eType, NiPixelFormat::COMP_EMPTY);
        }
        // The hint still names the format it was made from.
        EXPECT_EQ(kFormat.GetRendererHint(), uiFormat);
        // The hint alone brings the format back, even though the layout is empty. With the hint
        // cleared, no one-channel rule fits 0 bits and the answer is D3DFMT_UNKNOWN.
        EXPECT_EQ(DetermineD3DFormat(kFormat), eFormat);
        EXPECT_EQ(DetermineD3DFormat(WithoutHint(kFormat)), D3DFMT_UNKNOWN);
    }
}

// Runs the layout rules over the predefined records. The mapping isn't one to one: PAL4 and PAL8
// both give D3DFMT_P8, and RGB24 and BGR24 both give D3DFMT_R8G8B8, so a format found this way
// doesn't always lead back to the record it came from.
TEST(NiDX9TextureDataFormats, PredefinedRecordsNameTheirFormats) {
    struct Case {
        const char* m_pcName;
        NiPixelFormat m_kFormat;
        D3DFORMAT m_eFormat;
    };
    // L6V5U5 has no predefined record in this table and is spelled out slot by slot: 5 + 5 + 6 =
    // 16 bits.
    const Case akCases[] = {
        // The records of the renderer's texture-format kinds 0 to 21.
        {"BGRX5551", NiPixelFormat::BGRX5551, D3DFMT_X1R5G5B5},
        {"BGR565", NiPixelFormat::BGR565, D3DFMT_R5G6B5},
        {"BGRX32", NiPixelFormat::BGRX32, D3DFMT_X8R8G8B8},
        {"BGRA5551", NiPixelFormat::BGRA5551, D3DFMT_A1R5G5B5},
        {"BGRA4444", NiPixelFormat::BGRA4444, D3DFMT_A4R4G4B4},
        {"BGRA32", NiPixelFormat::BGRA32, D3DFMT_A8R8G8B8},
        {"DXT1", NiPixelFormat::DXT1, D3DFMT_DXT1},
        {"DXT3", NiPixelFormat::DXT3, D3DFMT_DXT3},
        {"DXT5", NiPixelFormat::DXT5, D3DFMT_DXT5},
        {"BUMP16", NiPixelFormat::BUMP16, D3DFMT_V8U8},
        {"L6V5U5",
         NiPixelFormat(16, NiPixelFormat::FORMAT_BUMPLUMA, Slot(NiPixelFormat::COMP_OFFSET_U, 5),
                       Slot(NiPixelFormat::COMP_OFFSET_V, 5),
                       Slot(NiPixelFormat::COMP_LUMA, 6, NiPixelFormat::REP_NORM_INT, 0), None()),
         D3DFMT_L6V5U5},
        {"BUMPLUMA32", NiPixelFormat::BUMPLUMA32, D3DFMT_X8L8V8U8},
        {"SINGLE8", NiPixelFormat::SINGLE8, D3DFMT_L8},
        {"A8", NiPixelFormat::A8, D3DFMT_A8},
        {"R16F", NiPixelFormat::R16F, D3DFMT_R16F},
        {"RG16F", NiPixelFormat::RG16F, D3DFMT_G16R16F},
        {"RGBA64", NiPixelFormat::RGBA64, D3DFMT_A16B16G16R16F},
        {"R32F", NiPixelFormat::R32F, D3DFMT_R32F},
        {"RG32F", NiPixelFormat::RG32F, D3DFMT_G32R32F},
        {"RGBA128", NiPixelFormat::RGBA128, D3DFMT_A32B32G32R32F},
        // The other predefined records.
        {"PAL4", NiPixelFormat::PAL4, D3DFMT_P8},
        {"PAL8", NiPixelFormat::PAL8, D3DFMT_P8},
        {"PALA4", NiPixelFormat::PALA4, D3DFMT_UNKNOWN},
        {"PALA8", NiPixelFormat::PALA8, D3DFMT_UNKNOWN},
        {"RGB24", NiPixelFormat::RGB24, D3DFMT_R8G8B8},
        {"BGR24", NiPixelFormat::BGR24, D3DFMT_R8G8B8},
        {"RGBA32", NiPixelFormat::RGBA32, D3DFMT_A8B8G8R8},
        {"RGBX32", NiPixelFormat::RGBX32, D3DFMT_X8B8G8R8},
        {"RGBA16", NiPixelFormat::RGBA16, D3DFMT_UNKNOWN},
        {"BGRA16", NiPixelFormat::BGRA16, D3DFMT_A1R5G5B5},
        {"RGBX5551", NiPixelFormat::RGBX5551, D3DFMT_UNKNOWN},
        {"BGRA2338", NiPixelFormat::BGRA2338, D3DFMT_A8R3G3B2},
        {"BGRX4444", NiPixelFormat::BGRX4444, D3DFMT_X4R4G4B4},
        {"BGRX2332", NiPixelFormat::BGRX2332, D3DFMT_UNKNOWN},
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(DetermineD3DFormat(kCase.m_kFormat), kCase.m_eFormat) << kCase.m_pcName;
    }
}

// Covers layouts that the other tables don't reach, mainly the points where a rule falls back to a
// default or gives up, and the precedence of the hint over the layout.
TEST(NiDX9TextureDataFormats, LayoutRulesWithoutARecord) {
    using P = NiPixelFormat;
    NiPixelFormat kBigEndianBGRA32 = P::BGRA32;
    // Clears all flags, FLAG_LITTLE_ENDIAN among them. The same channels that give D3DFMT_A8R8G8B8
    // or D3DFMT_R5G6B5 with the flag must then give D3DFMT_UNKNOWN.
    kBigEndianBGRA32.SetFlags(0);
    NiPixelFormat kBigEndianBGR565 = P::BGR565;
    kBigEndianBGR565.SetFlags(0);
    NiPixelFormat kHinted = P::BGRA32;
    // The hint is returned as it stands, with no check that it names a real format or agrees with
    // the layout.
    kHinted.SetRendererHint(12345);
    NiPixelFormat kHintedZero = P::BGRA32;
    // Only NO_HINT means that there is no hint. With 0 the BGRA32 layout is never looked at, and
    // the answer is D3DFMT_UNKNOWN instead of D3DFMT_A8R8G8B8.
    kHintedZero.SetRendererHint(0);

    struct Case {
        const char* m_pcName;
        NiPixelFormat m_kFormat;
        D3DFORMAT m_eFormat;
    };
    // Rules differ in how much they look at. Four channels go by pixel size alone, so R, G, B, A
    // of 8 bits give D3DFMT_A8R8G8B8; bump gives D3DFMT_V8U8 even at 32 bits. Depth and stencil
    // are found by component type, not by slot: with stencil first, a 2-bit stencil and 24-bit
    // depth still give D3DFMT_D24X8, while 32 bits with a 16-bit depth fall back to D3DFMT_D32.
    const Case akCases[] = {
        {"green low, red high", P(32, P::FORMAT_RGB, G(16), R(16), None(), None()), D3DFMT_G16R16},
        {"colour 8 bits, other red", P(8, P::FORMAT_RGB, R(4), G(4), None(), None()),
         D3DFMT_UNKNOWN},
        {"colour 12 bits", P(12, P::FORMAT_RGB, B(4), G(4), R(4), None()), D3DFMT_UNKNOWN},
        {"colour 32 bits, other red", P(32, P::FORMAT_RGB, R(10), G(11), B(11), None()),
         D3DFMT_UNKNOWN},
        {"alpha 8 bits, luminance 2",
         P(8, P::FORMAT_RGBA, Slot(P::COMP_LUMA, 2), A(6), None(), None()), D3DFMT_UNKNOWN},
        {"alpha 24 bits", P(24, P::FORMAT_RGBA, B(6), G(6), R(6), A(6)), D3DFMT_UNKNOWN},
        {"alpha 32 bits, other red", P(32, P::FORMAT_RGBA, R(9), G(9), B(9), A(5)), D3DFMT_UNKNOWN},
        {"four channels 32", P(32, FORMAT_FOUR_CHANNEL, R(8), G(8), B(8), A(8)), D3DFMT_A8R8G8B8},
        {"four channels 64", P(64, FORMAT_FOUR_CHANNEL, R(16), G(16), B(16), A(16)),
         D3DFMT_A16B16G16R16F},
        {"four channels 128", P(128, FORMAT_FOUR_CHANNEL, R(32), G(32), B(32), A(32)),
         D3DFMT_A32B32G32R32F},
        {"four channels 16", P(16, FORMAT_FOUR_CHANNEL, R(4), G(4), B(4), A(4)), D3DFMT_UNKNOWN},
        {"two channels 16", P(16, P::FORMAT_TWO_CHANNEL, R(8), G(8), None(), None()), D3DFMT_A8L8},
        {"two channels 8", P(8, P::FORMAT_TWO_CHANNEL, R(4), G(4), None(), None()), D3DFMT_UNKNOWN},
        {"one channel 8, red", P(8, P::FORMAT_ONE_CHANNEL, R(8), None(), None(), None()),
         D3DFMT_L8},
        {"one channel 24", P(24, P::FORMAT_ONE_CHANNEL, R(24), None(), None(), None()),
         D3DFMT_UNKNOWN},
        {"bump 32 bits", P(32, P::FORMAT_BUMP, R(16), G(16), None(), None()), D3DFMT_V8U8},
        {"bump with luminance 24", P(24, P::FORMAT_BUMPLUMA, R(8), G(8), B(8), None()),
         D3DFMT_UNKNOWN},
        {"palette 4 bits",
         P(4, P::FORMAT_PAL, NiPixelFormatSlots::Index(4), None(), None(), None()), D3DFMT_P8},
        {"depth 16, stencil 1",
         P(16, P::FORMAT_DEPTH_STENCIL, Slot(COMP_DEPTH, 15), Slot(COMP_STENCIL, 1), None(),
           None()),
         D3DFMT_D15S1},
        {"depth 32, depth 16 bits",
         P(32, P::FORMAT_DEPTH_STENCIL, Slot(COMP_DEPTH, 16), None(), None(), None()), D3DFMT_D32},
        {"depth 32, stencil 2",
         P(32, P::FORMAT_DEPTH_STENCIL, Slot(COMP_STENCIL, 2), Slot(COMP_DEPTH, 24), None(),
           None()),
         D3DFMT_D24X8},
        {"depth 8", P(8, P::FORMAT_DEPTH_STENCIL, Slot(COMP_DEPTH, 8), None(), None(), None()),
         D3DFMT_UNKNOWN},
        {"code 7", P(32, 7, R(8), G(8), B(8), A(8)), D3DFMT_UNKNOWN},
        {"code 10", P(32, 10, R(8), G(8), B(8), A(8)), D3DFMT_UNKNOWN},
        {"code 13", P(32, 13, R(8), G(8), B(8), A(8)), D3DFMT_UNKNOWN},
        {"code 16", P(32, 16, R(8), G(8), B(8), A(8)), D3DFMT_UNKNOWN},
        {"code 17", P(32, 17, R(8), G(8), B(8), A(8)), D3DFMT_UNKNOWN},
        {"big-endian BGRA32", kBigEndianBGRA32, D3DFMT_UNKNOWN},
        {"big-endian BGR565", kBigEndianBGR565, D3DFMT_UNKNOWN},
        {"any hint is kept", kHinted, static_cast<D3DFORMAT>(12345)},
        {"hint 0 is kept", kHintedZero, D3DFMT_UNKNOWN},
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(DetermineD3DFormat(kCase.m_kFormat), kCase.m_eFormat) << kCase.m_pcName;
    }
}

// The slots are the same 8-bit index for all codes from 0 to 17, so the answer can come only from
// the layout code and not from the component or the pixel size.
TEST(NiDX9TextureDataFormats, PalettisedIsCodesTwoAndThree) {
    for (std::uint32_t uiCode = 0; uiCode <= 17; uiCode++) {
        const NiPixelFormat kFormat(8, uiCode, NiPixelFormatSlots::Index(8), None(), None(),
                                    None());
        EXPECT_EQ(IsPalettized(kFormat), uiCode == 2 || uiCode == 3) << uiCode;
    }
    // A default-constructed record counts as palettised, so code that forgets to fill one in will
    // see it treated as a palette image.
    NiPixelFormat kFormat;
    EXPECT_TRUE(IsPalettized(kFormat));
    CreatePixelFormatFromD3DFormat(D3DFMT_A8P8, kFormat);
    EXPECT_TRUE(IsPalettized(kFormat));
    CreatePixelFormatFromD3DFormat(D3DFMT_L8, kFormat);
    EXPECT_FALSE(IsPalettized(kFormat));
}

// ChooseOrder
//   Every kind the choice can give, in order: the table starts full and the chosen entry is
//   taken out after each choice until none is left.
std::vector<std::uint32_t> ChooseOrder(const NiTexture::FormatPrefs& kPrefs) {
    // The records stay default-constructed and alike; each one stands for its kind through its
    // address alone. This works because the choice depends on which entries are present, not on
    // what they hold.
    NiPixelFormat akRecords[NI_DX9_TEXTURE_FORMAT_KINDS];
    const NiPixelFormat* apkTable[NI_DX9_TEXTURE_FORMAT_KINDS];
    for (std::uint32_t ui = 0; ui < NI_DX9_TEXTURE_FORMAT_KINDS; ui++) {
        apkTable[ui] = &akRecords[ui];
    }
    std::vector<std::uint32_t> kOrder;
    // At most every entry can be chosen once, after which the next call has to return null. The
    // bound ends the loop in any case.
    while (kOrder.size() <= NI_DX9_TEXTURE_FORMAT_KINDS) {
        const NiPixelFormat* pkChosen = ChooseTargetFormat(kPrefs, apkTable);
        if (!pkChosen) {
            break;
        }
        // Turns the returned pointer back into a kind number by its distance from the first
        // record.
        const std::uint32_t uiKind = static_cast<std::uint32_t>(pkChosen - akRecords);
        // The range test has to come first, since it guards the table index. The second test
        // catches an entry returned after it was taken out: its slot is null by then and no longer
        // equals the pointer.
        if (uiKind >= NI_DX9_TEXTURE_FORMAT_KINDS || apkTable[uiKind] != pkChosen) {
            ADD_FAILURE() << "not an entry of the table";
            break;
        }
        kOrder.push_back(uiKind);
        // Removing the winner makes the next call fall through to the following preference, as if
        // the device didn't offer this kind.
        apkTable[uiKind] = nullptr;
    }
    return kOrder;
}

// Fixes the complete fallback list for each pair of layout and alpha preference. A list also says
// what is never chosen: layout 2 with alpha 2 gives 5, then 4, then null, although the other
// twenty kinds are still in the table.
TEST(NiDX9TextureDataTargetFormats, PreferencesListTheirKindsInOrder) {
    struct Case {
        std::uint32_t m_eLayout;
        std::uint32_t m_eAlpha;
        std::vector<std::uint32_t> m_kOrder;
    };
    // Kinds 6 and 7 are the palettised ones; the first twenty predefined records fill the numbers
    // around them in order, so 1 is BGR565, 5 is BGRA32, 8 is DXT1 and 14 is SINGLE8. Alpha 3
    // gives the same list as alpha 0 wherever both appear. Alpha 4 empties the lists of layouts 0
    // and 1, leaves layout 4 its three bump kinds, and acts like alpha 1 for layout 7.
    const Case akCases[] = {
        // Palettised layouts: the palettised kind, a block-compressed kind, then 16-bit colour.
        {0, 0, {6, 8, 1, 0, 2, 5, 3, 4}},
        {0, 1, {7, 8, 3, 4, 5}},
        {0, 2, {7, 9, 4, 5}},
        {0, 3, {6, 8, 1, 0, 2, 5, 3, 4}},
        {5, 0, {6, 8, 1, 0, 2, 5, 3, 4}},
        {5, 2, {7, 9, 4, 5}},
        {0, 4, {}},
        // Block-compressed.
        {3, 0, {8, 1, 0, 2, 5, 3, 4}},
        {3, 1, {8, 3, 4, 5}},
        {3, 2, {9, 4, 5}},
        // 16-bit colour.
        {1, 0, {1, 0, 2, 5, 3, 4}},
        {1, 1, {3, 4, 5}},
        {1, 2, {4, 5}},
        {1, 3, {1, 0, 2, 5, 3, 4}},
        {1, 4, {}},
        // 32-bit colour, and the default layout with it.
        {2, 0, {2, 5, 1, 0, 3, 4}},
        {2, 1, {5, 3, 4}},
        {2, 2, {5, 4}},
        {6, 0, {2, 5, 1, 0, 3, 4}},
        {6, 2, {5, 4}},
        {6, 3, {2, 5, 1, 0, 3, 4}},
        // Bump maps fall back to 32-bit colour.
        {4, 0, {13, 11, 12, 2, 5, 1, 0, 3, 4}},
        {4, 1, {13, 12, 11, 5, 3, 4}},
        {4, 2, {13, 12, 11, 5, 4}},
        {4, 3, {13, 11, 12, 2, 5, 1, 0, 3, 4}},
        {4, 4, {13, 12, 11}},
        // One 8-bit channel.
        {7, 0, {14, 1, 0, 2, 5, 3, 4}},
        {7, 1, {15, 3, 4, 5}},
        {7, 2, {15, 3, 4, 5}},
        {7, 3, {14, 1, 0, 2, 5, 3, 4}},
        {7, 4, {15, 3, 4, 5}},
        // Floating-point layouts, whatever the alpha.
        {8, 0, {16, 19, 17, 20, 18, 21}},
        {8, 2, {16, 19, 17, 20, 18, 21}},
        {9, 1, {19, 20, 21, 16, 17, 18}},
        {10, 0, {17, 20, 18, 21}},
        {11, 2, {20, 21, 17, 18}},
        {12, 0, {18, 21}},
        {13, 1, {21, 18}},
        // Layouts past the last.
        {14, 0, {}},
        {0xFFFFFFFF, 2, {}},
    };
    for (const Case& kCase : akCases) {
        // Compares whole lists, so an extra fallback at the end fails just as a wrong order does.
        // The last argument is the mipmap preference.
        EXPECT_EQ(ChooseOrder(NiTexture::FormatPrefs(kCase.m_eLayout, kCase.m_eAlpha, 0)),
                  kCase.m_kOrder)
            << "layout " << kCase.m_eLayout << ", alpha " << kCase.m_eAlpha;
    }
}

// A table with no entries and a null table pointer both give null for every pair tried, including
// layout 14, which lies past the last one. Callers have to be ready for a null result.
TEST(NiDX9TextureDataTargetFormats, EmptyOrMissingTablesGiveNone) {
    const NiPixelFormat* apkEmpty[NI_DX9_TEXTURE_FORMAT_KINDS] = {};
    for (std::uint32_t uiLayout = 0; uiLayout <= 14; uiLayout++) {
        for (std::uint32_t uiAlpha = 0; uiAlpha <= 3; uiAlpha++) {
            const NiTexture::FormatPrefs kPrefs(uiLayout, uiAlpha, 1);
            EXPECT_EQ(ChooseTargetFormat(kPrefs, apkEmpty), nullptr) << uiLayout << uiAlpha;
            EXPECT_EQ(ChooseTargetFormat(kPrefs, nullptr), nullptr) << uiLayout << uiAlpha;
        }
    }
    // The mipmap preference plays no part: the default preferences ask for 32-bit colour.
    NiPixelFormat kTrueColor = NiPixelFormat::BGRX32;
    // The entries here are non-const pointers, unlike in the tables above, so this also shows that
    // ChooseTargetFormat accepts such a table.
    NiPixelFormat* apkTable[NI_DX9_TEXTURE_FORMAT_KINDS] = {};
    // Kind 2 comes first for layout 2 with alpha 0, and it is the only entry filled, so any other
    // list without kind 2 would give null.
    apkTable[2] = &kTrueColor;
    EXPECT_EQ(ChooseTargetFormat(NiTexture::FormatPrefs(), apkTable), &kTrueColor);
    // The mipmap value 7 must lead to the same entry as the default preferences do.
    EXPECT_EQ(ChooseTargetFormat(NiTexture::FormatPrefs(2, 0, 7), apkTable), &kTrueColor);
}

} // namespace
