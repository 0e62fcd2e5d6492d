/*
 * Checks the Direct3D 9 format arithmetic, pixel storage, colour and depth packing and shader
 * token walking against literal expected values. Most tests loop over a local table and stream the
 * format name or the input into the failure message, so a failing row can be told from the output.
 * There is no fixture, and each test builds its own data. The one state meant to outlive an object
 * is the memory block that PixelMemory keeps, which one test provokes by letting objects go out of
 * scope in order.
 */
#include "platform/d3d9/detail/FormatInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d9/detail/PixelConversion.h"
#include "platform/d3d9/detail/PixelMemory.h"
#include "platform/d3d9/detail/ShaderCode.h"

using namespace d3d9;

TEST(FormatInfo, RowBytesAndRowsOfEachLayout) {
    struct Case {
        D3DFORMAT Format;
        UINT Width;
        UINT Height;
        UINT RowBytes;
        UINT Rows;
    };
    // Rows are rows of storage, not always rows of pixels. DXT1 at 5 x 9 covers 2 x 3 blocks, so a
    // row is 2 * 8 = 16 bytes and there are 3 rows. YUY2 at width 3 rounds up to two pairs, 8
    // bytes, but keeps one row per pixel line.
    const Case cases[] = {
        {D3DFMT_A8R8G8B8, 7, 3, 28, 3},
        {D3DFMT_X8R8G8B8, 1, 1, 4, 1},
        {D3DFMT_R8G8B8, 5, 2, 15, 2},
        {D3DFMT_R5G6B5, 9, 4, 18, 4},
        {D3DFMT_A1R5G5B5, 3, 3, 6, 3},
        {D3DFMT_A4R4G4B4, 2, 5, 4, 5},
        {D3DFMT_L8, 13, 1, 13, 1},
        {D3DFMT_A8L8, 13, 1, 26, 1},
        {D3DFMT_A16B16G16R16F, 3, 1, 24, 1},
        {D3DFMT_A32B32G32R32F, 2, 2, 32, 2},
        {D3DFMT_D24S8, 10, 10, 40, 10},
        {D3DFMT_D16, 10, 10, 20, 10},
        // 4 x 4 blocks of 8 (DXT1) or 16 bytes, partial blocks counted whole.
        {D3DFMT_DXT1, 8, 8, 16, 2},
        {D3DFMT_DXT1, 1, 1, 8, 1},
        {D3DFMT_DXT1, 5, 9, 16, 3},
        {D3DFMT_DXT3, 4, 4, 16, 1},
        {D3DFMT_DXT5, 2, 2, 16, 1},
        {D3DFMT_DXT5, 256, 128, 1024, 32},
        // Pairs of pixels in four bytes.
        {D3DFMT_YUY2, 3, 2, 8, 2},
        {D3DFMT_UYVY, 4, 1, 8, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RowBytes(c.Format, c.Width), c.RowBytes)
            << FormatName(c.Format) << " " << c.Width;
        EXPECT_EQ(RowCount(c.Format, c.Height), c.Rows) << FormatName(c.Format) << " " << c.Height;
    }
    // A format without a known pixel size measures zero bytes, whether it is a named enumerator or
    // a number such as 37 that is cast in.
    EXPECT_EQ(RowBytes(D3DFMT_UNKNOWN, 4), 0u);
    EXPECT_EQ(RowBytes(D3DFMT_MULTI2_ARGB8, 4), 0u);
    EXPECT_EQ(RowBytes(static_cast<D3DFORMAT>(37), 4), 0u);
}

TEST(FormatInfo, MipChainsHalveToOne) {
    struct Case {
        UINT Width;
        UINT Height;
        UINT Depth;
        UINT Levels;
    };
    // The largest of the three extents sets the count: 8 x 8 x 32 runs 32, 16, 8, 4, 2, 1 and has
    // 6 levels. Halving rounds down, so 5 goes 5, 2, 1 for 3 levels. One zero extent makes the
    // whole chain empty.
    const Case cases[] = {
        {1, 1, 1, 1},     {2, 1, 1, 2}, {256, 256, 1, 9}, {256, 64, 1, 9}, {100, 64, 1, 7},
        {4096, 1, 1, 13}, {3, 5, 1, 3}, {8, 8, 32, 6},    {0, 4, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MipLevelCount(c.Width, c.Height, c.Depth), c.Levels)
            << c.Width << "x" << c.Height << "x" << c.Depth;
    }
    const UINT widths[] = {100, 50, 25, 12, 6, 3, 1};
    for (UINT level = 0; level < 7; ++level) {
        EXPECT_EQ(MipExtent(100, level), widths[level]);
    }
    // An extent never drops below 1, though 64 halved 12 times would be 0. Level 40 exceeds the 32
    // bits of a UINT, where a bare shift by the level would be undefined in C++.
    EXPECT_EQ(MipExtent(64, 12), 1u);
    EXPECT_EQ(MipExtent(64, 40), 1u);
}

