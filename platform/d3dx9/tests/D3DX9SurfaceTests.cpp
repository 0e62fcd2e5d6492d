/*
 * Tests D3DXLoadSurfaceFromSurface by filling small surfaces with known colours, loading one into
 * another and comparing raw bytes or single pixels. The cases cover format conversion, rectangles,
 * filters, colour keys, refused arguments, overlapping copies, block-compressed formats and
 * surfaces that cannot be locked. Most surfaces come from the fixture's helper in system memory,
 * where the test can fill and read them directly. Within a test, later steps often build on what
 * an earlier load left in the destination, so their order matters.
 */
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/d3dx9/tests/D3DX9TestSupport.h"

using d3d9test::Ref;
using d3dx9test::ChannelsNear;
using d3dx9test::D3DXTest;

namespace {

// D3DCOLOR order, 0xAARRGGBB, with full alpha. An untouched or keyed-out pixel is 0 and so differs
// even from kBlack.
constexpr DWORD kRed = 0xFFFF0000;
constexpr DWORD kGreen = 0xFF00FF00;
constexpr DWORD kBlue = 0xFF0000FF;
constexpr DWORD kBlack = 0xFF000000;
constexpr DWORD kWhite = 0xFFFFFFFF;

class SurfaceLoads : public D3DXTest {
protected:
    // EXPECT_EQ is used because ASSERT_EQ returns without a value and does not compile in a
    // function that returns one. A failed creation is therefore reported here, but the test goes
    // on with whatever the Ref holds. System memory is the default so that the surface can be
    // locked.
    Ref<IDirect3DSurface9> Surface(UINT width, UINT height, D3DFORMAT format,
                                   D3DPOOL pool = D3DPOOL_SYSTEMMEM) {
        Ref<IDirect3DSurface9> surface;
        EXPECT_EQ(m_device->CreateOffscreenPlainSurface(width, height, format, pool, surface.Out(),
                                                        nullptr),
                  D3D_OK);
        return surface;
    }

    // The raw bytes of the first pixel of a lockable surface.
    static std::vector<std::uint8_t> FirstPixel(IDirect3DSurface9* surface, UINT bytes) {
        // The surface must hold at least the given number of bytes, or the end iterator runs past
        // the vector.
        const std::vector<std::uint8_t> all = Bytes(surface);
        return std::vector<std::uint8_t>(all.begin(), all.begin() + bytes);
    }
};

} // namespace

TEST_F(SurfaceLoads, ScreenshotAreaIntoTwentyFourBitRgb) {
    // As a screenshot copies a window's area of the front buffer, without filtering.
    Ref<IDirect3DSurface9> screen = Surface(16, 8, D3DFMT_A8R8G8B8);
    // Each pixel encodes its own position, so a copy shifted by one column or row shows up as a
    // wrong red or green. The largest values, 15 * 10 and 7 * 20, stay within a byte.
    Fill(screen.Get(), [](UINT x, UINT y) { return D3DCOLOR_XRGB(x * 10, y * 20, 7); });
    Ref<IDirect3DSurface9> rgb = Surface(5, 3, D3DFMT_R8G8B8);
    // Right and bottom are exclusive: 9 - 4 = 5 columns and 5 - 2 = 3 rows, exactly the size of
    // the destination, so no scaling is needed.
    const RECT area = {4, 2, 9, 5};
    ASSERT_EQ(D3DXLoadSurfaceFromSurface(rgb.Get(), nullptr, nullptr, screen.Get(), nullptr, &area,
                                         D3DX_FILTER_NONE, 0),
              D3D_OK);
    const std::vector<std::uint8_t> bytes = Bytes(rgb.Get());
    // Bytes leaves out row padding: 5 pixels of 3 bytes in 3 rows make 45. With rows padded to a
    // multiple of four it would be 48, and the index below would drift.
    ASSERT_EQ(bytes.size(), 45u);
    for (UINT y = 0; y < 3; ++y) {
        for (UINT x = 0; x < 5; ++x) {
            const std::uint8_t* pixel = bytes.data() + (y * 5 + x) * 3;
            // R8G8B8 is stored low byte first, so memory order is blue, green, red. The first
            // pixel comes from (4, 2) and reads 7, 40, 40.
            EXPECT_EQ(pixel[0], 7);                      // blue first
            EXPECT_EQ(pixel[1], (2 + y) * 20) << x << y; // green
            EXPECT_EQ(pixel[2], (4 + x) * 10) << x << y; // red
        }
    }
    EXPECT_EQ(d3d9::Calls().Count("D3DXLoadSurfaceFromSurface"), 1u);
}

