/*
 * Loads textures by file name, from a Windows-style path to a finished texture. The fixture writes
 * TIMG files under Shader/Maps in a temporary folder and makes that folder the client folder. The
 * tests then ask for the files through the ExA functions, whose names are mapped into the folder
 * and whose bytes go to the installed test reader. The client folder is state outside the fixture,
 * so set-up saves it and tear-down puts it back.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/d3dx9/tests/D3DX9TestSupport.h"
#include "platform/system/ClientPath.h"

using d3d9test::Ref;
using d3dx9test::D3DXTest;
using d3dx9test::Info;
using d3dx9test::SolidFile;

namespace {

// Texture files in a folder of their own, made the client folder for the test so that the
// Windows-style names the effect files use are mapped onto it.
class TextureFileForms : public D3DXTest {
protected:
    // The base set-up comes first because the loads need its device and its installed reader. The
    // client folder in force is saved before it is replaced.
    void SetUp() override {
        D3DXTest::SetUp();
        m_previousFolder = GetClientFolder();
        // The process id keeps test processes that run at the same time out of each other's
        // folders. Tests of one process share the name, which works because TearDown removes the
        // folder after each test.
        m_folder =
            std::filesystem::temp_directory_path() / ("d3dx9-files-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder / "Shader" / "Maps");
        ASSERT_TRUE(SetClientFolder(m_folder.c_str()));
    }

    // Undoes SetUp in reverse: the old client folder is back in force before the temporary one is
    // deleted.
    void TearDown() override {
        SetClientFolder(m_previousFolder.c_str());
        // With an error_code a failed removal is not thrown, so the base tear-down still runs and
        // uninstalls the reader.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
        D3DXTest::TearDown();
    }

    // The stream closes at the end of the function, so the file is complete before the caller
    // loads it. An empty vector gives a file of zero bytes, which is not the same as a missing
    // file.
    void Write(const char* name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(m_folder / "Shader" / "Maps" / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    std::filesystem::path m_folder;
    std::string m_previousFolder;
};

constexpr DWORD kRed = 0xFFFF0000;
constexpr DWORD kBlue = 0xFF0000FF;

} // namespace

TEST_F(TextureFileForms, EffectTexturesLoadFromFiles) {
    Write("stone.tim", SolidFile(Info(D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, 8, 8, 1, 1), {kRed}));
    Write("sky.tim", SolidFile(Info(D3DRTYPE_CUBETEXTURE, D3DFMT_A8R8G8B8, 4, 4, 1, 1),
                               {kRed, kRed, kBlue, kBlue, kRed, kBlue}));
    Write("fog.tim", SolidFile(Info(D3DRTYPE_VOLUMETEXTURE, D3DFMT_A8R8G8B8, 4, 4, 4, 1), {kBlue}));

    // As the effect parameters ask: size and format from the file, managed, default filters,
    // no colour key; all levels for plain and cube textures, one for volumes.
    Ref<IDirect3DTexture9> texture;
    D3DXIMAGE_INFO info{};
    // The file was written as Shader/Maps/stone.tim. The name asked for differs in case and in
    // separators and must still find it.
    ASSERT_EQ(D3DXCreateTextureFromFileExA(m_device.Get(), "shader\\MAPS\\Stone.TIM", D3DX_DEFAULT,
                                           D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                                           D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, &info,
                                           nullptr, texture.Out()),
              D3D_OK);
    // The file holds one level, but the default count asks for the whole chain: sides 8, 4, 2 and
    // 1.
    EXPECT_EQ(texture->GetLevelCount(), 4u);
    EXPECT_EQ(info.Width, 8u);
    // Level 3 is the 1 x 1 end of the chain, made by filtering; a solid colour comes through that
    // unchanged.
    EXPECT_EQ(PixelAt(texture.Get(), 3, 0, 0), kRed);

    Ref<IDirect3DCubeTexture9> cube;
    ASSERT_EQ(D3DXCreateCubeTextureFromFileExA(m_device.Get(), "Shader\\Maps\\sky.tim",
                                               D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                                               D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                               nullptr, nullptr, cube.Out()),
              D3D_OK);
    EXPECT_EQ(cube->GetLevelCount(), 3u);
    Ref<IDirect3DSurface9> face;
    // Face +Y has the value 2, so with one level per face it takes the third colour in the list,
    // blue. Level 2 is the 1 x 1 end of the chain 4, 2, 1.
    ASSERT_EQ(cube->GetCubeMapSurface(D3DCUBEMAP_FACE_POSITIVE_Y, 2, face.Out()), D3D_OK);
    EXPECT_EQ(PixelAt(face.Get(), 0, 0), kBlue);

    Ref<IDirect3DVolumeTexture9> volume;
    // The explicit count of 1 stops the chain at the first level, where the default would go on to
    // 2 and 1.
    ASSERT_EQ(D3DXCreateVolumeTextureFromFileExA(m_device.Get(), "Shader\\Maps\\fog.tim",
                                                 D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                                 D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                 D3DX_DEFAULT, 0, nullptr, nullptr, volume.Out()),
              D3D_OK);
    EXPECT_EQ(volume->GetLevelCount(), 1u);
    D3DVOLUME_DESC desc{};
    volume->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Depth, 4u);
    EXPECT_EQ(d3d9::Calls().Count("D3DXCreateVolumeTextureFromFileExA"), 1u);
}

TEST_F(TextureFileForms, MissingEmptyAndDamagedFilesAreRefused) {
    Ref<IDirect3DTexture9> texture;
    EXPECT_EQ(D3DXCreateTextureFromFileExA(m_device.Get(), "Shader\\Maps\\none.tim", D3DX_DEFAULT,
                                           D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                                           D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                           nullptr, texture.Out()),
              D3DERR_NOTFOUND);
    EXPECT_FALSE(texture);
    EXPECT_EQ(D3DXCreateTextureFromFileExA(m_device.Get(), nullptr, D3DX_DEFAULT, D3DX_DEFAULT,
                                           D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                           D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr,
                                           texture.Out()),
              D3DERR_INVALIDCALL);
    // A name that climbs out of the client folder is never opened.
    EXPECT_EQ(D3DXCreateTextureFromFileExA(m_device.Get(), "..\\..\\etc\\passwd", D3DX_DEFAULT,
                                           D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                                           D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                           nullptr, texture.Out()),
              D3DERR_NOTFOUND);

    Write("empty.tim", {});
    // The file exists, so this is not D3DERR_NOTFOUND: it is found, and its zero bytes are no
    // image.
    EXPECT_EQ(D3DXCreateTextureFromFileExA(m_device.Get(), "Shader\\Maps\\empty.tim", D3DX_DEFAULT,
                                           D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                                           D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                           nullptr, texture.Out()),
              D3DXERR_INVALIDDATA);
    std::vector<std::uint8_t> cut =
        SolidFile(Info(D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, 8, 8, 1, 1), {kRed});
    // The whole file is 32 bytes of header and 8 * 8 * 4 = 256 bytes of pixels, 288 in all. Cut to
    // 278, it leaves 246 bytes for a level of 256, which the reader reports as damaged.
    cut.resize(cut.size() - 10);
    Write("cut.tim", cut);
    Ref<IDirect3DCubeTexture9> cube;
    EXPECT_EQ(D3DXCreateCubeTextureFromFileExA(m_device.Get(), "Shader\\Maps\\cut.tim",
                                               D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                                               D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                               nullptr, nullptr, cube.Out()),
              D3DXERR_INVALIDDATA);
    EXPECT_FALSE(cube);
}
