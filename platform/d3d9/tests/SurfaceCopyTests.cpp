/*
 * Exercises a Direct3D 9 device through its public interface, checking clears, stretches,
 * pool-to-pool updates, render target read-back, front buffer capture, the gamma ramp and the
 * cursor, as well as how surface memory is reused. A shared fixture makes a windowed 64 by 32
 * device per test, and results are judged by copying pixels into lockable system memory and
 * comparing exact values. Read-backs are snapshots, so a test has to fetch a new copy after
 * drawing again. Refused calls are checked by their error code next to calls that succeed, which
 * pins the limit between the two. The last two tests also use the layer's own counter of kept
 * pixel memory and rely on blocks being handed from a freed surface to a new one.
 */
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d9/detail/PixelMemory.h"
#include "platform/d3d9/tests/D3D9TestSupport.h"
#include "platform/system/WindowClientOrigin.h"

using d3d9test::LayerTest;
using d3d9test::PresentParameters;
using d3d9test::Ref;
using d3d9test::TestWindow;

namespace {

// Fixture for the tests below. Besides the device it offers three helpers that build on each
// other: Surface makes a plain surface, BackBufferCopy uses it as the destination of a read-back,
// and PixelAt reads one pixel out of the result.
class SurfaceCopies : public LayerTest {
protected:
    // The base class goes first because the device is made on top of what it sets up. A failed
    // ASSERT here is fatal to the set-up, so GoogleTest skips the test body and no test runs
    // against a missing device.
    void SetUp() override {
        LayerTest::SetUp();
        // Set before the device and any surface of the test exist. With padded rows, code that
        // takes width * 4 as the row step lands on the wrong pixel and fails the comparison, where
        // tightly packed rows would hide the mistake.
        d3d9::SetPitchPadding(8); // every copy here must step by the pitch
        ASSERT_EQ(CreateDevice(PresentParameters(64, 32)), D3D_OK);
    }

    // Some tests record a client origin for the shared test window. It is dropped here so that a
    // later test which sets none, such as the one expecting its frame at the screen's top left,
    // doesn't inherit it.
    void TearDown() override {
        ForgetWindowClientOrigin(TestWindow());
        LayerTest::TearDown();
    }

    // Uses EXPECT because GoogleTest's ASSERT macros return void and can't be used in a function
    // that returns a value. A failed creation is therefore reported but the caller carries on, so
    // a test that depends on the surface may want its own check.
    Ref<IDirect3DSurface9> Surface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool) {
        Ref<IDirect3DSurface9> surface;
        EXPECT_EQ(m_device->CreateOffscreenPlainSurface(width, height, format, pool, surface.Out(),
                                                        nullptr),
                  D3D_OK);
        return surface;
    }

    // The pixel at (x, y) of a 32-bit surface.
    static DWORD PixelAt(IDirect3DSurface9* surface, UINT x, UINT y) {
        // The surface must be lockable and not already locked, since this takes and releases a
        // lock of its own. Callers that hold a lock have to unlock first.
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        DWORD pixel = 0;
        // The offset is whole rows of Pitch bytes plus four bytes per pixel: (63, 31) lies at 31 *
        // Pitch + 252. Copying the bytes avoids reading a DWORD through a pointer of another type.
        std::memcpy(&pixel,
                    static_cast<std::uint8_t*>(locked.pBits) +
                        static_cast<std::size_t>(y) * static_cast<UINT>(locked.Pitch) + x * 4,
                    4);
        surface->UnlockRect();
        return pixel;
    }

    // Reads the back buffer back into system memory.
    Ref<IDirect3DSurface9> BackBufferCopy() {
        Ref<IDirect3DSurface9> back;
        EXPECT_EQ(m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, back.Out()), D3D_OK);
        // GetRenderTargetData wants a system memory destination of the source's size and format,
        // so the fixed 64 by 32 X8R8G8B8 ties this helper to the back buffer made in SetUp. After
        // a Reset to another size it would fail; the full-screen test reads the front buffer
        // instead.
        Ref<IDirect3DSurface9> copy = Surface(64, 32, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM);
        EXPECT_EQ(m_device->GetRenderTargetData(back.Get(), copy.Get()), D3D_OK);
        return copy;
    }
};

} // namespace

