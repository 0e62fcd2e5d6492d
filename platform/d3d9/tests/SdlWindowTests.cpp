// Devices on SDL windows of SDL's offscreen driver: which context a device takes (and when it
// draws headless instead), the frame Present draws into the window (orientation, a
// multisampled frame, a window of another size, GL's scissor test left on), devices on a window
// and headless side by side, and the cursor and gamma ramp reaching SDL. The offscreen driver
// has no cursor or gamma of its own: the SDL calls are the tests' own.

#include <SDL.h>
#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d9/detail/DeviceImpl.h"
#include "platform/d3d9/detail/GLContext.h"
#include "platform/d3d9/detail/SdlGLContext.h"
#include "platform/d3d9/tests/D3D9TestSupport.h"
#include "platform/system/FramePresented.h"
#include "platform/system/WindowSurface.h"
#include "testkit/DebugOutputCapture.h"

namespace {

using d3d9test::Ref;

// What the SDL calls were asked, and the window's framebuffer as the last swap found it.
struct Recorded {
    int Swaps = 0;
    std::vector<std::uint8_t> Frame; // RGBA, GL's rows (bottom first)
    int FrameWidth = 0;
    int FrameHeight = 0;
    std::vector<SDL_Cursor*> Created;
    int CursorWidth = 0;
    int CursorHeight = 0;
    // The hot spot starts at -1 because 0 is a valid coordinate and could not be told from a call
    // that never came.
    int HotX = -1;
    int HotY = -1;
    std::vector<std::uint32_t> CursorPixels;
    // Freed and Set keep the handles in call order, so a test can compare them with Created and
    // tell which cursor was meant.
    std::vector<SDL_Cursor*> Freed;
    std::vector<SDL_Cursor*> Set;
    std::vector<int> Shows;
    std::vector<std::array<int, 2>> Warps;
    SDL_Window* WarpedIn = nullptr;
    int GammaCalls = 0;
    std::array<std::uint16_t, 3> GammaAt100{};
    int FramesPresented = 0; // through the window layer's hook
};

// One record serves the fakes, which are plain functions without a context argument. StartWindow
// assigns a fresh value to the same object, so a reference taken from here stays valid.
Recorded& Calls() {
    static Recorded recorded;
    return recorded;
}

void CountFrame() {
    ++Calls().FramesPresented;
}

std::array<int, 4> g_cursors{}; // what the fake cursors point at

// Copies the window's framebuffer before the real swap, since the back buffer's contents are
// undefined after it.
void FakeSwap(SDL_Window* window) {
    Recorded& r = Calls();
    ++r.Swaps;
    // The size comes from the window and not from the back buffer, so a stretched frame is
    // captured whole.
    SDL_GL_GetDrawableSize(window, &r.FrameWidth, &r.FrameHeight);
    r.Frame.assign(
        static_cast<std::size_t>(r.FrameWidth) * static_cast<std::size_t>(r.FrameHeight) * 4, 0);
    // The device may have left a framebuffer object bound for reading. Framebuffer 0 is the
    // window's own, where the presented frame has to be.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, 0, r.FrameWidth, r.FrameHeight, GL_RGBA, GL_UNSIGNED_BYTE, r.Frame.data());
    SDL_GL_SwapWindow(window);
}

SDL_Cursor* FakeCreateCursor(SDL_Surface* surface, int hotX, int hotY) {
    Recorded& r = Calls();
    // The handles are addresses in g_cursors, so a fifth cursor in one test is refused before it
    // would index past the array. Other pixel formats are refused because the copy below takes
    // four bytes per pixel as ARGB.
    if (r.Created.size() >= g_cursors.size() ||
        surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        return nullptr;
    }
    r.CursorWidth = surface->w;
    r.CursorHeight = surface->h;
    r.HotX = hotX;
    r.HotY = hotY;
    r.CursorPixels.clear();
    const auto* rows = static_cast<const std::uint8_t*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y) {
        // Rows are found by the surface's pitch, which may be larger than width * 4. CursorPixels
        // is packed without gaps, so a test finds pixel (x, y) at y * width + x.
        const auto* row =
            rows + static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, row + static_cast<std::size_t>(x) * 4, 4);
            r.CursorPixels.push_back(pixel);
        }
    }
    // The address of a separate element gives each cursor its own identity. It is no real SDL
    // cursor, so it may go only to the fakes and never to SDL itself.
    auto* made = reinterpret_cast<SDL_Cursor*>(&g_cursors[r.Created.size()]);
    r.Created.push_back(made);
    return made;
}