TEST(FormatInfo, DepthAndStencilBits) {
    struct Case {
        D3DFORMAT Format;
        bool Depth;
        UINT DepthBits;
        UINT StencilBits;
        bool Lockable;
    };
    // Unused bits are not counted: D24X4S4 reports 24 and 4, not 32 in all. L16 has 16 bits per
    // pixel yet is a colour format, so its depth size is 0.
    const Case cases[] = {
        {D3DFMT_D16_LOCKABLE, true, 16, 0, true}, {D3DFMT_D32, true, 32, 0, false},
        {D3DFMT_D15S1, true, 15, 1, false},       {D3DFMT_D24S8, true, 24, 8, false},
        {D3DFMT_D24X8, true, 24, 0, false},       {D3DFMT_D24X4S4, true, 24, 4, false},
        {D3DFMT_D16, true, 16, 0, false},         {D3DFMT_D32F_LOCKABLE, true, 32, 0, true},
        {D3DFMT_D24FS8, true, 24, 8, false},      {D3DFMT_L16, false, 0, 0, false},
        {D3DFMT_A8R8G8B8, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsDepthFormat(c.Format), c.Depth) << FormatName(c.Format);
        EXPECT_EQ(FormatDepthBits(c.Format), c.DepthBits) << FormatName(c.Format);
        EXPECT_EQ(FormatStencilBits(c.Format), c.StencilBits) << FormatName(c.Format);
        EXPECT_EQ(IsLockableDepthFormat(c.Format), c.Lockable) << FormatName(c.Format);
    }
}

TEST(FormatInfo, Names) {
    // Wrapping the result in std::string compares the text; two plain char pointers would be
    // compared by address.
    EXPECT_EQ(std::string(FormatName(D3DFMT_X8R8G8B8)), "D3DFMT_X8R8G8B8");
    EXPECT_EQ(std::string(FormatName(D3DFMT_DXT3)), "D3DFMT_DXT3");
    EXPECT_EQ(std::string(FormatName(D3DFMT_CxV8U8)), "D3DFMT_CxV8U8");
    EXPECT_EQ(std::string(FormatName(D3DFMT_UNKNOWN)), "UNKNOWN");
    // A value with no name gives the same text as D3DFMT_UNKNOWN, so the name alone cannot tell
    // the two apart.
    EXPECT_EQ(std::string(FormatName(static_cast<D3DFORMAT>(118))), "UNKNOWN");
}

TEST(PixelMemory, PitchIsRowRoundedToFourPlusPadding) {
    struct Case {
        D3DFORMAT Format;
        UINT Width;
        UINT Padding;
        UINT Pitch;
    };
    // The pitch stays a multiple of four even if the padding is not: R5G6B5 at width 3 has 6 bytes
    // per row, and padding 5 gives 12, not 13.
    const Case cases[] = {
        {D3DFMT_A8R8G8B8, 10, 0, 40},  {D3DFMT_R8G8B8, 3, 0, 12}, {D3DFMT_L8, 5, 0, 8},
        {D3DFMT_A8R8G8B8, 10, 12, 52}, {D3DFMT_R5G6B5, 3, 5, 12}, {D3DFMT_DXT1, 16, 8, 40},
    };
    for (const Case& c : cases) {
        PixelMemory memory;
        ASSERT_EQ(memory.Allocate(c.Format, c.Width, 4, 1, c.Padding), S_OK);
        EXPECT_EQ(memory.RowPitch(), c.Pitch) << FormatName(c.Format);
        // Multiplies by Rows() and not by the height of 4, because a block format stores fewer
        // rows than it has pixel lines.
        EXPECT_EQ(memory.Size(), static_cast<std::size_t>(c.Pitch) * memory.Rows());
    }
    PixelMemory memory;
    // An unknown format or a zero extent is refused, and the object still holds no memory
    // afterwards.
    EXPECT_EQ(memory.Allocate(D3DFMT_UNKNOWN, 4, 4, 1, 0), E_INVALIDARG);
    EXPECT_EQ(memory.Allocate(D3DFMT_A8R8G8B8, 0, 4, 1, 0), E_INVALIDARG);
    EXPECT_EQ(memory.Data(), nullptr);
}

