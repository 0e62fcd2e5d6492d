/*
 * Takes screenshots of a simulated screen and decodes the JPEG files again to compare size and
 * colours with what was presented. The fixture sets up a window, a Direct3D 9 renderer with one
 * cleared and presented frame, a temporary documents folder and a text table that names the
 * screenshot folder. TakeScreenshot reads the front buffer, so a test that moves the window and
 * checks pixels has to present again before it takes the shot. Files are numbered by the first
 * free number, which is why the expected names depend on the shots taken earlier in the same test.
 */
#include "client/services/JpegScreenshot.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "client/services/DataTableHolders.h"
#include "client/services/DocumentsFolder.h"
#include "client/services/tests/DataFolder.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9RendererLibrary.h"
#include "platform/d3d9/Device9.h"
#include "platform/d3d9/DeviceControl.h"
#include "platform/d3d9/LayerSettings.h"
#include "platform/win32/Win32Testing.h"
#include "platform/win32/WinMessages.h"
#include "platform/win32/WinWindow.h"
#include "testkit/TempFolder.h"

namespace {

constexpr std::uint32_t kTextVersion = 385;
constexpr UINT kScreenWidth = 1024;
constexpr UINT kScreenHeight = 768;
// A clear colour whose red, green and blue all differ, so swapped channels show.
constexpr D3DCOLOR kClearColor = 0xFFE01848;

// The documents folder the tests' lookup answers.
std::string g_kDocuments;

// The buffer must hold MAX_PATH characters. An empty g_kDocuments gives an empty path, which
// FindDocumentsFolder reports as no folder.
void TestDocumentsFolder(char* pcPath) {
    std::snprintf(pcPath, MAX_PATH, "%s", g_kDocuments.c_str());
}

// A decoded screenshot: its size and RGB pixels.
struct Decoded {
    int Width = 0;
    int Height = 0;
    // No chroma layout has the value -1, so a result that was never filled in cannot pass for a
    // real one.
    int Subsampling = -1;
    std::vector<unsigned char> Rgb;

    // The red, green and blue of pixel (x, y) as 0x00RRGGBB.
    std::uint32_t At(int x, int y) const {
        // Rows are packed without padding, three bytes per pixel. In an 800 wide picture, pixel
        // (10, 2) starts at (2 * 800 + 10) * 3 = 4830.
        const unsigned char* p =
            &Rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                  static_cast<std::size_t>(x)) *
                 3];
        return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }
};

// Decode
//   The JPEG file at path decoded to RGB; nullopt when it does not read or decode.
std::optional<Decoded> Decode(const std::string& path) {
    std::string bytes;
    {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr) {
            return std::nullopt;
        }
        char buffer[65536];
        std::size_t read = 0;
        while ((read = std::fread(buffer, 1, sizeof(buffer), file)) > 0) {
            bytes.append(buffer, read);
        }
        std::fclose(file);
    }
    tjhandle decoder = tjInitDecompress();
    Decoded result;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto size = static_cast<unsigned long>(bytes.size());
    int colorspace = 0;
    // The header comes first, because its width and height give the size of the pixel buffer. An
    // empty file already fails here, and ok then skips the second step.
    bool ok = tjDecompressHeader3(decoder, data, size, &result.Width, &result.Height,
                                  &result.Subsampling, &colorspace) == 0;
    if (ok) {
        result.Rgb.resize(static_cast<std::size_t>(result.Width) *
                          static_cast<std::size_t>(result.Height) * 3);
        // The pitch of 0 asks for tightly packed rows, which is what Decoded::At counts on.
        ok = tjDecompress2(decoder, data, size, result.Rgb.data(), result.Width, 0, result.Height,
                           TJPF_RGB, 0) == 0;
    }
    tjDestroy(decoder);
    return ok ? std::optional<Decoded>(std::move(result)) : std::nullopt;
}

// Near
//   True when every channel of two 0x00RRGGBB colours lies within tolerance.
bool Near(std::uint32_t a, std::uint32_t b, int tolerance = 12) {
    // JPEG loses detail, so colours are compared channel by channel with some slack: 0xE01848 and
    // 0xDC2040 differ by 4, 8 and 8 and count as near, while a single channel 13 apart is enough
    // for false.
    for (int shift : {16, 8, 0}) {
        const int ca = static_cast<int>((a >> shift) & 0xFF);
        const int cb = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > tolerance) {
            return false;
        }
    }
    return true;
}