void FakeFreeCursor(SDL_Cursor* cursor) {
    Calls().Freed.push_back(cursor);
}

void FakeSetCursor(SDL_Cursor* cursor) {
    Calls().Set.push_back(cursor);
}

int FakeShowCursor(int toggle) {
    Calls().Shows.push_back(toggle);
    return toggle;
}

void FakeWarp(SDL_Window* window, int x, int y) {
    Calls().WarpedIn = window;
    Calls().Warps.push_back({x, y});
}

// Keeps one entry per channel, enough to tell whether the three ramps arrived unswapped. Returning
// 0 is SDL's answer for success.
int FakeGamma(SDL_Window* /*window*/, const std::uint16_t* red, const std::uint16_t* green,
              const std::uint16_t* blue) {
    Recorded& r = Calls();
    ++r.GammaCalls;
    r.GammaAt100 = {red[100], green[100], blue[100]};
    return 0;
}

// The initialisers are matched by position and must follow the member order of SdlWindowCalls.
const d3d9::SdlWindowCalls kFakeCalls = {
    FakeSwap, FakeCreateCursor, FakeFreeCursor, FakeSetCursor, FakeShowCursor, FakeWarp, FakeGamma};

// A second window handle, which no SDL window stands behind.
HWND OtherWindow() {
    // The address of a local static is a unique, non-null handle that stays the same over calls.
    // It is never registered as having an SDL window, so a device made on it draws headless.
    static int window = 0;
    return &window;
}

// Every test makes the test window's SDL window on SDL's offscreen driver, with the recording
// SDL calls. SDL's video stays started for the whole program, as a window layer's does.
class SdlWindowTest : public testing::Test {
protected:
    // Prepares a test in order: clean layer and record, SDL window, registry entry, fakes and
    // hook, and last the Direct3D object. The devices are left to the test, which can still change
    // the registry before making one.
    void StartWindow(int width, int height, Uint32 flags = SDL_WINDOW_OPENGL) {
        d3d9::ResetLayer();
        Calls() = Recorded{};
        // The initialiser runs once per program, so SDL's video is started a single time and its
        // error text is kept for later tests. The override priority makes the hint win over an
        // SDL_VIDEODRIVER set in the environment.
        static const std::string failed = [] {
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
            return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 ? std::string()
                                                          : std::string(SDL_GetError());
        }();
        if (!failed.empty()) {
            GTEST_SKIP() << "SDL's offscreen driver: " << failed;
        }
        m_window = SDL_CreateWindow("device", 0, 0, width, height, flags | SDL_WINDOW_HIDDEN);
        if (m_window == nullptr) {
            GTEST_SKIP() << "no SDL window: " << SDL_GetError();
        }
        // This entry leads from the window handle to the SDL window. It has to be there before a
        // device is created, since without it the device is made headless.
        SetWindowSurface(d3d9test::TestWindow(), m_window);
        d3d9::SetSdlWindowCallsForTesting(&kFakeCalls);
        SetFramePresentedHook(CountFrame);
        m_d3d = d3d9::AdoptRef(Direct3DCreate9(D3D_SDK_VERSION));
        ASSERT_TRUE(m_d3d);
    }

    // The devices go first, while their window, its registry entry and the fakes still exist.
    // Releasing a device frees its last cursor, and that handle has to reach FakeFreeCursor, not
    // SDL.
    void TearDown() override {
        m_device.Reset();
        m_other.Reset();
        m_d3d.Reset();
        d3d9::SetSdlWindowCallsForTesting(nullptr);
        SetFramePresentedHook(nullptr);
        SetWindowSurface(d3d9test::TestWindow(), nullptr);
        if (m_window != nullptr) {
            SDL_DestroyWindow(m_window);
        }
        // A device still alive here means that a test or the layer kept a reference. It is checked
        // before ResetLayer clears the state for the next test.
        EXPECT_EQ(d3d9::NewestDevice(), nullptr);
        d3d9::ResetLayer();
    }

