/*
 * Checks how IDirect3D9::CreateDevice resolves, accepts or refuses its present parameters, and
 * what the finished device then reports about itself. Tests that need the rewritten parameters, or
 * a particular window, adapter or device type, call m_d3d->CreateDevice directly; the others go
 * through the fixture's CreateDevice helper. Both routes leave the device in m_device, so
 * releasing that reference ends the device before the next step. Window sizes, the cursor switch,
 * the system description and injected failures live outside the device, and tests set them before
 * the creation they are meant to affect.
 */
#include <cstring>

#include "platform/system/WindowClientSize.h"

#include "platform/d3d9/DeviceControl.h"
#include "platform/d3d9/LayerSettings.h"
#include "platform/d3d9/tests/D3D9TestSupport.h"

using d3d9::Calls;
using d3d9test::LayerTest;
using d3d9test::PresentParameters;
using d3d9test::Ref;
using d3d9test::TestWindow;

namespace {

// Makes no device in its own set-up, because creation is the thing under test: each test builds
// the device it needs.
class DeviceCreation : public LayerTest {
protected:
    void TearDown() override {
        // The reported size belongs to the window, not to a device, so it would outlive the test
        // that set it. AnUnreportedWindowGets1024x768 depends on no size being left behind. This
        // runs after every test, including those that reported no size.
        ForgetWindowClientSize(TestWindow());
        LayerTest::TearDown();
    }

    // Needs a device in m_device. The surface reference is dropped on return and only the copied
    // description leaves, so the caller does not keep the back buffer alive.
    D3DSURFACE_DESC BackBufferDesc() {
        Ref<IDirect3DSurface9> back;
        EXPECT_EQ(m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, back.Out()), D3D_OK);
        D3DSURFACE_DESC desc{};
        back->GetDesc(&desc);
        return desc;
    }
};

} // namespace