LRESULT CALLBACK PlainProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hWnd, uiMsg, wParam, lParam);
}

// A 1024 x 768 screen with an 800 x 600 windowed renderer on a borderless game window at
// (0, 0), documents in a folder of the test's own and the screenshot folder's display text.
class JpegScreenshotTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_documents.IsValid());
        ASSERT_TRUE(m_data.IsValid());
        g_kDocuments = m_documents.Path();
        // The hook is process-wide; the previous one is kept for TearDown.
        m_previousHook = SetDocumentsFolderHook(TestDocumentsFolder);
        ASSERT_TRUE(LoadFolderText("\\Zorvik Shots"));
        ResetWin32ForTesting();
        WNDCLASSA kClass{};
        kClass.lpfnWndProc = PlainProc;
        kClass.lpszClassName = "ScreenshotTest";
        ASSERT_NE(RegisterClassA(&kClass), 0);
        m_hWnd = CreateWindowA("ScreenshotTest", "game", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600,
                               nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_hWnd, nullptr);

        d3d9::ResetLayer();
        d3d9::SystemDescription kSystem = d3d9::DefaultSystemDescription();
        // The simulated desktop is larger than the 800 x 600 window, so a shot of the whole screen
        // and one of the window differ in size.
        kSystem.Adapters[0].DesktopMode = {kScreenWidth, kScreenHeight, 60, D3DFMT_X8R8G8B8};
        d3d9::SetSystemDescription(kSystem);
        d3d9::SetPitchPadding(12); // pixels read without the pitch would come out skewed
        NiDX9RendererShutdown();
        NiDX9RendererInit();
        m_spRenderer = NiDX9Renderer::Create(800, 600, 0, m_hWnd, m_hWnd, 0,
                                             NiDX9Renderer::DEVDESC_PURE, 0, 0, 0, 0, 0, 1, 0);
        ASSERT_TRUE(m_spRenderer);
        m_pkDevice = m_spRenderer->GetD3DDevice();
        ASSERT_NE(m_pkDevice, nullptr);
        // Clear alone only fills the back buffer; Present brings the colour to the front buffer
        // that the screenshots read.
        ASSERT_EQ(m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, kClearColor, 1.0f, 0), D3D_OK);
        ASSERT_EQ(m_pkDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    }

    void TearDown() override {
        // The fixture's reference to the renderer goes first, while the library and the simulated
        // Direct3D layer beneath it are still up.
        m_spRenderer = nullptr;
        NiDX9RendererShutdown();
        d3d9::ResetLayer();
        ResetWin32ForTesting();
        SetDocumentsFolderHook(m_previousHook);
    }

    // LoadFolderText
    //   Loads "TextData.brn" with the screenshot folder's row holding text.
    bool LoadFolderText(const char* pcText) {
        // Drops the table of an earlier call, so that a test can change the folder text halfway
        // through.
        TextDataHolder::ReleaseInstance();
        return m_data.Write("TextData.brn", TextTable(kTextVersion, {{kScreenshotFolderTextId,
                                                                      "None", "None", pcText}})) &&
               TextDataHolder::Load(m_data.PathOf("TextData.brn").c_str());
    }

    // Shots
    //   The Linux path of a file in the screenshot folder.
    std::string Shot(const std::string& name) const {
        // Uses forward slashes for the test's own file access; the paths that TakeScreenshot
        // answers name the same files with backslashes.
        return m_documents.PathOf("Zorvik Shots/" + name);
    }

    // PresentFrame
    //   Clears the back buffer to color and presents it: the front buffer shows it where the
    //   game window now lies.
    void PresentFrame(D3DCOLOR color) {
        ASSERT_EQ(m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, color, 1.0f, 0), D3D_OK);
        ASSERT_EQ(m_pkDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    }

    // Take
    //   TakeScreenshot of the game window; the path it answered, empty when it failed.
    std::string Take(HWND hWnd) {
        // The empty string stands for failure, so a test can tell a refused shot from a written
        // one by the path alone.
        char acPath[MAX_PATH] = {};
        if (!TakeScreenshot(m_spRenderer, hWnd, acPath, sizeof(acPath))) {
            return {};
        }
        return acPath;
    }

    // FileCount
    //   The number of entries of the screenshot folder (0 when it is missing).
    std::size_t FileCount() const {
        std::error_code error;
        std::size_t uiCount = 0;
        // A missing folder sets error instead of throwing, and the loop then ends before its first
        // round with a count of 0.
        for (auto it = std::filesystem::directory_iterator(Shot(""), error);
             !error && it != std::filesystem::directory_iterator(); ++it) {
            ++uiCount;
        }
        return uiCount;
    }

    TempFolder m_documents;
    DataFolder m_data;
    DocumentsFolderHook m_previousHook = nullptr;
    HWND m_hWnd = nullptr;
    NiDX9RendererPtr m_spRenderer;
    // Taken from m_spRenderer and not released by the fixture; use it only while the renderer is
    // held.
    IDirect3DDevice9* m_pkDevice = nullptr;
};

} // namespace