TEST_F(SurfaceLoads, ThirtyTwoBitRgbToTwentyFourBitsAgreesWithTheColourPath) {
    // The direct copy (no key, no scaling) and the colour path (a key no pixel has) must give
    // the same bytes, from either 32-bit source and whatever the unused byte holds. The widths
    // take the copy's groups of sixteen and four pixels and the pixels left over.
    struct Case {
        UINT Width; // of the area, which starts at (1, 1) and is 3 rows high
    };
    // For example, 47 is two groups of sixteen, three groups of four and three single pixels,
    // while 16 and 64 leave nothing over and 5 never reaches a group of sixteen.
    const Case cases[] = {{5}, {15}, {16}, {17}, {20}, {33}, {47}, {64}};
    for (const D3DFORMAT format : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8}) {
        for (const Case& c : cases) {
            // Two columns and two rows larger than the area, which leaves a border of one pixel on
            // each side. A copy that starts or ends one pixel off picks up border values.
            Ref<IDirect3DSurface9> source = Surface(c.Width + 2, 5, format);
            Fill(source.Get(), [](UINT x, UINT y) {
                // The top byte varies from pixel to pixel, so a copy that lets it leak into the
                // result is noticed. It needs no mask, since the shift drops the bits above 32.
                // Green is y * 50, at most 200 in row 4.
                return static_cast<DWORD>((x * 37 + y) << 24 | (x * 36 % 256) << 16 |
                                          (y * 50) << 8 | (201 + x) % 256);
            });
            const RECT area = {1, 1, static_cast<LONG>(c.Width + 1), 4};
            Ref<IDirect3DSurface9> direct = Surface(c.Width, 3, D3DFMT_R8G8B8);
            Ref<IDirect3DSurface9> converted = Surface(c.Width, 3, D3DFMT_R8G8B8);
            ASSERT_EQ(D3DXLoadSurfaceFromSurface(direct.Get(), nullptr, nullptr, source.Get(),
                                                 nullptr, &area, D3DX_FILTER_NONE, 0),
                      D3D_OK);
            // A key other than 0 turns keying on and so leads away from the direct copy. No pixel
            // can match it: its green is 0x34 = 52, while the source greens are multiples of 50.
            ASSERT_EQ(D3DXLoadSurfaceFromSurface(converted.Get(), nullptr, nullptr, source.Get(),
                                                 nullptr, &area, D3DX_FILTER_NONE, 0x00123456),
                      D3D_OK);
            const std::vector<std::uint8_t> bytes = Bytes(direct.Get());
            EXPECT_EQ(bytes, Bytes(converted.Get())) << d3d9::FormatName(format) << c.Width;
            ASSERT_EQ(bytes.size(), std::size_t{c.Width} * 3 * 3);
            // The checks on fixed values are needed besides the comparison, which would also pass
            // if both paths were wrong in the same way.
            EXPECT_EQ(bytes[0], 202); // blue of (1, 1)
            EXPECT_EQ(bytes[1], 50);  // green
            EXPECT_EQ(bytes[2], 36);  // red
            // The last pixel comes from x = Width. For a width of 5 its red is 180; for 64 it is
            // 2304 % 256 = 0.
            EXPECT_EQ(bytes.back(), c.Width * 36 % 256) << "red of the last pixel";
        }
    }
}

