// Pixel tests of what the device fills itself: clears bounded by the viewport and the scissor
// rectangle, and StretchRect between targets, read back and compared with reference pictures.

#include <cstdlib>
#include <string>

#include "platform/d3d9/tests/D3D9TestSupport.h"
#include "platform/d3d9/tests/PixelTestSupport.h"

namespace {

using d3d9test::LayerTest;
using d3d9test::Ref;
using d3d9test::RgbaImage;

// Paints flat colours into render targets with Clear and StretchRect, reads them back to system
// memory and checks them in two ways. Hand-picked pixels on both sides of an edge must have the
// exact colour, and the picture as a whole is held against its reference within the tolerance.
// PixelTest supplies the device, makes the targets and turns the RGBA bytes back into a D3DCOLOR.
// The PixelCompare test needs no device: it loads the clear test's reference picture, changes one
// channel and checks where the comparison begins to fail.
constexpr D3DCOLOR kBackground = 0xFF203040;
constexpr D3DCOLOR kViewportColor = 0xFFE02010;
constexpr D3DCOLOR kScissorColor = 0xFF10C040;

class PixelTest : public LayerTest {
protected:
    // The base SetUp runs first because CreateDevice belongs to the layer it prepares. A device
    // that cannot be made fails the test here, before its body uses m_device.
    void SetUp() override {
        LayerTest::SetUp();
        ASSERT_EQ(CreateDevice(), D3D_OK);
    }

    // A refused creation is recorded with EXPECT, as ASSERT cannot be used in a function that
    // returns a value. The caller therefore tests the returned reference before drawing. The
    // target is not lockable, so its pixels are reached through ReadTarget.
    Ref<IDirect3DSurface9> Target(UINT width, UINT height) {
        Ref<IDirect3DSurface9> target;
        EXPECT_EQ(m_device->CreateRenderTarget(width, height, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE,
                                               0, FALSE, target.Out(), nullptr),
                  D3D_OK);
        return target;
    }

    static void ExpectPixel(const RgbaImage& image, UINT x, UINT y, D3DCOLOR color) {
        const std::uint8_t* p = image.At(x, y);
        // The image holds R, G, B, A while D3DCOLOR is 0xAARRGGBB: bytes E0 20 10 FF become
        // 0xFFE02010. The casts come before the shifts because a byte promotes to int, where 0xFF
        // << 24 does not fit.
        const D3DCOLOR got = static_cast<D3DCOLOR>(p[3]) << 24 | static_cast<D3DCOLOR>(p[0]) << 16 |
                             static_cast<D3DCOLOR>(p[1]) << 8 | p[2];
        EXPECT_EQ(got, color) << "at (" << x << ", " << y << ")";
    }
};

TEST_F(PixelTest, ClearsKeepToTheViewportAndScissorAndStretchRectScales) {
    Ref<IDirect3DSurface9> scene = Target(64, 48);
    ASSERT_TRUE(scene);
    ASSERT_EQ(m_device->SetRenderTarget(0, scene.Get()), D3D_OK);
    // Setting render target 0 also resets the viewport to the whole target, so this clear reaches
    // all 64 x 48 pixels and leaves a known colour outside the later, smaller ones.
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0), D3D_OK);
    // A viewport in the upper left part: Direct3D's rows count from the top.
    const D3DVIEWPORT9 viewport = {8, 4, 32, 24, 0.0f, 1.0f};
    ASSERT_EQ(m_device->SetViewport(&viewport), D3D_OK);
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, kViewportColor, 1.0f, 0), D3D_OK);
    // The scissor rectangle cuts the next clear down to where it meets the viewport.
    const RECT scissor = {24, 16, 60, 44};
    // The right and bottom edges are exclusive. The viewport spans x 8 to 39 and y 4 to 27, the
    // scissor rectangle x 24 to 59 and y 16 to 43, so the next clear may touch x 24 to 39 and y 16
    // to 27.
    ASSERT_EQ(m_device->SetScissorRect(&scissor), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE), D3D_OK);
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, kScissorColor, 1.0f, 0), D3D_OK);

    RgbaImage sceneImage;
    ASSERT_TRUE(d3d9test::ReadTarget(m_device.Get(), scene.Get(), sceneImage));
    // The probes sit one pixel apart across the edges: x 7 and y 3 lie just outside the viewport,
    // x 23 just left of the scissor rectangle, x 40 and y 28 just past the viewport's far edges.
    ExpectPixel(sceneImage, 7, 4, kBackground);
    ExpectPixel(sceneImage, 8, 3, kBackground);
    ExpectPixel(sceneImage, 8, 4, kViewportColor);
    ExpectPixel(sceneImage, 23, 27, kViewportColor);
    ExpectPixel(sceneImage, 24, 16, kScissorColor);
    ExpectPixel(sceneImage, 39, 27, kScissorColor);
    ExpectPixel(sceneImage, 40, 27, kBackground);
    ExpectPixel(sceneImage, 39, 28, kBackground);
    EXPECT_TRUE(d3d9test::MatchesReference(sceneImage, "clear_viewport_scissor"));

    // The upper left quarter doubled onto a second target of the same size.
    Ref<IDirect3DSurface9> copy = Target(64, 48);
    ASSERT_TRUE(copy);
    const RECT quarter = {0, 0, 32, 24};
    // A null destination rectangle means the whole target, so 32 x 24 pixels fill 64 x 48. Point
    // filtering copies colours unmixed, which lets the probes below ask for exact values.
    ASSERT_EQ(m_device->StretchRect(scene.Get(), &quarter, copy.Get(), nullptr, D3DTEXF_POINT),
              D3D_OK);
    RgbaImage copyImage;
    ASSERT_TRUE(d3d9test::ReadTarget(m_device.Get(), copy.Get(), copyImage));
    // Halving a coordinate gives its source pixel: (15, 7) comes from (7, 3), (16, 8) from (8, 4),
    // the viewport's first pixel, and (63, 47) from (31, 23), inside the scissored part.
    ExpectPixel(copyImage, 15, 7, kBackground);
    ExpectPixel(copyImage, 16, 8, kViewportColor);
    ExpectPixel(copyImage, 63, 47, kScissorColor);
    EXPECT_TRUE(d3d9test::MatchesReference(copyImage, "stretch_quarter"));
}