TEST_F(JpegScreenshotTest, AClearedPresentedFrameDecodesToItsPixels) {
    EXPECT_EQ(JpegParams().m_uiSubsampling, 1u);
    EXPECT_EQ(JpegParams().m_uiQuality, 75u);
    EXPECT_EQ(JpegParams().m_uiInputColor, 1u);

    // No window: the whole screen, the frame at its top left and black beside it.
    const std::string kPath = Take(nullptr);
    EXPECT_EQ(kPath, m_documents.Path() + "\\Zorvik Shots\\screenshot000.jpg");
    const std::optional<Decoded> kShot = Decode(Shot("screenshot000.jpg"));
    ASSERT_TRUE(kShot);
    EXPECT_EQ(kShot->Width, 1024);
    EXPECT_EQ(kShot->Height, 768);
    EXPECT_EQ(kShot->Subsampling, TJSAMP_420);
    const std::uint32_t kExpected = kClearColor & 0xFFFFFF;
    // With 4:2:0 sampling the picture is coded in blocks of 16 x 16. Row 591 is the last one of a
    // block that lies wholly in the frame; the next block, rows 592 to 607, also covers black rows
    // from 600 on, which could bleed into the colour.
    for (const auto& [x, y] : {std::pair{0, 0}, {400, 300}, {791, 591}, {100, 500}}) {
        EXPECT_TRUE(Near(kShot->At(x, y), kExpected))
            << x << "," << y << ": " << std::hex << kShot->At(x, y) << " for " << kExpected;
    }
    // Two points outside the 800 x 600 frame: x = 900 lies to the right of it, y = 700 below it.
    EXPECT_TRUE(Near(kShot->At(900, 100), 0)) << std::hex << kShot->At(900, 100);
    EXPECT_TRUE(Near(kShot->At(100, 700), 0)) << std::hex << kShot->At(100, 700);
    // The clear colour has red 0xE0 and blue 0x48. Were the two swapped, red would be about 0x48
    // and blue about 0xE0, and both checks would fail.
    EXPECT_GT(kShot->At(400, 300) >> 16, 0xC0u) << "red stays red";
    EXPECT_LT(kShot->At(400, 300) & 0xFF, 0x60u) << "blue stays blue";

    // The game window: its rectangle only.
    EXPECT_EQ(Take(m_hWnd), m_documents.Path() + "\\Zorvik Shots\\screenshot001.jpg");
    const std::optional<Decoded> kWindow = Decode(Shot("screenshot001.jpg"));
    ASSERT_TRUE(kWindow);
    EXPECT_EQ(kWindow->Width, 800);
    EXPECT_EQ(kWindow->Height, 600);
    // The last pixel can be tested here, because this picture holds nothing but the frame and has
    // no black beside it.
    EXPECT_TRUE(Near(kWindow->At(799, 599), kExpected)) << std::hex << kWindow->At(799, 599);
}

