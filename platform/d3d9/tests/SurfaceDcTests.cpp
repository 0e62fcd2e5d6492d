/*
 * Checks the GDI device context that a Direct3D 9 surface hands out: what drawing through it
 * writes, when it is refused and how long it lives. The fixture fills a new surface with one known
 * byte, a test draws between GetDC and ReleaseDC, and the surface is then locked again and
 * compared byte by byte. That read has to follow ReleaseDC, because the context holds the
 * surface's lock while it is out. The pitch and height kept by the fixture describe the surface
 * made last, so they are to be read after MakeSurface.
 */
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/gdi/WinGdi.h"
#include "testkit/BoxFontWriter.h"
#include "testkit/TempFolder.h"

#include "platform/d3d9/tests/D3D9TestSupport.h"

using d3d9test::LayerTest;
using d3d9test::Ref;

namespace {

// The byte every surface byte starts as, pitch padding included.
constexpr std::uint8_t kSeed = 0x5A;

// A device and a level surface of a texture of the format and pool; every row of the surface,
// padding included, is filled with kSeed.
class SurfaceDc : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        ASSERT_EQ(CreateDevice(), D3D_OK);
    }

    // Replaces the surface and texture of an earlier call, so a test can run it once for each case
    // of a loop. An ASSERT that fails in here leaves this helper, not the test that called it.
    void MakeSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool, DWORD usage = 0) {
        m_surface.Reset();
        m_texture.Reset();
        ASSERT_EQ(m_device->CreateTexture(width, height, 1, usage, format, pool, m_texture.Out(),
                                          nullptr),
                  D3D_OK);
        ASSERT_EQ(m_texture->GetSurfaceLevel(0, m_surface.Out()), D3D_OK);
        m_height = height;
        // Such a surface gets no seed, and m_pitch keeps the value of the surface before it, so
        // Bytes() is of no use for it.
        if (pool == D3DPOOL_DEFAULT && (usage & D3DUSAGE_DYNAMIC) == 0) {
            return; // not lockable
        }
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(m_surface->LockRect(&locked, nullptr, 0), D3D_OK);
        m_pitch = static_cast<UINT>(locked.Pitch);
        // The fill spans pitch times height, not width times height, so that a stray write into
        // the padding shows up later.
        std::memset(locked.pBits, kSeed, static_cast<std::size_t>(m_pitch) * height);
        ASSERT_EQ(m_surface->UnlockRect(), D3D_OK);
    }

    // The surface's bytes, pitch padding included, through a fresh lock.
    std::string Bytes() {
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(m_surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        // The structure starts zeroed, so a null pointer here means no lock was given. The empty
        // string then fails the size check in the calling test before a byte is indexed.
        if (locked.pBits == nullptr) {
            return {};
        }
        EXPECT_EQ(static_cast<UINT>(locked.Pitch), m_pitch);
        // The length is passed explicitly because the pixels hold zero bytes, at which a plain C
        // string would end.
        std::string bytes(static_cast<const char*>(locked.pBits),
                          static_cast<std::size_t>(m_pitch) * m_height);
        EXPECT_EQ(m_surface->UnlockRect(), D3D_OK);
        return bytes;
    }

    Ref<IDirect3DTexture9> m_texture;
    Ref<IDirect3DSurface9> m_surface;
    // Bytes from one row to the next, padding included, as reported by the lock in MakeSurface.
    UINT m_pitch = 0;
    UINT m_height = 0;
};

struct FormatCase {
    const char* Name;
    D3DFORMAT Format;
    D3DPOOL Pool;
    UINT Bytes; // a pixel
};

// The formats a surface hands out device contexts for, in the pools they are made in.
const FormatCase kFormats[] = {
    {"R8G8B8", D3DFMT_R8G8B8, D3DPOOL_SCRATCH, 3},
    {"A8R8G8B8", D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, 4},
    {"X8R8G8B8", D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, 4},
};