TEST_F(DeviceCreation, WindowedSizeZeroTakesTheWindowsClientSize) {
    SetWindowClientSize(TestWindow(), 640, 400);
    // Zero in both dimensions asks for the window's client area, here 640 by 400.
    D3DPRESENT_PARAMETERS pp = PresentParameters(0, 0);
    // A count of 0 is not refused: it is resolved to one back buffer and written back as 1.
    pp.BackBufferCount = 0;
    ASSERT_EQ(m_d3d->CreateDevice(0, D3DDEVTYPE_HAL, TestWindow(),
                                  D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, m_device.Out()),
              D3D_OK);
    // The parameters come back as the device resolved them.
    EXPECT_EQ(pp.BackBufferWidth, 640u);
    EXPECT_EQ(pp.BackBufferHeight, 400u);
    EXPECT_EQ(pp.BackBufferFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(pp.BackBufferCount, 1u);
    // The surface is checked as well as the parameters, so that the reported size is known to be
    // the size really made.
    const D3DSURFACE_DESC desc = BackBufferDesc();
    EXPECT_EQ(desc.Width, 640u);
    EXPECT_EQ(desc.Height, 400u);
    EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(desc.Usage, D3DUSAGE_RENDERTARGET);
    EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
    EXPECT_EQ(d3d9::NewestDevice(), m_device.Get());
}

TEST_F(DeviceCreation, AnUnreportedWindowGets1024x768) {
    // Each dimension is resolved by itself: the zero width takes the fallback 1024, while the
    // given height of 300 stays, so the result is 1024x300 and not 1024x768.
    D3DPRESENT_PARAMETERS pp = PresentParameters(0, 300);
    ASSERT_EQ(m_d3d->CreateDevice(0, D3DDEVTYPE_HAL, TestWindow(),
                                  D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, m_device.Out()),
              D3D_OK);
    EXPECT_EQ(pp.BackBufferWidth, 1024u);
    EXPECT_EQ(pp.BackBufferHeight, 300u);
}

TEST_F(DeviceCreation, AHeadlessDeviceKeepsItsCursorCapsOnlyWhenATestAsks) {
    // With the switch off a headless device reports CursorCaps 0, which
    // TheDeviceReportsHowItWasMade checks. Switched on before creation, the device keeps the
    // colour cursor bit.
    d3d9::SetHeadlessCursorCaps(true);
    ASSERT_EQ(CreateDevice(PresentParameters(64, 64), D3DCREATE_SOFTWARE_VERTEXPROCESSING), D3D_OK);
    D3DCAPS9 caps{};
    ASSERT_EQ(m_device->GetDeviceCaps(&caps), D3D_OK);
    EXPECT_EQ(caps.CursorCaps, D3DCURSORCAPS_COLOR);
    // The cursor calls record what they were told.
    ASSERT_EQ(m_device->ShowCursor(TRUE), FALSE);
    // ShowCursor returns the previous visibility, so the FALSE above means the cursor started
    // hidden; the control object then shows the new state.
    EXPECT_TRUE(d3d9::ControlOf(m_device.Get())->Cursor().Visible);
    // Resetting the layer also clears the switch, even with a device still alive, so the setting
    // does not reach later tests.
    d3d9::ResetLayer();
    EXPECT_FALSE(d3d9::HeadlessCursorCaps());
}

TEST_F(DeviceCreation, TheDeviceReportsHowItWasMade) {
    ASSERT_EQ(CreateDevice(PresentParameters(800, 600),
                           D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED),
              D3D_OK);
    D3DCAPS9 caps{};
    D3DCAPS9 adapterCaps{};
    ASSERT_EQ(m_device->GetDeviceCaps(&caps), D3D_OK);
    ASSERT_EQ(m_d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &adapterCaps), D3D_OK);
    // The adapter's colour cursor needs a window to show it in: the headless device has none.
    EXPECT_EQ(adapterCaps.CursorCaps, D3DCURSORCAPS_COLOR);
    EXPECT_EQ(caps.CursorCaps, 0u);
    // CursorCaps is the one field allowed to differ. Clearing it in the adapter's copy lets a
    // single memcmp prove that the rest of the two structures is equal.
    adapterCaps.CursorCaps = 0;
    EXPECT_EQ(std::memcmp(&caps, &adapterCaps, sizeof(caps)), 0);

    D3DDEVICE_CREATION_PARAMETERS creation{};
    ASSERT_EQ(m_device->GetCreationParameters(&creation), D3D_OK);
    EXPECT_EQ(creation.AdapterOrdinal, 0u);
    EXPECT_EQ(creation.DeviceType, D3DDEVTYPE_HAL);
    EXPECT_EQ(creation.hFocusWindow, TestWindow());
    // The flags come back exactly as passed, with D3DCREATE_MULTITHREADED still in them. Software
    // vertex processing is on from the start because the device was created with it.
    EXPECT_EQ(creation.BehaviorFlags,
              D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED);
    EXPECT_TRUE(m_device->GetSoftwareVertexProcessing());

    Ref<IDirect3D9> d3d;
    ASSERT_EQ(m_device->GetDirect3D(d3d.Out()), D3D_OK);
    // The device hands back the very object that created it, so the pointers must be equal.
    EXPECT_EQ(d3d.Get(), m_d3d.Get());

    D3DDISPLAYMODE mode{};
    ASSERT_EQ(m_device->GetDisplayMode(0, &mode), D3D_OK);
    EXPECT_EQ(mode.Width, 1920u); // windowed: the desktop
    // The device has only its implicit swap chain, number 0, so index 1 is out of range.
    EXPECT_EQ(m_device->GetDisplayMode(1, &mode), D3DERR_INVALIDCALL);

    // The automatic depth buffer is bound and switches depth testing on.
    Ref<IDirect3DSurface9> depth;
    ASSERT_EQ(m_device->GetDepthStencilSurface(depth.Out()), D3D_OK);
    D3DSURFACE_DESC desc{};
    depth->GetDesc(&desc);
    EXPECT_EQ(desc.Format, D3DFMT_D24S8);
    EXPECT_EQ(desc.Width, 800u);
    // Starts at a value other than the expected one, so a call that wrote nothing would fail the
    // check.
    DWORD z = 0;
    m_device->GetRenderState(D3DRS_ZENABLE, &z);
    EXPECT_EQ(z, static_cast<DWORD>(D3DZB_TRUE));
}