TEST_F(JpegScreenshotTest, NamesTakeTheFirstFreeNumber) {
    ASSERT_TRUE(m_documents.MakeFolder("Zorvik Shots"));
    // Leaves a gap at 003. The placeholder files are empty, so their size later shows whether they
    // were overwritten.
    for (const char* pcName :
         {"screenshot000.jpg", "screenshot001.jpg", "screenshot002.jpg", "screenshot004.jpg"}) {
        ASSERT_TRUE(m_documents.WriteFile(std::string("Zorvik Shots/") + pcName, ""));
    }
    EXPECT_EQ(Take(m_hWnd), m_documents.Path() + "\\Zorvik Shots\\screenshot003.jpg");
    EXPECT_GT(std::filesystem::file_size(Shot("screenshot003.jpg")), 0u);
    EXPECT_EQ(std::filesystem::file_size(Shot("screenshot004.jpg")), 0u) << "left alone";
    EXPECT_EQ(Take(m_hWnd), m_documents.Path() + "\\Zorvik Shots\\screenshot005.jpg");

    // After 999 the numbers go on with four digits.
    for (int i = 6; i < 1000; ++i) {
        char acName[32];
        std::snprintf(acName, sizeof(acName), "Zorvik Shots/screenshot%03d.jpg", i);
        ASSERT_TRUE(m_documents.WriteFile(acName, ""));
    }
    EXPECT_EQ(Take(m_hWnd), m_documents.Path() + "\\Zorvik Shots\\screenshot1000.jpg");
    EXPECT_TRUE(Decode(Shot("screenshot1000.jpg")));
    EXPECT_EQ(Take(m_hWnd), m_documents.Path() + "\\Zorvik Shots\\screenshot1001.jpg");
}

TEST_F(JpegScreenshotTest, TheOutPathIsCopiedOnlyWhenItFits) {
    const std::string kFirst = m_documents.Path() + "\\Zorvik Shots\\screenshot000.jpg";
    char acExact[MAX_PATH];
    std::memset(acExact, 'x', sizeof(acExact));
    // The size is that of the path without its closing NUL, one byte short. The shot is still
    // written and reported as a success; only the copy of the path is left out.
    ASSERT_TRUE(TakeScreenshot(m_spRenderer, m_hWnd, acExact, kFirst.size()));
    EXPECT_EQ(acExact[0], 'x') << "a buffer without room for the NUL is left alone";
    ASSERT_TRUE(TakeScreenshot(m_spRenderer, m_hWnd, nullptr, 100));
    // One byte more is enough. The two calls before made files 000 and 001, so this one gets 002,
    // a name of the same length as kFirst.
    ASSERT_TRUE(TakeScreenshot(m_spRenderer, m_hWnd, acExact, kFirst.size() + 1));
    EXPECT_STREQ(acExact, (m_documents.Path() + "\\Zorvik Shots\\screenshot002.jpg").c_str());
    EXPECT_EQ(FileCount(), 3u);
}

TEST_F(JpegScreenshotTest, AWindowPartlyOffTheScreenIsCut) {
    struct Case {
        int X, Y, Width, Height;
        int ExpectedWidth, ExpectedHeight;
    };
    // The expected size is what remains on the 1024 x 768 screen: 800 - 100 = 700 and 600 - 50 =
    // 550; 1024 - 700 = 324 and 768 - 500 = 268; the third window reaches past both sides and
    // gives the full screen.
    const Case kCases[] = {
        {-100, -50, 800, 600, 700, 550},
        {700, 500, 400, 300, 324, 268},
        {-10, 0, 1100, 800, 1024, 768},
    };
    int iNumber = 0;
    for (const Case& kCase : kCases) {
        ASSERT_TRUE(MoveWindow(m_hWnd, kCase.X, kCase.Y, kCase.Width, kCase.Height, TRUE));
        // The frame was last presented at the old place; presenting again puts it where the window
        // now lies.
        PresentFrame(kClearColor);
        const std::string kPath = Take(m_hWnd);
        ASSERT_FALSE(kPath.empty()) << kCase.X;
        char acName[32];
        std::snprintf(acName, sizeof(acName), "screenshot%03d.jpg", iNumber++);
        const std::optional<Decoded> kShot = Decode(Shot(acName));
        ASSERT_TRUE(kShot) << acName;
        EXPECT_EQ(kShot->Width, kCase.ExpectedWidth) << acName;
        EXPECT_EQ(kShot->Height, kCase.ExpectedHeight) << acName;
    }
    // The window's top left at (700, 500) of the screen: the frame lies there, cut where
    // the screen ends, so the shot is all frame.
    const std::optional<Decoded> kCorner = Decode(Shot("screenshot001.jpg"));
    ASSERT_TRUE(kCorner);
    // (323, 267) is the last pixel of the 324 x 268 shot.
    for (const auto& [x, y] : {std::pair{0, 0}, {80, 80}, {130, 130}, {323, 267}}) {
        EXPECT_TRUE(Near(kCorner->At(x, y), kClearColor & 0xFFFFFF))
            << x << "," << y << ": " << std::hex << kCorner->At(x, y);
    }

    // A window wholly off the screen gives nothing.
    ASSERT_TRUE(MoveWindow(m_hWnd, 2000, 100, 300, 300, TRUE));
    // The left edge at 2000 is beyond the screen width of 1024, so nothing remains after cutting,
    // and the file count stays at the three shots from above.
    EXPECT_EQ(Take(m_hWnd), "");
    EXPECT_EQ(FileCount(), 3u);
}