// New memory reads zero also when it is a kept block that held a picture; memory told that
// its rows are all overwritten is not zeroed first, but the bytes between its rows are.
TEST(PixelMemory, NewMemoryReadsZeroUnlessItsRowsAreAllOverwritten) {
    // True for an empty range too, so the padding check below means something only because the
    // pitch exceeds the row by 4 bytes.
    const auto allAre = [](const std::uint8_t* bytes, std::size_t size, std::uint8_t value) {
        return std::all_of(bytes, bytes + size, [value](std::uint8_t b) { return b == value; });
    };
    {
        PixelMemory used; // 1 MB: kept for the next allocation of its size
        ASSERT_EQ(used.Allocate(D3DFMT_A8R8G8B8, 512, 512, 1, 0), S_OK);
        std::memset(used.Data(), 0xAB, used.Size());
    }
    {
        PixelMemory again;
        ASSERT_EQ(again.Allocate(D3DFMT_A8R8G8B8, 512, 512, 1, 0), S_OK);
        EXPECT_TRUE(allAre(again.Data(), again.Size(), 0)) << "a kept block is zeroed";
        // Dirties the block again, with another value, so that stale bytes would show up in the
        // padding of the next allocation.
        std::memset(again.Data(), 0xCD, again.Size());
    }
    PixelMemory padded; // rows of 2,044 bytes in a pitch of 2,048: the same 1 MB
    ASSERT_EQ(padded.Allocate(D3DFMT_A8R8G8B8, 511, 512, 1, 4), S_OK);
    // Guards the premise of the test: 2,048 * 512 is exactly the size released above. With another
    // size the kept block might not be used, and zero padding would prove nothing.
    ASSERT_EQ(padded.Size(), std::size_t{1} << 20);
    // A promise about the rows only, which the loop below keeps by filling RowBytes() of each row
    // and leaving the padding alone.
    padded.WillOverwriteAll();
    for (UINT row = 0; row < padded.Rows(); ++row) {
        std::memset(padded.Address(0, row), 0x11, padded.RowBytes());
    }
    for (UINT row = 0; row < padded.Rows(); ++row) {
        const std::uint8_t* bytes = padded.Address(0, row);
        ASSERT_TRUE(allAre(bytes, padded.RowBytes(), 0x11)) << "row " << row;
        ASSERT_TRUE(allAre(bytes + padded.RowBytes(), padded.RowPitch() - padded.RowBytes(), 0))
            << "the padding of row " << row;
    }
}

TEST(PixelConversion, ColoursRoundTripThroughEachPacking) {
    struct Case {
        D3DFORMAT Format;
        DWORD Written;
        DWORD Read;
    };
    // Narrowing drops the low bits: in A4R4G4B4 0x4F becomes 4 and reads 0x44, although 5 would be
    // nearer. Widening repeats the high bits, so 0x80 in R5G6B5 reads 0x84 from five bits (16) and
    // 0x82 from six (32). One-bit alpha is the top bit, hence 0x80 reads 0xFF and 0x7F reads 0.
    // Formats without alpha read as opaque, and A8 reads with black colour.
    const Case cases[] = {
        {D3DFMT_A8R8G8B8, 0x80FF4020, 0x80FF4020}, {D3DFMT_X8R8G8B8, 0x00123456, 0xFF123456},
        {D3DFMT_A8B8G8R8, 0x11223344, 0x11223344}, {D3DFMT_R8G8B8, 0x00ABCDEF, 0xFFABCDEF},
        {D3DFMT_R5G6B5, 0xFFFF0000, 0xFFFF0000},   {D3DFMT_R5G6B5, 0xFF00FF00, 0xFF00FF00},
        {D3DFMT_R5G6B5, 0xFF808080, 0xFF848284},   {D3DFMT_A1R5G5B5, 0x80FFFFFF, 0xFFFFFFFF},
        {D3DFMT_A1R5G5B5, 0x7F0000FF, 0x000000FF}, {D3DFMT_X1R5G5B5, 0x00FF0000, 0xFFFF0000},
        {D3DFMT_A4R4G4B4, 0x8F4F2F1F, 0x88442211}, {D3DFMT_A8, 0x7F123456, 0x7F000000},
        {D3DFMT_L8, 0xFFFFFFFF, 0xFFFFFFFF},       {D3DFMT_A2R10G10B10, 0xFFFF0000, 0xFFFF0000},
    };
    for (const Case& c : cases) {
        std::uint8_t pixel[4] = {};
        ASSERT_TRUE(CanConvertColor(c.Format)) << FormatName(c.Format);
        WriteColor(c.Format, pixel, c.Written);
        EXPECT_EQ(ReadColor(c.Format, pixel), c.Read) << FormatName(c.Format);
    }
    std::uint8_t pixel[2] = {};
    WriteColor(D3DFMT_R5G6B5, pixel, 0xFFFF0000);
    EXPECT_EQ(pixel[0], 0x00);
    EXPECT_EQ(pixel[1], 0xF8); // red in the top five bits of the little-endian word
    EXPECT_FALSE(CanConvertColor(D3DFMT_DXT1));
    EXPECT_FALSE(CanConvertColor(D3DFMT_R32F));
}