TEST(PixelCompare, TheToleranceBoundsEachChannelAndAFailureSaysWhere) {
    // In update mode a comparison writes its image as the reference, so this test would replace a
    // good picture with its altered one.
    const char* update = std::getenv("ZORVIK_UPDATE_REFERENCES");
    if (update != nullptr && std::string(update) == "1") {
        GTEST_SKIP() << "references are being rewritten";
    }
    RgbaImage image;
    ASSERT_TRUE(d3d9test::ReadPng(
        std::string(ZORVIK_D3D9_REFERENCE_DIR) + "/clear_viewport_scissor.png", image));
    ASSERT_EQ(image.Width, 64u);
    // Index (5 * 64 + 9) * 4 + 1 is the green byte of pixel (9, 5). The clear test paints 0x20
    // there, so the additions stay far from wrapping at 255. A difference of 2 equals the default
    // tolerance and still passes.
    image.Pixels[(5 * 64 + 9) * 4 + 1] += 2;
    EXPECT_TRUE(d3d9test::MatchesReference(image, "clear_viewport_scissor"));
    // The change adds to the one before, making the difference 3, one past the tolerance.
    image.Pixels[(5 * 64 + 9) * 4 + 1] += 1;
    const testing::AssertionResult off =
        d3d9test::MatchesReference(image, "clear_viewport_scissor");
    EXPECT_FALSE(off);
    EXPECT_NE(std::string(off.message()).find("pixel (9, 5) channel 1"), std::string::npos)
        << off.message();
    RgbaImage written;
    EXPECT_TRUE(d3d9test::ReadPng("pixel_failures/clear_viewport_scissor.difference.png", written));
    // The difference picture holds the plain distance, unscaled: 3 in the altered channel and 0 at
    // a pixel left alone.
    EXPECT_EQ(written.At(9, 5)[1], 3);
    EXPECT_EQ(written.At(0, 0)[1], 0);

    const testing::AssertionResult missing = d3d9test::MatchesReference(image, "no_such_picture");
    EXPECT_FALSE(missing);
    EXPECT_NE(std::string(missing.message()).find("no reference"), std::string::npos);
}

TEST_F(PixelTest, ReadTargetWidensA16BitTargetAndRefusesALayoutItCannotRead) {
    // A 16-bit target (the back buffer of a 16-bit display mode) reads as opaque 8-bit
    // channels: 5 and 6 bits widened with their top bits repeated below.
    Ref<IDirect3DSurface9> packed;
    ASSERT_EQ(m_device->CreateRenderTarget(16, 8, D3DFMT_R5G6B5, D3DMULTISAMPLE_NONE, 0, FALSE,
                                           packed.Out(), nullptr),
              D3D_OK);
    ASSERT_EQ(m_device->SetRenderTarget(0, packed.Get()), D3D_OK);
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF8000, 1.0f, 0), D3D_OK);
    RgbaImage image;
    ASSERT_TRUE(d3d9test::ReadTarget(m_device.Get(), packed.Get(), image));
    ASSERT_EQ(image.Width, 16u);
    ASSERT_EQ(image.Height, 8u);
    ASSERT_EQ(image.Pixels.size(), 16u * 8u * 4u);
    // Green 0x80 is stored in six bits as 32 and widens to 32 << 2 | 32 >> 4 = 130, or 0x82. Red's
    // full five bits widen to 0xFF. The last pixel is probed, so a wrong row step would show as
    // well.
    ExpectPixel(image, 15, 7, 0xFFFF8200);

    // A layout of another width is refused, not read past its rows.
    Ref<IDirect3DSurface9> wide;
    ASSERT_EQ(m_device->CreateRenderTarget(16, 8, D3DFMT_A16B16G16R16F, D3DMULTISAMPLE_NONE, 0,
                                           FALSE, wide.Out(), nullptr),
              D3D_OK);
    EXPECT_FALSE(d3d9test::ReadTarget(m_device.Get(), wide.Get(), image));
}

} // namespace