// A window away from the screen's corner gets its own frame, not what lies at the corner;
// the screen around it is black.
TEST_F(JpegScreenshotTest, AWindowAtAnOffsetGetsItsOwnFrame) {
    // The window now covers columns 150 to 949 and rows 100 to 699 of the screen.
    ASSERT_TRUE(MoveWindow(m_hWnd, 150, 100, 800, 600, TRUE));
    // Another colour than the one SetUp presented, so a shot of the old frame would not pass.
    constexpr D3DCOLOR kMoved = 0xFF30C060;
    PresentFrame(kMoved);
    ASSERT_FALSE(Take(m_hWnd).empty());
    const std::optional<Decoded> kWindow = Decode(Shot("screenshot000.jpg"));
    ASSERT_TRUE(kWindow);
    EXPECT_EQ(kWindow->Width, 800);
    EXPECT_EQ(kWindow->Height, 600);
    for (const auto& [x, y] : {std::pair{0, 0}, {400, 300}, {799, 599}, {10, 590}}) {
        EXPECT_TRUE(Near(kWindow->At(x, y), kMoved & 0xFFFFFF))
            << x << "," << y << ": " << std::hex << kWindow->At(x, y);
    }

    ASSERT_FALSE(Take(nullptr).empty());
    const std::optional<Decoded> kScreen = Decode(Shot("screenshot001.jpg"));
    ASSERT_TRUE(kScreen);
    // (166, 116) and (940, 690) lie a little inside two opposite corners of the window, so both
    // its position and its size are checked.
    EXPECT_TRUE(Near(kScreen->At(166, 116), kMoved & 0xFFFFFF))
        << std::hex << kScreen->At(166, 116);
    EXPECT_TRUE(Near(kScreen->At(940, 690), kMoved & 0xFFFFFF))
        << std::hex << kScreen->At(940, 690);
    // These points lie outside the window's area on different sides; (140, 700), for one, is left
    // of column 150 and below row 699.
    for (const auto& [x, y] : {std::pair{0, 0}, {100, 50}, {140, 700}, {1000, 80}}) {
        EXPECT_TRUE(Near(kScreen->At(x, y), 0))
            << x << "," << y << ": " << std::hex << kScreen->At(x, y);
    }
}

TEST_F(JpegScreenshotTest, AMinimisedWindowMakesNoFile) {
    ShowWindow(m_hWnd, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(m_hWnd));
    EXPECT_EQ(Take(m_hWnd), "");
    EXPECT_EQ(FileCount(), 0u);
    ShowWindow(m_hWnd, SW_RESTORE);
    // The refused shot used up no number, so the first one after restoring the window is 000.
    EXPECT_EQ(Take(m_hWnd), m_documents.Path() + "\\Zorvik Shots\\screenshot000.jpg");
}