TEST_F(SurfaceLoads, PixelsAreConvertedBetweenFormats) {
    struct Case {
        D3DFORMAT Format;
        DWORD Color;                     // the A8R8G8B8 source
        std::vector<std::uint8_t> Bytes; // the first pixel of the result
    };
    // Bytes are listed in memory order, low byte first. Pure green in R5G6B5 is 0x07E0, hence E0
    // 07. Alpha 0x80 is just over one half, so it rounds to 1 in one bit and to 8 in four bits,
    // giving 0xFC00 and 0x8F00 with full red. Signed formats map full intensity to their largest
    // positive value, 0x7F or 0x7FFF, and zero to zero. In the float formats 1.0 is 0x3C00 as a
    // half and 0x3F800000 as a float. X8R8G8B8 gets 0xFF in its unused byte.
    const Case cases[] = {
        {D3DFMT_X8R8G8B8, 0x80FF8000, {0x00, 0x80, 0xFF, 0xFF}},
        {D3DFMT_R5G6B5, kGreen, {0xE0, 0x07}},
        {D3DFMT_A1R5G5B5, 0x80FF0000, {0x00, 0xFC}},
        {D3DFMT_A4R4G4B4, 0x80FF0000, {0x00, 0x8F}},
        {D3DFMT_A8, 0x40123456, {0x40}},
        {D3DFMT_L8, kWhite, {0xFF}},
        {D3DFMT_A8L8, 0x80FFFFFF, {0xFF, 0x80}},
        {D3DFMT_A8B8G8R8, 0x11223344, {0x22, 0x33, 0x44, 0x11}},
        {D3DFMT_A16B16G16R16, 0xFFFF0000, {0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF}},
        {D3DFMT_G16R16, 0xFF00FF00, {0, 0, 0xFF, 0xFF}},
        {D3DFMT_L16, kWhite, {0xFF, 0xFF}},
        {D3DFMT_V8U8, 0xFFFF0000, {0x7F, 0x00}},
        {D3DFMT_Q8W8V8U8, 0xFFFF00FF, {0x7F, 0x00, 0x7F, 0x7F}},
        {D3DFMT_V16U16, 0xFF00FF00, {0, 0, 0xFF, 0x7F}},
        {D3DFMT_R16F, 0xFFFF0000, {0x00, 0x3C}},
        {D3DFMT_G16R16F, 0xFF000000, {0, 0, 0, 0}},
        {D3DFMT_R32F, 0xFFFF0000, {0x00, 0x00, 0x80, 0x3F}},
        {D3DFMT_A32B32G32R32F,
         0xFF00FF00,
         {0, 0, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0x80, 0x3F}},
    };
    for (const Case& c : cases) {
        Ref<IDirect3DSurface9> source = SolidSurface(2, 2, D3DFMT_A8R8G8B8, c.Color);
        Ref<IDirect3DSurface9> dest;
        // The scratch pool is used because it also takes formats that the device itself does not
        // support.
        ASSERT_EQ(m_device->CreateOffscreenPlainSurface(2, 2, c.Format, D3DPOOL_SCRATCH, dest.Out(),
                                                        nullptr),
                  D3D_OK)
            << d3d9::FormatName(c.Format);
        // Source and destination have the same size and the source is one solid colour, so the
        // default filter has no differing neighbours to blend.
        ASSERT_EQ(D3DXLoadSurfaceFromSurface(dest.Get(), nullptr, nullptr, source.Get(), nullptr,
                                             nullptr, D3DX_DEFAULT, 0),
                  D3D_OK)
            << d3d9::FormatName(c.Format);
        EXPECT_EQ(FirstPixel(dest.Get(), static_cast<UINT>(c.Bytes.size())), c.Bytes)
            << d3d9::FormatName(c.Format);

        // And back: what the format holds returns unchanged.
        Ref<IDirect3DSurface9> back = Surface(2, 2, D3DFMT_A8R8G8B8);
        // The colour that comes back may differ from c.Color, because a narrow format has lost
        // bits: alpha 0x80 kept in one bit returns as 0xFF. So the test does not compare colours
        // but packs the result again and compares the packed bytes.
        ASSERT_EQ(D3DXLoadSurfaceFromSurface(back.Get(), nullptr, nullptr, dest.Get(), nullptr,
                                             nullptr, D3DX_FILTER_NONE, 0),
                  D3D_OK);
        Ref<IDirect3DSurface9> again;
        // A second surface, so that the bytes checked below cannot be left over from the first
        // conversion.
        m_device->CreateOffscreenPlainSurface(2, 2, c.Format, D3DPOOL_SCRATCH, again.Out(),
                                              nullptr);
        ASSERT_EQ(D3DXLoadSurfaceFromSurface(again.Get(), nullptr, nullptr, back.Get(), nullptr,
                                             nullptr, D3DX_FILTER_NONE, 0),
                  D3D_OK);
        EXPECT_EQ(FirstPixel(again.Get(), static_cast<UINT>(c.Bytes.size())), c.Bytes)
            << d3d9::FormatName(c.Format) << " after a round trip";
    }
}