TEST(PixelConversion, DepthAndStencilFillTheirBits) {
    // The filler differs from every byte written below, so an untouched byte can be recognised.
    std::uint8_t pixel[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    // The last two arguments select depth and stencil separately. Stencil is the low byte of the
    // little-endian word and depth the upper 24 bits, so pixel[3] is the top of the depth value.
    WriteDepthStencil(D3DFMT_D24S8, pixel, 1.0f, 0x5A, true, false);
    EXPECT_EQ(pixel[0], 0xAA); // stencil untouched
    EXPECT_EQ(pixel[3], 0xFF);
    WriteDepthStencil(D3DFMT_D24S8, pixel, 0.0f, 0x5A, false, true);
    EXPECT_EQ(pixel[0], 0x5A);
    EXPECT_EQ(pixel[3], 0xFF); // depth untouched
    // Depth beyond 1.0 is clamped, giving 0xFFFF. The stencil flag is set as well, although D16
    // has no stencil bits.
    WriteDepthStencil(D3DFMT_D16, pixel, 2.0f, 0, true, true);
    EXPECT_EQ(pixel[0], 0xFF);
    EXPECT_EQ(pixel[1], 0xFF);
}

TEST(ShaderCode, VersionsOfEachKind) {
    struct Case {
        ShaderKind Kind;
        DWORD Token;
        bool Known;
    };
    // The high word must match the kind, 0xFFFE for vertex and 0xFFFF for pixel, and the low word
    // holds major and minor version. Minor version 4 is thus known for pixel shaders (0x0104) but
    // not for vertex shaders.
    const Case cases[] = {
        {ShaderKind::Vertex, 0xFFFE0101, true},  {ShaderKind::Vertex, 0xFFFE0200, true},
        {ShaderKind::Vertex, 0xFFFE0201, true},  {ShaderKind::Vertex, 0xFFFE0300, true},
        {ShaderKind::Vertex, 0xFFFE0104, false}, {ShaderKind::Vertex, 0xFFFF0200, false},
        {ShaderKind::Pixel, 0xFFFF0104, true},   {ShaderKind::Pixel, 0xFFFF0300, true},
        {ShaderKind::Pixel, 0xFFFF0105, false},  {ShaderKind::Pixel, 0xFFFF0400, false},
        {ShaderKind::Pixel, 0xFFFE0200, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsShaderVersion(c.Kind, c.Token), c.Known) << std::hex << c.Token;
    }
}

TEST(ShaderCode, MeasuresToTheEndToken) {
    // vs_1_1: dcl_position v0; def c0 with a raw float that looks like an end token; m4x4
    // oPos, v0, c0; a comment holding an end token; end.
    const std::vector<DWORD> vs11 = {0xFFFE0101, 0x0000001F, 0x80000000, 0x900F0000, 0x00000051,
                                     0xA00F0000, 0x0000FFFF, 0x3F800000, 0x00000000, 0x3F800000,
                                     0x00000014, 0xC00F0000, 0x90E40000, 0xA0E40000, 0x0002FFFE,
                                     0x0000FFFF, 0x12345678, 0x0000FFFF};
    std::size_t tokens = 0;
    ASSERT_TRUE(MeasureShaderCode(vs11.data(), vs11.size(), tokens));
    EXPECT_EQ(tokens, vs11.size());

    // ps_2_0: instruction lengths in the tokens; mov r0, c0 (length 2); end.
    const std::vector<DWORD> ps20 = {0xFFFF0200, 0x02000001, 0x800F0000, 0xA0E40000, 0x0000FFFF};
    ASSERT_TRUE(MeasureShaderCode(ps20.data(), ps20.size(), tokens));
    // The count includes the version and end tokens: 1 + 3 + 1.
    EXPECT_EQ(tokens, 5u);

    EXPECT_FALSE(MeasureShaderCode(ps20.data(), 4, tokens)); // the end lies beyond
    // The instruction claims 15 further tokens where one is left, so the walk must fail instead of
    // stepping past the buffer.
    const std::vector<DWORD> runaway = {0xFFFF0200, 0x0F000001, 0x0000FFFF};
    EXPECT_FALSE(MeasureShaderCode(runaway.data(), runaway.size(), tokens));
    EXPECT_FALSE(MeasureShaderCode(nullptr, 10, tokens));
}
