/*
 * Checks how D3DX turns image files in memory into plain, cube and volume textures. Each test
 * builds a TIMG file with known colours, passes it to a loading function, and compares the
 * result's size, format, levels and pixels with what the file and the arguments call for. The
 * bytes go through the reader installed by the base fixture, and textures are made on its device,
 * so both must be in place before a load. Failures are brought about by damaged bytes, bad
 * arguments, a reader that lies, or device calls told to fail. A last test, which needs no device,
 * pins constant values.
 */
#include <cstdint>
#include <vector>

#include "platform/d3dx9/tests/D3DX9TestSupport.h"

using d3d9test::Ref;
using d3dx9test::ChannelsNear;
using d3dx9test::D3DXTest;
using d3dx9test::Info;
using d3dx9test::MakeImageFile;
using d3dx9test::MakeLevel;
using d3dx9test::SolidFile;

namespace {

// Written as 0xAARRGGBB, the form PixelAt returns, so pixels can be compared with these directly.
// All are opaque, which sets them apart from the transparent black (0) of unfilled or keyed
// pixels.
constexpr DWORD kRed = 0xFFFF0000;
constexpr DWORD kGreen = 0xFF00FF00;
constexpr DWORD kBlue = 0xFF0000FF;
constexpr DWORD kWhite = 0xFFFFFFFF;

// An 8 x 8 A8R8G8B8 file with four levels, red, green, blue and white.
std::vector<std::uint8_t> FourLevelFile(D3DXIMAGE_FILEFORMAT kind = D3DXIFF_TGA) {
    // The levels have sides 8, 4, 2 and 1 and take 256, 64, 16 and 4 bytes; with the 32-byte
    // header the file has 372. The colours are unrelated, so a level remade by filtering could not
    // pass for the file's own.
    return SolidFile(Info(D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, 8, 8, 1, 4, kind),
                     {kRed, kGreen, kBlue, kWhite});
}

// A one-level file of the size, red on its left half and blue on its right.
std::vector<std::uint8_t> HalvesFile(UINT width, UINT height, D3DFORMAT format = D3DFMT_A8R8G8B8) {
    // The split is at width / 2: for a width of 100, columns 0 to 49 are red and 50 to 99 blue.
    // Two flat halves show both where a pixel came from and whether neighbours were mixed.
    return MakeImageFile(Info(D3DRTYPE_TEXTURE, format, width, height, 1, 1),
                         {MakeLevel(format, width, height, 1, [width](UINT x, UINT, UINT) {
                             return x < width / 2 ? kRed : kBlue;
                         })});
}

// Every test gets a fresh device and reader from the base fixture, so changes such as the reader's
// Lying flag do not reach the next test.
class TextureFiles : public D3DXTest {
protected:
    // D3DXCreateTextureFromFileInMemoryEx with the pool, format, sizes and levels given and
    // the rest defaults.
    HRESULT Load(const std::vector<std::uint8_t>& file, Ref<IDirect3DTexture9>& texture,
                 UINT width = D3DX_DEFAULT, UINT height = D3DX_DEFAULT, UINT levels = D3DX_DEFAULT,
                 D3DFORMAT format = D3DFMT_UNKNOWN, D3DPOOL pool = D3DPOOL_MANAGED,
                 DWORD filter = D3DX_DEFAULT, DWORD mipFilter = D3DX_DEFAULT, DWORD usage = 0,
                 D3DCOLOR key = 0) {
        // The result is handed back unchecked, so tests can use this for loads that must fail as
        // well. A test may pass a reference that already holds a texture from an earlier load.
        return D3DXCreateTextureFromFileInMemoryEx(
            m_device.Get(), file.data(), static_cast<UINT>(file.size()), width, height, levels,
            usage, format, pool, filter, mipFilter, key, nullptr, nullptr, texture.Out());
    }

    static D3DSURFACE_DESC Desc(IDirect3DTexture9* texture, UINT level = 0) {
        D3DSURFACE_DESC desc{};
        EXPECT_EQ(texture->GetLevelDesc(level, &desc), D3D_OK);
        return desc;
    }
};

} // namespace

// The kind is DDS instead of the helper's default TGA, so the file kind checked below has to come
// from the header.
TEST_F(TextureFiles, ImageInfoDescribesTheFile) {
    const std::vector<std::uint8_t> file = FourLevelFile(D3DXIFF_DDS);
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(file.data(), static_cast<UINT>(file.size()), &info),
              D3D_OK);
    EXPECT_EQ(info.Width, 8u);
    EXPECT_EQ(info.Height, 8u);
    EXPECT_EQ(info.Depth, 1u);
    EXPECT_EQ(info.MipLevels, 4u);
    EXPECT_EQ(info.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(info.ResourceType, D3DRTYPE_TEXTURE);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_DDS);
    EXPECT_EQ(d3d9::Calls().Count("D3DXGetImageInfoFromFileInMemory"), 1u);

    // One argument is wrong in each call. These are errors of the caller, D3DERR_INVALIDCALL, and
    // are kept apart from D3DXERR_INVALIDDATA, which tells of bytes that no reader could use.
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(nullptr, 10, &info), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(file.data(), 0, &info), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(file.data(), 40, nullptr), D3DERR_INVALIDCALL);
}

