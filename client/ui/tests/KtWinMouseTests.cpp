// The window's mouse step and its count rules, the child-mouse messages, the events raised on
// the event interface, hovering, message delivery to the handlers, and the event interface's
// broadcast down and bubble up.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/services/InterfaceSoundHooks.h"
#include "client/ui/KtWin.h"
#include "client/ui/tests/TestWindows.h"

namespace {

using namespace testwindows;

class WinMouseTest : public WinTest {};

std::uintptr_t Param(const KtWin* pkWin) {
    return reinterpret_cast<std::uintptr_t>(pkWin);
}

TEST_F(WinMouseTest, AClickOnAButtonIsConsumedByItAndReportedToItsDialog) {
    RecordingWin* pkFrame = Top(0, 0, 500, 500);
    RecordingWin* pkDialog = MakeWin(100, 100, 200, 200, pkFrame);
    RecordingWin* pkButton = MakeWin(10, 10, 50, 20, pkDialog);
    Mouse(115, 115, {KT_MOUSE_LEFT_PRESSED});

    EXPECT_TRUE(pkFrame->ProcessInputRecursive());
    EXPECT_EQ(g_akMouseButton[KT_MOUSE_LEFT_PRESSED].m_iCount, 0);
    EXPECT_TRUE(CallsNamed("OnChildMouse").empty()); // posted, not yet delivered
    Deliver();
    const std::vector<Call> kMouse = CallsNamed("OnChildMouse");
    ASSERT_EQ(kMouse.size(), 1u);
    EXPECT_EQ(kMouse[0].m_pkWin, pkDialog);
    EXPECT_EQ(kMouse[0].m_a, KtWin::CHILD_LEFT_PRESSED);
    EXPECT_EQ(kMouse[0].m_b, Param(pkButton));
    // The child-mouse message is followed by OnMessage with the same words.
    const std::vector<Call> kAfter = CallsNamed("OnMessage:7");
    ASSERT_EQ(kAfter.size(), 1u);
    EXPECT_EQ(kAfter[0].m_pkWin, pkDialog);
}

TEST_F(WinMouseTest, EachButtonEventIsConsumedOnceAndReportedWithItsAction) {
    struct Case {
        KtMouseButtonEvent m_eEvent;
        std::uint32_t m_uiAction;
    };
    const Case akCases[] = {
        {KT_MOUSE_LEFT_HELD, KtWin::CHILD_LEFT_HELD},
        {KT_MOUSE_LEFT_PRESSED, KtWin::CHILD_LEFT_PRESSED},
        {KT_MOUSE_RIGHT_PRESSED, KtWin::CHILD_RIGHT_PRESSED},
        {KT_MOUSE_LEFT_RELEASED, KtWin::CHILD_LEFT_RELEASED},
        {KT_MOUSE_RIGHT_RELEASED, KtWin::CHILD_RIGHT_RELEASED},
    };
    RecordingWin* pkDialog = Top(0, 0, 200, 200);
    RecordingWin* pkChild = MakeWin(10, 10, 50, 50, pkDialog);
    for (const Case& kCase : akCases) {
        Calls().clear();
        Mouse(20, 20, {kCase.m_eEvent, KT_MOUSE_MIDDLE_PRESSED, KT_MOUSE_RIGHT_HELD});
        g_akMouseButton[kCase.m_eEvent].m_iCount = 2;
        bool bHit = false;
        pkChild->ProcessMouse(bHit);
        EXPECT_TRUE(bHit);
        EXPECT_EQ(g_akMouseButton[kCase.m_eEvent].m_iCount, 1) << kCase.m_eEvent;
        // Middle button and right held are not the window's.
        EXPECT_EQ(g_akMouseButton[KT_MOUSE_MIDDLE_PRESSED].m_iCount, 1);
        EXPECT_EQ(g_akMouseButton[KT_MOUSE_RIGHT_HELD].m_iCount,
                  kCase.m_eEvent == KT_MOUSE_RIGHT_HELD ? 0 : 1);
        Deliver();
        const std::vector<Call> kMouse = CallsNamed("OnChildMouse");
        ASSERT_EQ(kMouse.size(), 1u) << kCase.m_eEvent;
        EXPECT_EQ(kMouse[0].m_a, kCase.m_uiAction);
        EXPECT_EQ(kMouse[0].m_b, Param(pkChild));
    }
}

TEST_F(WinMouseTest, PressesAndHoldingBringTheWindowToTheFrontReleasesDoNot) {
    struct Case {
        KtMouseButtonEvent m_eEvent;
        bool m_bBrought;
    };
    const Case akCases[] = {
        {KT_MOUSE_LEFT_HELD, true},       {KT_MOUSE_LEFT_PRESSED, true},
        {KT_MOUSE_RIGHT_PRESSED, true},   {KT_MOUSE_LEFT_RELEASED, false},
        {KT_MOUSE_RIGHT_RELEASED, false}, {KT_MOUSE_MIDDLE_PRESSED, false},
    };
    RecordingWin* pkWin = Top(0, 0, 50, 50);
    for (const Case& kCase : akCases) {
        Calls().clear();
        Mouse(10, 10, {kCase.m_eEvent});
        bool bHit = false;
        pkWin->ProcessMouse(bHit);
        EXPECT_EQ(CallsNamed("BringToFront").size(), kCase.m_bBrought ? 1u : 0u) << kCase.m_eEvent;
    }
    // Not under the pointer: nothing.
    Calls().clear();
    Mouse(60, 10, {KT_MOUSE_LEFT_PRESSED});
    bool bHit = true;
    pkWin->ProcessMouse(bHit);
    EXPECT_FALSE(bHit);
    EXPECT_TRUE(CallsNamed("BringToFront").empty());
}

TEST_F(WinMouseTest, AllFiveEventsInOneFrameArePostedInTheirOrder) {
    RecordingWin* pkDialog = Top(0, 0, 200, 200);
    MakeWin(10, 10, 50, 50, pkDialog);
    Mouse(20, 20,
          {KT_MOUSE_LEFT_HELD, KT_MOUSE_LEFT_PRESSED, KT_MOUSE_RIGHT_PRESSED,
           KT_MOUSE_LEFT_RELEASED, KT_MOUSE_RIGHT_RELEASED});
    pkDialog->ProcessInputRecursive();
    for (const KtMouseButtonRecord& kRecord : g_akMouseButton) {
        EXPECT_EQ(kRecord.m_iCount, 0);
    }
    Deliver();
    std::vector<std::uintptr_t> kActions;
    for (const Call& kCall : CallsNamed("OnChildMouse")) {
        kActions.push_back(kCall.m_a);
    }
    EXPECT_EQ(kActions, (std::vector<std::uintptr_t>{0, 1, 3, 2, 4}));
}

TEST_F(WinMouseTest, ACountAtZeroStaysZeroAndPostsNothing) {
    RecordingWin* pkDialog = Top(0, 0, 200, 200);
    RecordingWin* pkChild = MakeWin(10, 10, 50, 50, pkDialog);
    Mouse(20, 20);
    g_akMouseButton[KT_MOUSE_LEFT_PRESSED].m_iCount = -1;
    bool bHit = false;
    pkChild->ProcessMouse(bHit);
    EXPECT_TRUE(bHit);
    EXPECT_EQ(g_akMouseButton[KT_MOUSE_LEFT_PRESSED].m_iCount, -1);
    Deliver();
    EXPECT_TRUE(CallsNamed("OnChildMouse").empty());
}

TEST_F(WinMouseTest, TheFrontSiblingConsumesTheClickBeforeTheOneBehind) {
    RecordingWin* pkDialog = Top(0, 0, 200, 200);
    MakeWin(10, 10, 50, 50, pkDialog);                         // behind
    RecordingWin* pkFront = MakeWin(20, 20, 50, 50, pkDialog); // in front
    Mouse(30, 30, {KT_MOUSE_LEFT_PRESSED});
    pkDialog->ProcessInputRecursive();
    Deliver();
    const std::vector<Call> kMouse = CallsNamed("OnChildMouse");
    ASSERT_EQ(kMouse.size(), 1u);
    EXPECT_EQ(kMouse[0].m_b, Param(pkFront));
}

TEST_F(WinMouseTest, AWindowThatCannotTakeInputStillRaisesItsEvents) {
    enum Condition { HIDDEN, DISABLED, CAPTURED_ELSEWHERE, PARENT_HIDDEN };
    struct Case {
        const char* m_pcName;
        Condition m_eCondition;
        bool m_bHit;
        bool m_bMouseOver;
    };
    const Case akCases[] = {
        {"hidden", HIDDEN, false, false},
        {"disabled", DISABLED, false, false},
        {"captured elsewhere", CAPTURED_ELSEWHERE, true, true},
        {"parent hidden", PARENT_HIDDEN, true, true},
    };
    for (const Case& kCase : akCases) {
        RecordingWin* pkDialog = Top(0, 0, 200, 200);
        RecordingWin* pkChild = MakeWin(10, 10, 50, 50, pkDialog);
        RecordingWin* pkOther = Top(300, 300, 10, 10);
        switch (kCase.m_eCondition) {
        case HIDDEN:
            pkChild->SetShow(false);
            break;
        case DISABLED:
            pkChild->SetEnable(false);
            break;
        case CAPTURED_ELSEWHERE:
            g_pkCapturedWin = pkOther;
            break;
        case PARENT_HIDDEN:
            pkDialog->SetShow(false);
            break;
        }
        Calls().clear();
        Mouse(20, 20, {KT_MOUSE_LEFT_PRESSED});
        bool bHit = false;
        pkChild->ProcessMouse(bHit);
        EXPECT_EQ(bHit, kCase.m_bHit) << kCase.m_pcName;
        EXPECT_EQ(CallsNamed("OnMouseOver").size(), kCase.m_bMouseOver ? 1u : 0u) << kCase.m_pcName;
        EXPECT_EQ(g_akMouseButton[KT_MOUSE_LEFT_PRESSED].m_iCount, 1) << kCase.m_pcName;
        EXPECT_EQ(g_pkHoveredWin, nullptr) << kCase.m_pcName;
        const std::vector<Call> kEvents = CallsNamed("OnEvent");
        ASSERT_FALSE(kEvents.empty()) << kCase.m_pcName;
        EXPECT_EQ(kEvents[0].m_pkWin, pkChild);
        EXPECT_EQ(kEvents[0].m_a, KtWin::EVENT_LEFT_PRESSED);
        Deliver();
        EXPECT_TRUE(CallsNamed("OnChildMouse").empty()) << kCase.m_pcName;
        g_pkCapturedWin = nullptr;
    }
}

TEST_F(WinMouseTest, TheCapturingWindowItselfTakesInput) {
    RecordingWin* pkDialog = Top(0, 0, 200, 200);
    RecordingWin* pkChild = MakeWin(10, 10, 50, 50, pkDialog);
    g_pkCapturedWin = pkChild;
    Mouse(20, 20, {KT_MOUSE_LEFT_PRESSED});
    bool bHit = false;
    pkChild->ProcessMouse(bHit);
    EXPECT_EQ(g_akMouseButton[KT_MOUSE_LEFT_PRESSED].m_iCount, 0);
    // The dialog behind does not hold the capture: it takes nothing.
    Mouse(5, 5, {KT_MOUSE_LEFT_PRESSED});
    pkDialog->ProcessMouse(bHit);
    EXPECT_EQ(g_akMouseButton[KT_MOUSE_LEFT_PRESSED].m_iCount, 1);
}

TEST_F(WinMouseTest, EventsGoToTheWindowItsListenerAndItsAncestorsInOrder) {
    RecordingWin* pkDialog = Top(0, 0, 200, 200);
    RecordingWin* pkChild = MakeWin(10, 10, 50, 50, pkDialog);
    NiRefPtr<RecordingWin> spListener = new RecordingWin;
    pkChild->SetListener(spListener);
    Mouse(20, 20, {KT_MOUSE_LEFT_PRESSED});
    bool bHit = false;
    pkChild->ProcessMouse(bHit);

    const std::vector<Call> kEvents = CallsNamed("OnEvent");
    ASSERT_EQ(kEvents.size(), 3u);
    EXPECT_EQ(kEvents[0].m_pkWin, pkChild);
    EXPECT_EQ(kEvents[1].m_pkWin, spListener);
    EXPECT_EQ(kEvents[2].m_pkWin, pkDialog);
    for (const Call& kCall : kEvents) {
        EXPECT_EQ(kCall.m_a, KtWin::EVENT_LEFT_PRESSED);
        EXPECT_EQ(kCall.m_b, reinterpret_cast<std::uintptr_t>(&g_kMousePos));
    }
    KtEventNode* pkSender = pkChild;
    EXPECT_EQ(pkChild->m_kSenders.back(), pkSender);
    EXPECT_EQ(spListener->m_kSenders.back(), pkSender);
    EXPECT_EQ(pkDialog->m_kSenders.back(), pkSender);
}

TEST_F(WinMouseTest, EventCodesFollowTheirOrderAndNeedThePointerOver) {
    RecordingWin* pkWin = Top(0, 0, 50, 50);
    Mouse(10, 10,
          {KT_MOUSE_LEFT_HELD, KT_MOUSE_LEFT_PRESSED, KT_MOUSE_RIGHT_PRESSED,
           KT_MOUSE_LEFT_RELEASED, KT_MOUSE_RIGHT_RELEASED});
    // Seen from a window behind: the events still go out, the counts are someone else's.
    pkWin->SetEnable(false);
    bool bHit = false;
    pkWin->ProcessMouse(bHit);
    std::vector<std::uintptr_t> kCodes;
    for (const Call& kCall : CallsNamed("OnEvent")) {
        kCodes.push_back(kCall.m_a);
    }
    EXPECT_EQ(kCodes, (std::vector<std::uintptr_t>{4, 2, 5, 3, 6}));

    Calls().clear();
    Mouse(60, 10, {KT_MOUSE_LEFT_PRESSED});
    pkWin->ProcessMouse(bHit);
    EXPECT_TRUE(CallsNamed("OnEvent").empty());
}

TEST_F(WinMouseTest, TheFrontMostHoverTargetBecomesTheHoveredWindow) {
    RecordingWin* pkDialog = Top(0, 0, 200, 200);
    RecordingWin* pkBehind = MakeWin(10, 10, 50, 50, pkDialog);
    RecordingWin* pkFront = MakeWin(10, 10, 50, 50, pkDialog);
    pkFront->SetHoverTarget(false);
    Mouse(20, 20);
    EXPECT_TRUE(pkDialog->ProcessInputRecursive());
    EXPECT_EQ(g_pkHoveredWin, pkBehind);
    // A window chosen earlier in the frame keeps its place.
    g_pkHoveredWin = pkDialog;
    pkDialog->ProcessInputRecursive();
    EXPECT_EQ(g_pkHoveredWin, pkDialog);
    EXPECT_EQ(CallsNamed("OnMouseOver").size(), 6u);
}

TEST_F(WinMouseTest, RecursionReportsAHitOfADescendantOutsideTheParent) {
    RecordingWin* pkDialog = Top(0, 0, 100, 100);
    MakeWin(150, 0, 50, 50, pkDialog);
    Mouse(160, 10);
    EXPECT_TRUE(pkDialog->ProcessInputRecursive());
    Mouse(500, 500);
    EXPECT_FALSE(pkDialog->ProcessInputRecursive());
}

TEST_F(WinMouseTest, DispatchMessageCallsTheHandlerThenOnMessage) {
    struct Case {
        std::uint32_t m_uiMessage;
        const char* m_pcHandler;
    };
    const Case akCases[] = {
        {3, "OnEditChanged"},    {4, "OnEditKey"}, {5, "OnCommand"}, {6, "OnUserMessage"},
        {9, "OnOtherMessage:9"}, {1, nullptr},     {2, nullptr},
    };
    RecordingWin* pkWin = Top(0, 0, 10, 10);
    for (const Case& kCase : akCases) {
        Calls().clear();
        pkWin->DispatchMessage(kCase.m_uiMessage, 11, 22);
        const std::string kAfter = "OnMessage:" + std::to_string(kCase.m_uiMessage);
        if (kCase.m_pcHandler) {
            ASSERT_EQ(Calls().size(), 2u) << kCase.m_uiMessage;
            EXPECT_EQ(Calls()[0].m_kWhat, kCase.m_pcHandler);
            EXPECT_EQ(Calls()[0].m_a, 11u);
            EXPECT_EQ(Calls()[0].m_b, 22u);
            EXPECT_EQ(Calls()[1].m_kWhat, kAfter);
        } else {
            ASSERT_EQ(Calls().size(), 1u) << kCase.m_uiMessage;
            EXPECT_EQ(Calls()[0].m_kWhat, kAfter);
        }
        EXPECT_EQ(Calls().back().m_a, 11u);
        EXPECT_EQ(Calls().back().m_b, 22u);
    }
}

TEST_F(WinMouseTest, PostingNeedsARegisteredWindowSendingIsImmediate) {
    NiRefPtr<RecordingWin> spLoose = new RecordingWin;
    EXPECT_FALSE(KtWin::PostWinMsg(spLoose, 5, 1, 2));
    EXPECT_FALSE(KtWin::PostCommand(spLoose, 1, 2));
    EXPECT_FALSE(KtWin::SendWinMsg(spLoose, 5, 1, 2));
    EXPECT_FALSE(KtWin::PostWinMsg(nullptr, 5, 1, 2));
    Deliver();
    EXPECT_TRUE(Calls().empty());

    RecordingWin* pkWin = Top(0, 0, 10, 10);
    EXPECT_TRUE(KtWin::PostCommand(pkWin, 41, 42));
    EXPECT_TRUE(CallsNamed("OnCommand").empty());
    Deliver();
    std::vector<Call> kCommands = CallsNamed("OnCommand");
    ASSERT_EQ(kCommands.size(), 1u);
    EXPECT_EQ(kCommands[0].m_a, 41u);
    EXPECT_EQ(kCommands[0].m_b, 42u);

    Calls().clear();
    EXPECT_TRUE(KtWin::SendWinMsg(pkWin, 5, 43, 44));
    kCommands = CallsNamed("OnCommand");
    ASSERT_EQ(kCommands.size(), 1u);
    EXPECT_EQ(kCommands[0].m_a, 43u);
}

TEST_F(WinMouseTest, BroadcastDownGoesDepthFirstBubbleUpGoesToTheAncestors) {
    RecordingWin* pkTop = Top(0, 0, 100, 100);
    RecordingWin* pkA = MakeWin(0, 0, 10, 10, pkTop);
    RecordingWin* pkA1 = MakeWin(0, 0, 5, 5, pkA);
    NiRefPtr<NiNode> spPlain = new NiNode;
    pkTop->AttachChild(spPlain);
    RecordingWin* pkB = MakeWin(0, 0, 10, 10, pkTop);

    pkTop->BroadcastDown(77, nullptr, nullptr);
    std::vector<const KtWin*> kOrder;
    for (const Call& kCall : CallsNamed("OnEvent")) {
        kOrder.push_back(kCall.m_pkWin);
    }
    EXPECT_EQ(kOrder, (std::vector<const KtWin*>{pkTop, pkA, pkA1, pkB}));

    Calls().clear();
    pkA1->BubbleUp(78, nullptr, nullptr);
    kOrder.clear();
    for (const Call& kCall : CallsNamed("OnEvent")) {
        kOrder.push_back(kCall.m_pkWin);
    }
    EXPECT_EQ(kOrder, (std::vector<const KtWin*>{pkA, pkTop}));
}

TEST_F(WinMouseTest, UpdateTreeUpdatesChildWindowsFirstToLastDepthFirst) {
    RecordingWin* pkTop = Top(0, 0, 100, 100);
    RecordingWin* pkA = MakeWin(0, 0, 10, 10, pkTop);
    RecordingWin* pkA1 = MakeWin(0, 0, 5, 5, pkA);
    RecordingWin* pkB = MakeWin(0, 0, 10, 10, pkTop);
    pkTop->UpdateTree(0.5f);
    std::vector<const KtWin*> kOrder;
    for (const Call& kCall : CallsNamed("Update")) {
        kOrder.push_back(kCall.m_pkWin);
    }
    EXPECT_EQ(kOrder, (std::vector<const KtWin*>{pkA, pkA1, pkB}));
}

TEST_F(WinMouseTest, ShowAndHidePlayTheWindowSoundsWhenTheyAreOn) {
    std::vector<std::uint32_t> kPlayed;
    InterfaceSoundPoolHook kPool =
        SetInterfaceSoundPoolHook([&](std::uint32_t uiEntry) { kPlayed.push_back(uiEntry); });
    WindowSoundFlagHook kOpen = SetWindowOpenSoundFlagHook([] { return true; });
    WindowSoundFlagHook kClose = SetWindowCloseSoundFlagHook([] { return true; });

    NiRefPtr<KtWin> spWin = new KtWin;
    spWin->OnShow();
    spWin->OnHide();
    EXPECT_EQ(kPlayed.size(), 2u);
    spWin->SetPlaySound(false);
    spWin->OnShow();
    spWin->OnHide();
    EXPECT_EQ(kPlayed.size(), 2u);

    SetInterfaceSoundPoolHook(kPool);
    SetWindowOpenSoundFlagHook(kOpen);
    SetWindowCloseSoundFlagHook(kClose);
}

TEST_F(WinMouseTest, DestroyingAWindowReleasesItsCaptureAndFramePointers) {
    RecordingWin* pkWin = MakeWin(0, 0, 10, 10);
    g_pkCapturedWin = pkWin;
    g_pkHoveredWin = pkWin;
    g_pkFrameToolTip = pkWin;
    KtWindowManager::GetInstance().DestroyWindow(pkWin);
    EXPECT_EQ(g_pkCapturedWin, nullptr);
    EXPECT_EQ(g_pkHoveredWin, nullptr);
    EXPECT_EQ(g_pkFrameToolTip, nullptr);
}

} // namespace