TEST_F(JpegScreenshotTest, WithoutRendererDeviceOrFolderNothingIsWritten) {
    char acPath[MAX_PATH] = "untouched";
    // The folder is made before the missing renderer ends the call, which is why it exists
    // afterwards although it is empty.
    EXPECT_FALSE(TakeScreenshot(nullptr, m_hWnd, acPath, sizeof(acPath)));
    EXPECT_STREQ(acPath, "untouched");
    EXPECT_EQ(FileCount(), 0u) << "the folder is made, but nothing in it";
    EXPECT_TRUE(std::filesystem::is_directory(Shot("")));

    // A device that is lost has no front buffer to give.
    d3d9::DeviceControl* pkControl = d3d9::ControlOf(m_pkDevice);
    ASSERT_NE(pkControl, nullptr);
    pkControl->LoseDevice();
    EXPECT_FALSE(TakeScreenshot(m_spRenderer, m_hWnd, acPath, sizeof(acPath)));
    EXPECT_EQ(FileCount(), 0u);

    // No documents folder: no screenshot at all.
    g_kDocuments.clear();
    EXPECT_FALSE(TakeScreenshot(m_spRenderer, m_hWnd, acPath, sizeof(acPath)));
    // The text from the start of the test is still there: none of the failed calls wrote to the
    // out path.
    EXPECT_STREQ(acPath, "untouched");
    // A documents folder whose screenshot folder cannot be made.
    g_kDocuments = m_documents.PathOf("missing/deeper");
    EXPECT_FALSE(TakeScreenshot(m_spRenderer, m_hWnd, acPath, sizeof(acPath)));
    EXPECT_FALSE(std::filesystem::exists(m_documents.PathOf("missing")));
}

TEST_F(JpegScreenshotTest, TheFolderTextIsJoinedToTheDocumentsFolder) {
    struct Case {
        const char* Text;
        const char* Folder; // relative to the documents folder; "" for the documents folder
    };
    // A text without a leading backslash gets one between the folders, a text with one does not
    // end up with two, and an empty text puts the file straight into the documents folder.
    const Case kCases[] = {
        {"\\Zorvik Shots", "Zorvik Shots"},
        {"Bare Name", "Bare Name"},
        {"", ""},
    };
    for (const Case& kCase : kCases) {
        ASSERT_TRUE(LoadFolderText(kCase.Text));
        const std::string kPath = Take(m_hWnd);
        EXPECT_FALSE(kPath.empty()) << kCase.Text;
        const std::string kFolder =
            kCase.Folder[0] != '\0' ? m_documents.PathOf(kCase.Folder) : m_documents.Path();
        // Each case has a folder of its own, so the number starts at 000 every time.
        EXPECT_TRUE(std::filesystem::exists(kFolder + "/screenshot000.jpg")) << kCase.Text;
    }
    // A folder that already exists is no error: the next number goes into it.
    ASSERT_TRUE(LoadFolderText("\\Zorvik Shots"));
    EXPECT_EQ(Take(m_hWnd), m_documents.Path() + "\\Zorvik Shots\\screenshot001.jpg");
}

