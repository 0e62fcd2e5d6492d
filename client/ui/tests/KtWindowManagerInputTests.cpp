// The window manager's input step on the scripted DirectInput mouse and keyboard: the button
// records and movement, records kept while the pointer is off the screen, the press events, the
// modifier keys, capture, drag and drop with keep-drag, hover and tooltips, the pointer-leave
// pass, and windows destroyed by handlers while the mouse is routed.

#include <gtest/gtest.h>

#include <vector>

#include "client/ui/tests/WindowManagerTestSupport.h"

namespace {

using namespace wmtest;

using Windows = std::vector<const KtWin*>;

std::vector<std::int32_t> Counts() {
    std::vector<std::int32_t> kCounts;
    for (const KtMouseButtonRecord& kRecord : g_akMouseButton) {
        kCounts.push_back(kRecord.m_iCount);
    }
    return kCounts;
}

TEST_F(WindowManagerTest, TheRecordsFollowTheMouseAndAreKeptOffTheScreen) {
    dinput8::MoveMouse(3, -2);
    dinput8::TurnWheel(120);
    Frame(10, 20, true);
    EXPECT_EQ(g_kMousePos.x, 10);
    EXPECT_EQ(g_kMousePos.y, 20);
    EXPECT_EQ(Counts(), (std::vector<std::int32_t>{1, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(g_iMouseMoveX, 3);
    EXPECT_EQ(g_iMouseMoveY, -2);
    EXPECT_EQ(g_iMouseWheel, 120);

    Frame(10, 20, true, true);
    EXPECT_EQ(Counts(), (std::vector<std::int32_t>{1, 0, 0, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(g_iMouseWheel, 0);

    // Off the screen (x = width): the records keep their values although both buttons go up.
    dinput8::MoveMouse(5, 5);
    Frame(1024, 20, false, false);
    EXPECT_EQ(Counts(), (std::vector<std::int32_t>{1, 0, 0, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(g_iMouseMoveX, 0);
    Frame(10, -1, false, false);
    EXPECT_EQ(Counts(), (std::vector<std::int32_t>{1, 0, 0, 1, 1, 0, 0, 0, 0}));

    // Input not accepted keeps them too.
    m_spCursor->SetPosition(0.0f, 10, 20);
    dinput8::SetMouseButton(0, true);
    ASSERT_EQ(m_spInput->UpdateAllDevices(), 0u);
    Manager().ProcessInput(false);
    EXPECT_EQ(Counts(), (std::vector<std::int32_t>{1, 0, 0, 1, 1, 0, 0, 0, 0}));

    Frame(10, 20, false, false);
    EXPECT_EQ(Counts(), (std::vector<std::int32_t>{0, 0, 1, 0, 0, 0, 0, 0, 0}));
}

TEST_F(WindowManagerTest, APressRaisesItsEventOnEveryShownWindowBackToFront) {
    MgrWin* pkBack = Shown(0, 0, 10, 10);
    MgrWin* pkFront = Shown(500, 500, 10, 10);
    Win(0, 0, 10, 10); // not shown
    struct Case {
        bool m_bLeft, m_bRight;
        std::uintptr_t m_uiCode;
    };
    const Case akCases[] = {{true, false, 8}, {false, true, 11}};
    for (const Case& kCase : akCases) {
        Frame(300, 300, kCase.m_bLeft, kCase.m_bRight);
        const std::vector<testwindows::Call> kEvents = CallsNamed("OnEvent");
        ASSERT_EQ(kEvents.size(), 2u);
        EXPECT_EQ(kEvents[0].m_pkWin, pkBack);
        EXPECT_EQ(kEvents[1].m_pkWin, pkFront);
        EXPECT_EQ(kEvents[0].m_a, kCase.m_uiCode);
        EXPECT_EQ(kEvents[0].m_b, reinterpret_cast<std::uintptr_t>(&g_kMousePos));
        EXPECT_EQ(pkBack->m_kSenders.back(), nullptr);
        Frame(300, 300);
    }
}

TEST_F(WindowManagerTest, ControlIsHeldAndShiftPressedFromEitherKey) {
    struct Case {
        BYTE m_ucKey;
        bool m_bControl, m_bShiftFirst;
    };
    const Case akCases[] = {
        {DIK_LCONTROL, true, false},
        {DIK_RCONTROL, true, false},
        {DIK_LSHIFT, false, true},
        {DIK_RSHIFT, false, true},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(static_cast<int>(kCase.m_ucKey));
        dinput8::SetKey(kCase.m_ucKey, true);
        Frame(10, 10);
        EXPECT_EQ(g_bControlHeld, kCase.m_bControl);
        EXPECT_EQ(g_bShiftPressed, kCase.m_bShiftFirst);
        // Still down: Control stays held, Shift is no longer pressed.
        Frame(10, 10);
        EXPECT_EQ(g_bControlHeld, kCase.m_bControl);
        EXPECT_FALSE(g_bShiftPressed);
        dinput8::SetKey(kCase.m_ucKey, false);
        Frame(10, 10);
        EXPECT_FALSE(g_bControlHeld);
    }
}

TEST_F(WindowManagerTest, TheCaptureIsReleasedInTheFirstFrameWithNoButtonHeld) {
    MgrWin* pkCaptured = Shown(10, 10, 100, 100);
    MgrWin* pkFront = Shown(10, 10, 100, 100);
    g_pkCapturedWin = pkCaptured;
    Frame(50, 50, true);
    EXPECT_EQ(g_pkCapturedWin, pkCaptured);
    // The captured window is routed first and takes the pointer; the front window is not
    // routed at all.
    EXPECT_EQ(WindowsOf("ProcessMouse"), Windows{pkCaptured});
    Frame(50, 50, false, true);
    EXPECT_EQ(g_pkCapturedWin, pkCaptured);
    Frame(50, 50, false, false);
    EXPECT_EQ(g_pkCapturedWin, nullptr);
    // Its press brought the captured window to the front: now the walk reaches it first.
    EXPECT_EQ(Manager().GetTopWindow(), pkCaptured);
    EXPECT_EQ(WindowsOf("OnMouseOver"), Windows{pkCaptured});
    Manager().BringToFront(pkFront);
    Frame(50, 50);
    EXPECT_EQ(WindowsOf("OnMouseOver"), Windows{pkFront});
}

TEST_F(WindowManagerTest, TheHoveredWindowShowsItsTooltipAndThePointerCountsAsOverAWindow) {
    MgrWin* pkTip = Shown(0, 0, 40, 20);
    pkTip->SetShow(false);
    MgrWin* pkOwner = Shown(600, 300, 100, 50);
    pkOwner->SetToolTipWin(pkTip);
    pkOwner->SetToolTipText("Sword");
    Frame(650, 320);
    EXPECT_TRUE(Manager().IsPointerOverWindow());
    EXPECT_EQ(g_pkFrameToolTip, pkTip);
    EXPECT_TRUE(pkTip->IsShow());
    EXPECT_EQ(pkTip->m_kToolTipString, "Sword");
    EXPECT_EQ(Manager().GetTopWindow(), pkTip);
    Manager().Render(m_spRenderer);
    EXPECT_FALSE(pkTip->IsShow());
    Frame(900, 700);
    EXPECT_FALSE(Manager().IsPointerOverWindow());
    EXPECT_EQ(g_pkFrameToolTip, nullptr);
}

class WindowManagerDragTest : public WindowManagerTest {
protected:
    void SetUp() override {
        WindowManagerTest::SetUp();
        m_pkTarget = Shown(0, 0, 100, 100);
        m_pkTarget->SetAcceptDrop(true);
        m_pkFront = Shown(200, 0, 100, 100); // in front, not under the pointer
        m_kDrag = {nullptr, m_pkFront, 1};
        g_pkDragObject = &m_kDrag;
    }

    MgrWin* m_pkTarget = nullptr;
    MgrWin* m_pkFront = nullptr;
    KtDragObject m_kDrag = {};
};

TEST_F(WindowManagerDragTest, AClickWhileDraggingDoesNotReachTheWindows) {
    Frame(50, 50, true);
    EXPECT_EQ(g_akMouseButton[KT_MOUSE_LEFT_PRESSED].m_iCount, 0);
    // The window under the pointer sees the button held, but no press.
    std::vector<std::uintptr_t> kCodes;
    for (const testwindows::Call& kCall : CallsNamed("OnEvent")) {
        if (kCall.m_pkWin == m_pkTarget) {
            kCodes.push_back(kCall.m_a);
        }
    }
    EXPECT_EQ(kCodes, (std::vector<std::uintptr_t>{8, KtWin::EVENT_LEFT_HELD}));
    EXPECT_EQ(g_pkDragObject, &m_kDrag);
}

TEST_F(WindowManagerDragTest, TheReleaseOffersTheDropFrontToBackAndClearsTheDragObject) {
    struct Case {
        bool m_bAccept;
        bool m_bKeep;
        std::int32_t m_iReleasedAfter;
    };
    const Case akCases[] = {{true, false, 0}, {true, true, 0}, {false, false, 0}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_bKeep);
        g_pkDragObject = &m_kDrag;
        m_pkTarget->m_bAccept = kCase.m_bAccept;
        // Pressed over no window, released over the target.
        Frame(500, 500, true);
        g_bKeepDragObject = kCase.m_bKeep;
        Frame(50, 50, false);
        EXPECT_EQ(WindowsOf("ProcessDrop"), (Windows{m_pkFront, m_pkTarget}));
        EXPECT_EQ(CallsNamed("OnDropAccepted").size(), kCase.m_bAccept ? 1u : 0u);
        EXPECT_EQ(g_akMouseButton[KT_MOUSE_LEFT_RELEASED].m_iCount, kCase.m_iReleasedAfter);
        EXPECT_EQ(g_pkDragObject, kCase.m_bKeep ? &m_kDrag : nullptr);
        EXPECT_FALSE(g_bKeepDragObject);
    }
}

TEST_F(WindowManagerDragTest, WithoutACursorNoDropIsOffered) {
    Manager().SetCursor(nullptr);
    g_kMousePos = {50, 50};
    dinput8::SetMouseButton(0, true);
    ASSERT_EQ(m_spInput->UpdateAllDevices(), 0u);
    Manager().ProcessInput(true);
    dinput8::SetMouseButton(0, false);
    ASSERT_EQ(m_spInput->UpdateAllDevices(), 0u);
    Calls().clear();
    Manager().ProcessInput(true);
    EXPECT_TRUE(CallsNamed("ProcessDrop").empty());
    EXPECT_EQ(g_pkDragObject, &m_kDrag);
}

TEST_F(WindowManagerTest, TheWindowThePointerLeftSeesItAtTheOrigin) {
    MgrWin* pkLeft = Shown(100, 100, 100, 100);
    MgrWin* pkRight = Shown(400, 100, 100, 100);
    Frame(150, 150);
    EXPECT_EQ(Manager().GetLastHitWindow(), pkLeft);
    Frame(450, 150);
    const std::vector<testwindows::Call> kSteps = CallsNamed("ProcessMouse");
    ASSERT_EQ(kSteps.size(), 2u);
    EXPECT_EQ(kSteps[0].m_pkWin, pkRight);
    EXPECT_EQ(kSteps[1].m_pkWin, pkLeft);
    EXPECT_EQ(kSteps[1].m_a, 0u);
    EXPECT_EQ(kSteps[1].m_b, 0u);
    EXPECT_EQ(g_kMousePos.x, 450);
    EXPECT_EQ(Manager().GetLastHitWindow(), pkRight);
    // Over nothing, the last hit window stays.
    Frame(900, 700);
    EXPECT_EQ(Manager().GetLastHitWindow(), pkRight);
    // A hidden last hit window gets no leave pass.
    ASSERT_TRUE(Manager().HideWindow(pkRight));
    Frame(150, 150);
    EXPECT_EQ(WindowsOf("ProcessMouse"), Windows{pkLeft});
}

TEST_F(WindowManagerTest, AWindowDestroyedByAHandlerDuringRoutingIsSkipped) {
    MgrWin* pkBack = Shown(0, 0, 300, 300);
    MgrWin* pkMiddle = Shown(0, 0, 100, 100);
    MgrWin* pkFront = Shown(200, 200, 50, 50);
    // Over the middle window only; the front window's routing step does not hit, so the walk
    // goes on. The middle window's handler destroys the back window and itself.
    pkFront->m_kOnMouseOver = [] {};
    pkMiddle->m_kOnMouseOver = [pkBack, pkMiddle] {
        KtWindowManager::GetInstance().DestroyWindow(pkBack);
        KtWindowManager::GetInstance().DestroyWindow(pkMiddle);
    };
    NiRefPtr<KtWin> spWatch = pkBack;
    Frame(50, 50);
    EXPECT_FALSE(Manager().IsWindowAlive(pkMiddle));
    EXPECT_FALSE(Manager().IsWindowAlive(pkBack));
    EXPECT_EQ(WindowsOf("ProcessMouse"), (Windows{pkFront, pkMiddle}));
    EXPECT_EQ(Manager().GetLastHitWindow(), nullptr);
    EXPECT_EQ(g_pkHoveredWin, nullptr);
    EXPECT_FALSE(Manager().IsPointerOverWindow());
    EXPECT_EQ(Manager().GetShownWindows(), std::vector<KtWin*>{pkFront});
}

TEST_F(WindowManagerTest, DestroyingAWindowClearsEveryPointerToIt) {
    MgrWin* pkWin = Shown(0, 0, 100, 100);
    Frame(50, 50);
    ASSERT_EQ(Manager().GetLastHitWindow(), pkWin);
    // The modal stack, the popups and the input globals hold it too.
    ASSERT_TRUE(Manager().ShowModal(pkWin));
    Manager().ShowPopup(nullptr, pkWin);
    ASSERT_EQ(Manager().GetPopups().size(), 1u);
    g_pkHoveredWin = pkWin;
    g_pkFrameToolTip = pkWin;
    g_pkCapturedWin = pkWin;
    ASSERT_TRUE(Manager().PostWinMsg(pkWin, KtWin::MSG_COMMAND, 1, 2));

    NiRefPtr<KtWin> spKeep = pkWin; // the pointers must be gone even while it lives on
    Manager().DestroyWindow(pkWin);
    EXPECT_EQ(WindowsOf("OnDestroy"), Windows{pkWin});
    EXPECT_EQ(g_pkHoveredWin, nullptr);
    EXPECT_EQ(g_pkFrameToolTip, nullptr);
    EXPECT_EQ(g_pkCapturedWin, nullptr);
    EXPECT_EQ(Manager().GetLastHitWindow(), nullptr);
    EXPECT_TRUE(Manager().GetPopups().empty());
    EXPECT_TRUE(Manager().GetModalStack().empty());
    EXPECT_EQ(Manager().GetModalWindow(), nullptr);
    EXPECT_EQ(Manager().GetMessageQueue().At(0)->m_pkWin, nullptr);
    Calls().clear();
    Manager().DispatchPostedMessages();
    EXPECT_TRUE(CallsNamed("OnCommand").empty());
    Manager().DestroyWindow(nullptr);
}

} // namespace