// Reading depends wholly on installed readers: with none, even a good file is invalid data. The
// test must end with the reader installed once, as TearDown uninstalls it once and then expects a
// count of zero.
TEST_F(TextureFiles, NothingIsReadWithoutAReaderThatTakesTheFile) {
    const std::vector<std::uint8_t> file = FourLevelFile();
    d3dx9::UninstallImageDecoder(&m_decoder);
    D3DXIMAGE_INFO info{};
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(file.data(), static_cast<UINT>(file.size()), &info),
              D3DXERR_INVALIDDATA);
    Ref<IDirect3DTexture9> texture;
    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(m_device.Get(), file.data(),
                                                static_cast<UINT>(file.size()), texture.Out()),
              D3DXERR_INVALIDDATA);
    EXPECT_FALSE(texture);
    // The reader is already gone, so a second removal finds nothing and says so by returning
    // false.
    EXPECT_FALSE(d3dx9::UninstallImageDecoder(&m_decoder));

    // A file of another kind is passed over by the reader, and nobody else takes it.
    d3dx9::InstallImageDecoder(&m_decoder);
    d3dx9::InstallImageDecoder(&m_decoder);
    EXPECT_EQ(d3dx9::InstalledImageDecoderCount(), 1u) << "installing twice changes nothing";
    // Eight bytes are enough for the reader to compare the four-letter code; it finds a mismatch
    // and answers NotThisFormat, not Damaged. The caller sees the same result for both.
    const std::uint8_t bitmap[] = {'B', 'M', 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(bitmap, sizeof(bitmap), &info), D3DXERR_INVALIDDATA);
}