TEST_F(SurfaceCopies, ClearFillsTheViewportOrItsRectangles) {
    // With no rectangles the clear covers the whole viewport, which on a new device is the whole
    // target, so opposite corners are enough to check. This colour is also the background that the
    // clipped clear below must leave alone.
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF112233, 1.0f, 0), D3D_OK);
    Ref<IDirect3DSurface9> copy = BackBufferCopy();
    EXPECT_EQ(PixelAt(copy.Get(), 0, 0), 0xFF112233u);
    EXPECT_EQ(PixelAt(copy.Get(), 63, 31), 0xFF112233u);

    // Covers x 8 to 23 and y 4 to 11. Clear clips its rectangles to this, so the first one, x 0 to
    // 9 and y 0 to 5, shrinks to x 8 to 9 and y 4 to 5, and the second to x 20 to 23 and y 10 to
    // 11.
    const D3DVIEWPORT9 viewport = {8, 4, 16, 8, 0.0f, 1.0f};
    ASSERT_EQ(m_device->SetViewport(&viewport), D3D_OK);
    const D3DRECT rects[2] = {{0, 0, 10, 6}, {20, 10, 40, 20}};
    ASSERT_EQ(m_device->Clear(2, rects, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0), D3D_OK);
    // The earlier copy still holds the pixels from before the second clear, so the back buffer has
    // to be read again.
    copy = BackBufferCopy();
    EXPECT_EQ(PixelAt(copy.Get(), 9, 5), 0xFFFFFFFFu); // in the first rectangle and the viewport
    EXPECT_EQ(PixelAt(copy.Get(), 7, 5), 0xFF112233u); // left of the viewport
    // The last pixel of the second rectangle inside the viewport. Its right neighbour at x 24 is
    // still within the rectangle, which ends at 40, so only the viewport can have kept it
    // unchanged.
    EXPECT_EQ(PixelAt(copy.Get(), 23, 11), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(copy.Get(), 24, 11), 0xFF112233u); // right of the viewport

    // Count and pointer must agree: a count without rectangles is refused, and so are rectangles
    // with a count of 0. The next two calls use a depth outside 0 to 1 and a flag bit that is none
    // of target, depth or stencil. No flags at all is a valid clear that does nothing.
    EXPECT_EQ(m_device->Clear(1, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->Clear(0, rects, D3DCLEAR_TARGET, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.5f, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->Clear(0, nullptr, 0x10, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->Clear(0, nullptr, 0, 0, 1.0f, 0), D3D_OK);
}

TEST_F(SurfaceCopies, ClearingDepthNeedsADepthBufferWithTheBits) {
    // Succeeds with both flags, so the device starts out with a depth buffer that has stencil
    // bits. That makes the refusals below the result of the surface being taken away or replaced.
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 0.5f, 7), D3D_OK);
    ASSERT_EQ(m_device->SetDepthStencilSurface(nullptr), D3D_OK);
    EXPECT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    Ref<IDirect3DSurface9> depth16;
    // D16 has no stencil bits, so a stencil clear must fail on it while a depth clear works. The
    // lockable variant is used because the test reads the depth values back through LockRect.
    ASSERT_EQ(m_device->CreateDepthStencilSurface(64, 32, D3DFMT_D16_LOCKABLE, D3DMULTISAMPLE_NONE,
                                                  0, FALSE, depth16.Out(), nullptr),
              D3D_OK);
    ASSERT_EQ(m_device->SetDepthStencilSurface(depth16.Get()), D3D_OK);
    EXPECT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(depth16->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    std::uint16_t z = 0;
    // Row 31, byte 62 is the 16-bit value at column 31. Depth 1.0 is the largest value of the
    // format, hence 0xFFFF.
    std::memcpy(&z, static_cast<std::uint8_t*>(locked.pBits) + 31 * locked.Pitch + 62, 2);
    EXPECT_EQ(z, 0xFFFF);
    depth16->UnlockRect();
}

TEST_F(SurfaceCopies, StretchRectScalesAndConverts) {
    Ref<IDirect3DSurface9> source = Surface(4, 2, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT);
    ASSERT_EQ(m_device->ColorFill(source.Get(), nullptr, 0xFF0000FF), D3D_OK);
    // Right and bottom are exclusive, so this fills columns 2 and 3. The source is then two blue
    // columns followed by two red ones.
    const RECT right = {2, 0, 4, 2};
    ASSERT_EQ(m_device->ColorFill(source.Get(), &right, 0xFFFF0000), D3D_OK);

    Ref<IDirect3DSurface9> target;
    // Twice the source's size in both directions and in a 16-bit format, so one call has to scale
    // and convert. The TRUE makes the target lockable, which the direct read below needs.
    ASSERT_EQ(m_device->CreateRenderTarget(8, 4, D3DFMT_R5G6B5, D3DMULTISAMPLE_NONE, 0, TRUE,
                                           target.Out(), nullptr),
              D3D_OK);
    // Point filtering repeats each source pixel without blending, so the edge stays sharp: source
    // columns 0 and 1 become 0 to 3, and 2 and 3 become 4 to 7. Full blue turns into the low five
    // bits, 0x001F, and full red into the high five, 0xF800.
    ASSERT_EQ(m_device->StretchRect(source.Get(), nullptr, target.Get(), nullptr, D3DTEXF_POINT),
              D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(target->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    const auto* row = static_cast<const std::uint16_t*>(locked.pBits);
    EXPECT_EQ(row[0], 0x001F); // blue
    EXPECT_EQ(row[3], 0x001F);
    EXPECT_EQ(row[4], 0xF800); // red
    EXPECT_EQ(row[7], 0xF800);
    target->UnlockRect();

    // Into the back buffer, then read back.
    Ref<IDirect3DSurface9> back;
    m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, back.Out());
    // Four by two pixels, the source's own size, so this copy isn't scaled. Back buffer pixel (10,
    // 10) comes from source (0, 0), which is blue, and (13, 11) from source (3, 1), which is red.
    const RECT into = {10, 10, 14, 12};
    ASSERT_EQ(m_device->StretchRect(source.Get(), nullptr, back.Get(), &into, D3DTEXF_NONE),
              D3D_OK);
    back.Reset();
    Ref<IDirect3DSurface9> copy = BackBufferCopy();
    EXPECT_EQ(PixelAt(copy.Get(), 10, 10), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(copy.Get(), 13, 11), 0xFFFF0000u);
}

TEST_F(SurfaceCopies, StretchRectRefusesWhatDirect3DRefuses) {
    Ref<IDirect3DSurface9> source = Surface(16, 16, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT);
    Ref<IDirect3DSurface9> system = Surface(16, 16, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM);
    Ref<IDirect3DTexture9> plain;
    // Usage 0 makes a default pool texture that isn't a render target. Its level is refused as a
    // destination below although it has the same size and format as the source.
    ASSERT_EQ(m_device->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, plain.Out(),
                                      nullptr),
              D3D_OK);
    Ref<IDirect3DSurface9> level;
    plain->GetSurfaceLevel(0, level.Out());
    // With exclusive right and bottom edges, a and b share x and y 4 to 7, while a and c merely
    // meet at the corner (8, 8). Copying within one surface is thus refused for a to b and allowed
    // for a to c.
    const RECT a = {0, 0, 8, 8};
    const RECT b = {4, 4, 12, 12};
    const RECT c = {8, 8, 16, 16};
    const RECT outside = {8, 8, 17, 16};
    EXPECT_EQ(m_device->StretchRect(system.Get(), nullptr, source.Get(), nullptr, D3DTEXF_NONE),
              D3DERR_INVALIDCALL)
        << "system memory";
    EXPECT_EQ(m_device->StretchRect(source.Get(), nullptr, level.Get(), nullptr, D3DTEXF_NONE),
              D3DERR_INVALIDCALL)
        << "into a texture that is no render target";
    EXPECT_EQ(m_device->StretchRect(source.Get(), &a, source.Get(), &b, D3DTEXF_NONE),
              D3DERR_INVALIDCALL)
        << "overlapping";
    EXPECT_EQ(m_device->StretchRect(source.Get(), &a, source.Get(), &c, D3DTEXF_NONE), D3D_OK);
    // The source rectangle ends at 17 on a surface 16 wide, so it is refused rather than clipped.
    EXPECT_EQ(m_device->StretchRect(source.Get(), &outside, source.Get(), &a, D3DTEXF_NONE),
              D3DERR_INVALIDCALL);
    // The same rectangles were accepted a few lines up with no filter, so the refusal here comes
    // from the filter alone.
    EXPECT_EQ(m_device->StretchRect(source.Get(), &a, source.Get(), &c, D3DTEXF_ANISOTROPIC),
              D3DERR_INVALIDCALL);
}

TEST_F(SurfaceCopies, UpdateSurfaceAndUpdateTextureCopyIntoTheDefaultPool) {
    Ref<IDirect3DTexture9> staging;
    // A level count of 0 asks for the full chain: 16, 8, 4, 2 and 1, five levels in system memory.
    ASSERT_EQ(m_device->CreateTexture(16, 16, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                                      staging.Out(), nullptr),
              D3D_OK);
    for (UINT level = 0; level < staging->GetLevelCount(); ++level) {
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(staging->LockRect(level, &locked, nullptr, 0), D3D_OK);
        D3DSURFACE_DESC desc{};
        staging->GetLevelDesc(level, &desc);
        for (UINT y = 0; y < desc.Height; ++y) {
            // Level n is filled with the byte n + 1, so a byte found later tells which level it
            // was copied from. Filling row by row leaves the padding between rows alone.
            std::memset(static_cast<std::uint8_t*>(locked.pBits) +
                            static_cast<std::size_t>(y) * static_cast<UINT>(locked.Pitch),
                        static_cast<int>(level + 1), desc.Width * 4);
        }
        staging->UnlockRect(level);
    }
    // A destination of the lower three levels takes them from the source's level 2 on.
    Ref<IDirect3DTexture9> dynamic;
    // Dynamic usage is what lets a default pool texture be locked, so the copied levels can be
    // checked directly.
    ASSERT_EQ(m_device->CreateTexture(4, 4, 3, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                      dynamic.Out(), nullptr),
              D3D_OK);
    ASSERT_EQ(m_device->UpdateTexture(staging.Get(), dynamic.Get()), D3D_OK);
    for (UINT level = 0; level < 3; ++level) {
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(dynamic->LockRect(level, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        // Sizes are matched, not level numbers: the 4 by 4 top level takes source level 2, which
        // holds 3, and the next two take levels 3 and 4, which hold 4 and 5. Hence level + 3.
        EXPECT_EQ(static_cast<std::uint8_t*>(locked.pBits)[0], level + 3) << level;
        dynamic->UnlockRect(level);
    }
    Ref<IDirect3DTexture9> wrongFormat;
    ASSERT_EQ(m_device->CreateTexture(4, 4, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT,
                                      wrongFormat.Out(), nullptr),
              D3D_OK);
    // Refused for the format, as X8R8G8B8 and A8R8G8B8 count as different even though both have 32
    // bits. The next call is refused for its direction, from the default pool into system memory.
    EXPECT_EQ(m_device->UpdateTexture(staging.Get(), wrongFormat.Get()), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->UpdateTexture(dynamic.Get(), staging.Get()), D3DERR_INVALIDCALL);
    Ref<IDirect3DTexture9> smaller;
    // A chain of two levels, 2 by 2 and 1 by 1, that matches the last two levels of the source.
    // The destination may start anywhere down the source's chain.
    ASSERT_EQ(m_device->CreateTexture(2, 2, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, smaller.Out(),
                                      nullptr),
              D3D_OK);
    EXPECT_EQ(m_device->UpdateTexture(staging.Get(), smaller.Get()), D3D_OK);

    Ref<IDirect3DSurface9> from;
    Ref<IDirect3DSurface9> to;
    staging->GetSurfaceLevel(0, from.Out());
    dynamic->GetSurfaceLevel(0, to.Out());
    // Four by two pixels placed at (0, 2) of the 4 by 4 level, so they replace rows 2 and 3. Row 2
    // then shows 1, the fill of the source's level 0, while row 1 keeps the 3 left by
    // UpdateTexture above.
    const RECT area = {4, 4, 8, 6};
    const POINT at = {0, 2};
    ASSERT_EQ(m_device->UpdateSurface(from.Get(), &area, to.Get(), &at), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(to->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(static_cast<std::uint8_t*>(locked.pBits)[2 * locked.Pitch], 1);
    EXPECT_EQ(static_cast<std::uint8_t*>(locked.pBits)[1 * locked.Pitch], 3);
    to->UnlockRect();
    // At (2, 3) the area would end at x 6 and y 5, outside the 4 by 4 destination. The call is
    // refused as a whole instead of being clipped.
    const POINT past = {2, 3};
    EXPECT_EQ(m_device->UpdateSurface(from.Get(), &area, to.Get(), &past), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->UpdateSurface(to.Get(), nullptr, from.Get(), nullptr), D3DERR_INVALIDCALL);
}

TEST_F(SurfaceCopies, TheFrontBufferShowsWhatWasPresented) {
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF405060, 1.0f, 0), D3D_OK);
    ASSERT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(Control().PresentCount(), 1u);
    D3DDISPLAYMODE mode{};
    ASSERT_EQ(m_device->GetDisplayMode(0, &mode), D3D_OK);
    // The front buffer is read as the whole screen, so the destination has the display mode's
    // size, not the window's. It must also be A8R8G8B8 in system memory; the window-sized and the
    // X8R8G8B8 surfaces below are refused.
    Ref<IDirect3DSurface9> screen =
        Surface(mode.Width, mode.Height, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM);
    ASSERT_EQ(m_device->GetFrontBufferData(0, screen.Get()), D3D_OK);
    // The last pixel of the 64 by 32 frame, which lies at the screen's top left here because no
    // client origin was recorded. One step further on both axes is outside the frame and black.
    EXPECT_EQ(PixelAt(screen.Get(), 63, 31), 0xFF405060u);
    EXPECT_EQ(PixelAt(screen.Get(), 64, 32), 0xFF000000u) << "the rest of the screen is black";

    Ref<IDirect3DSurface9> small = Surface(64, 32, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM);
    EXPECT_EQ(m_device->GetFrontBufferData(0, small.Get()), D3DERR_INVALIDCALL);
    Ref<IDirect3DSurface9> rgb =
        Surface(mode.Width, mode.Height, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM);
    EXPECT_EQ(m_device->GetFrontBufferData(0, rgb.Get()), D3DERR_INVALIDCALL);
    // The device has a single swap chain, number 0, so 1 is out of range.
    EXPECT_EQ(m_device->GetFrontBufferData(1, screen.Get()), D3DERR_INVALIDCALL);
    const RECT part = {0, 0, 4, 4};
    EXPECT_EQ(m_device->Present(&part, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL)
        << "rectangles need the copy swap effect";
}

// A windowed frame lies on the screen at its window's client origin, clipped to the screen,
// the rest black; the frame drawn on the GL side and the one written through a lock alike.
TEST_F(SurfaceCopies, AWindowedFrameLiesAtItsWindowsClientOrigin) {
    D3DDISPLAYMODE mode{};
    ASSERT_EQ(m_device->GetDisplayMode(0, &mode), D3D_OK);
    const auto w = static_cast<LONG>(mode.Width);
    const auto h = static_cast<LONG>(mode.Height);
    // One position of the window with sample pixels for it. Coordinates are those of the screen,
    // not of the frame.
    struct Place {
        POINT Origin;
        std::vector<POINT> Inside;  // screen pixels the frame covers
        std::vector<POINT> Outside; // screen pixels that are black
    };
    // The frame covers 64 by 32 pixels from its origin: at (100, 50) that is x 100 to 163 and y 50
    // to 81, and the first two entries probe its four sides. At (-10, -5) just x 0 to 53 and y 0
    // to 26 remain visible. At (w - 20, h - 10) a corner of 20 by 10 is left, and at w + 5 nothing
    // is, so that entry has no inside pixels.
    const Place places[] = {
        {{100, 50}, {{100, 50}, {163, 81}}, {{0, 0}, {99, 50}}},
        {{100, 50}, {{100, 50}, {163, 81}}, {{164, 81}, {100, 82}}},
        {{-10, -5}, {{0, 0}, {53, 26}}, {{54, 0}, {0, 27}}},
        {{w - 20, h - 10}, {{w - 20, h - 10}, {w - 1, h - 1}}, {{w - 21, h - 1}, {100, 50}}},
        {{w + 5, 0}, {}, {{w - 1, 0}, {0, 0}}},
    };
    Ref<IDirect3DSurface9> screen =
        Surface(mode.Width, mode.Height, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM);
    for (const bool throughLock : {false, true}) {
        // The second pass writes the back buffer through a lock, which Direct3D 9 allows only if
        // the flag was given when the buffers were made, hence the Reset. The screen surface
        // survives it because it is in system memory; default pool resources would have to be
        // released first.
        if (throughLock) {
            D3DPRESENT_PARAMETERS pp = PresentParameters(64, 32);
            pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
            ASSERT_EQ(m_device->Reset(&pp), D3D_OK);
        }
        DWORD color = throughLock ? 0xFF0080FFu : 0xFF405060u;
        for (const Place& place : places) {
            SetWindowClientOrigin(TestWindow(), place.Origin);
            // Flips the lowest bit of red, green and blue, so the colour alternates between two
            // values and differs from the frame before. A stale front buffer therefore can't pass.
            // The top byte stays 0xFF, as the read-back reports it.
            color ^= 0x00010101u; // a new frame each time
            if (throughLock) {
                Ref<IDirect3DSurface9> back;
                ASSERT_EQ(m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, back.Out()),
                          D3D_OK);
                D3DLOCKED_RECT locked{};
                ASSERT_EQ(back->LockRect(&locked, nullptr, 0), D3D_OK);
                for (UINT y = 0; y < 32; ++y) {
                    for (UINT x = 0; x < 64; ++x) {
                        // Writes one pixel at a time with rows stepping by Pitch, so the padding
                        // isn't touched.
                        std::memcpy(static_cast<std::uint8_t*>(locked.pBits) +
                                        y * static_cast<UINT>(locked.Pitch) + x * 4,
                                    &color, 4);
                    }
                }
                ASSERT_EQ(back->UnlockRect(), D3D_OK);
            } else {
                ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, color, 1.0f, 0), D3D_OK);
            }
            ASSERT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
            ASSERT_EQ(m_device->GetFrontBufferData(0, screen.Get()), D3D_OK);
            // Names the pass and the origin in a failure message, as the same checks run for every
            // place in both passes.
            const std::string where = (throughLock ? "locked, at " : "drawn, at ") +
                                      std::to_string(place.Origin.x) + ", " +
                                      std::to_string(place.Origin.y);
            for (const POINT& at : place.Inside) {
                EXPECT_EQ(PixelAt(screen.Get(), static_cast<UINT>(at.x), static_cast<UINT>(at.y)),
                          color)
                    << where << ": " << at.x << ", " << at.y;
            }
            for (const POINT& at : place.Outside) {
                EXPECT_EQ(PixelAt(screen.Get(), static_cast<UINT>(at.x), static_cast<UINT>(at.y)),
                          0xFF000000u)
                    << where << ": " << at.x << ", " << at.y;
            }
        }
    }
}

// A full-screen frame lies at the top left whatever the window's recorded origin.
TEST_F(SurfaceCopies, AFullScreenFrameLiesAtTheTopLeft) {
    D3DPRESENT_PARAMETERS pp = PresentParameters(800, 600);
    pp.Windowed = FALSE;
    // A full-screen mode needs a concrete format here; D3DFMT_UNKNOWN is accepted for windowed
    // devices alone.
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_ONE;
    ASSERT_EQ(m_device->Reset(&pp), D3D_OK);
    // Recorded after the Reset and before the Present. Were it applied, the frame would start at
    // (100, 50) and the pixel at (0, 0) would be black.
    SetWindowClientOrigin(TestWindow(), {100, 50});
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF123456, 1.0f, 0), D3D_OK);
    ASSERT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    D3DDISPLAYMODE mode{};
    ASSERT_EQ(m_device->GetDisplayMode(0, &mode), D3D_OK);
    // Going full screen changes the display mode to the back buffer's size, so frame and screen
    // coincide and the corners (0, 0) and (799, 599) both belong to the frame.
    ASSERT_EQ(mode.Width, 800u);
    Ref<IDirect3DSurface9> screen =
        Surface(mode.Width, mode.Height, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM);
    ASSERT_EQ(m_device->GetFrontBufferData(0, screen.Get()), D3D_OK);
    EXPECT_EQ(PixelAt(screen.Get(), 0, 0), 0xFF123456u);
    EXPECT_EQ(PixelAt(screen.Get(), 799, 599), 0xFF123456u);
}