    // The parameters are taken by value, so setting the window, and whatever CreateDevice writes
    // back, leaves the caller's copy unchanged.
    HRESULT CreateDevice(D3DPRESENT_PARAMETERS pp, Ref<IDirect3DDevice9>& into,
                         HWND window = d3d9test::TestWindow()) {
        pp.hDeviceWindow = window;
        return m_d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                   &pp, into.Out());
    }

    static d3d9::GLContext& ContextOf(IDirect3DDevice9* device) {
        return d3d9::AsDevice(device)->GL();
    }

    SDL_Window* m_window = nullptr;
    Ref<IDirect3D9> m_d3d;
    Ref<IDirect3DDevice9> m_device;
    Ref<IDirect3DDevice9> m_other;
};

// The window's pixel at (x, y) of GL's rows, as the last swap found it.
std::array<std::uint8_t, 4> FramePixel(int x, int y) {
    const Recorded& r = Calls();
    // Four bytes per pixel, rows packed: in a 32 x 16 window pixel (31, 15) starts at (15 * 32 +
    // 31) * 4 = 2044, the last four of 2048 bytes. The coordinates are not checked against the
    // frame.
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(r.FrameWidth) +
                            static_cast<std::size_t>(x)) *
                           4;
    return {r.Frame[at], r.Frame[at + 1], r.Frame[at + 2], r.Frame[at + 3]};
}

// Draws the test frame on a 32 x 16 back buffer: blue, its top four rows red and the left
// eight columns below them green.
void DrawTestFrame(IDirect3DDevice9* device) {
    // The order matters, as the rectangles are painted over the blue. Their far edges are
    // exclusive: the red band is rows 0 to 3, the green one columns 0 to 7 of rows 4 to 15.
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0), D3D_OK);
    const D3DRECT top = {0, 0, 32, 4};
    ASSERT_EQ(device->Clear(1, &top, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0), D3D_OK);
    const D3DRECT left = {0, 4, 8, 16};
    ASSERT_EQ(device->Clear(1, &left, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0), D3D_OK);
}

// The test frame's colour bands at the window's size: red at the top, green at the bottom
// left, blue at the bottom right (GL's rows run bottom up).
void ExpectTestFrame(const std::string& what) {
    const Recorded& r = Calls();
    ASSERT_EQ(r.Frame.size(), static_cast<std::size_t>(r.FrameWidth * r.FrameHeight * 4));
    const int w = r.FrameWidth;
    const int h = r.FrameHeight;
    using Pixel = std::array<std::uint8_t, 4>;
    // The probes are inset by a sixteenth of the window, so they stay within their bands at any
    // size used here. At 64 x 48 the first is (4, 44), the fourth row from the top, where the red
    // band is 12 rows high. At 32 x 16 it is (2, 14), the second row of four.
    EXPECT_EQ(FramePixel(w / 16, h - 1 - h / 16), (Pixel{0xFF, 0, 0, 0xFF}))
        << what << ": the top rows end up at the top of the window";
    EXPECT_EQ(FramePixel(w - 1 - w / 16, h - 1 - h / 16), (Pixel{0xFF, 0, 0, 0xFF})) << what;
    EXPECT_EQ(FramePixel(w / 16, h / 16), (Pixel{0, 0xFF, 0, 0xFF}))
        << what << ": the left columns stay on the left";
    EXPECT_EQ(FramePixel(w - 1 - w / 16, h / 16), (Pixel{0, 0, 0xFF, 0xFF})) << what;
}

// One row of the table below. The back buffer is 32 x 16 in all of them, so a larger window makes
// Present stretch the frame.
struct PresentCase {
    const char* Name;
    D3DMULTISAMPLE_TYPE Samples;
    int WindowWidth;
    int WindowHeight;
    bool Scissored; // a scissor rectangle is left on by the frame's last draw state
};

class PresentIntoWindow : public SdlWindowTest, public testing::WithParamInterface<PresentCase> {};

const PresentCase kPresentCases[] = {
    {"SameSize", D3DMULTISAMPLE_NONE, 32, 16, false},
    {"Multisampled", D3DMULTISAMPLE_4_SAMPLES, 32, 16, false},
    {"StretchedOverALargerWindow", D3DMULTISAMPLE_NONE, 64, 32, false},
    {"MultisampledAndStretched", D3DMULTISAMPLE_4_SAMPLES, 64, 48, false},
    {"WithTheScissorTestOn", D3DMULTISAMPLE_NONE, 32, 16, true},
};