TEST_F(SurfaceDc, FillRectWritesTheRectangleOnlyAndLeavesThePadding) {
    // The padding has to be set before the surface is made, since its pitch is expected to include
    // it. For seven pixels that means at least 7 * 3 + 8 = 29 bytes, or 36 with four-byte pixels.
    d3d9::SetPitchPadding(8);
    for (const FormatCase& format : kFormats) {
        SCOPED_TRACE(format.Name);
        MakeSurface(7, 5, format.Format, format.Pool);
        ASSERT_GE(m_pitch, 7 * format.Bytes + 8); // rows padded past their pixels
        HDC dc = nullptr;
        ASSERT_EQ(m_surface->GetDC(&dc), D3D_OK);
        ASSERT_NE(dc, nullptr);
        HBRUSH brush = CreateSolidBrush(RGB(0x30, 0x20, 0x10));
        // The right and bottom edges of a RECT are exclusive, so this one covers x 1 to 2 and y 1
        // to 2.
        const RECT inside{1, 1, 3, 3};
        const RECT pastTheEdge{5, 3, 40, 40}; // clipped to x 5..6, y 3..4
        EXPECT_NE(FillRect(dc, &inside, brush), 0);
        EXPECT_NE(FillRect(dc, &pastTheEdge, brush), 0);
        // FillRect takes the brush as an argument and does not leave it selected, so it can be
        // deleted while the context is still out.
        EXPECT_TRUE(DeleteObject(brush));
        ASSERT_EQ(m_surface->ReleaseDC(dc), D3D_OK);

        const std::string bytes = Bytes();
        ASSERT_EQ(bytes.size(), static_cast<std::size_t>(m_pitch) * 5);
        for (UINT y = 0; y < 5; y++) {
            for (UINT i = 0; i < m_pitch; i++) {
                const UINT x = i / format.Bytes;
                // The bound on i keeps the padding out. With three-byte pixels byte 21 gives x =
                // 7, which would otherwise pass x >= 5 and be taken for a filled pixel in rows 3
                // and 4.
                const bool filled = i < 7 * format.Bytes &&
                                    ((x >= 1 && x < 3 && y >= 1 && y < 3) || (x >= 5 && y >= 3));
                // Blue, green, red, and a fourth byte of 0 as GDI fills a 32-bit DIB.
                const std::uint8_t pixel[4] = {0x10, 0x20, 0x30, 0x00};
                // With three-byte pixels the index runs from 0 to 2, so the fourth entry is used
                // for the 32-bit formats alone.
                const std::uint8_t wanted = filled ? pixel[i % format.Bytes] : kSeed;
                ASSERT_EQ(static_cast<std::uint8_t>(bytes[y * m_pitch + i]), wanted)
                    << "row " << y << ", byte " << i;
            }
        }
    }
}

