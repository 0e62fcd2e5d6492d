/*
 * Checks textures, cube textures and volume textures of the Direct3D 9 layer: creation rules, mip
 * chains, locking, reference counts, memory accounting and forced failures. The fixture creates a
 * device, Make wraps CreateTexture, and Fill and Holds write and verify a byte pattern through a
 * locked level. Many checks compare addresses, so they depend on the row pitch; a test that wants
 * padding sets it before it creates the texture. A level takes one lock at a time, so each lock is
 * given back before the next check that needs one.
 */
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/d3d9/detail/FormatInfo.h"

#include "platform/d3d9/tests/D3D9TestSupport.h"

using d3d9::Calls;
using d3d9test::LayerTest;
using d3d9test::Ref;

namespace {

class Textures : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        ASSERT_EQ(CreateDevice(), D3D_OK);
    }

    // Hands back the HRESULT unchecked, so the same helper serves successes and expected refusals.
    // The shared handle is fixed at null; the tests of that argument and of a null result pointer
    // call the device directly.
    HRESULT Make(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                 Ref<IDirect3DTexture9>& texture) {
        return m_device->CreateTexture(width, height, levels, usage, format, pool, texture.Out(),
                                       nullptr);
    }
};

// A byte pattern that tells every byte of every row apart.
std::uint8_t PatternByte(UINT row, UINT column, UINT level) {
    // The sum wraps at 256. Row 1, column 2, level 1 gives 31 + 14 + 101 + 1 = 147, while row 8,
    // column 8, level 0 gives 305, stored as 49. The level is part of it so that data landing in
    // the wrong level is noticed.
    return static_cast<std::uint8_t>(row * 31 + column * 7 + level * 101 + 1);
}

// Fills each row of a locked level with the pattern, stepping by the pitch.
void Fill(const D3DLOCKED_RECT& locked, UINT rowBytes, UINT rows, UINT level) {
    // The level must be locked for writing. Bytes between rowBytes and the pitch are left alone,
    // and the row is widened before the multiplication so that the offset is computed in size_t.
    auto* bytes = static_cast<std::uint8_t*>(locked.pBits);
    for (UINT row = 0; row < rows; ++row) {
        for (UINT column = 0; column < rowBytes; ++column) {
            bytes[static_cast<std::size_t>(row) * static_cast<UINT>(locked.Pitch) + column] =
                PatternByte(row, column, level);
        }
    }
}