TEST_F(SurfaceLoads, RectanglesPlaceAndScaleTheCopy) {
    Ref<IDirect3DSurface9> source = Surface(2, 2, D3DFMT_A8R8G8B8);
    const DWORD colors[4] = {kRed, kGreen, kBlue, kWhite};
    // The source reads red, green in the top row and blue, white in the bottom row.
    Fill(source.Get(), [&colors](UINT x, UINT y) { return colors[y * 2 + x]; });
    Ref<IDirect3DSurface9> dest = SolidSurface(8, 8, D3DFMT_A8R8G8B8, kBlack);
    // A 4 x 4 target for a 2 x 2 source, so each source pixel covers a 2 x 2 square. Destination
    // (4, 2) is 2 pixels into the rectangle and takes source column 1, which is green; (2, 5)
    // takes row 1, which is blue. Pixel (6, 6) lies just outside, since right and bottom are
    // exclusive.
    const RECT into = {2, 2, 6, 6};
    ASSERT_EQ(D3DXLoadSurfaceFromSurface(dest.Get(), nullptr, &into, source.Get(), nullptr, nullptr,
                                         D3DX_FILTER_POINT, 0),
              D3D_OK);
    EXPECT_EQ(PixelAt(dest.Get(), 1, 1), kBlack) << "outside the rectangle nothing changes";
    EXPECT_EQ(PixelAt(dest.Get(), 2, 2), kRed);
    EXPECT_EQ(PixelAt(dest.Get(), 3, 3), kRed);
    EXPECT_EQ(PixelAt(dest.Get(), 4, 2), kGreen);
    EXPECT_EQ(PixelAt(dest.Get(), 2, 5), kBlue);
    EXPECT_EQ(PixelAt(dest.Get(), 5, 5), kWhite);
    EXPECT_EQ(PixelAt(dest.Get(), 6, 6), kBlack);

    // A one-pixel source rectangle fills the whole destination.
    const RECT blue = {0, 1, 1, 2};
    // With no destination rectangle the whole surface is written, which also wipes out the black
    // frame. The next load relies on this blue background.
    ASSERT_EQ(D3DXLoadSurfaceFromSurface(dest.Get(), nullptr, nullptr, source.Get(), nullptr, &blue,
                                         D3DX_DEFAULT, 0),
              D3D_OK);
    EXPECT_EQ(PixelAt(dest.Get(), 0, 0), kBlue);
    EXPECT_EQ(PixelAt(dest.Get(), 7, 7), kBlue);

    // Without a filter a smaller source leaves transparent black, a larger one is cut.
    ASSERT_EQ(D3DXLoadSurfaceFromSurface(dest.Get(), nullptr, &into, source.Get(), nullptr, nullptr,
                                         D3DX_FILTER_NONE, 0),
              D3D_OK);
    // Unscaled, the source covers only (2, 2) to (3, 3), so its white corner lands here. Pixel (4,
    // 4) is inside the rectangle but past the source and is cleared to 0, while (1, 1) is outside
    // and keeps the blue of the previous load.
    EXPECT_EQ(PixelAt(dest.Get(), 3, 3), kWhite);
    EXPECT_EQ(PixelAt(dest.Get(), 4, 4), 0u);
    EXPECT_EQ(PixelAt(dest.Get(), 1, 1), kBlue);
}