TEST_F(SurfaceCopies, RenderTargetsBindAndReadBack) {
    Ref<IDirect3DSurface9> target;
    ASSERT_EQ(m_device->CreateRenderTarget(32, 16, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE,
                                           target.Out(), nullptr),
              D3D_OK);
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(target->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL) << "made unlockable";
    // Bound as a second target next to the back buffer. Clear fills the bound targets together, so
    // this surface gets the colour although it isn't target 0.
    ASSERT_EQ(m_device->SetRenderTarget(1, target.Get()), D3D_OK);
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFABCDEF, 1.0f, 0), D3D_OK);
    Ref<IDirect3DSurface9> copy = Surface(32, 16, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM);
    ASSERT_EQ(m_device->GetRenderTargetData(target.Get(), copy.Get()), D3D_OK);
    EXPECT_EQ(PixelAt(copy.Get(), 31, 15), 0xFFABCDEFu);

    Ref<IDirect3DSurface9> bound;
    // Slots 0 to 3 exist. Slot 2 is valid but empty and gives NOTFOUND, while 4 is past the end
    // and gives INVALIDCALL.
    EXPECT_EQ(m_device->GetRenderTarget(2, bound.Out()), D3DERR_NOTFOUND);
    EXPECT_EQ(m_device->GetRenderTarget(4, bound.Out()), D3DERR_INVALIDCALL);
    // Slot 0 must always hold a target. Other slots may be emptied with null, as the last line of
    // this test does.
    EXPECT_EQ(m_device->SetRenderTarget(0, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->SetRenderTarget(1, copy.Get()), D3DERR_INVALIDCALL) << "no render target";
    EXPECT_EQ(m_device->SetDepthStencilSurface(target.Get()), D3DERR_INVALIDCALL);

    // Binding target 0 resets the viewport to its size.
    ASSERT_EQ(m_device->SetRenderTarget(0, target.Get()), D3D_OK);
    D3DVIEWPORT9 viewport{};
    m_device->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, 32u);
    EXPECT_EQ(viewport.Height, 16u);
    // The heights agree but the widths don't, 32 against 16, and the read-back doesn't scale. The
    // temporary surface lives until the end of the full expression, so the raw pointer stays valid
    // during the call.
    EXPECT_EQ(m_device->GetRenderTargetData(
                  target.Get(), Surface(16, 16, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM).Get()),
              D3DERR_INVALIDCALL);
    m_device->SetRenderTarget(1, nullptr);
}