TEST_F(JpegScreenshotTest, SurfacesAndPixelsTheWriterRefuses) {
    IDirect3DSurface9* pkScreen = nullptr;
    ASSERT_EQ(m_pkDevice->CreateOffscreenPlainSurface(64, 32, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                      &pkScreen, nullptr),
              D3D_OK);
    ASSERT_TRUE(m_documents.MakeFolder("out"));
    const std::string kPath = m_documents.PathOf("out/a.jpg");
    // In kInverted the left edge, 40, is greater than the right one, 20. kOutside starts at column
    // 64, the first one past a surface 64 wide. kAll reaches over every side and is cut to the
    // surface, 64 x 32.
    const RECT kInverted{40, 10, 20, 30};
    const RECT kOutside{64, 0, 100, 32};
    const RECT kAll{-5, -5, 500, 500};
    EXPECT_FALSE(SaveSurfaceAsJpeg(kPath.c_str(), pkScreen, kInverted));
    EXPECT_FALSE(SaveSurfaceAsJpeg(kPath.c_str(), pkScreen, kOutside));
    EXPECT_FALSE(SaveSurfaceAsJpeg(kPath.c_str(), nullptr, kAll));
    EXPECT_FALSE(std::filesystem::exists(kPath));
    ASSERT_TRUE(SaveSurfaceAsJpeg(kPath.c_str(), pkScreen, kAll));
    const std::optional<Decoded> kShot = Decode(kPath);
    ASSERT_TRUE(kShot);
    EXPECT_EQ(kShot->Width, 64);
    EXPECT_EQ(kShot->Height, 32);
    pkScreen->Release();

    // Pixels the encoder refuses leave no file.
    std::vector<std::uint8_t> kPixels(16 * 16 * 3, 0x80);
    const std::string kRefused = m_documents.PathOf("out/refused.jpg");
    // A row of 16 pixels with 3 bytes each needs 48 bytes, so a pitch of 47 is one too few.
    EXPECT_FALSE(WriteJpeg(kRefused.c_str(), kPixels.data(), 47, 16, 16, JpegParams()))
        << "a pitch shorter than a row";
    JpegParams kBadQuality;
    kBadQuality.m_uiQuality = 0;
    EXPECT_FALSE(WriteJpeg(kRefused.c_str(), kPixels.data(), 48, 16, 16, kBadQuality));
    JpegParams kBadColor;
    kBadColor.m_uiInputColor = 3;
    EXPECT_FALSE(WriteJpeg(kRefused.c_str(), kPixels.data(), 48, 16, 16, kBadColor));
    EXPECT_FALSE(std::filesystem::exists(kRefused));
    const std::string kNoFolder = m_documents.PathOf("nowhere/b.jpg");
    // The writer does not create the folder for its file.
    EXPECT_FALSE(WriteJpeg(kNoFolder.c_str(), kPixels.data(), 48, 16, 16, JpegParams()));
    // The same path and pixels that were refused above now work, so the refusals came from the
    // pitch, the quality and the input colour alone.
    EXPECT_TRUE(WriteJpeg(kRefused.c_str(), kPixels.data(), 48, 16, 16, JpegParams()));
}

TEST(DocumentsFolder, TheDefaultLookupIsTheShellsPersonalFolder) {
    TempFolder kHome;
    ASSERT_TRUE(kHome.IsValid());
    const char* pcOldHome = std::getenv("HOME");
    // Copied into a string, because the setenv below may make the pointer from getenv invalid.
    const std::string kOldHome = pcOldHome != nullptr ? pcOldHome : "";
    setenv("HOME", kHome.Path().c_str(), 1);
    const char* pcOldConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string kOldConfig = pcOldConfig != nullptr ? pcOldConfig : "";
    // A configuration folder named here could point the lookup to other user folders than those
    // under the temporary HOME.
    unsetenv("XDG_CONFIG_HOME");

    // Null selects the built-in lookup. The call answers the hook that was set before, which is
    // kept to be put back at the end.
    const DocumentsFolderHook pfnBefore = SetDocumentsFolderHook(nullptr);
    char acPath[MAX_PATH];
    EXPECT_TRUE(FindDocumentsFolder(acPath));
    EXPECT_EQ(std::string(acPath), kHome.Path() + "/Documents");
    // The answer is null because the built-in lookup was in force until this call.
    EXPECT_EQ(SetDocumentsFolderHook(TestDocumentsFolder), nullptr);
    g_kDocuments = "/from/the/shell";
    EXPECT_TRUE(FindDocumentsFolder(acPath));
    EXPECT_STREQ(acPath, "/from/the/shell");
    g_kDocuments.clear();
    // The hook ran but gave an empty path, and that counts as having no documents folder.
    EXPECT_FALSE(FindDocumentsFolder(acPath));
    EXPECT_EQ(SetDocumentsFolderHook(pfnBefore), TestDocumentsFolder);

    // A variable that was not set before is removed again rather than left empty, since the two
    // are not the same to programs that read it.
    if (pcOldHome != nullptr) {
        setenv("HOME", kOldHome.c_str(), 1);
    } else {
        unsetenv("HOME");
    }
    // Nothing to do otherwise: the variable was removed above and was not set before.
    if (pcOldConfig != nullptr) {
        setenv("XDG_CONFIG_HOME", kOldConfig.c_str(), 1);
    }
}