TEST_F(SurfaceLoads, FiltersWeighTheSourceAsD3DXDefinesThem) {
    // Black and white side by side, widened to four pixels. Linear filtering takes the two
    // nearest pixels; past an edge the source wraps, or mirrors with the mirror bit.
    Ref<IDirect3DSurface9> source = Surface(2, 1, D3DFMT_A8R8G8B8);
    Fill(source.Get(), [](UINT x, UINT) { return x == 0 ? kBlack : kWhite; });
    struct Case {
        DWORD Filter;
        std::uint8_t Expected[4]; // the blue channel of each pixel
    };
    // The first target pixel has its centre at 0.25 in the source, where the first source centre
    // is at 0.5. Linear filtering thus gives 0.75 to black and 0.25 to the neighbour past the
    // edge. Wrapped, that neighbour is white: 255 * 0.25 is about 64. Mirrored, it is black again:
    // 0. The second pixel, at 0.75, has white as its real neighbour and gives 64 either way.
    // Without a filter, the two pixels beyond the source stay 0.
    const Case cases[] = {
        {D3DX_FILTER_POINT, {0, 0, 255, 255}},
        {D3DX_FILTER_LINEAR, {64, 64, 191, 191}},
        {D3DX_FILTER_LINEAR | D3DX_FILTER_MIRROR_U, {0, 64, 191, 255}},
        {D3DX_FILTER_TRIANGLE | D3DX_FILTER_MIRROR, {0, 64, 191, 255}},
        {D3DX_FILTER_BOX, {0, 0, 255, 255}},
        {D3DX_FILTER_NONE, {0, 255, 0, 0}},
    };
    for (const Case& c : cases) {
        Ref<IDirect3DSurface9> dest = Surface(4, 1, D3DFMT_A8R8G8B8);
        ASSERT_EQ(D3DXLoadSurfaceFromSurface(dest.Get(), nullptr, nullptr, source.Get(), nullptr,
                                             nullptr, c.Filter, 0),
                  D3D_OK);
        for (UINT x = 0; x < 4; ++x) {
            // One step of tolerance allows for rounding, as the exact weights give 63.75 and
            // 191.25.
            EXPECT_NEAR(static_cast<int>(PixelAt(dest.Get(), x, 0) & 0xFF), c.Expected[x], 1)
                << "filter " << std::hex << c.Filter << " pixel " << x;
        }
    }

    // Box filtering halves by averaging each 2 x 2 square; a triangle over a uniform area
    // keeps it.
    Ref<IDirect3DSurface9> checks = Surface(4, 4, D3DFMT_A8R8G8B8);
    // A checkerboard puts two white and two black pixels into each 2 x 2 square, so the mean is
    // 127.5, or 0x80 after rounding up. Alpha is 0xFF in both colours and stays so.
    Fill(checks.Get(), [](UINT x, UINT y) { return (x + y) % 2 == 0 ? kWhite : kBlack; });
    Ref<IDirect3DSurface9> half = Surface(2, 2, D3DFMT_A8R8G8B8);
    ASSERT_EQ(D3DXLoadSurfaceFromSurface(half.Get(), nullptr, nullptr, checks.Get(), nullptr,
                                         nullptr, D3DX_FILTER_BOX, 0),
              D3D_OK);
    EXPECT_TRUE(ChannelsNear(PixelAt(half.Get(), 1, 1), 0xFF808080, 1));
    // Here 6 x 6 shrinks to 2 x 2, a factor of three. Weights that did not add up to one would
    // brighten or darken the uniform colour.
    Ref<IDirect3DSurface9> uniform = SolidSurface(6, 6, D3DFMT_A8R8G8B8, 0xFF336699);
    ASSERT_EQ(D3DXLoadSurfaceFromSurface(half.Get(), nullptr, nullptr, uniform.Get(), nullptr,
                                         nullptr, D3DX_FILTER_TRIANGLE, 0),
              D3D_OK);
    EXPECT_TRUE(ChannelsNear(PixelAt(half.Get(), 0, 1), 0xFF336699, 1));

    // sRGB in and out: a mean of black and white in linear light is brighter than 0x80.
    Ref<IDirect3DSurface9> one = Surface(1, 1, D3DFMT_A8R8G8B8);
    ASSERT_EQ(D3DXLoadSurfaceFromSurface(one.Get(), nullptr, nullptr, source.Get(), nullptr,
                                         nullptr, D3DX_FILTER_BOX | D3DX_FILTER_SRGB, 0),
              D3D_OK);
    // Half of full linear light is about 0.735 when encoded as sRGB, and 0.735 * 255 is about 188
    // = 0xBC. Averaging the stored values directly would give 0x80.
    EXPECT_TRUE(ChannelsNear(PixelAt(one.Get(), 0, 0), 0xFFBCBCBC, 1))
        << std::hex << PixelAt(one.Get(), 0, 0);
}