TEST_F(SurfaceCopies, GammaRampAndCursor) {
    D3DGAMMARAMP ramp{};
    m_device->GetGammaRamp(0, &ramp);
    // The starting ramp is linear: entry i is i * 257, which spreads 0 to 255 over the full 16
    // bits, since 255 * 257 = 65535.
    EXPECT_EQ(ramp.red[0], 0);
    EXPECT_EQ(ramp.green[128], 128 * 257);
    EXPECT_EQ(ramp.blue[255], 65535);
    ramp.red[10] = 1234;
    m_device->SetGammaRamp(0, D3DSGR_NO_CALIBRATION, &ramp);
    D3DGAMMARAMP read{};
    m_device->GetGammaRamp(0, &read);
    EXPECT_EQ(read.red[10], 1234);

    Ref<IDirect3DSurface9> image = Surface(32, 32, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH);
    ASSERT_TRUE(image);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(image->LockRect(&locked, nullptr, 0), D3D_OK);
    const DWORD pixel = 0x80FF0000;
    // Marks the last pixel, at (31, 31), with a half-transparent red, so both the position and the
    // alpha can be recognised in the stored cursor.
    std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + 31 * locked.Pitch + 31 * 4, &pixel, 4);
    image->UnlockRect();
    ASSERT_EQ(m_device->SetCursorProperties(3, 4, image.Get()), D3D_OK);
    // The hot spot must lie inside the image, and x 32 is one past its last column. The 30-wide
    // image below is refused because cursor sizes have to be powers of two.
    EXPECT_EQ(m_device->SetCursorProperties(32, 0, image.Get()), D3DERR_INVALIDCALL);
    Ref<IDirect3DSurface9> odd = Surface(30, 32, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH);
    EXPECT_EQ(m_device->SetCursorProperties(0, 0, odd.Get()), D3DERR_INVALIDCALL);
    m_device->SetCursorPosition(100, 200, D3DCURSOR_IMMEDIATE_UPDATE);
    // ShowCursor returns the previous state, so the first call reports hidden and the second
    // reports visible.
    EXPECT_FALSE(m_device->ShowCursor(TRUE));
    EXPECT_TRUE(m_device->ShowCursor(TRUE));
    const d3d9::CursorState cursor = Control().Cursor();
    // Still the values of the one accepted call: the refused ones, with hot spots (32, 0) and (0,
    // 0) and a width of 30, must not have changed the cursor.
    EXPECT_EQ(cursor.HotSpotX, 3u);
    EXPECT_EQ(cursor.HotSpotY, 4u);
    EXPECT_EQ(cursor.Width, 32u);
    // The stored image is packed without the surface's row padding, 32 * 32 entries, so pixel (31,
    // 31) is the last one, at index 1023.
    ASSERT_EQ(cursor.Pixels.size(), 32u * 32u);
    EXPECT_EQ(cursor.Pixels[32 * 32 - 1], pixel);
    EXPECT_EQ(cursor.X, 100);
    EXPECT_EQ(cursor.Y, 200);
    EXPECT_TRUE(cursor.Visible);
}