// True when each row of a locked level holds the pattern.
bool Holds(const D3DLOCKED_RECT& locked, UINT rowBytes, UINT rows, UINT level) {
    // Compares the same bytes that Fill writes, given the same row size, row count and level, and
    // ignores the padding. With zero rows it is true.
    const auto* bytes = static_cast<const std::uint8_t*>(locked.pBits);
    for (UINT row = 0; row < rows; ++row) {
        for (UINT column = 0; column < rowBytes; ++column) {
            if (bytes[static_cast<std::size_t>(row) * static_cast<UINT>(locked.Pitch) + column] !=
                PatternByte(row, column, level)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

// Plain, 16-bit, one-channel, float and block-compressed formats: every level is filled
// through its pitch, locked again and read back; the pitch is never less than a row.
TEST_F(Textures, LockFillAndReadBackEachFormatFamily) {
    struct Case {
        D3DFORMAT Format;
        // Bytes in one row of the 64-pixel top level. For compressed formats it is a row of 4 x 4
        // blocks: 64 / 4 = 16 blocks, at 8 bytes each for DXT1 (128) and 16 each for DXT3 and DXT5
        // (256).
        UINT RowBytesOf64;
    };
    const Case cases[] = {
        {D3DFMT_A8R8G8B8, 256}, {D3DFMT_X8R8G8B8, 256},      {D3DFMT_R5G6B5, 128},
        {D3DFMT_A1R5G5B5, 128}, {D3DFMT_A4R4G4B4, 128},      {D3DFMT_L8, 64},
        {D3DFMT_A8L8, 128},     {D3DFMT_A16B16G16R16F, 512}, {D3DFMT_DXT1, 128},
        {D3DFMT_DXT3, 256},     {D3DFMT_DXT5, 256},
    };
    // One pass with tight rows and one with padded rows: code that steps by the row size instead
    // of the pitch can pass the first and fail the second.
    for (UINT padding : {0u, 12u}) {
        d3d9::SetPitchPadding(padding);
        for (const Case& c : cases) {
            Ref<IDirect3DTexture9> texture;
            // Asking for 0 levels gives the full chain. The longer side decides its length: 64,
            // 32, 16, 8, 4, 2, 1 makes the seven levels expected below.
            ASSERT_EQ(Make(64, 32, 0, 0, c.Format, D3DPOOL_MANAGED, texture), D3D_OK)
                << d3d9::FormatName(c.Format);
            ASSERT_EQ(texture->GetLevelCount(), 7u);
            for (UINT level = 0; level < 7; ++level) {
                D3DSURFACE_DESC desc{};
                ASSERT_EQ(texture->GetLevelDesc(level, &desc), D3D_OK);
                // Sizes are taken from the level's own description, since they shrink from level
                // to level.
                const UINT rowBytes = d3d9::RowBytes(c.Format, desc.Width);
                const UINT rows = d3d9::RowCount(c.Format, desc.Height);
                D3DLOCKED_RECT locked{};
                ASSERT_EQ(texture->LockRect(level, &locked, nullptr, 0), D3D_OK);
                if (level == 0) {
                    EXPECT_EQ(rowBytes, c.RowBytesOf64) << d3d9::FormatName(c.Format);
                }
                // For A8R8G8B8 at the top level with 12 bytes of padding, the pitch must be at
                // least 256 + 12 = 268. It is a lower bound, so the layer may round further up.
                EXPECT_GE(static_cast<UINT>(locked.Pitch), rowBytes + padding)
                    << d3d9::FormatName(c.Format);
                Fill(locked, rowBytes, rows, level);
                ASSERT_EQ(texture->UnlockRect(level), D3D_OK);
            }
            // Reading starts after all seven levels were written, so levels that share memory by
            // mistake would be caught overwriting each other.
            for (UINT level = 0; level < 7; ++level) {
                D3DSURFACE_DESC desc{};
                texture->GetLevelDesc(level, &desc);
                D3DLOCKED_RECT locked{};
                ASSERT_EQ(texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
                EXPECT_TRUE(Holds(locked, d3d9::RowBytes(c.Format, desc.Width),
                                  d3d9::RowCount(c.Format, desc.Height), level))
                    << d3d9::FormatName(c.Format) << " level " << level;
                texture->UnlockRect(level);
            }
        }
    }
}

TEST_F(Textures, PaddingMakesThePitchWiderThanARow) {
    // A row is 16 * 4 = 64 bytes, so 64 bytes of padding give the pitch of 128 checked below.
    d3d9::SetPitchPadding(64);
    Ref<IDirect3DTexture9> texture;
    ASSERT_EQ(Make(16, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(locked.Pitch, 128);
    // Pixel (0, 1) lies one pitch on, not one row of 64 bytes on.
    auto* bytes = static_cast<std::uint8_t*>(locked.pBits);
    std::memset(bytes + locked.Pitch, 0xEE, 4);
    texture->UnlockRect(0);
    // Covers the single pixel (0, 1). A lock of a part returns the address of its top left corner,
    // so the marked byte must be the first one.
    const RECT second = {0, 1, 1, 2};
    ASSERT_EQ(texture->LockRect(0, &locked, &second, 0), D3D_OK);
    EXPECT_EQ(static_cast<std::uint8_t*>(locked.pBits)[0], 0xEE);
    texture->UnlockRect(0);
}

TEST_F(Textures, MipChainsHalveEachSide) {
    Ref<IDirect3DTexture9> texture;
    ASSERT_EQ(Make(256, 64, 0, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, texture), D3D_OK);
    // The longer side, 256, needs nine levels to reach 1.
    ASSERT_EQ(texture->GetLevelCount(), 9u);
    const UINT widths[] = {256, 128, 64, 32, 16, 8, 4, 2, 1};
    // The height reaches 1 at level 6 and stays there while the width goes on halving; a side
    // never becomes 0.
    const UINT heights[] = {64, 32, 16, 8, 4, 2, 1, 1, 1};
    for (UINT level = 0; level < 9; ++level) {
        D3DSURFACE_DESC desc{};
        ASSERT_EQ(texture->GetLevelDesc(level, &desc), D3D_OK);
        EXPECT_EQ(desc.Width, widths[level]);
        EXPECT_EQ(desc.Height, heights[level]);
        EXPECT_EQ(desc.Format, D3DFMT_DXT1);
        EXPECT_EQ(desc.Type, D3DRTYPE_SURFACE);
        EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
        // The pitch is compared exactly, so this holds with no padding set. Width 256 is 64 blocks
        // of 8 bytes, or 512; widths 4, 2 and 1 all give 8.
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(level, &locked, nullptr, 0), D3D_OK);
        // A level below 4 x 4 is still one block of 8 bytes.
        EXPECT_EQ(locked.Pitch, static_cast<INT>(widths[level] >= 4 ? widths[level] / 4 * 8 : 8));
        texture->UnlockRect(level);
    }
    D3DSURFACE_DESC desc{};
    // Levels are numbered 0 to 8, so 9 is the first one refused, by each of the three calls that
    // take a level.
    EXPECT_EQ(texture->GetLevelDesc(9, &desc), D3DERR_INVALIDCALL);
    Ref<IDirect3DSurface9> surface;
    EXPECT_EQ(texture->GetSurfaceLevel(9, surface.Out()), D3DERR_INVALIDCALL);
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(texture->LockRect(9, &locked, nullptr, 0), D3DERR_INVALIDCALL);

    Ref<IDirect3DTexture9> partial;
    // A count other than 0 is taken literally, so the chain stops at three levels although nine
    // are possible.
    ASSERT_EQ(Make(256, 64, 3, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, partial), D3D_OK);
    EXPECT_EQ(partial->GetLevelCount(), 3u);
    // Ten levels are one more than 256 x 64 can be halved into, and the request is refused rather
    // than cut to nine.
    EXPECT_EQ(Make(256, 64, 10, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, partial), D3DERR_INVALIDCALL);
}

// Runs one creation per row, each with its expected result. Neighbouring rows tend to differ in
// one property, which shows what causes a refusal.
TEST_F(Textures, CreationRulesOfTheCaps) {
    struct Case {
        const char* What;
        UINT Width;
        UINT Height;
        UINT Levels;
        DWORD Usage;
        D3DFORMAT Format;
        D3DPOOL Pool;
        HRESULT Result;
    };
    // A width of 100 is accepted for one uncompressed level, but not with a mip chain or a
    // compressed format; the scratch pool accepts it with a chain, and also takes R8G8B8, which
    // the managed pool refuses. Render targets and dynamic textures pass in the default pool and
    // fail in the managed one.
    const Case cases[] = {
        {"non-power-of-two, one level", 100, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3D_OK},
        {"non-power-of-two, a chain", 100, 64, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
         D3DERR_INVALIDCALL},
        {"non-power-of-two compressed", 100, 64, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED,
         D3DERR_INVALIDCALL},
        {"scratch ignores the caps", 100, 64, 0, 0, D3DFMT_R8G8B8, D3DPOOL_SCRATCH, D3D_OK},
        {"too wide", 8192, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
        {"no width", 0, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
        {"unsupported format", 16, 16, 1, 0, D3DFMT_R8G8B8, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
        {"palettised", 16, 16, 1, 0, D3DFMT_P8, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
        {"unknown format", 16, 16, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
        {"render target", 64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
         D3D_OK},
        {"managed render target", 64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
         D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
        {"compressed render target", 64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_DXT1, D3DPOOL_DEFAULT,
         D3DERR_INVALIDCALL},
        {"managed dynamic", 64, 64, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
         D3DERR_INVALIDCALL},
        {"dynamic", 64, 64, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3D_OK},
        {"depth texture", 64, 64, 1, D3DUSAGE_DEPTHSTENCIL, D3DFMT_D24S8, D3DPOOL_DEFAULT, D3D_OK},
        {"write-only texture", 64, 64, 1, D3DUSAGE_WRITEONLY, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
         D3DERR_INVALIDCALL},
        {"unknown pool", 64, 64, 1, 0, D3DFMT_A8R8G8B8, static_cast<D3DPOOL>(4),
         D3DERR_INVALIDCALL},
    };
    for (const Case& c : cases) {
        Ref<IDirect3DTexture9> texture;
        EXPECT_EQ(Make(c.Width, c.Height, c.Levels, c.Usage, c.Format, c.Pool, texture), c.Result)
            << c.What;
        // Ties the pointer to the result: a texture is handed out exactly when creation succeeds.
        EXPECT_EQ(static_cast<bool>(texture), c.Result == D3D_OK) << c.What;
    }
    // The size, format and pool used here succeed elsewhere, so the shared handle in the first
    // call and the null result pointer in the second are what gets refused.
    IDirect3DTexture9* texture = nullptr;
    HANDLE shared = nullptr;
    EXPECT_EQ(
        m_device->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, &shared),
        D3DERR_INVALIDCALL);
    EXPECT_EQ(
        m_device->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, nullptr, nullptr),
        D3DERR_INVALIDCALL);
}

TEST_F(Textures, LockRules) {
    Ref<IDirect3DTexture9> managed;
    ASSERT_EQ(Make(32, 32, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, managed), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(managed->LockRect(0, &locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(managed->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL) << "locked twice";
    EXPECT_EQ(managed->UnlockRect(0), D3D_OK);
    EXPECT_EQ(managed->UnlockRect(0), D3DERR_INVALIDCALL) << "not locked";
    // Discarding needs a dynamic texture; the same flag is accepted further down on one made with
    // D3DUSAGE_DYNAMIC.
    EXPECT_EQ(managed->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD), D3DERR_INVALIDCALL);
    EXPECT_EQ(managed->LockRect(0, nullptr, nullptr, 0), D3DERR_INVALIDCALL);

    // In order: one pixel past the right edge, a negative left edge, no width (left and right both
    // 4), and left beyond right.
    const RECT outside[] = {{0, 0, 33, 1}, {-1, 0, 4, 4}, {4, 4, 4, 8}, {8, 8, 4, 12}};
    for (const RECT& rect : outside) {
        EXPECT_EQ(managed->LockRect(0, &locked, &rect, 0), D3DERR_INVALIDCALL)
            << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
    }
    // Serves as the base for the address comparison. Its pointer is used after the unlock for
    // arithmetic alone, which relies on the level's memory staying put between locks.
    D3DLOCKED_RECT whole{};
    ASSERT_EQ(managed->LockRect(0, &whole, nullptr, 0), D3D_OK);
    managed->UnlockRect(0);
    const RECT part = {3, 5, 10, 9};
    ASSERT_EQ(managed->LockRect(0, &locked, &part, 0), D3D_OK);
    // The offset is five rows down and three pixels of 4 bytes across; with a pitch of 128 that is
    // 5 * 128 + 12 = 652.
    EXPECT_EQ(static_cast<std::uint8_t*>(locked.pBits),
              static_cast<std::uint8_t*>(whole.pBits) + 5 * whole.Pitch + 3 * 4);
    managed->UnlockRect(0);

    // Default-pool textures lock only when made dynamic, render targets never.
    Ref<IDirect3DTexture9> plain;
    ASSERT_EQ(Make(32, 32, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, plain), D3D_OK);
    EXPECT_EQ(plain->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    Ref<IDirect3DTexture9> target;
    ASSERT_EQ(Make(32, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, target),
              D3D_OK);
    EXPECT_EQ(target->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    Ref<IDirect3DTexture9> dynamic;
    ASSERT_EQ(Make(32, 32, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, dynamic), D3D_OK);
    EXPECT_EQ(dynamic->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD), D3D_OK);
    EXPECT_EQ(dynamic->UnlockRect(0), D3D_OK);

    // Compressed rectangles lie on block corners, or end at an edge.
    Ref<IDirect3DTexture9> compressed;
    ASSERT_EQ(Make(16, 16, 1, 0, D3DFMT_DXT5, D3DPOOL_MANAGED, compressed), D3D_OK);
    // In blocks the corner (4, 8) is column 1, row 2. A DXT5 block has 16 bytes, so the address is
    // two pitches plus 16 on; with four blocks to a row that is 2 * 64 + 16 = 144.
    const RECT blocks = {4, 8, 16, 12};
    ASSERT_EQ(compressed->LockRect(0, &locked, &blocks, 0), D3D_OK);
    D3DLOCKED_RECT first{};
    compressed->UnlockRect(0);
    // Locks the whole level again just to learn its base address; the partial lock had to be given
    // back first.
    compressed->LockRect(0, &first, nullptr, 0);
    compressed->UnlockRect(0);
    EXPECT_EQ(static_cast<std::uint8_t*>(locked.pBits),
              static_cast<std::uint8_t*>(first.pBits) + 2 * first.Pitch + 16);
    // The left edge, 2, falls inside a block, and a compressed block cannot be addressed in part.
    const RECT unaligned = {2, 0, 8, 4};
    EXPECT_EQ(compressed->LockRect(0, &locked, &unaligned, 0), D3DERR_INVALIDCALL);
}

TEST_F(Textures, LevelsShareTheTexturesCount) {
    Ref<IDirect3DTexture9> texture;
    ASSERT_EQ(Make(32, 32, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture), D3D_OK);
    Ref<IDirect3DSurface9> level;
    ASSERT_EQ(texture->GetSurfaceLevel(1, level.Out()), D3D_OK);
    // One reference is held by the test and one through the level surface, and the call adds the
    // third. The Release after it restores the balance, so the later check of the lifetime stays
    // meaningful.
    EXPECT_EQ(texture->AddRef(), 3u);
    texture->Release();
    D3DSURFACE_DESC desc{};
    level->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 16u);

    Ref<IDirect3DTexture9> container;
    ASSERT_EQ(level->GetContainer(IID_IDirect3DTexture9, reinterpret_cast<void**>(container.Out())),
              D3D_OK);
    // The container is the very same object, not a wrapper made for the call.
    EXPECT_EQ(container.Get(), texture.Get());
    // GetContainer returned a counted reference. It has to go now, or it and not the surface would
    // keep the texture alive below.
    container.Reset();
    void* cube = nullptr;
    // The container is a plain texture, so asking for it as a cube texture is refused.
    EXPECT_EQ(level->GetContainer(IID_IDirect3DCubeTexture9, &cube), E_NOINTERFACE);

    // The surface keeps the texture alive on its own.
    texture.Reset();
    EXPECT_EQ(level->GetDesc(&desc), D3D_OK);
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(level->LockRect(&locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(level->UnlockRect(), D3D_OK);

    Ref<IDirect3DBaseTexture9> base;
    Ref<IDirect3DTexture9> again;
    // The test gave up its own pointer above, so the texture is now found again through its
    // surface.
    ASSERT_EQ(level->GetContainer(IID_IDirect3DTexture9, reinterpret_cast<void**>(again.Out())),
              D3D_OK);
    ASSERT_EQ(
        again->QueryInterface(IID_IDirect3DBaseTexture9, reinterpret_cast<void**>(base.Out())),
        D3D_OK);
    EXPECT_EQ(base->GetType(), D3DRTYPE_TEXTURE);
}

TEST_F(Textures, CubeFacesHoldTheirOwnPixels) {
    Ref<IDirect3DCubeTexture9> cube;
    // An edge of 16 with 0 levels gives the chain 16, 8, 4, 2, 1, so five levels.
    ASSERT_EQ(m_device->CreateCubeTexture(16, 0, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, cube.Out(),
                                          nullptr),
              D3D_OK);
    EXPECT_EQ(cube->GetLevelCount(), 5u);
    for (DWORD face = 0; face < 6; ++face) {
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(cube->LockRect(static_cast<D3DCUBEMAP_FACES>(face), 2, &locked, nullptr, 0),
                  D3D_OK);
        // Level 2 is 4 x 4, so 16 bytes are one row of four pixels. The value is the face number
        // plus one, so that face 0 writes something other than zero.
        std::memset(locked.pBits, static_cast<int>(face + 1), 16);
        cube->UnlockRect(static_cast<D3DCUBEMAP_FACES>(face), 2);
    }
    // A second loop, so that all faces are written before any is read; faces sharing memory would
    // show the value of the last one. Reading through the surface also shows that it sees the same
    // pixels as the cube's own lock.
    for (DWORD face = 0; face < 6; ++face) {
        Ref<IDirect3DSurface9> surface;
        ASSERT_EQ(cube->GetCubeMapSurface(static_cast<D3DCUBEMAP_FACES>(face), 2, surface.Out()),
                  D3D_OK);
        D3DSURFACE_DESC desc{};
        surface->GetDesc(&desc);
        EXPECT_EQ(desc.Width, 4u);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(surface->LockRect(&locked, nullptr, 0), D3D_OK);
        EXPECT_EQ(static_cast<std::uint8_t*>(locked.pBits)[0], face + 1);
        surface->UnlockRect();
    }
    Ref<IDirect3DSurface9> surface;
    // Faces are numbered 0 to 5.
    EXPECT_EQ(cube->GetCubeMapSurface(static_cast<D3DCUBEMAP_FACES>(6), 0, surface.Out()),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->CreateCubeTexture(12, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, cube.Out(),
                                          nullptr),
              D3DERR_INVALIDCALL)
        << "cube edges are powers of two on this card";
}

TEST_F(Textures, VolumesLockBoxesOfSlices) {
    Ref<IDirect3DVolumeTexture9> volume;
    ASSERT_EQ(m_device->CreateVolumeTexture(8, 4, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                            volume.Out(), nullptr),
              D3D_OK);
    // The longest side, 8, decides the count: 8, 4, 2, 1.
    EXPECT_EQ(volume->GetLevelCount(), 4u);
    D3DVOLUME_DESC desc{};
    ASSERT_EQ(volume->GetLevelDesc(1, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 4u);
    EXPECT_EQ(desc.Height, 2u);
    EXPECT_EQ(desc.Depth, 2u);
    D3DLOCKED_BOX whole{};
    ASSERT_EQ(volume->LockBox(0, &whole, nullptr, 0), D3D_OK);
    // A row is 8 pixels of 4 bytes, and a slice is 4 such rows, 4 * 32 = 128.
    EXPECT_EQ(whole.RowPitch, 32);
    EXPECT_EQ(whole.SlicePitch, 128);
    volume->UnlockBox(0);
    // The order is left, top, right, bottom, front, back, with the far sides exclusive: x 1 to 2,
    // y 1, slice 2. The address is therefore 2 * 128 + 32 + 4 = 292 bytes past the start.
    const D3DBOX box = {1, 1, 3, 2, 2, 3};
    D3DLOCKED_BOX part{};
    ASSERT_EQ(volume->LockBox(0, &part, &box, 0), D3D_OK);
    EXPECT_EQ(static_cast<std::uint8_t*>(part.pBits),
              static_cast<std::uint8_t*>(whole.pBits) + 2 * 128 + 32 + 4);
    // The level is still locked from the call above, so a second box is refused even though it is
    // valid.
    EXPECT_EQ(volume->LockBox(0, &part, &box, 0), D3DERR_INVALIDCALL);
    volume->UnlockBox(0);
    Ref<IDirect3DVolume9> level;
    ASSERT_EQ(volume->GetVolumeLevel(3, level.Out()), D3D_OK);
    level->GetDesc(&desc);
    EXPECT_EQ(desc.Depth, 1u);
    // Level 3 is a single pixel, so a width and a depth of 2 both reach outside it.
    const D3DBOX outside = {0, 0, 2, 1, 0, 2};
    EXPECT_EQ(level->LockBox(&part, &outside, 0), D3DERR_INVALIDCALL);
}

TEST_F(Textures, ManagedTexturesKeepPriorityAndDetail) {
    Ref<IDirect3DTexture9> managed;
    ASSERT_EQ(Make(64, 64, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, managed), D3D_OK);
    // SetLOD returns the value it replaces: 0 at first, then the 3 set here. A 64 x 64 chain has
    // levels 0 to 6, which is where the 100 ends up.
    EXPECT_EQ(managed->SetLOD(3), 0u);
    EXPECT_EQ(managed->SetLOD(100), 3u);
    EXPECT_EQ(managed->GetLOD(), 6u); // clamped to the last level
    EXPECT_EQ(managed->SetPriority(5), 0u);
    EXPECT_EQ(managed->GetPriority(), 5u);
    Ref<IDirect3DTexture9> system;
    ASSERT_EQ(Make(64, 64, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, system), D3D_OK);
    // Outside the managed pool the setting is ignored: the call returns 0 and the value stays 0.
    EXPECT_EQ(system->SetLOD(3), 0u);
    EXPECT_EQ(system->GetLOD(), 0u);

    Ref<IDirect3DTexture9> generated;
    ASSERT_EQ(Make(64, 64, 0, D3DUSAGE_AUTOGENMIPMAP, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, generated),
              D3D_OK);
    // With generated mipmaps the texture reports just its top level, although 0 levels were asked
    // for.
    EXPECT_EQ(generated->GetLevelCount(), 1u);
    EXPECT_EQ(generated->GetAutoGenFilterType(), D3DTEXF_LINEAR);
    EXPECT_EQ(generated->SetAutoGenFilterType(D3DTEXF_POINT), D3D_OK);
    // This texture was made without D3DUSAGE_AUTOGENMIPMAP, so it has no filter to set.
    EXPECT_EQ(managed->SetAutoGenFilterType(D3DTEXF_POINT), D3DERR_INVALIDCALL);
}

TEST_F(Textures, VideoMemoryRunsOut) {
    d3d9::SystemDescription system = d3d9::DefaultSystemDescription();
    // Room for exactly two of the textures below: 1024 * 1024 pixels of 4 bytes are 4 MiB each.
    system.Adapters[0].VideoMemoryBytes = 8u * 1024 * 1024;
    d3d9::SetSystemDescription(system);
    // A new object and device are needed, since the fixture's were created under the earlier
    // description.
    Ref<IDirect3D9> d3d = d3d9::AdoptRef(Direct3DCreate9(D3D_SDK_VERSION));
    D3DPRESENT_PARAMETERS pp = d3d9test::PresentParameters(64, 64);
    Ref<IDirect3DDevice9> device;
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, d3d9test::TestWindow(),
                                D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, device.Out()),
              D3D_OK);
    EXPECT_EQ(device->GetAvailableTextureMem(), 8u * 1024 * 1024);
    Ref<IDirect3DTexture9> big;
    ASSERT_EQ(device->CreateTexture(1024, 1024, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, big.Out(),
                                    nullptr),
              D3D_OK);
    // Managed textures are charged as soon as they are created, without being drawn first.
    EXPECT_EQ(device->GetAvailableTextureMem(), 4u * 1024 * 1024);
    Ref<IDirect3DTexture9> second;
    ASSERT_EQ(device->CreateTexture(1024, 1024, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                    second.Out(), nullptr),
              D3D_OK);
    Ref<IDirect3DTexture9> third;
    // The two large textures, one managed and one in the default pool, use up all 8 MiB, so even
    // 16 * 16 * 4 = 1024 bytes are too many.
    EXPECT_EQ(
        device->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, third.Out(), nullptr),
        D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_FALSE(third);
    // System memory is not video memory.
    EXPECT_EQ(device->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, third.Out(),
                                    nullptr),
              D3D_OK);
    // Releasing the first texture returns its 4 MiB, after which the same small request succeeds.
    big.Reset();
    EXPECT_EQ(
        device->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, third.Out(), nullptr),
        D3D_OK);
}

TEST_F(Textures, FailureInjection) {
    // Calls are named by interface and method. The forced result applies to one call; the same
    // request goes through right after it.
    Calls().FailNext("IDirect3DDevice9::CreateTexture", D3DERR_OUTOFVIDEOMEMORY);
    Ref<IDirect3DTexture9> texture;
    EXPECT_EQ(Make(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture),
              D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_FALSE(texture);
    EXPECT_EQ(Make(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture), D3D_OK);

    Calls().FailAlways("IDirect3DDevice9::CreateTexture", E_OUTOFMEMORY);
    // Unlike FailNext, this failure repeats until StopFailing is called with the same name.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Make(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture), E_OUTOFMEMORY);
    }
    Calls().StopFailing("IDirect3DDevice9::CreateTexture");
    EXPECT_EQ(Make(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture), D3D_OK);

    // A lock of a level can be made to fail too.
    Calls().FailNext("IDirect3DTexture9::LockRect", D3DERR_WASSTILLDRAWING);
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_WASSTILLDRAWING);
    // The forced failure took no lock; otherwise this second attempt would be refused as a double
    // lock.
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    texture->UnlockRect(0);
}