TEST_P(PresentIntoWindow, DrawsTheFrameUprightOverTheWholeWindowBeforeTheSwap) {
    const PresentCase& c = GetParam();
    StartWindow(c.WindowWidth, c.WindowHeight);
    D3DPRESENT_PARAMETERS pp = d3d9test::PresentParameters(32, 16);
    pp.MultiSampleType = c.Samples;
    // Multisampling is optional for an adapter, so its absence skips the case instead of failing
    // it. The query asks for a windowed device, as the test creates.
    if (c.Samples != D3DMULTISAMPLE_NONE &&
        FAILED(m_d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, TRUE,
                                                 c.Samples, nullptr))) {
        GTEST_SKIP() << "the adapter offers no 4-sample back buffers";
    }
    // Direct3D 9 allows a multisampled back buffer only with the discard effect. It is set for the
    // other cases too, so they differ in nothing but their table row.
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    ASSERT_EQ(CreateDevice(pp, m_device), D3D_OK);
    ASSERT_TRUE(ContextOf(m_device.Get()).HasDefaultFramebuffer()) << "the window's context";
    DrawTestFrame(m_device.Get());
    if (c.Scissored) {
        // As a draw with Direct3D's scissor test leaves GL.
        ASSERT_TRUE(d3d9::AsDevice(m_device.Get())->MakeGLCurrent());
        glEnable(GL_SCISSOR_TEST);
        // The rectangle covers x and y 0 to 1 in GL's bottom left corner. All four probes lie
        // outside it, the nearest at (2, 1), so a present that obeyed the scissor test would miss
        // them.
        glScissor(0, 0, 2, 2);
    }
    ASSERT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(Calls().Swaps, 1);
    EXPECT_EQ(Calls().FrameWidth, c.WindowWidth);
    ExpectTestFrame(c.Name);
    // GL keeps errors per context, so the device's context is made current before asking. An error
    // raised while presenting would otherwise go unnoticed behind a correct picture.
    ASSERT_TRUE(d3d9::AsDevice(m_device.Get())->MakeGLCurrent());
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});

    // The next frame is shown as well: the resolve image and the window carry on.
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0), D3D_OK);
    ASSERT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(Calls().Swaps, 2);
    const std::array<std::uint8_t, 4> green = {0, 0xFF, 0, 0xFF};
    // The top right corner was red in the first frame, so green proves that the second frame
    // arrived and the old one was not shown again.
    EXPECT_EQ(FramePixel(c.WindowWidth - 1, c.WindowHeight - 1), green);
    EXPECT_EQ(Calls().FramesPresented, 2) << "the window layer hears of every frame";

    // A lost device presents nothing, and no frame is counted.
    d3d9::ControlOf(m_device.Get())->LoseDevice();
    EXPECT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(Calls().Swaps, 2);
    EXPECT_EQ(Calls().FramesPresented, 2);
}

// The generator takes the test's suffix from the row's name. GoogleTest requires these names to be
// unique and without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, PresentIntoWindow, testing::ValuesIn(kPresentCases),
                         [](const testing::TestParamInfo<PresentCase>& param) {
                             return std::string(param.param.Name);
                         });

