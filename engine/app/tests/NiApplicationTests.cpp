/*
 * Drives NiApplication step by step with a clock set by hand, a recording renderer and a scripted
 * input system. The timing tests set g_dNow and call MeasureTime, whose answer decides whether a
 * frame is due. The frame tests pass through begin, render, end and display and then read the
 * renderer's calls and state. The start-up tests make single steps fail and check how far
 * initialization got and which message was shown.
 */
#include "engine/app/NiApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/app/NiDI8InputSystem.h"
#include "engine/app/tests/AppTestSupport.h"
#include "testkit/MessageBoxCapture.h"

using app_test::AppTest;
using app_test::g_dNow;
using app_test::RecordingRenderer;
using app_test::TestApp;

TEST_F(AppTest, FirstMeasureWaitsForTheFramePeriod) {
    TestApp kApp;
    // The clock is read twice on the first call: no time has passed.
    EXPECT_FALSE(kApp.MeasureTime());
    EXPECT_EQ(kApp.GetAccumTime(), 0.0f);
    EXPECT_EQ(kApp.GetLastTime(), 100.0f);
    // The steps are 1/256 and 3/256 of a second, which a float near 100 holds exactly. 3.9 ms is
    // below the frame period and 11.7 ms is above it.
    g_dNow = 100.00390625;
    EXPECT_FALSE(kApp.MeasureTime());
    g_dNow = 100.01171875;
    EXPECT_TRUE(kApp.MeasureTime());
    // Counted from the start of the clock, not from the previous call: time from calls that
    // answered false is kept and goes into the next frame.
    EXPECT_NEAR(kApp.GetFrameTime(), 0.01171875f, 1e-6f);
    EXPECT_EQ(kApp.GetCurrentTime(), 100.01171875f);
}

TEST_F(AppTest, FramesAreCappedAtOneHundredPerSecond) {
    TestApp kApp;
    g_dNow = 0.0;
    std::uint32_t uiFrames = 0;
    // One second in steps of a millisecond.
    for (int i = 0; i <= 1000; i++) {
        // Worked out from the index instead of adding 0.001 repeatedly, so rounding errors do not
        // build up.
        g_dNow = i / 1000.0;
        if (kApp.MeasureTime()) {
            uiFrames++;
            // No frame comes sooner than the period after the one before.
            EXPECT_GE(kApp.GetFrameTime(), 0.0099f) << i;
        }
    }
    // Millisecond steps land a frame every 10 or 11 of them.
    EXPECT_GE(uiFrames, 90u);
    EXPECT_LE(uiFrames, 100u);
    EXPECT_NEAR(kApp.GetAccumTime(), 1.0f, 1e-3f);
}

// A negative step adds nothing to the accumulated time, but the new reading is still taken as the
// last time.
TEST_F(AppTest, ClockRunningBackwardsNeverTurnsTimeBack) {
    TestApp kApp;
    g_dNow = 10.0;
    kApp.MeasureTime();
    g_dNow = 10.02;
    ASSERT_TRUE(kApp.MeasureTime());
    const float fAccum = kApp.GetAccumTime();
    g_dNow = 5.0;
    EXPECT_FALSE(kApp.MeasureTime());
    EXPECT_EQ(kApp.GetAccumTime(), fAccum);
    // Had the last time stayed at 10.02, no frame would come until the clock had caught up with it
    // again.
    EXPECT_EQ(kApp.GetLastTime(), 5.0f);
    // From the new reading on, time runs forward again.
    g_dNow = 5.0 + 0.0125;
    EXPECT_TRUE(kApp.MeasureTime());
    EXPECT_NEAR(kApp.GetAccumTime(), fAccum + 0.0125f, 1e-5f);
}

// With the NVPerfHUD switch a step of exactly 0 counts as a frame, so rendering goes on while the
// clock stands still. Frame time and accumulated time stay at 0.
TEST_F(AppTest, NVPerfHUDWithAFrozenClockRunsEveryStep) {
    TestApp kApp;
    kApp.m_bNVPerfHUD = true;
    g_dNow = 7.5;
    // The first call starts the clock and meets delta 0 at once.
    for (int i = 0; i < 5; i++) {
        EXPECT_TRUE(kApp.MeasureTime());
    }
    EXPECT_EQ(kApp.GetAccumTime(), 0.0f);
    EXPECT_EQ(kApp.GetLastTime(), 7.5f);
    EXPECT_EQ(kApp.GetFrameTime(), 0.0f);
    // Without the switch a frozen clock runs no frame.
    TestApp kOther;
    g_dNow = 7.5;
    EXPECT_FALSE(kOther.MeasureTime());
    EXPECT_FALSE(kOther.MeasureTime());
}