// Text is compared with an exact picture here, which works because the test brings its own font,
// whose glyphs are plain boxes of known size.
TEST_F(SurfaceDc, DrawsTwoLevelBoxTextIntoAThreeBytePixelSurface) {
    TempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    ASSERT_TRUE(WriteDefaultBoxFont(folder, "box.ttf"));
    const std::string fontFile = folder.PathOf("box.ttf");
    ASSERT_EQ(AddFontResourceA(fontFile.c_str()), 1);
    LOGFONTA description{};
    // A negative height asks GDI for a character height in pixels; a positive one would be matched
    // against the cell height, internal leading included.
    description.lfHeight = -kDefaultBoxPixelSize;
    description.lfWeight = FW_NORMAL;
    description.lfCharSet = HANGUL_CHARSET;
    // Without smoothing a pixel is either text colour or untouched, so the check below needs no
    // values between 0x00 and 0xFF.
    description.lfQuality = NONANTIALIASED_QUALITY;
    // The structure was zeroed and one byte fewer than the array is copied, so the face name stays
    // terminated even if it is cut.
    std::strncpy(description.lfFaceName, kDefaultBoxFamily, LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectA(&description);
    ASSERT_NE(font, nullptr);

    d3d9::SetPitchPadding(4);
    constexpr UINT kWidth = 24;
    constexpr UINT kHeight = 20;
    MakeSurface(kWidth, kHeight, D3DFMT_R8G8B8, D3DPOOL_SCRATCH);
    HDC dc = nullptr;
    ASSERT_EQ(m_surface->GetDC(&dc), D3D_OK);
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    // Smaller than the surface on purpose: columns 22 and 23 and rows 18 and 19 must still hold
    // the seed after the fill and the text.
    const RECT cell{0, 0, 22, 18};
    EXPECT_NE(FillRect(dc, &cell, black), 0);
    HGDIOBJ previous = SelectObject(dc, font);
    ASSERT_NE(previous, nullptr);
    EXPECT_NE(SetBkMode(dc, TRANSPARENT), 0);
    SetTextColor(dc, RGB(255, 255, 255));
    // "A" (box 6 x 10, advance 8) then "W" (box 10 x 10): a 16-pixel cell at (1, 1), so both
    // boxes cover rows 7 to 16; "A" columns 1 to 6, "W" columns 9 to 18.
    EXPECT_TRUE(TextOutA(dc, 1, 1, "AW", 2));
    // The font has to leave the context before it is deleted below, since GDI does not free a font
    // that is still selected.
    SelectObject(dc, previous);
    ASSERT_EQ(m_surface->ReleaseDC(dc), D3D_OK);
    EXPECT_TRUE(DeleteObject(black));
    EXPECT_TRUE(DeleteObject(font));

    const std::string bytes = Bytes();
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(m_pitch) * kHeight);
    for (UINT y = 0; y < kHeight; y++) {
        for (UINT i = 0; i < m_pitch; i++) {
            const UINT x = i / 3;
            std::uint8_t wanted = kSeed;
            if (i < kWidth * 3 && x < 22 && y < 18) {
                // "W" starts at 1 + 8 = 9 while the box of "A" ends at column 6, so columns 7 and
                // 8 between them must stay black.
                const bool glyph = y >= 7 && y <= 16 && ((x >= 1 && x <= 6) || (x >= 9 && x <= 18));
                wanted = glyph ? 0xFF : 0x00;
            }
            ASSERT_EQ(static_cast<std::uint8_t>(bytes[y * m_pitch + i]), wanted)
                << "row " << y << ", byte " << i;
        }
    }
    EXPECT_TRUE(RemoveFontResourceA(fontFile.c_str()));
}