TEST_F(SurfaceLoads, ColourKeyedPixelsBecomeTransparentBlack) {
    Ref<IDirect3DSurface9> source = Surface(4, 1, D3DFMT_X8R8G8B8);
    // Magenta in the even columns and green in the odd ones, so keyed and kept pixels alternate.
    Fill(source.Get(), [](UINT x, UINT) { return x % 2 == 0 ? 0xFFFF00FF : kGreen; });
    Ref<IDirect3DSurface9> dest = Surface(4, 1, D3DFMT_A8R8G8B8);
    // The key is compared with alpha included. Pixels of an X8 format count as opaque, so the key
    // carries 0xFF in its top byte.
    ASSERT_EQ(D3DXLoadSurfaceFromSurface(dest.Get(), nullptr, nullptr, source.Get(), nullptr,
                                         nullptr, D3DX_FILTER_NONE, 0xFFFF00FF),
              D3D_OK);
    // A keyed pixel loses its colour as well as its alpha: the result is 0, not a transparent
    // magenta.
    EXPECT_EQ(PixelAt(dest.Get(), 0, 0), 0u);
    EXPECT_EQ(PixelAt(dest.Get(), 1, 0), kGreen);
    EXPECT_EQ(PixelAt(dest.Get(), 2, 0), 0u);
}

TEST_F(SurfaceLoads, BadArgumentsAreRefused) {
    Ref<IDirect3DSurface9> a = Surface(8, 8, D3DFMT_A8R8G8B8);
    Ref<IDirect3DSurface9> b = Surface(8, 8, D3DFMT_A8R8G8B8);
    // In order: no width, left beyond right, a negative left, a right edge of 9 on a surface 8
    // wide, and a bottom edge of 9 on one 8 high. Each is tried as the destination and as the
    // source rectangle.
    const RECT bad[] = {{0, 0, 0, 4}, {4, 0, 2, 4}, {-1, 0, 4, 4}, {0, 0, 9, 4}, {0, 6, 4, 9}};
    for (const RECT& rect : bad) {
        EXPECT_EQ(D3DXLoadSurfaceFromSurface(a.Get(), nullptr, &rect, b.Get(), nullptr, nullptr,
                                             D3DX_DEFAULT, 0),
                  D3DERR_INVALIDCALL);
        EXPECT_EQ(D3DXLoadSurfaceFromSurface(a.Get(), nullptr, nullptr, b.Get(), nullptr, &rect,
                                             D3DX_DEFAULT, 0),
                  D3DERR_INVALIDCALL);
    }
    EXPECT_EQ(D3DXLoadSurfaceFromSurface(nullptr, nullptr, nullptr, b.Get(), nullptr, nullptr,
                                         D3DX_DEFAULT, 0),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXLoadSurfaceFromSurface(a.Get(), nullptr, nullptr, nullptr, nullptr, nullptr,
                                         D3DX_DEFAULT, 0),
              D3DERR_INVALIDCALL);
    // Zero is not the same as no filter, since D3DX_FILTER_NONE has the value 1.
    EXPECT_EQ(
        D3DXLoadSurfaceFromSurface(a.Get(), nullptr, nullptr, b.Get(), nullptr, nullptr, 0, 0),
        D3DERR_INVALIDCALL);
    // The filter types run from 1 to 5, so 9 names none of them.
    EXPECT_EQ(
        D3DXLoadSurfaceFromSurface(a.Get(), nullptr, nullptr, b.Get(), nullptr, nullptr, 9, 0),
        D3DERR_INVALIDCALL);

    // Packed YUV pixels are only copied as they are.
    Ref<IDirect3DSurface9> yuv = Surface(8, 8, D3DFMT_YUY2);
    // Well-formed arguments whose conversion is not supported get E_NOTIMPL, which callers can
    // tell apart from the D3DERR_INVALIDCALL of a bad argument.
    EXPECT_EQ(D3DXLoadSurfaceFromSurface(a.Get(), nullptr, nullptr, yuv.Get(), nullptr, nullptr,
                                         D3DX_DEFAULT, 0),
              E_NOTIMPL);
    Ref<IDirect3DSurface9> yuvCopy = Surface(8, 8, D3DFMT_YUY2);
    // Format and size agree on both sides, so the pixels are copied unchanged even though the
    // default filter is asked for.
    EXPECT_EQ(D3DXLoadSurfaceFromSurface(yuvCopy.Get(), nullptr, nullptr, yuv.Get(), nullptr,
                                         nullptr, D3DX_DEFAULT, 0),
              D3D_OK);

    // The arguments of the next call are valid, so E_FAIL can come only from the planted failure.
    d3d9::Calls().FailNext("D3DXLoadSurfaceFromSurface", E_FAIL);
    EXPECT_EQ(D3DXLoadSurfaceFromSurface(a.Get(), nullptr, nullptr, b.Get(), nullptr, nullptr,
                                         D3DX_DEFAULT, 0),
              E_FAIL);
}