// Runs three frames, the middle one with a refused EndFrame, and shows that the application's
// frame calls go by the renderer's state: a frame left open is neither presented nor begun a
// second time.
TEST_F(AppTest, FrameProtocolFollowsTheRendererState) {
    TestApp kApp;
    NiRefPtr<RecordingRenderer> spRenderer = new RecordingRenderer;
    kApp.m_spRenderer = static_cast<RecordingRenderer*>(spRenderer);
    kApp.m_spCamera = new NiCamera;
    kApp.m_spScene = new NiNode;

    kApp.BeginFrame();
    kApp.RenderFrame();
    kApp.EndFrame();
    kApp.DisplayFrame();
    EXPECT_EQ(spRenderer->GetFrameState(), NiRenderer::FRAMESTATE_OUTSIDE_FRAME);
    EXPECT_EQ(spRenderer->GetFrameCounter(), 1u);
    const std::vector<std::string> kNames = spRenderer->CallNames();
    // Tells whether a call was made at all, not how often or in which order.
    auto Has = [&](const char* pcName) {
        return std::find(kNames.begin(), kNames.end(), pcName) != kNames.end();
    };
    EXPECT_TRUE(Has("OnBeginFrame"));
    EXPECT_TRUE(Has("OnBeginUsingRenderTargetGroup"));
    EXPECT_TRUE(Has("SetScreenSpaceCameraData"));
    EXPECT_TRUE(Has("OnEndUsingRenderTargetGroup"));
    EXPECT_TRUE(Has("OnDisplayFrame"));

    // A refused EndFrame leaves the frame open: nothing is presented, the count stays.
    spRenderer->m_kCalls.clear();
    spRenderer->m_bEndFrameAgrees = false;
    kApp.BeginFrame();
    kApp.RenderFrame();
    kApp.EndFrame();
    kApp.DisplayFrame();
    EXPECT_EQ(spRenderer->GetFrameState(), NiRenderer::FRAMESTATE_INSIDE_FRAME);
    EXPECT_EQ(spRenderer->GetFrameCounter(), 1u);
    EXPECT_TRUE(spRenderer->CallsOf("OnDisplayFrame").empty());
    // The next frame's BeginFrame is skipped as well; a later EndFrame closes it.
    spRenderer->m_kCalls.clear();
    kApp.BeginFrame();
    EXPECT_TRUE(spRenderer->CallsOf("OnBeginFrame").empty());
    spRenderer->m_bEndFrameAgrees = true;
    kApp.EndFrame();
    kApp.DisplayFrame();
    // Three BeginFrame calls but two presented frames: the refused one was completed by the later
    // EndFrame.
    EXPECT_EQ(spRenderer->GetFrameCounter(), 2u);
    kApp.Terminate();
}

TEST_F(AppTest, IdleRunsOneFramePerPeriod) {
    TestApp kApp;
    NiRefPtr<RecordingRenderer> spRenderer = new RecordingRenderer;
    kApp.m_spRenderer = static_cast<RecordingRenderer*>(spRenderer);
    // The first idle call starts the clock, so no frame is due yet. 11 ms later the second call
    // runs exactly one.
    kApp.OnIdle();
    EXPECT_EQ(kApp.GetNumFrames(), 0u);
    EXPECT_TRUE(spRenderer->CallsOf("OnBeginFrame").empty());
    g_dNow += 0.011;
    kApp.OnIdle();
    EXPECT_EQ(kApp.GetNumFrames(), 1u);
    EXPECT_EQ(spRenderer->CallsOf("OnDisplayFrame").size(), 1u);
    kApp.Terminate();
}