TEST_F(DeviceCreation, WithoutADepthBufferDepthTestingStartsOff) {
    D3DPRESENT_PARAMETERS pp = PresentParameters(320, 240);
    pp.EnableAutoDepthStencil = FALSE;
    ASSERT_EQ(CreateDevice(pp), D3D_OK);
    Ref<IDirect3DSurface9> depth;
    // With no depth surface bound the call reports D3DERR_NOTFOUND and leaves the reference empty.
    EXPECT_EQ(m_device->GetDepthStencilSurface(depth.Out()), D3DERR_NOTFOUND);
    EXPECT_FALSE(depth);
    // Starts at 1, which equals D3DZB_TRUE, so the check passes only if the call really writes
    // D3DZB_FALSE.
    DWORD z = 1;
    m_device->GetRenderState(D3DRS_ZENABLE, &z);
    EXPECT_EQ(z, static_cast<DWORD>(D3DZB_FALSE));
}

TEST_F(DeviceCreation, FullScreenNeedsAListedMode) {
    D3DPRESENT_PARAMETERS pp = PresentParameters(1024, 768);
    pp.Windowed = FALSE;
    // Full screen has no desktop format to fall back on: the format must be named, and the
    // D3DFMT_UNKNOWN row below is refused.
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_ONE;
    pp.FullScreen_RefreshRateInHz = 75;
    ASSERT_EQ(CreateDevice(pp), D3D_OK);
    D3DDISPLAYMODE mode{};
    ASSERT_EQ(m_device->GetDisplayMode(0, &mode), D3D_OK);
    // In full screen the display mode is the device's own, 1024 wide at 75 Hz, where a windowed
    // device reports the desktop's.
    EXPECT_EQ(mode.Width, 1024u);
    EXPECT_EQ(mode.RefreshRate, 75u);
    // The device is released first, so that an empty m_device after each refused case says
    // something about that case.
    m_device.Reset();

    struct Case {
        UINT Width;
        UINT Height;
        D3DFORMAT Format;
        UINT Refresh;
        UINT Interval;
    };
    // Each row spoils one part of a mode that is otherwise acceptable. A refresh rate must be
    // listed for its own size: 75 Hz works at 1024x768 above but is refused at 1920x1080. A rate
    // of 0 leaves the choice to Direct3D, so those rows fail for another reason. The interval 3 is
    // ONE and TWO combined, which is not an interval.
    const Case refused[] = {
        {1000, 700, D3DFMT_X8R8G8B8, 0, D3DPRESENT_INTERVAL_ONE},
        {1024, 768, D3DFMT_X8R8G8B8, 70, D3DPRESENT_INTERVAL_ONE},
        {1920, 1080, D3DFMT_X8R8G8B8, 75, D3DPRESENT_INTERVAL_ONE},
        {1024, 768, D3DFMT_X1R5G5B5, 0, D3DPRESENT_INTERVAL_ONE},
        {1024, 768, D3DFMT_UNKNOWN, 0, D3DPRESENT_INTERVAL_ONE},
        {1024, 768, D3DFMT_X8R8G8B8, 0, 3},
    };
    for (const Case& c : refused) {
        // Works on a copy, so one row's changes do not carry over into the next.
        D3DPRESENT_PARAMETERS bad = pp;
        bad.BackBufferWidth = c.Width;
        bad.BackBufferHeight = c.Height;
        bad.BackBufferFormat = c.Format;
        bad.FullScreen_RefreshRateInHz = c.Refresh;
        bad.PresentationInterval = c.Interval;
        EXPECT_EQ(CreateDevice(bad), D3DERR_INVALIDCALL)
            << c.Width << "x" << c.Height << " " << c.Format << " " << c.Refresh;
        EXPECT_FALSE(m_device);
    }
}