// Each damaged file is put through both the description call and the texture call. The texture
// call must refuse them all, while InfoRefused tells whether the description alone is already bad.
TEST_F(TextureFiles, DamagedFilesAreRefused) {
    const std::vector<std::uint8_t> good = FourLevelFile();
    struct Case {
        const char* What;
        std::vector<std::uint8_t> File;
        bool InfoRefused; // false: the description reads, the pixels do not
    };
    std::vector<Case> cases;
    // The 20 bytes still start with the code TIMG, so the reader takes the file as its own, but
    // they are short of the 32-byte header and it answers Damaged.
    cases.push_back(
        {"a header cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 20), true});
    // The header is whole, so the description reads. Decoding takes 256, 64 and 16 bytes, then
    // finds 3 left for the last level, which needs 4.
    cases.push_back(
        {"pixels cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 1), false});
    // The 4096 zero bytes are more than the small images here need (an 8 x 8 level takes 256), so
    // those files can be refused for their header alone. The reader accepts any header of full
    // length, so the refusal has to come from the check of the description after it.
    const auto withHeader = [](D3DXIMAGE_INFO info) {
        return MakeImageFile(info, {std::vector<std::uint8_t>(4096)});
    };
    cases.push_back({"an unknown format",
                     withHeader(Info(D3DRTYPE_TEXTURE, static_cast<D3DFORMAT>(0x1234), 8, 8, 1, 1)),
                     true});
    cases.push_back(
        {"a depth format", withHeader(Info(D3DRTYPE_TEXTURE, D3DFMT_D16, 8, 8, 1, 1)), true});
    cases.push_back(
        {"no width", withHeader(Info(D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, 0, 8, 1, 1)), true});
    cases.push_back({"a side beyond the largest",
                     withHeader(Info(D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, 20000, 1, 1, 1)), true});
    // 16384 * 16384 is 268,435,456 pixels, a full gigabyte at 4 bytes each. Such a header must be
    // refused before memory is set aside for it.
    cases.push_back({"too many pixels",
                     withHeader(Info(D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, 16384, 16384, 1, 1)),
                     true});
    // The chain of an 8 x 8 image ends after four levels (8, 4, 2, 1), so a fifth has no size to
    // stand for.
    cases.push_back({"more levels than the chain",
                     withHeader(Info(D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, 8, 8, 1, 5)), true});
    cases.push_back(
        {"no levels", withHeader(Info(D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, 8, 8, 1, 0)), true});
    // Depth belongs to volumes; a plain texture must say 1.
    cases.push_back({"a plain texture with depth",
                     withHeader(Info(D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, 8, 8, 2, 1)), true});
    cases.push_back({"a cube that is not square",
                     withHeader(Info(D3DRTYPE_CUBETEXTURE, D3DFMT_A8R8G8B8, 8, 4, 1, 1)), true});
    cases.push_back({"an unknown resource type",
                     withHeader(Info(D3DRTYPE_SURFACE, D3DFMT_A8R8G8B8, 8, 8, 1, 1)), true});
    // The file kinds of D3DX run from 0 (BMP) to 8 (PFM), so 9 is the first value past them.
    cases.push_back({"an unknown file kind",
                     withHeader(Info(D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, 8, 8, 1, 1,
                                     static_cast<D3DXIMAGE_FILEFORMAT>(9))),
                     true});
    for (const Case& c : cases) {
        D3DXIMAGE_INFO info{};
        // The description is asked for first and its result kept, so that the two outcomes can be
        // compared separately for the same bytes.
        const HRESULT infoResult = D3DXGetImageInfoFromFileInMemory(
            c.File.data(), static_cast<UINT>(c.File.size()), &info);
        Ref<IDirect3DTexture9> texture;
        EXPECT_EQ(D3DXCreateTextureFromFileInMemory(m_device.Get(), c.File.data(),
                                                    static_cast<UINT>(c.File.size()),
                                                    texture.Out()),
                  D3DXERR_INVALIDDATA)
            << c.What;
        EXPECT_FALSE(texture) << c.What;
        EXPECT_EQ(infoResult, c.InfoRefused ? D3DXERR_INVALIDDATA : D3D_OK) << c.What;
    }

    // A reader that hands back less than its description needs is not believed.
    m_decoder.Lying = true;
    Ref<IDirect3DTexture9> texture;
    // The file itself is good, and the reader reports success. It drops one byte of the last
    // level, leaving 3 where 4 are needed, so the loader must measure each level itself before
    // copying from it.
    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(m_device.Get(), good.data(),
                                                static_cast<UINT>(good.size()), texture.Out()),
              D3DXERR_INVALIDDATA);
    EXPECT_FALSE(texture);
}

// Each call has one bad argument and is otherwise good, so no other cause can explain the refusal.
TEST_F(TextureFiles, BadArgumentsAreRefused) {
    const std::vector<std::uint8_t> file = FourLevelFile();
    const auto size = static_cast<UINT>(file.size());
    Ref<IDirect3DTexture9> texture;
    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(nullptr, file.data(), size, texture.Out()),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(m_device.Get(), nullptr, size, texture.Out()),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(m_device.Get(), file.data(), 0, texture.Out()),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(m_device.Get(), file.data(), size, nullptr),
              D3DERR_INVALIDCALL);
    // The filters run from 1 (none) to 5 (box), so 0 and 6 lie just outside, and 0x100 is neither
    // a filter nor one of the flags, which start at bit 16. Each value is tried once as the filter
    // of the first level and once as the mip filter, with the other left at its default.
    for (DWORD filter : {0u, 6u, 0x100u}) {
        EXPECT_EQ(Load(file, texture, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_UNKNOWN,
                       D3DPOOL_MANAGED, filter),
                  D3DERR_INVALIDCALL);
        EXPECT_EQ(Load(file, texture, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_UNKNOWN,
                       D3DPOOL_MANAGED, D3DX_DEFAULT, filter),
                  D3DERR_INVALIDCALL);
    }
}

// The short form takes no pool, format or level count, so this also fixes its defaults: managed,
// no usage, the file's format and a full chain.
TEST_F(TextureFiles, TheFilesLevelsAreKeptAsTheyAre) {
    const std::vector<std::uint8_t> file = FourLevelFile();
    Ref<IDirect3DTexture9> texture;
    ASSERT_EQ(D3DXCreateTextureFromFileInMemory(m_device.Get(), file.data(),
                                                static_cast<UINT>(file.size()), texture.Out()),
              D3D_OK);
    ASSERT_EQ(texture->GetLevelCount(), 4u);
    const D3DSURFACE_DESC desc = Desc(texture.Get());
    EXPECT_EQ(desc.Width, 8u);
    EXPECT_EQ(desc.Height, 8u);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(desc.Usage, 0u);
    const DWORD colors[] = {kRed, kGreen, kBlue, kWhite};
    for (UINT level = 0; level < 4; ++level) {
        // The sides are 8, 4, 2 and 1. Checking the first and the last pixel shows that a level
        // was filled to its far corner, even though the rows of a locked surface are padded.
        const UINT side = 8u >> level;
        EXPECT_EQ(PixelAt(texture.Get(), level, 0, 0), colors[level]) << level;
        EXPECT_EQ(PixelAt(texture.Get(), level, side - 1, side - 1), colors[level]) << level;
    }
    EXPECT_EQ(d3d9::Calls().Count("D3DXCreateTextureFromFileInMemory"), 1u);
}

TEST_F(TextureFiles, MissingLevelsAreMadeFromTheLevelAbove) {
    // 8 x 8, red left and blue right: box-filtered levels keep the halves down to 2 x 2, and
    // the 1 x 1 level is their mean.
    const std::vector<std::uint8_t> file = HalvesFile(8, 8);
    Ref<IDirect3DTexture9> texture;
    ASSERT_EQ(Load(file, texture), D3D_OK);
    ASSERT_EQ(texture->GetLevelCount(), 4u);
    // Level 1 is 4 x 4 with columns 0 and 1 red, 2 and 3 blue. The pixels checked here are the
    // last red column and the first blue one, where a filter that reached too far would show.
    EXPECT_EQ(PixelAt(texture.Get(), 1, 1, 3), kRed);
    EXPECT_EQ(PixelAt(texture.Get(), 1, 2, 0), kBlue);
    EXPECT_EQ(PixelAt(texture.Get(), 2, 0, 0), kRed);
    EXPECT_EQ(PixelAt(texture.Get(), 2, 1, 1), kBlue);
    // Half of 0xFF is 127.5, which may be rounded to 0x7F or 0x80, hence the tolerance of 1. Alpha
    // is 0xFF in both halves and stays so.
    EXPECT_TRUE(ChannelsNear(PixelAt(texture.Get(), 3, 0, 0), 0xFF800080, 1))
        << std::hex << PixelAt(texture.Get(), 3, 0, 0);

    // The file's own levels win where they exist, the rest is made from the last of them.
    const std::vector<std::uint8_t> two =
        SolidFile(Info(D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, 8, 8, 1, 2), {kRed, kGreen});
    ASSERT_EQ(Load(two, texture), D3D_OK);
    ASSERT_EQ(texture->GetLevelCount(), 4u);
    EXPECT_EQ(PixelAt(texture.Get(), 0, 0, 0), kRed);
    EXPECT_EQ(PixelAt(texture.Get(), 1, 0, 0), kGreen);
    // Green shows that level 2 was made from the file's second level; made from the first, it
    // would be red.
    EXPECT_EQ(PixelAt(texture.Get(), 2, 1, 1), kGreen);
    EXPECT_EQ(PixelAt(texture.Get(), 3, 0, 0), kGreen);
}

// The full chain of 16 x 16 has five levels (16, 8, 4, 2, 1), and the file holds three of them, so
// the file's count, the full count and counts on either side can be told apart.
TEST_F(TextureFiles, LevelCountsAreTakenAsAsked) {
    const std::vector<std::uint8_t> file =
        SolidFile(Info(D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, 16, 16, 1, 3), {kRed, kGreen, kBlue});
    struct Case {
        UINT Asked;
        UINT Levels;
    };
    // The default and 0 both mean the full chain. A count of 4 goes one past the file, so the last
    // level is made, and 9 is cut to the 5 that exist.
    const Case cases[] = {
        {D3DX_DEFAULT, 5}, {0, 5}, {D3DX_FROM_FILE, 3}, {1, 1}, {2, 2}, {4, 4}, {9, 5}};
    for (const Case& c : cases) {
        Ref<IDirect3DTexture9> texture;
        ASSERT_EQ(Load(file, texture, D3DX_DEFAULT, D3DX_DEFAULT, c.Asked), D3D_OK) << c.Asked;
        EXPECT_EQ(texture->GetLevelCount(), c.Levels) << c.Asked;
    }
}

// The final size depends on the request, the caps and the level count together, so each case sets
// all three and names the outcome. The same 100 x 60 file serves every case: neither side is a
// power of two, and it is not square.
TEST_F(TextureFiles, SizesFollowTheRequestAndTheCaps) {
    struct Case {
        const char* What;
        DWORD TextureCaps; // 0: the default caps
        DWORD MaxSide;     // 0: the default
        UINT Width;
        UINT Height;
        UINT Levels;
        UINT ExpectWidth;
        UINT ExpectHeight;
        UINT ExpectLevels;
    };
    // Without the POW2 bit, sides need not be powers of two. Each set replaces the default caps as
    // a whole, so a bit left out here is off for the case.
    const DWORD everySize = D3DPTEXTURECAPS_MIPMAP;
    const DWORD powersOnly = D3DPTEXTURECAPS_MIPMAP | D3DPTEXTURECAPS_POW2;
    const DWORD square = everySize | D3DPTEXTURECAPS_SQUAREONLY;
    // 100 x 60 rounds up to 128 x 64, whose longer side gives 8 levels (128 down to 1). Unrounded,
    // it has 7: 100, 50, 25, 12, 6, 3, 1. With square textures only, the shorter side grows to
    // 100. Without the MIPMAP bit, one level is made even when a chain is asked for.
    const Case cases[] = {
        {"defaults round up", 0, 0, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 128, 64, 8},
        {"zero is the default", 0, 0, 0, 0, 1, 128, 64, 1},
        {"non-powers for one level", 0, 0, D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1, 100, 60,
         1},
        {"conditional support has no chains", 0, 0, D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2,
         D3DX_DEFAULT, 128, 64, 8},
        {"the file's size", 0, 0, D3DX_FROM_FILE, D3DX_FROM_FILE, 1, 100, 60, 1},
        {"given sides", 0, 0, 32, 16, D3DX_DEFAULT, 32, 16, 6},
        {"every size", everySize, 0, D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT, 100,
         60, 7},
        {"only powers", powersOnly, 0, D3DX_FROM_FILE, D3DX_FROM_FILE, 1, 128, 64, 1},
        {"square only", square, 0, D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1, 100, 100, 1},
        {"the largest side", 0, 64, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 64, 64, 7},
        {"no chains at all", D3DPTEXTURECAPS_POW2, 0, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 128,
         64, 1},
    };
    const std::vector<std::uint8_t> file = HalvesFile(100, 60);
    for (const Case& c : cases) {
        // Each case starts from a new default description, so caps changed by one case do not
        // carry over to the next.
        d3d9::SystemDescription system = d3d9::DefaultSystemDescription();
        // A reference into the description, so the changes below reach the system handed to
        // UseSystem.
        D3DCAPS9& caps = system.Adapters[0].Hal.Caps;
        if (c.TextureCaps != 0) {
            caps.TextureCaps = c.TextureCaps;
        }
        if (c.MaxSide != 0) {
            caps.MaxTextureWidth = caps.MaxTextureHeight = c.MaxSide;
        }
        // Caps belong to the device, so it has to be remade for each case. The texture is declared
        // inside the loop and is released before the next round drops its device.
        UseSystem(system);
        // Point filtering, so that no edge takes colour from the opposite edge (the source
        // wraps past its edges) and the halves stay pure.
        Ref<IDirect3DTexture9> texture;
        ASSERT_EQ(Load(file, texture, c.Width, c.Height, c.Levels, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                       D3DX_FILTER_POINT),
                  D3D_OK)
            << c.What;
        const D3DSURFACE_DESC desc = Desc(texture.Get());
        EXPECT_EQ(desc.Width, c.ExpectWidth) << c.What;
        EXPECT_EQ(desc.Height, c.ExpectHeight) << c.What;
        EXPECT_EQ(texture->GetLevelCount(), c.ExpectLevels) << c.What;
        // Scaled or not, the left edge stays red and the right edge blue.
        EXPECT_EQ(PixelAt(texture.Get(), 0, 0, 0), kRed) << c.What;
        // The far corner is taken from the size the texture really has, so the check also covers
        // pixels that exist only after scaling up.
        EXPECT_EQ(PixelAt(texture.Get(), 0, desc.Width - 1, desc.Height - 1), kBlue) << c.What;
    }
}

// Covers the order of choice: a format asked for outright, then the file's own, then a near one
// the device can make. Asking for D3DFMT_FROM_FILE rules out the last step.
TEST_F(TextureFiles, FormatsComeFromTheFileOrTheNearestTheDeviceHas) {
    const std::vector<std::uint8_t> argb = HalvesFile(8, 8);
    Ref<IDirect3DTexture9> texture;
    ASSERT_EQ(Load(argb, texture, D3DX_DEFAULT, D3DX_DEFAULT, 1, D3DFMT_R5G6B5), D3D_OK);
    EXPECT_EQ(Desc(texture.Get()).Format, D3DFMT_R5G6B5);
    const std::vector<std::uint8_t> bytes = Bytes(texture.Get(), 0);
    EXPECT_EQ(bytes[0], 0x00); // red in 5-6-5 is 0xF800, low byte first
    EXPECT_EQ(bytes[1], 0xF8);
    // Blue in 5-6-5 is 0x001F; reading it back must spread the full 5 bits to 0xFF for an exact
    // match.
    EXPECT_EQ(PixelAt(texture.Get(), 0, 7, 0), kBlue);

    // 24-bit RGB makes no texture on this device: the file's format gives way to X8R8G8B8,
    // unless the file's format is asked for exactly.
    const std::vector<std::uint8_t> rgb = HalvesFile(8, 8, D3DFMT_R8G8B8);
    ASSERT_EQ(Load(rgb, texture), D3D_OK);
    EXPECT_EQ(Desc(texture.Get()).Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(PixelAt(texture.Get(), 0, 0, 0), kRed);
    EXPECT_EQ(Load(rgb, texture, D3DX_DEFAULT, D3DX_DEFAULT, 1, D3DFMT_FROM_FILE),
              D3DERR_NOTAVAILABLE);
    // The reference held the X8R8G8B8 texture of the load before. A failed load must leave it
    // empty, not pointing at the old result.
    EXPECT_FALSE(texture);

    // A palettised file has no stand-in.
    const std::vector<std::uint8_t> palettised = MakeImageFile(
        Info(D3DRTYPE_TEXTURE, D3DFMT_P8, 4, 4, 1, 1), {std::vector<std::uint8_t>(16)});
    // The file is well formed, 4 * 4 one-byte indices, so the answer is that the format is not
    // available, not that the data is invalid.
    EXPECT_EQ(Load(palettised, texture), D3DERR_NOTAVAILABLE);

    // Bump maps keep their signed format.
    const std::vector<std::uint8_t> bump = MakeImageFile(
        Info(D3DRTYPE_TEXTURE, D3DFMT_V8U8, 2, 2, 1, 1), {{0x7F, 0x81, 0, 0, 1, 2, 3, 4}});
    // The file's level count of 1 is kept, so no smaller level has to be filtered from signed
    // values.
    ASSERT_EQ(Load(bump, texture, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_FROM_FILE), D3D_OK);
    EXPECT_EQ(Desc(texture.Get()).Format, D3DFMT_V8U8);
    // Raw bytes are compared, as these are signed pairs and not colours. Bytes leaves out the row
    // padding, so the two rows of 4 bytes can be compared with the file's 8 in one go.
    EXPECT_EQ(Bytes(texture.Get(), 0), (std::vector<std::uint8_t>{0x7F, 0x81, 0, 0, 1, 2, 3, 4}));
}

// How pixels get into a texture depends on its pool and usage, so each route is taken once and
// read back where the device allows it.
TEST_F(TextureFiles, EveryPoolIsFilled) {
    const std::vector<std::uint8_t> file = FourLevelFile();
    const D3DPOOL pools[] = {D3DPOOL_MANAGED, D3DPOOL_SYSTEMMEM, D3DPOOL_SCRATCH};
    for (D3DPOOL pool : pools) {
        Ref<IDirect3DTexture9> texture;
        ASSERT_EQ(
            Load(file, texture, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_UNKNOWN, pool),
            D3D_OK);
        EXPECT_EQ(Desc(texture.Get()).Pool, pool);
        // Level 2 is looked at, so that filling the first level alone would not be enough to pass.
        EXPECT_EQ(PixelAt(texture.Get(), 2, 1, 1), kBlue);
    }

    // A dynamic default-pool texture is locked directly; a plain one is filled through system
    // memory and read back here through a render target.
    Ref<IDirect3DTexture9> dynamic;
    ASSERT_EQ(Load(file, dynamic, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_UNKNOWN,
                   D3DPOOL_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, D3DUSAGE_DYNAMIC),
              D3D_OK);
    EXPECT_EQ(Desc(dynamic.Get()).Usage, static_cast<DWORD>(D3DUSAGE_DYNAMIC));
    EXPECT_EQ(PixelAt(dynamic.Get(), 1, 0, 0), kGreen);
    // Released here because the count at the end of the test takes in every live default-pool
    // resource.
    dynamic.Reset();

    // Other default-pool textures are filled through system memory. A plain one cannot be
    // read back; a render-target one is, through a lockable render target.
    Ref<IDirect3DTexture9> plain;
    ASSERT_EQ(Load(file, plain, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_UNKNOWN,
                   D3DPOOL_DEFAULT),
              D3D_OK);
    EXPECT_EQ(Desc(plain.Get()).Pool, D3DPOOL_DEFAULT);
    EXPECT_EQ(plain->GetLevelCount(), 4u);
    Ref<IDirect3DTexture9> drawn;
    // The render-target usage is what lets the contents be copied out below. One level is enough,
    // since the copy reads level 0.
    ASSERT_EQ(Load(file, drawn, D3DX_DEFAULT, D3DX_DEFAULT, 1, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT,
                   D3DX_DEFAULT, D3DX_DEFAULT, D3DUSAGE_RENDERTARGET),
              D3D_OK);
    Ref<IDirect3DSurface9> level;
    ASSERT_EQ(drawn->GetSurfaceLevel(0, level.Out()), D3D_OK);
    Ref<IDirect3DSurface9> target;
    // The target is made lockable (TRUE) because PixelAt locks it. It has the size and format of
    // the texture level, so the copy neither scales nor converts.
    ASSERT_EQ(m_device->CreateRenderTarget(8, 8, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, TRUE,
                                           target.Out(), nullptr),
              D3D_OK);
    ASSERT_EQ(m_device->StretchRect(level.Get(), nullptr, target.Get(), nullptr, D3DTEXF_NONE),
              D3D_OK);
    EXPECT_EQ(PixelAt(target.Get(), 7, 7), kRed);
    // The level's surface, the target and the textures all have to go before the count, or they
    // would be counted themselves. What is left could only come from the loader.
    level.Reset();
    target.Reset();
    plain.Reset();
    drawn.Reset();
    EXPECT_EQ(Control().LiveDefaultPoolResources(), 0u) << "no staging texture is left";
}

// With D3DUSAGE_AUTOGENMIPMAP the levels below the first belong to the driver. The file's green,
// blue and white levels have no place to go, and the load must still succeed.
TEST_F(TextureFiles, GeneratedLevelsOnlyNeedTheFirst) {
    const std::vector<std::uint8_t> file = FourLevelFile();
    Ref<IDirect3DTexture9> texture;
    ASSERT_EQ(Load(file, texture, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_UNKNOWN,
                   D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, D3DUSAGE_AUTOGENMIPMAP),
              D3D_OK);
    // Direct3D reports one level for such a texture, although a full chain was asked for.
    EXPECT_EQ(texture->GetLevelCount(), 1u);
    EXPECT_EQ(Desc(texture.Get()).Usage, static_cast<DWORD>(D3DUSAGE_AUTOGENMIPMAP));
    EXPECT_EQ(PixelAt(texture.Get(), 0, 5, 5), kRed);
}

// Three uses of the same 8 x 8 halves: placed without scaling, scaled up, and keyed. Each asks for
// one level, so the results are those of the first level's filter alone.
TEST_F(TextureFiles, FiltersAndColourKeyShapeTheFirstLevel) {
    // Without a filter, a larger texture holds the file at its corner and transparent black
    // beside it.
    const std::vector<std::uint8_t> file = HalvesFile(8, 8);
    Ref<IDirect3DTexture9> texture;
    ASSERT_EQ(Load(file, texture, 16, 16, 1, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_NONE),
              D3D_OK);
    EXPECT_EQ(PixelAt(texture.Get(), 0, 0, 7), kRed);
    EXPECT_EQ(PixelAt(texture.Get(), 0, 7, 7), kBlue);
    // Column 8 is the first one right of the file's 8 columns, and row 12 lies below its 8 rows.
    // Both must be cleared to 0 and not left with whatever the memory held.
    EXPECT_EQ(PixelAt(texture.Get(), 0, 8, 0), 0u);
    EXPECT_EQ(PixelAt(texture.Get(), 0, 3, 12), 0u);

    // Point filtering doubles each pixel.
    ASSERT_EQ(Load(file, texture, 16, 16, 1, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_POINT),
              D3D_OK);
    // Column 7 comes from 7 / 2 = 3, the last red column, and column 8 from 8 / 2 = 4, the first
    // blue one. Row 15 comes from row 7, the last of the file.
    EXPECT_EQ(PixelAt(texture.Get(), 0, 7, 15), kRed);
    EXPECT_EQ(PixelAt(texture.Get(), 0, 8, 0), kBlue);

    // The key turns the red half transparent black.
    ASSERT_EQ(Load(file, texture, D3DX_DEFAULT, D3DX_DEFAULT, 1, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                   D3DX_DEFAULT, D3DX_DEFAULT, 0, kRed),
              D3D_OK);
    // The key includes alpha, so it matches the opaque red exactly; the matching pixels lose alpha
    // as well as colour. A key of 0, the default of Load, turns keying off.
    EXPECT_EQ(PixelAt(texture.Get(), 0, 0, 0), 0u);
    EXPECT_EQ(PixelAt(texture.Get(), 0, 7, 0), kBlue);
}

// The number of levels to skip travels in the high bits of the mip filter argument, beside the
// filter itself. Skipping changes the size of the texture as well as its first level.
TEST_F(TextureFiles, DdsLevelsCanBeSkipped) {
    const std::vector<std::uint8_t> dds = FourLevelFile(D3DXIFF_DDS);
    Ref<IDirect3DTexture9> texture;
    ASSERT_EQ(Load(dds, texture, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_UNKNOWN,
                   D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_SKIP_DDS_MIP_LEVELS(2, D3DX_FILTER_BOX)),
              D3D_OK);
    // Skipping the 8 x 8 and 4 x 4 levels leaves 2 x 2 as the first, and the default size follows
    // that level and not the file's header. Blue and white remain, giving two levels.
    EXPECT_EQ(Desc(texture.Get()).Width, 2u);
    ASSERT_EQ(texture->GetLevelCount(), 2u);
    EXPECT_EQ(PixelAt(texture.Get(), 0, 0, 0), kBlue);
    EXPECT_EQ(PixelAt(texture.Get(), 1, 0, 0), kWhite);

    // More than the file has keeps its last level; other kinds of file skip nothing.
    ASSERT_EQ(Load(dds, texture, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_UNKNOWN,
                   D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_SKIP_DDS_MIP_LEVELS(9, D3DX_FILTER_BOX)),
              D3D_OK);
    // Skipping 9 of 4 levels stops at the last, the white 1 x 1, so there is still an image to
    // load.
    EXPECT_EQ(Desc(texture.Get()).Width, 1u);
    EXPECT_EQ(PixelAt(texture.Get(), 0, 0, 0), kWhite);
    const std::vector<std::uint8_t> tga = FourLevelFile(D3DXIFF_TGA);
    ASSERT_EQ(Load(tga, texture, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_UNKNOWN,
                   D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_SKIP_DDS_MIP_LEVELS(2, D3DX_FILTER_BOX)),
              D3D_OK);
    EXPECT_EQ(Desc(texture.Get()).Width, 8u);
}

// Compressed levels are held in blocks of 4 x 4 pixels, 8 bytes each in DXT1: two 5-6-5 colours,
// low byte first, then two index bits for each pixel. Index 0 picks the first colour, so each
// block here is plain green.
TEST_F(TextureFiles, CompressedFilesAreCopiedAndTheirMissingLevelsMade) {
    // An 8 x 8 DXT1 file of one level: four blocks of solid green (0x07E0, indices 0).
    const std::vector<std::uint8_t> block = {0xE0, 0x07, 0xE0, 0x07, 0, 0, 0, 0};
    std::vector<std::uint8_t> level;
    // An 8 x 8 level is 2 x 2 blocks, so the block is repeated four times for 32 bytes.
    for (int i = 0; i < 4; ++i) {
        level.insert(level.end(), block.begin(), block.end());
    }
    const std::vector<std::uint8_t> file =
        MakeImageFile(Info(D3DRTYPE_TEXTURE, D3DFMT_DXT1, 8, 8, 1, 1, D3DXIFF_DDS), {level});
    Ref<IDirect3DTexture9> texture;
    ASSERT_EQ(Load(file, texture), D3D_OK);
    EXPECT_EQ(Desc(texture.Get()).Format, D3DFMT_DXT1);
    ASSERT_EQ(texture->GetLevelCount(), 4u);
    // An exact match of the bytes shows that the blocks were taken over as they are, with no
    // unpacking and packing again.
    EXPECT_EQ(Bytes(texture.Get(), 0), level);
    for (UINT i = 1; i < 4; ++i) {
        const std::vector<std::uint8_t> made = Bytes(texture.Get(), i);
        // The made levels are 4 x 4, 2 x 2 and 1 x 1. Each takes one whole block, as a block is
        // the smallest unit even for a single pixel.
        ASSERT_EQ(made.size(), 8u);
        // The first colour of the block must again be 0x07E0, since green averaged with green
        // stays green. The indices are not compared.
        EXPECT_EQ(made[0], 0xE0) << i;
        EXPECT_EQ(made[1], 0x07) << i;
    }
}

TEST_F(TextureFiles, CubeTexturesNeedCubeFiles) {
    const D3DXIMAGE_INFO info = Info(D3DRTYPE_CUBETEXTURE, D3DFMT_A8R8G8B8, 4, 4, 1, 1);
    // Six different colours, so that faces stored in the wrong order or filled from one another
    // would be noticed.
    const DWORD faces[6] = {kRed, kGreen, kBlue, kWhite, 0xFF123456, 0xFF654321};
    const std::vector<std::uint8_t> file = SolidFile(info, std::vector<DWORD>(faces, faces + 6));
    Ref<IDirect3DCubeTexture9> cube;
    ASSERT_EQ(D3DXCreateCubeTextureFromFileInMemory(m_device.Get(), file.data(),
                                                    static_cast<UINT>(file.size()), cube.Out()),
              D3D_OK);
    ASSERT_EQ(cube->GetLevelCount(), 3u);
    for (UINT face = 0; face < 6; ++face) {
        // The file has one level per face and the cube three (4, 2, 1). Each made level must come
        // from its own face, and the solid colour makes the expected value exact.
        for (UINT level = 0; level < 3; ++level) {
            Ref<IDirect3DSurface9> surface;
            ASSERT_EQ(
                cube->GetCubeMapSurface(static_cast<D3DCUBEMAP_FACES>(face), level, surface.Out()),
                D3D_OK);
            EXPECT_EQ(PixelAt(surface.Get(), 0, 0), faces[face]) << face << " " << level;
        }
    }

    // The Ex form with an edge of its own.
    D3DXIMAGE_INFO read{};
    // An edge of 8 and one level are asked of a 4 x 4 file, so the image is scaled up. The
    // description handed back is that of the file.
    ASSERT_EQ(D3DXCreateCubeTextureFromFileInMemoryEx(m_device.Get(), file.data(),
                                                      static_cast<UINT>(file.size()), 8, 1, 0,
                                                      D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                      D3DX_DEFAULT, 0, &read, nullptr, cube.Out()),
              D3D_OK);
    EXPECT_EQ(read.ResourceType, D3DRTYPE_CUBETEXTURE);
    D3DSURFACE_DESC desc{};
    cube->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 8u);
    EXPECT_EQ(cube->GetLevelCount(), 1u);

    // A plain file makes no cube; a cube file makes a plain texture of its first face.
    const std::vector<std::uint8_t> plain = FourLevelFile();
    EXPECT_EQ(D3DXCreateCubeTextureFromFileInMemory(m_device.Get(), plain.data(),
                                                    static_cast<UINT>(plain.size()), cube.Out()),
              D3DXERR_INVALIDDATA);
    // The reference held the cube made just before, so this also shows that a refusal leaves it
    // empty.
    EXPECT_FALSE(cube);
    Ref<IDirect3DTexture9> texture;
    ASSERT_EQ(D3DXCreateTextureFromFileInMemory(m_device.Get(), file.data(),
                                                static_cast<UINT>(file.size()), texture.Out()),
              D3D_OK);
    EXPECT_EQ(PixelAt(texture.Get(), 0, 3, 3), kRed);
}

// Slices count as a third dimension: they are filtered and halved with the other two, down to a
// depth of 1.
TEST_F(TextureFiles, VolumeTexturesTakeEverySlice) {
    const D3DXIMAGE_INFO info = Info(D3DRTYPE_VOLUMETEXTURE, D3DFMT_A8R8G8B8, 4, 4, 2, 1);
    const std::vector<std::uint8_t> file =
        MakeImageFile(info, {MakeLevel(D3DFMT_A8R8G8B8, 4, 4, 2,
                                       [](UINT, UINT, UINT z) { return z == 0 ? kRed : kBlue; })});
    Ref<IDirect3DVolumeTexture9> volume;
    ASSERT_EQ(D3DXCreateVolumeTextureFromFileInMemoryEx(
                  m_device.Get(), file.data(), static_cast<UINT>(file.size()), D3DX_DEFAULT,
                  D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                  D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, volume.Out()),
              D3D_OK);
    // The levels are 4 x 4 x 2, 2 x 2 x 1 and 1 x 1 x 1: the depth stays at 1 while the other
    // sides go on halving.
    ASSERT_EQ(volume->GetLevelCount(), 3u);
    D3DVOLUME_DESC desc{};
    volume->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Depth, 2u);
    // Reads one voxel by locking the whole level. It takes the volume by reference, so after the
    // next load it reads the new one. The format is fixed at four bytes a pixel, which holds for
    // all the volumes read here.
    const auto voxel = [&volume](UINT level, UINT x, UINT y, UINT z) {
        D3DLOCKED_BOX box{};
        EXPECT_EQ(volume->LockBox(level, &box, nullptr, D3DLOCK_READONLY), D3D_OK);
        // A slice starts SlicePitch bytes after the one before and a row RowPitch bytes after the
        // one before. Both are taken from the lock, as they may be larger than the pixels need.
        const DWORD color = d3d9::ReadColor(
            D3DFMT_A8R8G8B8, static_cast<const std::uint8_t*>(box.pBits) +
                                 std::size_t{z} * static_cast<UINT>(box.SlicePitch) +
                                 std::size_t{y} * static_cast<UINT>(box.RowPitch) + x * 4);
        volume->UnlockBox(level);
        return color;
    };
    EXPECT_EQ(voxel(0, 3, 3, 0), kRed);
    EXPECT_EQ(voxel(0, 3, 3, 1), kBlue);
    // The 2 x 2 x 1 level is the mean of both slices.
    EXPECT_TRUE(ChannelsNear(voxel(1, 0, 0, 0), 0xFF800080, 1)) << std::hex << voxel(1, 0, 0, 0);

    // A plain file is a volume of one slice; a cube file is none.
    const std::vector<std::uint8_t> plain = FourLevelFile();
    ASSERT_EQ(D3DXCreateVolumeTextureFromFileInMemory(
                  m_device.Get(), plain.data(), static_cast<UINT>(plain.size()), volume.Out()),
              D3D_OK);
    volume->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Depth, 1u);
    // Level 3 is the file's own white 1 x 1 level, so the volume keeps the levels of a plain file
    // too.
    EXPECT_EQ(voxel(3, 0, 0, 0), kWhite);
    const std::vector<std::uint8_t> cube = SolidFile(
        Info(D3DRTYPE_CUBETEXTURE, D3DFMT_A8R8G8B8, 2, 2, 1, 1), std::vector<DWORD>(6, kRed));
    EXPECT_EQ(D3DXCreateVolumeTextureFromFileInMemory(m_device.Get(), cube.data(),
                                                      static_cast<UINT>(cube.size()), volume.Out()),
              D3DXERR_INVALIDDATA);

    // A plain texture of a volume file is its first slice.
    Ref<IDirect3DTexture9> texture;
    ASSERT_EQ(D3DXCreateTextureFromFileInMemory(m_device.Get(), file.data(),
                                                static_cast<UINT>(file.size()), texture.Out()),
              D3D_OK);
    EXPECT_EQ(PixelAt(texture.Get(), 0, 1, 1), kRed);
}