namespace {

// Copies the plain values out of the creation parameters, so that tests can read them after the
// application's own parameter object is gone.
struct ScriptedParams {
    std::uint32_t m_uiKeyboard = 0, m_uiMouse = 0, m_uiPad = 0;
    std::int32_t m_iLow = 0, m_iHigh = 0;
    HWND m_hWnd = nullptr;
    ScriptedParams& operator=(const NiDI8InputSystem::DI8CreateParams& kParams) {
        m_uiKeyboard = kParams.m_uiKeyboardFlags;
        m_uiMouse = kParams.m_uiMouseFlags;
        m_uiPad = kParams.m_uiGamePadFlags;
        m_iLow = kParams.m_iAxisRangeLow;
        m_iHigh = kParams.m_iAxisRangeHigh;
        m_hWnd = kParams.m_hWnd;
        return *this;
    }
};

// A system that answers what a test asks of it.
class ScriptedInputSystem : public NiInputSystem {
public:
    std::uint32_t CheckEnumerationStatus() override { return ms_uiEnumStatus; }
    NiInputKeyboard* OpenKeyboard() override {
        // Opened once and then handed out again. With the switch off the pointer stays null, which
        // the application sees as a failure to open.
        if (ms_bKeyboardOpens && !m_spKeyboard) {
            m_spKeyboard = new NiInputKeyboard;
        }
        return m_spKeyboard;
    }
    NiInputMouse* OpenMouse() override {
        if (ms_bMouseOpens && !m_spMouse) {
            m_spMouse = new NiInputMouse;
        }
        return m_spMouse;
    }
    NiInputGamePad* OpenGamePad(std::uint32_t, std::uint32_t) override {
        // Counts the attempt and returns no pad, so tests can tell that the application got as far
        // as asking for one.
        ms_uiPadOpens++;
        return nullptr;
    }

    static NiInputSystem* Create(CreateParams* pkParams) {
        // Recorded ahead of the refusal below, so the parameters are available even when no system
        // is made. The caller must pass the DirectInput kind.
        ms_kParams = *dynamic_cast<NiDI8InputSystem::DI8CreateParams*>(pkParams);
        if (!ms_bCreates) {
            return nullptr;
        }
        ScriptedInputSystem* pkSystem = new ScriptedInputSystem;
        pkSystem->Initialize(pkParams);
        return pkSystem;
    }

    // Static because Create is installed as a plain function and the application makes the system
    // itself. The values outlive a test, so a test sets those it depends on.
    static inline bool ms_bCreates = true;
    static inline std::uint32_t ms_uiEnumStatus = NIIERR_ENUM_COMPLETE;
    static inline bool ms_bKeyboardOpens = true;
    static inline bool ms_bMouseOpens = true;
    static inline std::uint32_t ms_uiPadOpens = 0;
    static inline ScriptedParams ms_kParams;
};

} // namespace

// Goes through the ways start-up can stop: no system, an enumeration status other than complete,
// or a missing mouse or keyboard. The first and the last show a message box; a bad status stops it
// silently.
TEST_F(AppTest, InputSystemFailuresStopStartUp) {
    NiInputSystem::SetCreateFunction(ScriptedInputSystem::Create);
    struct Case {
        bool m_bCreates;
        std::uint32_t m_uiStatus;
        bool m_bMouse;
        bool m_bKeyboard;
        bool m_bResult;
        const char* m_pcMessage;
    };
    const Case akCases[] = {
        {false, 0x80000031, true, true, false, "CreateInputSystem: Creation failed."},
        {true, 0x80000030, true, true, false, nullptr},
        {true, 0x80000032, true, true, false, nullptr},
        {true, 0x80000031, false, true, false,
         "CreateInputSystem: Mouse or keyboard failed to open."},
        {true, 0x80000031, true, false, false,
         "CreateInputSystem: Mouse or keyboard failed to open."},
        // A missing game pad does not matter.
        {true, 0x80000031, true, true, true, nullptr},
    };
    for (const Case& kCase : akCases) {
        ScriptedInputSystem::ms_bCreates = kCase.m_bCreates;
        ScriptedInputSystem::ms_uiEnumStatus = kCase.m_uiStatus;
        ScriptedInputSystem::ms_bMouseOpens = kCase.m_bMouse;
        ScriptedInputSystem::ms_bKeyboardOpens = kCase.m_bKeyboard;
        ScriptedInputSystem::ms_uiPadOpens = 0;
        // Made anew for each case, so the count of message boxes starts at zero.
        MessageBoxCapture kBoxes;
        TestApp kApp;
        EXPECT_EQ(kApp.CreateInputSystem(), kCase.m_bResult) << kCase.m_uiStatus;
        if (kCase.m_pcMessage != nullptr) {
            ASSERT_EQ(kBoxes.Calls().size(), 1u);
            EXPECT_EQ(kBoxes.Calls()[0].Text, kCase.m_pcMessage);
            EXPECT_EQ(kBoxes.Calls()[0].Caption, "NiApplication Error");
        } else {
            EXPECT_TRUE(kBoxes.Calls().empty());
        }
        // The game pad is tried once the mouse and keyboard are open; earlier failures return
        // before that.
        EXPECT_EQ(ScriptedInputSystem::ms_uiPadOpens, kCase.m_bResult ? 1u : 0u);
    }
    // No message-box function: the failure stays silent.
    ScriptedInputSystem::ms_bCreates = false;
    MessageBoxCapture kBoxes;
    // Replaces the capture's function, which is kept and put back, so that kBoxes would show a box
    // that was still raised.
    NiMessageBoxFunction pfnOld = NiSetMessageBoxFunction(nullptr);
    TestApp kApp;
    EXPECT_FALSE(kApp.CreateInputSystem());
    NiSetMessageBoxFunction(pfnOld);
    EXPECT_TRUE(kBoxes.Calls().empty());
    // The switches are static and would otherwise carry the refusal over into later tests.
    ScriptedInputSystem::ms_bCreates = true;
    ScriptedInputSystem::ms_bMouseOpens = true;
    ScriptedInputSystem::ms_bKeyboardOpens = true;
}

