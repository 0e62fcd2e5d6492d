/*
 * Checks block compression, packed and half-float pixel formats, and box resampling, against known
 * bytes or bounds on the error. In the pixel codec tests RegionOver sizes a byte vector and
 * describes it as a PixelRegion, WriteRegion encodes a ColorImage into it, and ReadRegion decodes
 * the same bytes into a second image. The region points into the vector, so the vector must
 * outlive it, and calling RegionOver again on that vector ends the use of the earlier region.
 * Block tests work on 16 pixels at a time without a region.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/d3d9/detail/ExtensionServices.h"
#include "platform/d3dx9/D3DX9TextureValues.h"
#include "platform/d3dx9/detail/D3DX9BlockCodec.h"
#include "platform/d3dx9/detail/D3DX9ColorImage.h"
#include "platform/d3dx9/detail/D3DX9PixelCodec.h"
#include "platform/d3dx9/detail/D3DX9RegionLoader.h"

using d3dx9::Color;
using d3dx9::ColorImage;
using d3dx9::PixelRegion;

namespace {

// A region over a vector of bytes, rows packed.
PixelRegion RegionOver(std::vector<std::uint8_t>& bytes, D3DFORMAT format, UINT width, UINT height,
                       UINT depth = 1) {
    const UINT rowBytes = d3d9::RowBytes(format, width);
    const UINT slice = rowBytes * d3d9::RowCount(format, height);
    // The vector is sized before data() is taken below, since assign may move its storage. The
    // product with depth is made in size_t, so it can't wrap at 32 bits.
    bytes.assign(std::size_t{slice} * depth, 0);
    return {format, width, height, depth, bytes.data(), rowBytes, slice};
}

float Error(const Color& a, const Color& b) {
    // The largest difference in any one channel, alpha included, so one bad channel isn't averaged
    // away by three good ones.
    return std::fmax(std::fmax(std::fabs(a.r - b.r), std::fabs(a.g - b.g)),
                     std::fmax(std::fabs(a.b - b.b), std::fabs(a.a - b.a)));
}

} // namespace

TEST(D3DXBlockCodec, KnownBlocksDecode) {
    // DXT1, four steps: c0 = white, c1 = black; indices 0, 1, 2, 3 across the first row.
    const std::uint8_t four[8] = {0xFF, 0xFF, 0x00, 0x00, 0xE4, 0, 0, 0};
    Color pixels[16];
    d3dx9::DecodeBlock(D3DFMT_DXT1, four, pixels);
    EXPECT_FLOAT_EQ(pixels[0].r, 1.0f);
    EXPECT_FLOAT_EQ(pixels[1].r, 0.0f);
    EXPECT_NEAR(pixels[2].g, 2.0f / 3.0f, 1e-6);
    EXPECT_NEAR(pixels[3].b, 1.0f / 3.0f, 1e-6);
    EXPECT_FLOAT_EQ(pixels[3].a, 1.0f);

    // DXT1, three steps and transparency: c0 <= c1, index 3 is transparent black.
    const std::uint8_t three[8] = {0x00, 0x00, 0xFF, 0xFF, 0xE4, 0, 0, 0};
    d3dx9::DecodeBlock(D3DFMT_DXT1, three, pixels);
    EXPECT_NEAR(pixels[2].r, 0.5f, 1e-6);
    EXPECT_FLOAT_EQ(pixels[3].a, 0.0f);
    EXPECT_FLOAT_EQ(pixels[3].r, 0.0f);

    // DXT5 alpha: a0 = 255 > a1 = 0, index 2 is 6/7 of the way to a0; the colour block takes
    // four steps whatever the order.
    std::uint8_t dxt5[16] = {0xFF, 0x00, 0x02, 0,    0,    0, 0, 0,
                             0x00, 0x00, 0xFF, 0xFF, 0xE4, 0, 0, 0};
    // Pixel 1 has alpha index 0, which is a0 itself, or 1. The colours run from black to white
    // here, so index 2 is a third of the way to white.
    d3dx9::DecodeBlock(D3DFMT_DXT5, dxt5, pixels);
    EXPECT_NEAR(pixels[0].a, 6.0f / 7.0f, 1e-6);
    EXPECT_FLOAT_EQ(pixels[1].a, 1.0f);
    EXPECT_NEAR(pixels[2].r, 1.0f / 3.0f, 1e-6) << "DXT5 colours never take the three-step layout";
    EXPECT_FLOAT_EQ(pixels[3].a, 1.0f);

    // DXT5 with a0 <= a1: indices 6 and 7 are 0 and 255.
    dxt5[0] = 10;
    dxt5[1] = 20;
    // Alpha indices are three bits wide: pixel 0 takes bits 0 to 2 and pixel 1 bits 3 to 5.
    dxt5[2] = 0x06 | 0x07 << 3;
    d3dx9::DecodeBlock(D3DFMT_DXT5, dxt5, pixels);
    EXPECT_FLOAT_EQ(pixels[0].a, 0.0f);
    EXPECT_FLOAT_EQ(pixels[1].a, 1.0f);
}

TEST(D3DXBlockCodec, EncodingKeepsWhatTheFormatCanHold) {
    const D3DFORMAT formats[] = {D3DFMT_DXT1, D3DFMT_DXT2, D3DFMT_DXT3, D3DFMT_DXT4, D3DFMT_DXT5};
    for (D3DFORMAT format : formats) {
        // A ramp from dark red to light cyan lies on one line: four steps come close.
        Color ramp[16];
        for (int i = 0; i < 16; ++i) {
            const float t = static_cast<float>(i) / 15.0f;
            ramp[i] = {0.8f - 0.6f * t, 0.1f + 0.8f * t, 0.1f + 0.8f * t, 1.0f};
        }
        // Sized for the 16-byte formats; DXT1 uses the first 8 bytes.
        std::uint8_t block[16] = {};
        d3dx9::EncodeBlock(format, ramp, block);
        Color back[16];
        d3dx9::DecodeBlock(format, block, back);
        for (int i = 0; i < 16; ++i) {
            // The widest channel spans 0.8, so four even steps lie about 0.267 apart and a pixel
            // is at most about 0.133 from the nearest. The bound of 0.15 leaves a little room for
            // rounding the end colours to 5 and 6 bits.
            EXPECT_LT(Error(ramp[i], back[i]), 0.15f) << d3d9::FormatName(format) << " " << i;
        }
    }

    // DXT1 keeps transparency; DXT3 keeps 4-bit and DXT5 interpolated alpha.
    Color holes[16];
    for (int i = 0; i < 16; ++i) {
        // The opaque pixels share one colour, so the block's colour steps are enough and the small
        // bound below holds.
        holes[i] = i % 3 == 0 ? Color{0, 0, 0, 0} : Color{0.0f, 0.5f, 1.0f, 1.0f};
    }
    std::uint8_t block[16] = {};
    Color back[16];
    d3dx9::EncodeBlock(D3DFMT_DXT1, holes, block);
    d3dx9::DecodeBlock(D3DFMT_DXT1, block, back);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(back[i].a, holes[i].a) << i;
        EXPECT_LT(Error(back[i], holes[i]), 0.03f) << i;
    }
    Color alphas[16];
    for (int i = 0; i < 16; ++i) {
        // The alphas are i / 15, exactly the 16 levels of a 4-bit channel, so DXT3 has to return
        // them without loss.
        alphas[i] = {1.0f, 1.0f, 1.0f, static_cast<float>(i) / 15.0f};
    }
    d3dx9::EncodeBlock(D3DFMT_DXT3, alphas, block);
    d3dx9::DecodeBlock(D3DFMT_DXT3, block, back);
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(back[i].a, alphas[i].a) << i;
    }
    // Eight alpha levels from 0 to 1 lie 1/7 apart, so the nearest is at most 1/14 away. The extra
    // 1e-3 allows for rounding.
    d3dx9::EncodeBlock(D3DFMT_DXT5, alphas, block);
    d3dx9::DecodeBlock(D3DFMT_DXT5, block, back);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(back[i].a, alphas[i].a, 1.0f / 14.0f + 1e-3f) << i;
    }
}

TEST(D3DXPixelCodec, HalfFloatsRoundAndSaturate) {
    // A value, the 16 bits it must be stored as, and the float those bits read back as.
    struct Case {
        float Value;
        std::uint16_t Half;
        float Back;
    };
    // 65504 is the largest finite half, so 1e6 becomes infinity. 1/3 is rounded and reads back
    // slightly smaller. 2^-24 is the smallest value above zero and 2^-14 the smallest normal one.
    const Case cases[] = {
        {1.0f, 0x3C00, 1.0f},
        {-2.0f, 0xC000, -2.0f},
        {0.0f, 0x0000, 0.0f},
        {65504.0f, 0x7BFF, 65504.0f},
        {1e6f, 0x7C00, INFINITY},
        {1.0f / 3.0f, 0x3555, 0.333251953125f},
        {std::ldexp(1.0f, -24), 0x0001, std::ldexp(1.0f, -24)},
        {std::ldexp(1.0f, -14), 0x0400, std::ldexp(1.0f, -14)},
    };
    for (const Case& c : cases) {
        ColorImage image;
        ASSERT_EQ(image.Allocate(1, 1, 1), S_OK);
        image.At(0, 0) = {c.Value, 0.0f, 0.0f, 1.0f};
        std::vector<std::uint8_t> bytes;
        const PixelRegion region = RegionOver(bytes, D3DFMT_R16F, 1, 1);
        ASSERT_EQ(d3dx9::WriteRegion(image, region), S_OK);
        // The two bytes are joined low byte first.
        EXPECT_EQ(bytes[0] | bytes[1] << 8, c.Half) << c.Value;
        ColorImage back;
        ASSERT_EQ(d3dx9::ReadRegion(region, back), S_OK);
        // The comparison can be exact because a float represents every half value without
        // rounding.
        EXPECT_EQ(back.At(0, 0).r, c.Back) << c.Value;
        EXPECT_EQ(back.At(0, 0).g, 1.0f) << "a channel the format lacks reads as 1";
    }
}

TEST(D3DXPixelCodec, SignedChannelsSpanMinusOneToOne) {
    ColorImage image;
    ASSERT_EQ(image.Allocate(3, 1, 1), S_OK);
    image.At(0, 0) = {-1.0f, 1.0f, 0.0f, 0.0f};
    image.At(1, 0) = {-2.0f, 0.5f, 0.0f, 0.0f}; // clamped
    image.At(2, 0) = {0.0f, 0.0f, 0.0f, 0.0f};
    std::vector<std::uint8_t> bytes;
    const PixelRegion region = RegionOver(bytes, D3DFMT_V8U8, 3, 1);
    ASSERT_EQ(d3dx9::WriteRegion(image, region), S_OK);
    // A channel is scaled by 127 and stored in two's complement: -1 is -127 or 0x81, 1 is 0x7F,
    // and 0.5 gives 63.5, rounded to 64 or 0x40. The -2 is clamped and stored like -1.
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x81, 0x7F, 0x81, 0x40, 0x00, 0x00}));
    ColorImage back;
    ASSERT_EQ(d3dx9::ReadRegion(region, back), S_OK);
    EXPECT_FLOAT_EQ(back.At(0, 0).r, -1.0f);
    EXPECT_FLOAT_EQ(back.At(0, 0).g, 1.0f);
    bytes[0] = 0x80; // the one value below -1 reads as -1
    ASSERT_EQ(d3dx9::ReadRegion(region, back), S_OK);
    EXPECT_FLOAT_EQ(back.At(0, 0).r, -1.0f);

    // L6V5U5: U and V signed, L unsigned above them.
    ASSERT_EQ(image.Allocate(1, 1, 1), S_OK);
    image.At(0, 0) = {1.0f, -1.0f, 1.0f, 1.0f};
    const PixelRegion packed = RegionOver(bytes, D3DFMT_L6V5U5, 1, 1);
    ASSERT_EQ(d3dx9::WriteRegion(image, packed), S_OK);
    // A signed 5-bit channel is scaled by 15, so 1 is 0x0F and -1 is -15, or 0x11 in five bits.
    // The unsigned 6-bit channel holds 63, or 0x3F, for 1.
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 0x0F | 0x11 << 5 | 0x3F << 10);

    // CxV8U8 stores U and V and reads back the third component of a unit vector.
    image.At(0, 0) = {0.6f, 0.0f, 0.0f, 1.0f};
    const PixelRegion normal = RegionOver(bytes, D3DFMT_CxV8U8, 1, 1);
    ASSERT_EQ(d3dx9::WriteRegion(image, normal), S_OK);
    ASSERT_EQ(d3dx9::ReadRegion(normal, back), S_OK);
    // The third component is sqrt(1 - 0.6 * 0.6) = 0.8. The tolerance covers storing 0.6 in 8
    // bits.
    EXPECT_NEAR(back.At(0, 0).b, 0.8f, 0.01f);
}

TEST(D3DXPixelCodec, FormatsWithoutAConversionAreRefused) {
    const D3DFORMAT refused[] = {D3DFMT_P8,   D3DFMT_A8P8, D3DFMT_YUY2,
                                 D3DFMT_UYVY, D3DFMT_D16,  D3DFMT_D24S8};
    for (D3DFORMAT format : refused) {
        EXPECT_FALSE(d3dx9::CanConvertFormat(format)) << d3d9::FormatName(format);
        std::vector<std::uint8_t> bytes;
        // The region itself is well formed, so it is the format that the calls below refuse.
        const PixelRegion region = RegionOver(bytes, format, 2, 2);
        ColorImage image;
        EXPECT_EQ(d3dx9::ReadRegion(region, image), E_NOTIMPL);
        // The image gets the region's size before writing, so a mismatch in size can't be the
        // reason for the refusal.
        ASSERT_EQ(image.Allocate(2, 2, 1), S_OK);
        EXPECT_EQ(d3dx9::WriteRegion(image, region), E_NOTIMPL);
    }
    ColorImage image;
    EXPECT_EQ(image.Allocate(0, 1, 1), E_INVALIDARG);
    // This asks for 2^29 pixels. The failure has to come back as a result code and not as an
    // exception.
    EXPECT_EQ(image.Allocate(16384, 16384, 2), E_OUTOFMEMORY);
}

TEST(D3DXResample, OddSidesHalveOverTheAreasTheyCover) {
    // A 5-pixel row halved by box filtering: each result pixel covers 2.5 source pixels.
    ColorImage source;
    ASSERT_EQ(source.Allocate(5, 1, 1), S_OK);
    for (UINT x = 0; x < 5; ++x) {
        source.At(x, 0) = {static_cast<float>(x), 0.0f, 0.0f, 1.0f};
    }
    ColorImage half;
    ASSERT_EQ(half.Allocate(2, 1, 1), S_OK);
    ASSERT_EQ(d3dx9::Resample(source, D3DX_FILTER_BOX, half), S_OK);
    // The first result pixel covers source pixels 0 and 1 and half of 2: (0 + 1 + 1) / 2.5 = 0.8.
    // The second covers the other half, 3 and 4: (1 + 3 + 4) / 2.5 = 3.2.
    EXPECT_FLOAT_EQ(half.At(0, 0).r, (0.0f + 1.0f + 0.5f * 2.0f) / 2.5f);
    EXPECT_FLOAT_EQ(half.At(1, 0).r, (0.5f * 2.0f + 3.0f + 4.0f) / 2.5f);
    // The weights add up to 1, so a constant channel keeps its value.
    EXPECT_FLOAT_EQ(half.At(1, 0).a, 1.0f);

    // Depth is scaled like the other sides.
    ColorImage slices;
    ASSERT_EQ(slices.Allocate(1, 1, 4), S_OK);
    for (UINT z = 0; z < 4; ++z) {
        slices.At(0, 0, z) = {static_cast<float>(z), 0.0f, 0.0f, 0.0f};
    }
    ColorImage two;
    ASSERT_EQ(two.Allocate(1, 1, 2), S_OK);
    // Slices 0 and 1 average to 0.5, and slices 2 and 3 to 2.5.
    ASSERT_EQ(d3dx9::Resample(slices, D3DX_FILTER_BOX, two), S_OK);
    EXPECT_FLOAT_EQ(two.At(0, 0, 0).r, 0.5f);
    EXPECT_FLOAT_EQ(two.At(0, 0, 1).r, 2.5f);

    EXPECT_TRUE(d3dx9::IsFilterValid(D3DX_DEFAULT));
    EXPECT_TRUE(d3dx9::IsFilterValid(D3DX_FILTER_BOX | D3DX_FILTER_MIRROR | D3DX_FILTER_DITHER));
    // Zero names no filter, and box has the highest filter number, so the next one names none
    // either. Flags such as mirror and dither may be added to a filter.
    EXPECT_FALSE(d3dx9::IsFilterValid(0));
    EXPECT_FALSE(d3dx9::IsFilterValid(D3DX_FILTER_BOX + 1));
}