// The device is told to fail at successive points of a load: making the texture, locking it, and
// moving pixels to the default pool. The caller must get the device's own result code and an empty
// reference, not a general error.
TEST_F(TextureFiles, DeviceFailuresArePassedOn) {
    const std::vector<std::uint8_t> file = FourLevelFile();
    Ref<IDirect3DTexture9> texture;
    d3d9::Calls().FailNext("IDirect3DDevice9::CreateTexture", E_OUTOFMEMORY);
    EXPECT_EQ(Load(file, texture), E_OUTOFMEMORY);
    EXPECT_FALSE(texture);
    d3d9::Calls().FailNext("IDirect3DTexture9::LockRect", D3DERR_INVALIDCALL, 2);
    EXPECT_EQ(Load(file, texture), D3DERR_INVALIDCALL);
    EXPECT_FALSE(texture);
    // A default-pool texture without the dynamic usage is filled from a system-memory copy, and
    // UpdateTexture is the step that moves the pixels. The failure therefore comes after both
    // textures have been made.
    d3d9::Calls().FailNext("IDirect3DDevice9::UpdateTexture", D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(Load(file, texture, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_UNKNOWN,
                   D3DPOOL_DEFAULT),
              D3DERR_OUTOFVIDEOMEMORY);
    // The texture that was already made must be released when the later step fails, or it would
    // still be counted here.
    EXPECT_EQ(Control().LiveDefaultPoolResources(), 0u);
    // The loading function can itself be told to fail by name, so code that calls it can be tested
    // without a bad file.
    d3d9::Calls().FailNext("D3DXCreateTextureFromFileInMemoryEx", D3DXERR_INVALIDDATA);
    EXPECT_EQ(Load(file, texture), D3DXERR_INVALIDDATA);
    // The same file and arguments now succeed, which shows that the failures asked for above were
    // used up and that nothing of them stays behind.
    ASSERT_EQ(Load(file, texture), D3D_OK);
}

// A plain test without the fixture, as it compares constants and calls no device.
TEST(D3DXResults, CarryTheirPublishedValues) {
    // Direct3D's facility 0x876 with codes from 2900 on, as files and logs show them.
    EXPECT_EQ(static_cast<DWORD>(D3DXERR_CANNOTMODIFYINDEXBUFFER), 0x88760B54u);
    // The codes go up by one: 2900 is 0xB54 and gives 0x88760B54, and 2908 is 0xB5C and gives the
    // last of the list. The top bit marks failure.
    EXPECT_EQ(static_cast<DWORD>(D3DXERR_INVALIDMESH), 0x88760B55u);
    EXPECT_EQ(static_cast<DWORD>(D3DXERR_CANNOTATTRSORT), 0x88760B56u);
    EXPECT_EQ(static_cast<DWORD>(D3DXERR_SKINNINGNOTSUPPORTED), 0x88760B57u);
    EXPECT_EQ(static_cast<DWORD>(D3DXERR_TOOMANYINFLUENCES), 0x88760B58u);
    EXPECT_EQ(static_cast<DWORD>(D3DXERR_INVALIDDATA), 0x88760B59u);
    EXPECT_EQ(static_cast<DWORD>(D3DXERR_LOADEDMESHASNODATA), 0x88760B5Au);
    EXPECT_EQ(static_cast<DWORD>(D3DXERR_DUPLICATENAMEDFRAGMENT), 0x88760B5Bu);
    EXPECT_EQ(static_cast<DWORD>(D3DXERR_CANNOTREMOVELASTITEM), 0x88760B5Cu);
    // These stand for -1, -2 and -3 as unsigned values, so they cannot be mistaken for a real size
    // or level count. The format D3DFMT_FROM_FILE shares the value of D3DX_FROM_FILE.
    EXPECT_EQ(D3DX_DEFAULT, 0xFFFFFFFFu);
    EXPECT_EQ(D3DX_DEFAULT_NONPOW2, 0xFFFFFFFEu);
    EXPECT_EQ(D3DX_FROM_FILE, 0xFFFFFFFDu);
    EXPECT_EQ(static_cast<DWORD>(D3DFMT_FROM_FILE), 0xFFFFFFFDu);
    // The count sits from bit 26 up: 3 << 26 is 0x0C000000, and the box filter adds 5 in the low
    // bits.
    EXPECT_EQ(D3DX_SKIP_DDS_MIP_LEVELS(3, D3DX_FILTER_BOX), 0x0C000005u);
}