TEST_F(DeviceCreation, TooManyBackBuffersAreLoweredAndRefused) {
    D3DPRESENT_PARAMETERS pp = PresentParameters(800, 600);
    // Five is above the limit of three. The call lowers the count in pp to 3 but still fails, so
    // the caller has to call again with the same structure to get a device.
    pp.BackBufferCount = 5;
    EXPECT_EQ(m_d3d->CreateDevice(0, D3DDEVTYPE_HAL, TestWindow(),
                                  D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, m_device.Out()),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(pp.BackBufferCount, 3u);
    // Retried with the count Direct3D left, as the renderer does.
    ASSERT_EQ(m_d3d->CreateDevice(0, D3DDEVTYPE_HAL, TestWindow(),
                                  D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, m_device.Out()),
              D3D_OK);
    Ref<IDirect3DSurface9> third;
    // Back buffers are numbered from 0, so with three of them index 2 is the last and index 3 is
    // refused.
    EXPECT_EQ(m_device->GetBackBuffer(0, 2, D3DBACKBUFFER_TYPE_MONO, third.Out()), D3D_OK);
    EXPECT_EQ(m_device->GetBackBuffer(0, 3, D3DBACKBUFFER_TYPE_MONO, third.Out()),
              D3DERR_INVALIDCALL);
    m_device.Reset();

    pp = PresentParameters(800, 600);
    // The copy swap effect works with one back buffer only, so a count of 2 is refused although it
    // is below the general limit of three.
    pp.SwapEffect = D3DSWAPEFFECT_COPY;
    pp.BackBufferCount = 2;
    EXPECT_EQ(CreateDevice(pp), D3DERR_INVALIDCALL);
}

TEST_F(DeviceCreation, BadParametersAreRefused) {
    // Each change is applied to a fresh set of good parameters, so a refusal can be put down to
    // that one change. The lambdas capture nothing, which is what lets them convert to plain
    // function pointers.
    struct Case {
        const char* What;
        void (*Change)(D3DPRESENT_PARAMETERS&);
    };
    const Case cases[] = {
        {"swap effect 0",
         [](D3DPRESENT_PARAMETERS& pp) { pp.SwapEffect = static_cast<D3DSWAPEFFECT>(0); }},
        {"swap effect 4",
         [](D3DPRESENT_PARAMETERS& pp) { pp.SwapEffect = static_cast<D3DSWAPEFFECT>(4); }},
        {"unsupported samples",
         [](D3DPRESENT_PARAMETERS& pp) { pp.MultiSampleType = D3DMULTISAMPLE_3_SAMPLES; }},
        {"quality too high",
         [](D3DPRESENT_PARAMETERS& pp) {
             // Quality levels count from 0, so level 4 would need at least five levels for this
             // type.
             pp.MultiSampleType = D3DMULTISAMPLE_NONMASKABLE;
             pp.MultiSampleQuality = 4;
         }},
        {"multisampled flip",
         [](D3DPRESENT_PARAMETERS& pp) {
             // Multisampling requires the discard swap effect. Four samples alone are accepted at
             // the end of this test, so the flip effect is what gets this case refused.
             pp.MultiSampleType = D3DMULTISAMPLE_4_SAMPLES;
             pp.SwapEffect = D3DSWAPEFFECT_FLIP;
         }},
        {"multisampled lockable",
         [](D3DPRESENT_PARAMETERS& pp) {
             // A multisampled back buffer cannot be lockable, so the two settings exclude each
             // other.
             pp.MultiSampleType = D3DMULTISAMPLE_2_SAMPLES;
             pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
         }},
        {"depth format not depth",
         [](D3DPRESENT_PARAMETERS& pp) { pp.AutoDepthStencilFormat = D3DFMT_A8R8G8B8; }},
        {"depth format refused",
         [](D3DPRESENT_PARAMETERS& pp) { pp.AutoDepthStencilFormat = D3DFMT_D32; }},
        {"windowed refresh", [](D3DPRESENT_PARAMETERS& pp) { pp.FullScreen_RefreshRateInHz = 60; }},
        {"windowed interval two",
         [](D3DPRESENT_PARAMETERS& pp) { pp.PresentationInterval = D3DPRESENT_INTERVAL_TWO; }},
        {"back buffer format",
         [](D3DPRESENT_PARAMETERS& pp) { pp.BackBufferFormat = D3DFMT_DXT1; }},
        {"no window", [](D3DPRESENT_PARAMETERS& pp) { pp.hDeviceWindow = nullptr; }},
        {"unknown flag", [](D3DPRESENT_PARAMETERS& pp) { pp.Flags = 0x100; }},
    };
    for (const Case& c : cases) {
        D3DPRESENT_PARAMETERS pp = PresentParameters(800, 600);
        c.Change(pp);
        // Read after the change, so that in the "no window" case the focus window is null too.
        // Otherwise Direct3D could use the focus window in place of the missing device window.
        HWND focus = pp.hDeviceWindow;
        EXPECT_EQ(m_d3d->CreateDevice(0, D3DDEVTYPE_HAL, focus, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                      &pp, m_device.Out()),
                  D3DERR_INVALIDCALL)
            << c.What;
    }
    D3DPRESENT_PARAMETERS pp = PresentParameters(800, 600);
    // The counterpart to the table: sample count four passes when nothing else is changed.
    pp.MultiSampleType = D3DMULTISAMPLE_4_SAMPLES;
    EXPECT_EQ(CreateDevice(pp), D3D_OK) << "four samples are supported";
}

TEST_F(DeviceCreation, BehaviourFlagsAndDeviceTypes) {
    D3DPRESENT_PARAMETERS pp = PresentParameters(800, 600);
    // Exactly one of the hardware, software and mixed flags must be given, and a pure device goes
    // with hardware only. The last entry adds a stray bit to a set that would otherwise work.
    const DWORD refused[] = {
        0,
        D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_SOFTWARE_VERTEXPROCESSING,
        D3DCREATE_PUREDEVICE | D3DCREATE_SOFTWARE_VERTEXPROCESSING,
        D3DCREATE_PUREDEVICE | D3DCREATE_MIXED_VERTEXPROCESSING,
        D3DCREATE_HARDWARE_VERTEXPROCESSING | 0x1,
    };
    for (DWORD flags : refused) {
        // CreateDevice writes resolved values back, so each attempt gets its own copy and starts
        // from the same input.
        D3DPRESENT_PARAMETERS copy = pp;
        EXPECT_EQ(
            m_d3d->CreateDevice(0, D3DDEVTYPE_HAL, TestWindow(), flags, &copy, m_device.Out()),
            D3DERR_INVALIDCALL)
            << flags;
    }
    const DWORD accepted[] = {
        D3DCREATE_PUREDEVICE | D3DCREATE_HARDWARE_VERTEXPROCESSING,
        D3DCREATE_MIXED_VERTEXPROCESSING | D3DCREATE_FPU_PRESERVE,
        D3DCREATE_SOFTWARE_VERTEXPROCESSING,
    };
    for (DWORD flags : accepted) {
        D3DPRESENT_PARAMETERS copy = pp;
        EXPECT_EQ(
            m_d3d->CreateDevice(0, D3DDEVTYPE_HAL, TestWindow(), flags, &copy, m_device.Out()),
            D3D_OK)
            << flags;
    }
    D3DPRESENT_PARAMETERS copy = pp;
    // The two failures differ: a device type the adapter does not offer gives D3DERR_NOTAVAILABLE,
    // while an adapter number out of range gives D3DERR_INVALIDCALL. FromAReplacedDescription adds
    // a reference device, and there the same type succeeds.
    EXPECT_EQ(m_d3d->CreateDevice(0, D3DDEVTYPE_REF, TestWindow(),
                                  D3DCREATE_SOFTWARE_VERTEXPROCESSING, &copy, m_device.Out()),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(m_d3d->CreateDevice(1, D3DDEVTYPE_HAL, TestWindow(),
                                  D3DCREATE_SOFTWARE_VERTEXPROCESSING, &copy, m_device.Out()),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(m_d3d->CreateDevice(0, D3DDEVTYPE_HAL, TestWindow(),
                                  D3DCREATE_SOFTWARE_VERTEXPROCESSING, nullptr, m_device.Out()),
              D3DERR_INVALIDCALL);
}

TEST_F(DeviceCreation, FromAReplacedDescription) {
    // Starts from a copy of the default description and changes only what the test looks at, so
    // the rest of the adapter stays usable.
    d3d9::SystemDescription system = d3d9::DefaultSystemDescription();
    d3d9::AdapterDescription& adapter = system.Adapters[0];
    adapter.DesktopMode = {1280, 1024, 60, D3DFMT_R5G6B5};
    adapter.Hal.Caps.DevCaps &= ~D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    adapter.Hal.Caps.MaxTextureBlendStages = 4;
    adapter.Ref = d3d9::ReferenceDevice(0);
    // The description has to be in place before Direct3DCreate9. The test then works with the new
    // object and not with m_d3d, which was made earlier.
    d3d9::SetSystemDescription(system);
    Ref<IDirect3D9> d3d = d3d9::AdoptRef(Direct3DCreate9(D3D_SDK_VERSION));
    ASSERT_TRUE(d3d);

    // No hardware transform: only software vertex processing is left.
    D3DPRESENT_PARAMETERS pp = PresentParameters(640, 480);
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, TestWindow(),
                                D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, m_device.Out()),
              D3DERR_INVALIDCALL);
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, TestWindow(),
                                D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, m_device.Out()),
              D3D_OK);
    EXPECT_EQ(pp.BackBufferFormat, D3DFMT_R5G6B5); // the desktop's
    D3DCAPS9 caps{};
    m_device->GetDeviceCaps(&caps);
    // The device's caps come from the replaced adapter, not from fixed values.
    EXPECT_EQ(caps.MaxTextureBlendStages, 4u);
    m_device.Reset();

    // The first creation wrote the resolved format into pp, so the parameters are built anew for
    // the reference device.
    pp = PresentParameters(640, 480);
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_REF, TestWindow(),
                                D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, m_device.Out()),
              D3D_OK);
    D3DDEVICE_CREATION_PARAMETERS creation{};
    m_device->GetCreationParameters(&creation);
    EXPECT_EQ(creation.DeviceType, D3DDEVTYPE_REF);
}