TEST_F(SdlWindowTest, ADeviceOnTheWindowAndAHeadlessOneDrawTurnAboutWithoutMixingUp) {
    StartWindow(32, 16);
    // The headless device comes first: SDL makes its context while an EGL one is current.
    ASSERT_EQ(CreateDevice(d3d9test::PresentParameters(32, 16), m_other, OtherWindow()), D3D_OK);
    ASSERT_EQ(CreateDevice(d3d9test::PresentParameters(32, 16), m_device), D3D_OK);
    EXPECT_TRUE(ContextOf(m_device.Get()).HasDefaultFramebuffer());
    EXPECT_FALSE(ContextOf(m_other.Get()).HasDefaultFramebuffer()) << "no SDL window behind it";
    Ref<IDirect3DSurface9> front;
    D3DDISPLAYMODE mode{};
    ASSERT_EQ(m_other->GetDisplayMode(0, &mode), D3D_OK);
    // In Direct3D 9 GetFrontBufferData fills a system memory surface in A8R8G8B8 of the display's
    // size, even for a windowed device. The size is therefore taken from the display mode and not
    // from the 32 x 16 back buffer.
    ASSERT_EQ(m_other->CreateOffscreenPlainSurface(mode.Width, mode.Height, D3DFMT_A8R8G8B8,
                                                   D3DPOOL_SYSTEMMEM, front.Out(), nullptr),
              D3D_OK);
    // The second round starts from what the first left behind, so a context or binding that one
    // device upset for the other shows up there.
    for (int round = 0; round < 2; ++round) {
        // The headless device's frame goes in between the window's drawing and its present.
        DrawTestFrame(m_device.Get());
        // This colour does not occur in the test frame, so a picture that reached the wrong device
        // is recognised at once.
        ASSERT_EQ(m_other->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF808000, 1.0f, 0), D3D_OK);
        ASSERT_EQ(m_other->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        ASSERT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        EXPECT_EQ(Calls().Swaps, round + 1) << "the headless device does not swap the window";
        EXPECT_EQ(Calls().FramesPresented, 2 * (round + 1)) << "headless frames count too";
        ExpectTestFrame("round " + std::to_string(round));
        // The window's device presented last, so the headless one has to return to its own context
        // and still find its own frame.
        ASSERT_EQ(m_other->GetFrontBufferData(0, front.Get()), D3D_OK);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(front->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        std::uint32_t pixel = 0;
        std::memcpy(&pixel, locked.pBits, sizeof(pixel));
        front->UnlockRect();
        EXPECT_EQ(pixel, 0xFF808000u);
    }
}

// A cursor image whose every pixel says where it is (defined with the cursor tests below).
Ref<IDirect3DSurface9> CursorImage(IDirect3DDevice9* device, UINT size, std::uint32_t red);

TEST_F(SdlWindowTest, OnlyADeviceOnTheWindowReportsAColourCursor) {
    StartWindow(32, 16);
    ASSERT_EQ(CreateDevice(d3d9test::PresentParameters(32, 16), m_other, OtherWindow()), D3D_OK);
    ASSERT_EQ(CreateDevice(d3d9test::PresentParameters(32, 16), m_device), D3D_OK);
    D3DCAPS9 windowCaps{};
    D3DCAPS9 headlessCaps{};
    ASSERT_EQ(m_device->GetDeviceCaps(&windowCaps), D3D_OK);
    ASSERT_EQ(m_other->GetDeviceCaps(&headlessCaps), D3D_OK);
    EXPECT_EQ(windowCaps.CursorCaps, D3DCURSORCAPS_COLOR);
    EXPECT_EQ(headlessCaps.CursorCaps, 0u) << "no window to show a cursor in";
    // The one expected difference is evened out before comparing bytes. Both structures were
    // zeroed first, so any field left unset by GetDeviceCaps compares equal.
    headlessCaps.CursorCaps = windowCaps.CursorCaps;
    EXPECT_EQ(std::memcmp(&windowCaps, &headlessCaps, sizeof(windowCaps)), 0)
        << "the rest is the same";
}

// One way in which a device ends up headless although StartWindow made an SDL window.
struct FallbackCase {
    const char* Name;
    bool Registered;    // the test window has its SDL window in the registry
    Uint32 WindowFlags; // the SDL window's
    const char* Said;   // in the debug output; null for nothing
};

class HeadlessFallback : public SdlWindowTest, public testing::WithParamInterface<FallbackCase> {};

const FallbackCase kFallbackCases[] = {
    {"NoSdlWindowInTheRegistry", false, SDL_WINDOW_OPENGL, nullptr},
    {"AWindowWithoutOpenGL", true, 0, "SDL_WINDOW_OPENGL"},
};

TEST_P(HeadlessFallback, DrawsHeadlessAsWithoutADisplay) {
    const FallbackCase& c = GetParam();
    StartWindow(32, 16, c.WindowFlags);
    // StartWindow has just registered the window. Taking the entry back before the device is
    // created leaves an SDL window that the handle no longer leads to.
    if (!c.Registered) {
        SetWindowSurface(d3d9test::TestWindow(), nullptr);
    }
    // The capture starts before the device is created, as the reason for drawing headless is given
    // during creation.
    DebugOutputCapture capture;
    ASSERT_EQ(CreateDevice(d3d9test::PresentParameters(32, 16), m_device), D3D_OK);
    EXPECT_FALSE(ContextOf(m_device.Get()).HasDefaultFramebuffer());
    if (c.Said != nullptr) {
        EXPECT_NE(capture.Text().find(c.Said), std::string::npos) << capture.Text();
    } else {
        // A handle without an SDL window is an ordinary headless device, so nothing is reported.
        // Only a registered window that cannot be used gets a message.
        EXPECT_EQ(capture.Text(), "");
    }
    DrawTestFrame(m_device.Get());
    ASSERT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(Calls().Swaps, 0);
    // No hardware cursor is reported, and the cursor calls still answer as the device's own.
    D3DCAPS9 caps{};
    ASSERT_EQ(m_device->GetDeviceCaps(&caps), D3D_OK);
    EXPECT_EQ(caps.CursorCaps, 0u);
    Ref<IDirect3DSurface9> image = CursorImage(m_device.Get(), 32, 0x11);
    EXPECT_EQ(m_device->SetCursorProperties(3, 5, image.Get()), D3D_OK);
    // The cursor and the gamma ramp stay the device's alone.
    m_device->SetCursorPosition(1, 2, 0);
    // ShowCursor returns the previous state: FALSE at first, then TRUE. The device thus keeps
    // count itself, although the fakes record no call.
    EXPECT_EQ(m_device->ShowCursor(TRUE), FALSE);
    EXPECT_EQ(m_device->ShowCursor(TRUE), TRUE);
    EXPECT_TRUE(Calls().Warps.empty());
    EXPECT_TRUE(Calls().Shows.empty());
    EXPECT_TRUE(Calls().Created.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadlessFallback, testing::ValuesIn(kFallbackCases),
                         [](const testing::TestParamInfo<FallbackCase>& param) {
                             return std::string(param.param.Name);
                         });

// The three facts the choice depends on, with a part of the reason expected for them.
struct DriverCase {
    const char* Driver; // null: SDL's video not started
    bool ForcesEgl;     // SDL_HINT_VIDEO_X11_FORCE_EGL
    bool OpenGLWindow;
    const char* Said; // in the reason; null when SDL may give a context
};

TEST(SdlContextChoice, OnlyDriversDrawingThroughEglGiveWindowsWithOpenGLAContext) {
    // The EGL hint matters for x11 alone: it turns the GLX refusal into a pass, while dummy stays
    // refused with it. Wayland and offscreen pass without it. A window made without OpenGL is
    // refused even where the driver would do.
    const DriverCase cases[] = {
        {nullptr, false, true, "not started"},
        {"dummy", false, true, "no OpenGL"},
        {"dummy", true, true, "no OpenGL"},
        {"x11", false, true, "GLX"},
        {"x11", true, true, nullptr},
        {"x11", true, false, "SDL_WINDOW_OPENGL"},
        {"wayland", false, true, nullptr},
        {"offscreen", false, true, nullptr},
        {"offscreen", false, false, "SDL_WINDOW_OPENGL"},
    };
    for (const DriverCase& c : cases) {
        // The answer depends on these arguments alone, so drivers that this machine lacks can be
        // tested without starting SDL. An empty string means there is no objection.
        const std::string why = d3d9::WhyNoSdlGL(c.Driver, c.ForcesEgl, c.OpenGLWindow);
        const std::string what = std::string(c.Driver != nullptr ? c.Driver : "no video") +
                                 (c.ForcesEgl ? ", EGL forced" : "") +
                                 (c.OpenGLWindow ? ", OpenGL window" : "");
        if (c.Said == nullptr) {
            EXPECT_EQ(why, "") << what;
        } else {
            EXPECT_NE(why.find(c.Said), std::string::npos) << what << ": " << why;
        }
    }
}

// A cursor image whose every pixel says where it is: alpha 0x80, x in green, y in blue.
Ref<IDirect3DSurface9> CursorImage(IDirect3DDevice9* device, UINT size, std::uint32_t red) {
    Ref<IDirect3DSurface9> surface;
    EXPECT_EQ(device->CreateOffscreenPlainSurface(size, size, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH,
                                                  surface.Out(), nullptr),
              D3D_OK);
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(surface->LockRect(&locked, nullptr, 0), D3D_OK);
    for (UINT y = 0; y < size; ++y) {
        for (UINT x = 0; x < size; ++x) {
            // Shifts bind tighter than the bitwise or. With red 0x11, the pixel at x 4, y 7 is
            // 0x80110407. The sizes used are at most 32, so x and y stay within their eight bits.
            const std::uint32_t pixel = 0x80000000u | red << 16 | x << 8 | y;
            // The row step is the locked pitch, which may exceed size * 4. Copying the bytes
            // avoids writing through a pointer of another type.
            std::memcpy(static_cast<std::uint8_t*>(locked.pBits) +
                            static_cast<std::size_t>(y) * static_cast<std::size_t>(locked.Pitch) +
                            x * 4,
                        &pixel, sizeof(pixel));
        }
    }
    surface->UnlockRect();
    return surface;
}

TEST_F(SdlWindowTest, TheDevicesCursorBecomesTheWindowsColourCursor) {
    StartWindow(32, 16);
    ASSERT_EQ(CreateDevice(d3d9test::PresentParameters(32, 16), m_device), D3D_OK);
    // Taken after StartWindow has cleared the record. The reference goes on showing the calls as
    // they come, even those made while the device is released.
    Recorded& r = Calls();
    Ref<IDirect3DSurface9> first = CursorImage(m_device.Get(), 32, 0x11);
    ASSERT_EQ(m_device->SetCursorProperties(3, 5, first.Get()), D3D_OK);
    ASSERT_EQ(r.Created.size(), 1u);
    EXPECT_EQ(r.CursorWidth, 32);
    EXPECT_EQ(r.CursorHeight, 32);
    EXPECT_EQ(r.HotX, 3);
    EXPECT_EQ(r.HotY, 5);
    ASSERT_EQ(r.CursorPixels.size(), 32u * 32u);
    // Index 7 * 32 + 4 is x 4, y 7. Its green and blue bytes repeat these numbers, so swapped
    // axes, flipped rows or reordered channels would give another value.
    EXPECT_EQ(r.CursorPixels[7 * 32 + 4], 0x80110407u) << "row 7, column 4, as Direct3D's";
    EXPECT_TRUE(r.Set.empty()) << "hidden until ShowCursor";

    EXPECT_EQ(m_device->ShowCursor(TRUE), FALSE);
    // Showing hands the cursor to SDL and then makes it visible; the FALSE above is the state
    // before the call.
    ASSERT_EQ(r.Set.size(), 1u);
    EXPECT_EQ(r.Set.back(), r.Created[0]);
    EXPECT_EQ(r.Shows, (std::vector<int>{SDL_ENABLE}));

    // A new image while shown takes over before the old cursor is freed.
    Ref<IDirect3DSurface9> second = CursorImage(m_device.Get(), 16, 0x22);
    // The second image differs in size, hot spot and red value, so old data cannot pass for new.
    // Row 15 is the last of 16, the largest hot spot still inside the image.
    ASSERT_EQ(m_device->SetCursorProperties(0, 15, second.Get()), D3D_OK);
    ASSERT_EQ(r.Created.size(), 2u);
    EXPECT_EQ(r.CursorWidth, 16);
    EXPECT_EQ(r.HotY, 15);
    EXPECT_EQ(r.Set.back(), r.Created[1]);
    EXPECT_EQ(r.Freed, (std::vector<SDL_Cursor*>{r.Created[0]}));

    m_device->SetCursorPosition(7, 9, 0);
    EXPECT_EQ(r.WarpedIn, m_window);
    EXPECT_EQ(r.Warps, (std::vector<std::array<int, 2>>{{7, 9}}));

    // Hiding answers with the earlier state, TRUE, and adds one SDL_DISABLE. The cursor itself is
    // kept until the device goes.
    EXPECT_EQ(m_device->ShowCursor(FALSE), TRUE);
    EXPECT_EQ(r.Shows, (std::vector<int>{SDL_ENABLE, SDL_DISABLE}));

    // A refused image changes nothing.
    Ref<IDirect3DSurface9> odd;
    // Direct3D requires cursor sizes that are powers of two, which 24 is not. The call must fail
    // before an SDL cursor is made, so Created stays at two.
    ASSERT_EQ(m_device->CreateOffscreenPlainSurface(24, 24, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH,
                                                    odd.Out(), nullptr),
              D3D_OK);
    EXPECT_EQ(m_device->SetCursorProperties(0, 0, odd.Get()), D3DERR_INVALIDCALL);
    EXPECT_EQ(r.Created.size(), 2u);

    // Surfaces hold a reference to the device that made them. They are released first, so that
    // m_device.Reset() drops the last one and destroys the device.
    first.Reset();
    second.Reset();
    odd.Reset();
    m_device.Reset();
    EXPECT_EQ(r.Freed, (std::vector<SDL_Cursor*>{r.Created[0], r.Created[1]}))
        << "the device's last cursor goes with it";
}

TEST(SdlCursorSurface, HoldsTheImagesPixelsRowByRowAsArgb) {
    const std::vector<std::uint32_t> pixels = {0xFF000001u, 0x80FF0002u, 0x00000003u,
                                               0x12345678u, 0xFFFFFFFFu, 0x00000000u};
    const d3d9::SurfacePtr surface = d3d9::MakeCursorSurface(3, 2, pixels.data());
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->w, 3);
    EXPECT_EQ(surface->h, 2);
    EXPECT_EQ(surface->format->format, Uint32{SDL_PIXELFORMAT_ARGB8888});
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    Uint8 a = 0;
    std::uint32_t second = 0;
    // Stepping by the pitch reaches the first pixel of row 1, pixels[3] = 0x12345678: alpha 0x12,
    // red 0x34, green 0x56, blue 0x78. Its four bytes all differ, so a swap of any two would show.
    std::memcpy(&second, static_cast<const std::uint8_t*>(surface->pixels) + surface->pitch, 4);
    SDL_GetRGBA(second, surface->format, &r, &g, &b, &a);
    EXPECT_EQ((std::array<Uint8, 4>{r, g, b, a}), (std::array<Uint8, 4>{0x34, 0x56, 0x78, 0x12}))
        << "the second row starts at the surface's pitch";
    // An empty size or missing pixels give null instead of an empty surface, so callers have to
    // check the result.
    EXPECT_EQ(d3d9::MakeCursorSurface(0, 2, pixels.data()), nullptr);
    EXPECT_EQ(d3d9::MakeCursorSurface(3, 2, nullptr), nullptr);
}

// Says whether the device is windowed and how many ramps should get through to SDL for it.
struct GammaCase {
    const char* Name;
    bool Windowed;
    int SdlCalls; // SDL_SetWindowGammaRamp calls a SetGammaRamp makes
};

class GammaRamp : public SdlWindowTest, public testing::WithParamInterface<GammaCase> {};

const GammaCase kGammaCases[] = {
    {"WindowedIsKeptOnly", true, 0},
    {"FullScreenReachesTheDisplay", false, 1},
};

TEST_P(GammaRamp, ReachesTheWindowInFullScreenAlone) {
    const GammaCase& c = GetParam();
    StartWindow(32, 16);
    D3DPRESENT_PARAMETERS pp = d3d9test::PresentParameters(32, 16);
    if (!c.Windowed) {
        // Full screen takes a complete display mode: a size, an explicit format and a refresh
        // rate. The 32 x 16 parameters above suit a window only.
        pp = d3d9test::PresentParameters(1024, 768);
        pp.Windowed = FALSE;
        pp.BackBufferFormat = D3DFMT_X8R8G8B8;
        pp.PresentationInterval = D3DPRESENT_INTERVAL_ONE;
        pp.FullScreen_RefreshRateInHz = 75;
    }
    ASSERT_EQ(CreateDevice(pp, m_device), D3D_OK);
    D3DGAMMARAMP ramp{};
    // The three slopes differ, so exchanged channels are noticed: entry 100 is 10000, 20000 and
    // 5000. The largest value, 255 * 200 = 51000, still fits in a WORD.
    for (int i = 0; i < 256; ++i) {
        ramp.red[i] = static_cast<WORD>(i * 100);
        ramp.green[i] = static_cast<WORD>(i * 200);
        ramp.blue[i] = static_cast<WORD>(i * 50);
    }
    // SetGammaRamp returns nothing, so its effect can be seen only in the recorded calls and in
    // what GetGammaRamp gives back.
    m_device->SetGammaRamp(0, D3DSGR_NO_CALIBRATION, &ramp);
    EXPECT_EQ(Calls().GammaCalls, c.SdlCalls);
    if (c.SdlCalls != 0) {
        EXPECT_EQ(Calls().GammaAt100, (std::array<std::uint16_t, 3>{10000, 20000, 5000}));
    }
    D3DGAMMARAMP kept{};
    m_device->GetGammaRamp(0, &kept);
    EXPECT_EQ(kept.green[100], 20000) << "the device keeps the ramp either way";
}

INSTANTIATE_TEST_SUITE_P(Cases, GammaRamp, testing::ValuesIn(kGammaCases),
                         [](const testing::TestParamInfo<GammaCase>& param) {
                             return std::string(param.param.Name);
                         });

} // namespace
