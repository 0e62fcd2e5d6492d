#pragma once

// What the application tests share: a clock driven by hand, a renderer that records the frame
// protocol and can refuse EndFrame, an application whose protected state tests may set, and a
// fixture that puts the process-wide values back after each test.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/app/NiAppClock.h"
#include "engine/app/NiAppWindow.h"
#include "engine/app/NiApplication.h"
#include "engine/app/NiDeviceSelection.h"
#include "engine/app/NiRendererCreation.h"
#include "engine/core/object/NiSystem.h"
#include "engine/core/render/tests/TestRenderer.h"
#include "platform/win32/Win32Testing.h"

namespace app_test {

inline double g_dNow = 0.0;

inline double ManualClock() {
    return g_dNow;
}

// A renderer of the frame protocol whose EndFrame can be refused on its own.
class RecordingRenderer : public TestRenderer {
public:
    RecordingRenderer() : TestRenderer(OWN_DEFAULT_GROUP) {}

    bool OnEndFrame() override {
        Record("OnEndFrame", nullptr);
        return m_bEndFrameAgrees;
    }

    bool m_bEndFrameAgrees = true;
};

// An application whose state the tests reach.
class TestApp : public NiApplication {
public:
    TestApp(const char* pcCaption = "Test", std::uint32_t uiPanes = 0, std::uint32_t uiDepth = 0)
        : NiApplication(pcCaption, 1024, 768, 0, uiPanes, uiDepth) {}

    using NiApplication::m_bExclusiveMouse;
    using NiApplication::m_bNVPerfHUD;
    using NiApplication::m_bUseDeviceDialog;
    using NiApplication::m_fMinFramePeriod;
    using NiApplication::m_spCamera;
    using NiApplication::m_spInputSystem;
    using NiApplication::m_spRenderer;
    using NiApplication::m_spScene;

    std::vector<std::string> m_kSteps;
};

// AppTestInstance
//   The program instance the tests hand to WinMain and the application (DirectInput needs one).
inline HINSTANCE AppTestInstance() {
    static int s_iInstance = 0;
    return &s_iInstance;
}

// RegisterAppTestClass
//   The main window's class, served by the application's procedure.
inline void RegisterAppTestClass() {
    WNDCLASSA kClass{};
    kClass.lpfnWndProc = NiApplication::WndProc;
    kClass.lpszClassName = NiAppWindow::WINDOW_CLASS_NAME;
    RegisterClassA(&kClass);
}

class AppTest : public testing::Test {
protected:
    void SetUp() override {
        ResetWin32ForTesting();
        NiApplication::ms_hInstance = AppTestInstance();
        g_dNow = 100.0;
        m_pfnClock = NiSetAppClock(ManualClock);
        NiDeviceSelection::Reset();
    }
    void TearDown() override {
        NiSetAppClock(m_pfnClock);
        NiDeviceSelection::Reset();
        NiInputSystem::SetCreateFunction(nullptr);
        NiSetRendererCreateFunction(nullptr);
        ResetWin32ForTesting();
    }

    NiAppClockFunction m_pfnClock = nullptr;
};

} // namespace app_test