TEST_F(SurfaceLoads, ASurfaceCanBeCopiedWithinItself) {
    Ref<IDirect3DSurface9> surface = Surface(4, 4, D3DFMT_A8R8G8B8);
    Fill(surface.Get(), [](UINT x, UINT) { return x < 2 ? kRed : kBlue; });
    // Columns 0 to 2 move to columns 1 to 3, so the two rectangles share columns 1 and 2.
    const RECT left = {0, 0, 3, 4};
    const RECT right = {1, 0, 4, 4};
    ASSERT_EQ(D3DXLoadSurfaceFromSurface(surface.Get(), nullptr, &right, surface.Get(), nullptr,
                                         &left, D3DX_FILTER_NONE, 0),
              D3D_OK);
    EXPECT_EQ(PixelAt(surface.Get(), 0, 0), kRed);
    EXPECT_EQ(PixelAt(surface.Get(), 1, 0), kRed);
    EXPECT_EQ(PixelAt(surface.Get(), 2, 0), kRed);
    // This pixel shows whether the overlap is handled. It must get the blue that column 2 held
    // before the copy. Copying in place from left to right would already have overwritten column 2
    // with red and would pass that on.
    EXPECT_EQ(PixelAt(surface.Get(), 3, 0), kBlue);
}

TEST_F(SurfaceLoads, CompressedSurfacesAreEncodedAndDecoded) {
    Ref<IDirect3DSurface9> source = Surface(8, 8, D3DFMT_A8R8G8B8);
    // The colour borders fall on multiples of four, so each 4 x 4 block has a single colour. Pure
    // red, green and blue also fit the 5:6:5 endpoints of the DXT formats exactly, which is why
    // the decoded pixels can be compared without tolerance.
    Fill(source.Get(), [](UINT x, UINT y) { return x < 4 ? kRed : (y < 4 ? kGreen : kBlue); });
    const D3DFORMAT formats[] = {D3DFMT_DXT1, D3DFMT_DXT3, D3DFMT_DXT5};
    for (D3DFORMAT format : formats) {
        Ref<IDirect3DSurface9> compressed = Surface(8, 8, format);
        ASSERT_EQ(D3DXLoadSurfaceFromSurface(compressed.Get(), nullptr, nullptr, source.Get(),
                                             nullptr, nullptr, D3DX_FILTER_NONE, 0),
                  D3D_OK);
        Ref<IDirect3DSurface9> back = Surface(8, 8, D3DFMT_A8R8G8B8);
        ASSERT_EQ(D3DXLoadSurfaceFromSurface(back.Get(), nullptr, nullptr, compressed.Get(),
                                             nullptr, nullptr, D3DX_FILTER_NONE, 0),
                  D3D_OK);
        EXPECT_EQ(PixelAt(back.Get(), 1, 6), kRed) << d3d9::FormatName(format);
        EXPECT_EQ(PixelAt(back.Get(), 6, 1), kGreen) << d3d9::FormatName(format);
        EXPECT_EQ(PixelAt(back.Get(), 7, 7), kBlue) << d3d9::FormatName(format);

        // A rectangle cutting through blocks, in and out, keeps the rest of the blocks.
        Ref<IDirect3DSurface9> white = SolidSurface(2, 2, D3DFMT_A8R8G8B8, kWhite);
        // The 2 x 2 rectangle covers one pixel in each of the four blocks around the centre. Each
        // block therefore has to be decoded, changed in one pixel and encoded again. It then holds
        // just two colours, which its two endpoints can represent.
        const RECT middle = {3, 3, 5, 5};
        ASSERT_EQ(D3DXLoadSurfaceFromSurface(compressed.Get(), nullptr, &middle, white.Get(),
                                             nullptr, nullptr, D3DX_FILTER_NONE, 0),
                  D3D_OK);
        Ref<IDirect3DSurface9> part = Surface(3, 3, D3DFMT_A8R8G8B8);
        // Reads pixels 2 to 4 in both directions, so part (x, y) is surface (x + 2, y + 2). Thus
        // (0, 0) is the old red of (2, 2), (1, 1) and (2, 2) are the white written at (3, 3) and
        // (4, 4), and (2, 0) is the old green of (4, 2).
        const RECT around = {2, 2, 5, 5};
        ASSERT_EQ(D3DXLoadSurfaceFromSurface(part.Get(), nullptr, nullptr, compressed.Get(),
                                             nullptr, &around, D3DX_FILTER_NONE, 0),
                  D3D_OK);
        EXPECT_EQ(PixelAt(part.Get(), 0, 0), kRed) << d3d9::FormatName(format);
        EXPECT_EQ(PixelAt(part.Get(), 1, 1), kWhite) << d3d9::FormatName(format);
        EXPECT_EQ(PixelAt(part.Get(), 2, 2), kWhite) << d3d9::FormatName(format);
        EXPECT_EQ(PixelAt(part.Get(), 2, 0), kGreen) << d3d9::FormatName(format);
    }
}