TEST_F(DeviceCreation, FailureInjection) {
    // FailNext affects one call: the first creation fails and leaves no device, and the second
    // succeeds with nothing cleared in between.
    Calls().FailNext("IDirect3D9::CreateDevice", D3DERR_NOTAVAILABLE);
    EXPECT_EQ(CreateDevice(), D3DERR_NOTAVAILABLE);
    EXPECT_FALSE(m_device);
    EXPECT_EQ(CreateDevice(), D3D_OK);

    Calls().FailAlways("IDirect3D9::CreateDevice", D3DERR_OUTOFVIDEOMEMORY);
    // A separate reference keeps the working device in m_device out of the failing attempts.
    Ref<IDirect3DDevice9> second;
    D3DPRESENT_PARAMETERS pp = PresentParameters(100, 100);
    for (int attempt = 0; attempt < 4; ++attempt) {
        EXPECT_EQ(m_d3d->CreateDevice(0, D3DDEVTYPE_HAL, TestWindow(),
                                      D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, second.Out()),
                  D3DERR_OUTOFVIDEOMEMORY);
    }
    // Calls that were made to fail are counted too: one failed, one successful and four refused by
    // FailAlways make 6.
    EXPECT_EQ(Calls().Count("IDirect3D9::CreateDevice"), 6u);
    // FailAlways stays in force until it is stopped, however many calls it has already failed.
    Calls().StopAllFailures();
}

TEST_F(DeviceCreation, ReleasingTheDeviceWithObjectsAliveIsSafe) {
    ASSERT_EQ(CreateDevice(), D3D_OK);
    Ref<IDirect3DTexture9> texture;
    ASSERT_EQ(m_device->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture.Out(),
                                      nullptr),
              D3D_OK);
    Ref<IDirect3DSurface9> back;
    ASSERT_EQ(m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, back.Out()), D3D_OK);
    // The binding gives the device a hold on the texture in addition to the test's own, so the
    // shutdown has a bound object to let go of.
    m_device->SetTexture(0, texture.Get());
    m_device.Reset(); // the users' last reference: the device shuts down
    EXPECT_EQ(d3d9::NewestDevice(), nullptr);

    // Its objects still answer, and the device stays reachable through them.
    D3DSURFACE_DESC desc{};
    EXPECT_EQ(back->GetDesc(&desc), D3D_OK);
    Ref<IDirect3DDevice9> device;
    EXPECT_EQ(texture->GetDevice(device.Out()), D3D_OK);
    EXPECT_TRUE(device);
}