TEST_F(SurfaceCopies, LargeSurfacesReuseTheMemoryOfThoseLetGoAndStartZeroed) {
    // A screenshot makes and drops surfaces of the screen's size every time. Blocks kept from
    // earlier tests of the process may be dropped to make room, so the counts are taken from
    // what this test lets go.
    const std::size_t keptBefore = d3d9::KeptPixelBytes();
    std::size_t size = 0;
    const void* firstBytes = nullptr;
    {
        Ref<IDirect3DSurface9> first = Surface(1024, 768, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(first->LockRect(&locked, nullptr, 0), D3D_OK);
        size = static_cast<std::size_t>(locked.Pitch) * 768;
        // Dirties the whole block, padding included. If it were reused without clearing, the later
        // pixel checks would read 0xABABABAB instead of 0.
        std::memset(locked.pBits, 0xAB, size);
        // Kept for comparing addresses only; the memory belongs to the surface, which is released
        // at the end of this scope.
        firstBytes = locked.pBits;
        first->UnlockRect();
    }
    const std::size_t keptLetGo = d3d9::KeptPixelBytes();
    EXPECT_GE(keptLetGo, size) << "kept when let go";
    // An upper bound rather than an equality, because older blocks may have been dropped to make
    // room for this one.
    EXPECT_LE(keptLetGo, keptBefore + size);
    Ref<IDirect3DSurface9> second = Surface(1024, 768, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM);
    // Taking a kept block lowers the count by exactly its size; a fresh allocation would leave the
    // count as it was.
    EXPECT_EQ(d3d9::KeptPixelBytes(), keptLetGo - size) << "taken again";
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(second->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(locked.pBits, firstBytes) << "the block the first one let go";
    // Needed before the checks below, since PixelAt locks the surface itself.
    second->UnlockRect();
    EXPECT_EQ(PixelAt(second.Get(), 0, 0), 0u) << "zeroed as new memory is";
    EXPECT_EQ(PixelAt(second.Get(), 1023, 767), 0u);
    { Ref<IDirect3DSurface9> small = Surface(64, 64, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM); }
    // The 64 by 64 surface is already gone here, and the count hasn't risen by its bytes. The
    // second large surface is still alive, so its block isn't counted either.
    EXPECT_EQ(d3d9::KeptPixelBytes(), keptLetGo - size) << "small surfaces are freed";
}

TEST_F(SurfaceCopies, SurfacesMadeInTheBlocksOfFreedOnesStartAsNew) {
    // More surfaces than the blocks kept, freed while one of them is locked and one holds a
    // second reference, then surfaces of other sizes and formats made in their place.
    std::vector<Ref<IDirect3DSurface9>> first;
    for (UINT i = 0; i < 24; ++i) {
        // Widths run from 16 to 39, so the surfaces differ in size. Each is filled with 0xCD to
        // make leftover contents visible in a later surface.
        first.push_back(Surface(16 + i, 8, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM));
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(first.back()->LockRect(&locked, nullptr, 0), D3D_OK);
        std::memset(locked.pBits, 0xCD, static_cast<std::size_t>(locked.Pitch) * 8);
        ASSERT_EQ(first.back()->UnlockRect(), D3D_OK);
    }
    D3DLOCKED_RECT held{};
    // Left locked on purpose when the vector is cleared. A later surface made in its place must
    // not take over the locked state, or its own LockRect would fail.
    ASSERT_EQ(first[3]->LockRect(&held, nullptr, 0), D3D_OK);
    first.clear();

    for (UINT i = 0; i < 24; ++i) {
        SCOPED_TRACE(i);
        // Even rounds use 32 bits per pixel and odd rounds 16, with widths from 40 to 63, none of
        // which occurred before. A size or format carried over from a freed surface would show in
        // the description.
        const D3DFORMAT format = i % 2 == 0 ? D3DFMT_X8R8G8B8 : D3DFMT_R5G6B5;
        Ref<IDirect3DSurface9> surface = Surface(40 + i, 12, format, D3DPOOL_SYSTEMMEM);
        D3DSURFACE_DESC desc{};
        ASSERT_EQ(surface->GetDesc(&desc), D3D_OK);
        EXPECT_EQ(desc.Width, 40 + i);
        EXPECT_EQ(desc.Height, 12u);
        EXPECT_EQ(desc.Format, format);
        // AddRef returns the new count, so 2 means there was one reference before. The Release
        // brings it back to 1, leaving the last one to the Ref, which frees the surface at the end
        // of the round.
        EXPECT_EQ(surface->AddRef(), 2u) << "one reference, the caller's";
        EXPECT_EQ(surface->Release(), 1u);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK)
            << "not locked from before";
        const auto* bytes = static_cast<const std::uint8_t*>(locked.pBits);
        // Just the visible bytes of a row, 160 in round 0 and 41 * 2 = 82 in round 1. The padding
        // up to Pitch isn't checked.
        const std::size_t rowBytes = (40 + i) * (format == D3DFMT_R5G6B5 ? 2u : 4u);
        for (UINT y = 0; y < 12; ++y) {
            for (std::size_t x = 0; x < rowBytes; ++x) {
                ASSERT_EQ(bytes[y * static_cast<std::size_t>(locked.Pitch) + x], 0) << y;
            }
        }
        EXPECT_EQ(surface->UnlockRect(), D3D_OK);
    }
}