TEST_F(AppTest, InputParametersFollowTheMouseMode) {
    NiInputSystem::SetCreateFunction(ScriptedInputSystem::Create);
    ScriptedInputSystem::ms_uiEnumStatus = NiInputSystem::NIIERR_ENUM_COMPLETE;
    for (bool bExclusive : {false, true}) {
        TestApp kApp;
        kApp.m_bExclusiveMouse = bExclusive;
        ASSERT_TRUE(kApp.CreateInputSystem());
        const ScriptedParams& kParams = ScriptedInputSystem::ms_kParams;
        EXPECT_EQ(kParams.m_uiKeyboard, 0x90000000u);
        // The exclusive switch changes the mouse's flags alone; the keyboard keeps the same value
        // in both runs.
        EXPECT_EQ(kParams.m_uiMouse, bExclusive ? 0x50000000u : 0x90000000u);
        EXPECT_EQ(kParams.m_uiPad, 2u);
        EXPECT_EQ(kParams.m_iLow, -100);
        EXPECT_EQ(kParams.m_iHigh, 100);
    }
}

// With no create function installed the engine's own system is used, so the window class and the
// main window have to exist before it is created.
TEST_F(AppTest, DefaultInputSystemOpensKeyboardAndMouse) {
    TestApp kApp;
    // DirectInput needs the program instance and the main window.
    app_test::RegisterAppTestClass();
    ASSERT_NE(kApp.GetAppWindow()->Create(SW_SHOWDEFAULT, nullptr), nullptr);
    ASSERT_TRUE(kApp.CreateInputSystem());
    NiInputSystem* pkSystem = kApp.GetInputSystem();
    ASSERT_NE(pkSystem->GetKeyboard(), nullptr);
    ASSERT_NE(pkSystem->GetMouse(), nullptr);
    // No pad is present, yet creation succeeded above: a pad is optional.
    EXPECT_EQ(pkSystem->GetGamePad(0), nullptr);
    EXPECT_EQ(pkSystem->GetMode(), NiInputSystem::IMMEDIATE);
    kApp.UpdateInput();
    kApp.ProcessInput();
    EXPECT_FALSE(pkSystem->GetKeyboard()->KeyWasPressed(NiInputKeyboard::KEY_ESCAPE));
    // Parameters of another kind make no system.
    NiInputSystem::CreateParams kPlain;
    EXPECT_FALSE(NiInputSystem::Create(&kPlain));
    EXPECT_FALSE(NiInputSystem::Create(nullptr));
}

namespace {

// An application that records which creation steps ran.
class StepApp : public TestApp {
public:
    bool CreateCamera() override {
        m_kSteps.push_back("camera");
        return TestApp::CreateCamera();
    }
    bool CreateRenderer() override {
        m_kSteps.push_back("renderer");
        return TestApp::CreateRenderer();
    }
    bool CreateInputSystem() override {
        m_kSteps.push_back("input");
        return true;
    }
    bool CreateScene() override {
        m_kSteps.push_back("scene");
        return TestApp::CreateScene();
    }
};

// Stands for a device that cannot be created; a null renderer makes the renderer step fail.
NiRefPtr<NiDX9Renderer> FailCreate(const NiRendererCreateArgs&) {
    return nullptr;
}

} // namespace

