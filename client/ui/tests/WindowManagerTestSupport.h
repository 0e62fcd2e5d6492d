#pragma once

// What the window manager's tests share: a window that also logs showing, hiding, bringing to
// the front and its mouse steps (with the pointer it saw) and can run a test's handler, a
// cursor the test moves, and a fixture with the core library, a 1024 x 768 test renderer, the
// scripted DirectInput mouse and keyboard and a started window manager, shut down again at the
// end so that no window or engine object outlives the test.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "client/ui/KtCursor.h"
#include "client/ui/KtWindowManager.h"
#include "client/ui/tests/TestWindows.h"
#include "client/ui/tests/UiRenderTestSupport.h"
#include "engine/app/NiDI8InputSystem.h"
#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/geometry/NiScreenElementsData.h"
#include "platform/dinput8/InputScript.h"

namespace wmtest {

using testwindows::Calls;
using testwindows::CallsNamed;

// A recording window that also logs OnShow, OnHide, OnBringToFront and each mouse step with
// the pointer it ran at, and runs m_kOnMouseOver / m_kOnCommand when given.
class MgrWin : public testwindows::RecordingWin {
public:
    void OnShow() override { Log("OnShow"); }
    void OnHide() override { Log("OnHide"); }
    void OnBringToFront() override { Log("OnBringToFront"); }
    void ProcessMouse(bool& rbHit) override {
        Calls().push_back({"ProcessMouse", this, static_cast<std::uintptr_t>(g_kMousePos.x),
                           static_cast<std::uintptr_t>(g_kMousePos.y)});
        testwindows::RecordingWin::ProcessMouse(rbHit);
    }
    void OnMouseOver() override {
        testwindows::RecordingWin::OnMouseOver();
        if (m_kOnMouseOver) {
            m_kOnMouseOver();
        }
    }
    void OnCommand(KtWinMsgParam a, KtWinMsgParam b) override {
        testwindows::RecordingWin::OnCommand(a, b);
        if (m_kOnCommand) {
            m_kOnCommand();
        }
    }

    std::function<void()> m_kOnMouseOver;
    std::function<void()> m_kOnCommand;

private:
    void Log(const char* pcWhat) { Calls().push_back({pcWhat, this, 0, 0}); }
};

// The windows among the calls named kWhat, in order.
inline std::vector<const KtWin*> WindowsOf(const std::string& kWhat) {
    std::vector<const KtWin*> kWindows;
    for (const testwindows::Call& kCall : CallsNamed(kWhat)) {
        kWindows.push_back(kCall.m_pkWin);
    }
    return kWindows;
}

// The UI root's children without its empty slots, in slot order.
inline std::vector<const NiAVObject*> RootChildren() {
    std::vector<const NiAVObject*> kChildren;
    NiNode* pkRoot = KtWindowManager::GetInstance().GetUiRoot();
    for (std::uint32_t ui = 0; ui < pkRoot->GetChildCount(); ui++) {
        if (NiAVObject* pkChild = pkRoot->GetAt(ui)) {
            kChildren.push_back(pkChild);
        }
    }
    return kChildren;
}

class WindowManagerTest : public UiRenderTest {
protected:
    void SetUp() override {
        UiRenderTest::SetUp();
        dinput8::ResetInput();
        ResetUiInput();
        Calls().clear();
        m_spRenderer = new ScreenRenderer(1024, 768);
        NiDI8InputSystem::DI8CreateParams kParams;
        kParams.m_hInstance = &m_iInstance;
        kParams.m_hWnd = &m_iWindow;
        kParams.m_uiKeyboardFlags = NiInputSystem::NONEXCLUSIVE | NiInputSystem::FOREGROUND;
        kParams.m_uiMouseFlags = NiInputSystem::NONEXCLUSIVE | NiInputSystem::FOREGROUND;
        m_spInput = NiDI8InputSystem::CreateSystem(&kParams);
        ASSERT_TRUE(m_spInput);
        NiInputKeyboard* pkKeyboard = m_spInput->OpenKeyboard();
        NiInputMouse* pkMouse = m_spInput->OpenMouse();
        ASSERT_NE(pkKeyboard, nullptr);
        ASSERT_NE(pkMouse, nullptr);
        ASSERT_TRUE(Manager().Init());
        Manager().SetInputDevices(pkKeyboard, pkMouse);
        m_spCursor = new KtCursor(nullptr);
        Manager().SetCursor(m_spCursor);
    }

    void TearDown() override {
        Manager().Shutdown();
        m_spCursor = nullptr;
        m_spInput = nullptr;
        m_spRenderer = nullptr;
        dinput8::ResetInput();
        ResetUiInput();
        Calls().clear();
        UiRenderTest::TearDown();
    }

    static KtWindowManager& Manager() { return KtWindowManager::GetInstance(); }

    // Win
    //   A registered top-level window.
    static MgrWin* Win(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                       std::uint32_t uiHeight, KtWin* pkParent = nullptr) {
        return KtCreateWin<MgrWin>([&](MgrWin& kWin) {
            return kWin.Create(iX, iY, uiWidth, uiHeight, pkParent, nullptr, 0);
        });
    }

    // Shown
    //   A registered window shown by the manager.
    static MgrWin* Shown(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                         std::uint32_t uiHeight) {
        MgrWin* pkWin = Win(iX, iY, uiWidth, uiHeight);
        EXPECT_TRUE(Manager().ShowWindow(pkWin));
        return pkWin;
    }

    // Frame
    //   Puts the cursor at (x, y), sets the left and right buttons, polls the devices and runs
    //   ProcessInput (true); the calls of that step only.
    void Frame(std::int32_t iX, std::int32_t iY, bool bLeft = false, bool bRight = false) {
        m_spCursor->SetPosition(0.0f, iX, iY);
        dinput8::SetMouseButton(0, bLeft);
        dinput8::SetMouseButton(1, bRight);
        ASSERT_EQ(m_spInput->UpdateAllDevices(), 0u);
        Calls().clear();
        Manager().ProcessInput(true);
    }

    // Click
    //   A frame with the left button down, then one with it up, at (x, y); the calls of the
    //   second.
    void Click(std::int32_t iX, std::int32_t iY) {
        Frame(iX, iY, true);
        Frame(iX, iY, false);
    }

    // Quad
    //   A drawable quad of the given size.
    static NiRefPtr<NiScreenElements> Quad(std::uint32_t uiWidth, std::uint32_t uiHeight) {
        NiRefPtr<NiScreenElementsData> spData =
            new NiScreenElementsData(false, true, 1, 1, 1, 4, 1, 2, 1);
        spData->SetRectangle(spData->Insert(4), 0, 0, static_cast<float>(uiWidth),
                             static_cast<float>(uiHeight));
        spData->UpdateBound();
        return new NiScreenElements(spData);
    }

    int m_iInstance = 0;
    int m_iWindow = 0;
    NiRefPtr<ScreenRenderer> m_spRenderer;
    NiRefPtr<NiInputSystem> m_spInput;
    // The cursor the test places (without a renderer: it has no image).
    NiRefPtr<KtCursor> m_spCursor;
};

} // namespace wmtest