TEST_F(SurfaceLoads, UnlockableSurfacesGoThroughSystemMemory) {
    // A render target that cannot be locked is read back.
    Ref<IDirect3DSurface9> target;
    // The FALSE makes the target unlockable, so it is filled with ColorFill and the load cannot
    // simply lock it as its source.
    ASSERT_EQ(m_device->CreateRenderTarget(4, 4, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE,
                                           target.Out(), nullptr),
              D3D_OK);
    ASSERT_EQ(m_device->ColorFill(target.Get(), nullptr, kGreen), D3D_OK);
    Ref<IDirect3DSurface9> copy = Surface(4, 4, D3DFMT_A8R8G8B8);
    ASSERT_EQ(D3DXLoadSurfaceFromSurface(copy.Get(), nullptr, nullptr, target.Get(), nullptr,
                                         nullptr, D3DX_FILTER_NONE, 0),
              D3D_OK);
    // The X8 source has no alpha, and the copy must come out opaque to equal kGreen.
    EXPECT_EQ(PixelAt(copy.Get(), 3, 3), kGreen);

    // A level of a default-pool texture is written through a staging surface (a render-target
    // texture, so that the test can read it back).
    Ref<IDirect3DTexture9> texture;
    ASSERT_EQ(m_device->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                      D3DPOOL_DEFAULT, texture.Out(), nullptr),
              D3D_OK);
    Ref<IDirect3DSurface9> level;
    ASSERT_EQ(texture->GetSurfaceLevel(0, level.Out()), D3D_OK);
    Ref<IDirect3DSurface9> red = SolidSurface(2, 2, D3DFMT_A8R8G8B8, kRed);
    // Only the lower right quarter is written, so the checks below can tell a partial update from
    // one that replaces the whole level.
    const RECT corner = {2, 2, 4, 4};
    ASSERT_EQ(D3DXLoadSurfaceFromSurface(level.Get(), nullptr, &corner, red.Get(), nullptr, nullptr,
                                         D3DX_FILTER_NONE, 0),
              D3D_OK);
    Ref<IDirect3DSurface9> readable;
    // This target is lockable (TRUE), unlike the texture level. StretchRect copies the level into
    // it on the device, and PixelAt can then read it.
    ASSERT_EQ(m_device->CreateRenderTarget(4, 4, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, TRUE,
                                           readable.Out(), nullptr),
              D3D_OK);
    ASSERT_EQ(m_device->StretchRect(level.Get(), nullptr, readable.Get(), nullptr, D3DTEXF_NONE),
              D3D_OK);
    EXPECT_EQ(PixelAt(readable.Get(), 3, 3), kRed);
    // Pixel (0, 0) lies outside the corner. Going through a staging surface must not carry stray
    // contents into it.
    EXPECT_EQ(PixelAt(readable.Get(), 0, 0), 0u) << "the rest of the level is as it was";
}