TEST_F(AppTest, FailedRendererStopsInitializeBeforeInputAndScene) {
    NiSetRendererCreateFunction(FailCreate);
    StepApp kApp;
    // Leaves the device dialog out, so the renderer step does not depend on a choice made there.
    kApp.m_bUseDeviceDialog = false;
    EXPECT_FALSE(kApp.Initialize());
    EXPECT_EQ(kApp.m_kSteps, (std::vector<std::string>{"camera", "renderer"}));
    // The camera is there, with its 20-degree frustum and the whole target.
    ASSERT_NE(kApp.GetCamera(), nullptr);
    // Four times atan(1) is pi, and pi / 18 is 10 degrees, half of the 20-degree view. The top
    // comes to about 0.176, and the right to 4/3 of it, 0.235, for a 1024 by 768 target.
    const float fTop = std::tan(4.0f * std::atan(1.0f) / 18.0f);
    EXPECT_NEAR(kApp.GetCamera()->GetViewFrustum().m_fTop, fTop, 1e-6f);
    EXPECT_NEAR(kApp.GetCamera()->GetViewFrustum().m_fRight, fTop * 4.0f / 3.0f, 1e-6f);
    EXPECT_EQ(kApp.GetCamera()->GetViewFrustum().m_fFar, 1000.0f);
    // Terminate has to work after a start-up that stopped halfway, with a camera but no renderer.
    kApp.Terminate();
    EXPECT_EQ(kApp.GetCamera(), nullptr);
}

TEST_F(AppTest, RendererSwitchesSetTheFlags) {
    struct Case {
        const char* m_pcLine;
        bool m_bFull, m_bRef, m_bSW, m_bNV;
    };
    // Switches match as whole words, with their dash and in lower case, so the last line sets
    // nothing. A full screen also turns the device dialog off.
    const Case akCases[] = {
        {"-full", true, false, false, false},
        {"-refrast -swvertex", false, true, false, false},
        {"-swvertex -nvperf", false, false, true, true},
        {"-Full -fullscreen full", false, false, false, false},
    };
    for (const Case& kCase : akCases) {
        // A new application for each line, because the flags are kept in it. It has to exist
        // before parsing: the static parser stores its results in the current application.
        TestApp kApp;
        NiApplication::SetCommandLine(kCase.m_pcLine);
        NiApplication::ParseRendererOptions();
        EXPECT_EQ(kApp.GetFullscreen(), kCase.m_bFull) << kCase.m_pcLine;
        EXPECT_EQ(kApp.GetUseDeviceDialog(), !kCase.m_bFull) << kCase.m_pcLine;
        EXPECT_EQ(kApp.GetRefRast(), kCase.m_bRef) << kCase.m_pcLine;
        EXPECT_EQ(kApp.GetSWVertex(), kCase.m_bSW) << kCase.m_pcLine;
        EXPECT_EQ(kApp.GetNVPerfHUD(), kCase.m_bNV) << kCase.m_pcLine;
    }
    // Null and empty texts make no command line.
    TestApp kApp;
    NiApplication::SetCommandLine("");
    NiApplication::SetCommandLine(nullptr);
    EXPECT_EQ(NiApplication::ms_pkCommandLine, nullptr);
}

TEST_F(AppTest, EnableFrameRateWithoutAMeterChangesNothing) {
    TestApp kApp;
    kApp.EnableFrameRate(true);
    // Nothing can be shown without a meter, so the switch stays off and no screen element is
    // added.
    EXPECT_FALSE(kApp.GetFrameRateEnabled());
    EXPECT_EQ(kApp.GetScreenElements().GetEffectiveSize(), 0u);
}

TEST_F(AppTest, ConstructionInstallsTheFullConverterAndOneApplication) {
    {
        // The inner scope ends the application's life, so that the check after it can see the
        // destructor clear the pointer.
        TestApp kApp;
        EXPECT_EQ(NiApplication::ms_pkApplication, &kApp);
        EXPECT_TRUE(NiTexture::GetMipmapByDefault());
        EXPECT_STREQ(kApp.GetAppWindow()->GetWindowCaption(), "Test");
        EXPECT_EQ(kApp.GetAppWindow()->GetWindowStyle(),
                  static_cast<std::uint32_t>(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX));
        EXPECT_FALSE(kApp.GetFullscreen());
    }
    EXPECT_EQ(NiApplication::ms_pkApplication, nullptr);
    // The last argument is the screen depth: 32 makes the application fullscreen from
    // construction, while the default of 0 above left it windowed.
    TestApp kFull("", 0, 32);
    EXPECT_TRUE(kFull.GetFullscreen());
    EXPECT_STREQ(kFull.GetAppWindow()->GetWindowCaption(), "Voduroru Application");
}