// Text differs from FillRect, which writes 0 into the fourth byte: here that byte must keep its
// seed in drawn and undrawn pixels alike.
TEST_F(SurfaceDc, TextLeavesTheAlphaByteOfFourBytePixels) {
    MakeSurface(16, 16, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    HDC dc = nullptr;
    ASSERT_EQ(m_surface->GetDC(&dc), D3D_OK);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    EXPECT_TRUE(TextOutA(dc, 0, 0, "WW", 2));
    ASSERT_EQ(m_surface->ReleaseDC(dc), D3D_OK);
    const std::string bytes = Bytes();
    int drawn = 0;
    for (UINT y = 0; y < 16; y++) {
        for (UINT x = 0; x < 16; x++) {
            const char* pixel = bytes.data() + y * m_pitch + x * 4;
            // White text changes the blue byte from 0x5A, so a changed blue byte counts as a drawn
            // pixel.
            drawn += static_cast<std::uint8_t>(pixel[0]) != kSeed ? 1 : 0;
            ASSERT_EQ(static_cast<std::uint8_t>(pixel[3]), kSeed) << "at " << x << ", " << y;
        }
    }
    // No font was selected, so the shapes are not known. The count just proves that something was
    // drawn, without which the alpha check would pass on an untouched surface.
    EXPECT_GT(drawn, 10);
}

TEST_F(SurfaceDc, RefusesContextsItCannotHandOut) {
    struct Case {
        const char* Name;
        D3DFORMAT Format;
        D3DPOOL Pool;
        DWORD Usage;
        bool Locked;
    };
    const Case cases[] = {
        {"another format", D3DFMT_R5G6B5, D3DPOOL_MANAGED, 0, false},
        {"a surface that cannot be locked", D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, 0, false},
        {"a locked surface", D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, 0, true},
        {"a locked three-byte surface", D3DFMT_R8G8B8, D3DPOOL_SCRATCH, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        MakeSurface(8, 8, c.Format, c.Pool, c.Usage);
        D3DLOCKED_RECT locked{};
        // The lock is taken by the test itself, so that GetDC meets a surface already in use.
        if (c.Locked) {
            ASSERT_EQ(m_surface->LockRect(&locked, nullptr, 0), D3D_OK);
        }
        HDC dc = nullptr;
        EXPECT_EQ(m_surface->GetDC(&dc), D3DERR_INVALIDCALL);
        EXPECT_EQ(dc, nullptr);
        // The handle is still null here, so this also shows that a refused GetDC leaves nothing to
        // release.
        EXPECT_EQ(m_surface->ReleaseDC(dc), D3DERR_INVALIDCALL);
        if (c.Locked) {
            // The unlock succeeds, which shows that the refused GetDC and ReleaseDC left the
            // caller's lock in place.
            EXPECT_EQ(m_surface->UnlockRect(), D3D_OK);
        }
    }
    // This surface would grant a context, as the first test shows, so the null pointer is the sole
    // reason for the refusal.
    MakeSurface(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    EXPECT_EQ(m_surface->GetDC(nullptr), D3DERR_INVALIDCALL);
}

TEST_F(SurfaceDc, OneContextAtATimeHoldsTheLockUntilItIsGivenBack) {
    for (const FormatCase& format : kFormats) {
        SCOPED_TRACE(format.Name);
        MakeSurface(8, 8, format.Format, format.Pool);
        HDC dc = nullptr;
        ASSERT_EQ(m_surface->GetDC(&dc), D3D_OK);
        HDC second = nullptr;
        EXPECT_EQ(m_surface->GetDC(&second), D3DERR_INVALIDCALL);
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(m_surface->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL);
        // The lock belongs to the context, so UnlockRect cannot end it; ReleaseDC has to.
        EXPECT_EQ(m_surface->UnlockRect(), D3DERR_INVALIDCALL);
        // The context stays the surface's: no bitmap can be selected into it, nor can it be
        // deleted as a memory context.
        EXPECT_FALSE(DeleteDC(dc));
        // A valid context of another origin: ReleaseDC must compare handles, not just accept a
        // live one. The refusals must also leave the surface's own context out, or the release
        // below would fail.
        HDC other = CreateCompatibleDC(nullptr);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(m_surface->ReleaseDC(other), D3DERR_INVALIDCALL);
        EXPECT_EQ(m_surface->ReleaseDC(nullptr), D3DERR_INVALIDCALL);
        EXPECT_TRUE(DeleteDC(other));

        ASSERT_EQ(m_surface->ReleaseDC(dc), D3D_OK);
        EXPECT_EQ(m_surface->ReleaseDC(dc), D3DERR_INVALIDCALL);
        // The handle given back names nothing any more.
        HBRUSH brush = CreateSolidBrush(0);
        const RECT all{0, 0, 8, 8};
        EXPECT_EQ(FillRect(dc, &all, brush), 0);
        EXPECT_TRUE(DeleteObject(brush));
        // Lock and GetDC both work again, so ReleaseDC gave up the lock as well as the context.
        ASSERT_EQ(m_surface->LockRect(&locked, nullptr, 0), D3D_OK);
        EXPECT_EQ(m_surface->UnlockRect(), D3D_OK);
        ASSERT_EQ(m_surface->GetDC(&dc), D3D_OK);
        EXPECT_EQ(m_surface->ReleaseDC(dc), D3D_OK);
    }
    // A surface that goes with its context out frees the context.
    MakeSurface(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    HDC dc = nullptr;
    ASSERT_EQ(m_surface->GetDC(&dc), D3D_OK);
    // Both references have to go, because a level surface keeps its texture alive and the texture
    // owns the level. SetBkMode then returns 0, its answer for a handle that is no longer valid.
    m_surface.Reset();
    m_texture.Reset();
    EXPECT_FALSE(SetBkMode(dc, OPAQUE));
}

} // namespace
