// Tooltips (showing and their placement at the screen's middle and edges), drops (accepted,
// refused, swallowed, offered to the children front-most first) and the order in which a
// window hands its children to the culler.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/ui/KtWin.h"
#include "client/ui/tests/TestWindows.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiNode.h"

namespace {

using namespace testwindows;

// The empty subclasses give each topic its own suite name while sharing the set-up of WinTest.
class WinToolTipTest : public WinTest {};
class WinDropTest : public WinTest {};
class WinVisibleTest : public WinTest {};

TEST_F(WinToolTipTest, PlacementAboveTheOwnerBesideItTowardTheScreensMiddle) {
    struct Case {
        const char* m_pcName;
        std::int32_t m_iLeft;
        std::int32_t m_iTop;
        std::uint32_t m_uiWidth;
        std::int32_t m_iX;
        std::int32_t m_iY;
    };
    // The tooltip is 80 x 30 on a 1024-pixel-wide screen (half 512).
    const Case akCases[] = {
        {"left half: starts at the owner's right edge", 100, 200, 50, 149, 170},
        {"centre exactly at the middle: ends at the left edge", 500, 200, 25, 420, 170},
        {"centre one left of the middle", 499, 200, 25, 523, 170},
        {"right edge of the screen", 974, 200, 50, 894, 170},
        {"top edge: y held at 0", 100, 10, 50, 149, 0},
    };
    for (const Case& kCase : akCases) {
        RecordingWin* pkOwner = Top(kCase.m_iLeft, kCase.m_iTop, kCase.m_uiWidth, 20);
        RecordingWin* pkTip = Top(0, 0, 80, 30);
        pkTip->SetToolTipOwner(pkOwner);
        pkTip->PlaceToolTip();
        EXPECT_EQ(pkTip->GetX(), kCase.m_iX) << kCase.m_pcName;
        EXPECT_EQ(pkTip->GetY(), kCase.m_iY) << kCase.m_pcName;
        // Placing uses up the owner, so SetToolTipOwner has to be called again before another
        // placement.
        EXPECT_EQ(pkTip->GetToolTipOwner(), nullptr);
    }
}

TEST_F(WinToolTipTest, PlacementUsesScreenRectsAndTheTipsParentCoordinates) {
    RecordingWin* pkDialog = Top(200, 300, 400, 300);
    RecordingWin* pkOwner = MakeWin(10, 50, 40, 20, pkDialog); // screen (210, 350)
    RecordingWin* pkHolder = Top(100, 100, 10, 10);
    RecordingWin* pkTip = MakeWin(0, 0, 60, 25, pkHolder);
    pkTip->SetToolTipOwner(pkOwner);
    pkTip->PlaceToolTip();
    // The owner's last column on the screen is 210 + 40 - 1 = 249, and the tip's top is 350 - 25 =
    // 325. Both lose 100 because a window's position is relative to its parent, here the holder at
    // (100, 100).
    EXPECT_EQ(pkTip->GetX(), 249 - 100);
    EXPECT_EQ(pkTip->GetY(), 325 - 100);

    // Without an owner nothing moves.
    pkTip->PlaceToolTip();
    EXPECT_EQ(pkTip->GetX(), 149);
}

TEST_F(WinToolTipTest, PlacementFollowsTheScreenWidth) {
    KtSetScreenSize(800, 600);
    // The centre lies exactly on the new middle, so the tip goes to the left: 390 - 50 = 340.
    // Measured against a width of 1024 it would have gone to the right, at 410.
    RecordingWin* pkOwner = Top(390, 100, 21, 20); // centre 400 = half of 800
    RecordingWin* pkTip = Top(0, 0, 50, 10);
    pkTip->SetToolTipOwner(pkOwner);
    pkTip->PlaceToolTip();
    EXPECT_EQ(pkTip->GetX(), 340);
}

TEST_F(WinToolTipTest, ShowToolTipHandsOverTheTextShowsPlacesAndRecordsTheTip) {
    RecordingWin* pkOwner = Top(100, 200, 50, 20);
    RecordingWin* pkTip = Top(0, 0, 80, 30);
    // The tip starts hidden so that the IsShow check below proves ShowToolTip shows it.
    pkTip->SetShow(false);
    pkOwner->SetToolTipWin(pkTip);
    pkOwner->SetToolTipText("Iron sword");
    pkOwner->ShowToolTip();
    EXPECT_EQ(pkTip->m_kToolTipString, "Iron sword");
    EXPECT_TRUE(pkTip->IsShow());
    EXPECT_EQ(CallsNamed("UpdateToolTipLayout").size(), 1u);
    EXPECT_EQ(pkTip->GetX(), 149);
    EXPECT_EQ(pkTip->GetY(), 170);
    // The owner is set just for the placement and is already cleared when ShowToolTip returns;
    // g_pkFrameToolTip is what still points to the tip.
    EXPECT_EQ(pkTip->GetToolTipOwner(), nullptr);
    EXPECT_EQ(g_pkFrameToolTip, pkTip);

    // Without text the tooltip window keeps what it shows.
    RecordingWin* pkSecond = Top(600, 200, 50, 20);
    pkSecond->SetToolTipWin(pkTip);
    // Two owners may share one tooltip window. The marker shows that an owner without text does
    // not overwrite the tip's string, though the tip still moves to it: the centre is right of
    // 512, so x is 600 - 80 = 520.
    pkTip->m_kToolTipString = "kept";
    pkSecond->ShowToolTip();
    EXPECT_EQ(pkTip->m_kToolTipString, "kept");
    EXPECT_EQ(pkTip->GetX(), 520);
}

TEST_F(WinToolTipTest, ShowToolTipWithoutATooltipWindowDoesNothing) {
    RecordingWin* pkOwner = Top(100, 200, 50, 20);
    pkOwner->SetToolTipText("text");
    pkOwner->ShowToolTip();
    // Text alone is not enough: with no tooltip window set, no tip is recorded for the frame.
    EXPECT_EQ(g_pkFrameToolTip, nullptr);
}

TEST_F(WinDropTest, AnAcceptingWindowTellsTheSourceWhichWayItTookTheDrop) {
    struct Case {
        const char* m_pcName;
        bool m_bAccept;
        bool m_bAcceptAlt;
        const char* m_pcSourceCall;
    };
    // The first case accepts both ways and expects a single call, which fixes the precedence: the
    // second way counts only when the first is refused.
    const Case akCases[] = {
        {"first way", true, true, "OnDropAccepted"},
        {"second way", false, true, "OnDropAcceptedAlt"},
        {"refused by both: still swallowed", false, false, nullptr},
    };
    for (const Case& kCase : akCases) {
        RecordingWin* pkSource = Top(500, 500, 10, 10);
        KtDragObject kDrag = {nullptr, pkSource, 1};
        RecordingWin* pkTarget = Top(0, 0, 100, 100);
        pkTarget->SetAcceptDrop(true);
        pkTarget->m_bAccept = kCase.m_bAccept;
        pkTarget->m_bAcceptAlt = kCase.m_bAcceptAlt;
        // Clears what the set-up may have logged, so that the calls gathered below come from this
        // drop alone.
        Calls().clear();
        EXPECT_TRUE(pkTarget->ProcessDrop(&kDrag, 50, 50)) << kCase.m_pcName;
        std::vector<std::string> kSourceCalls;
        for (const Call& kCall : Calls()) {
            // The log is shared by the windows, so the source's calls are picked out by its
            // pointer.
            if (kCall.m_pkWin == pkSource) {
                kSourceCalls.push_back(kCall.m_kWhat);
            }
        }
        if (kCase.m_pcSourceCall) {
            EXPECT_EQ(kSourceCalls, (std::vector<std::string>{kCase.m_pcSourceCall}));
        } else {
            EXPECT_TRUE(kSourceCalls.empty()) << kCase.m_pcName;
        }
        // ProcessDrop answers whether the drop was used up, OnDrop whether it was accepted, so a
        // refused drop gives true above and false here. This call comes after the source's calls
        // were collected and can't add to them.
        EXPECT_EQ(pkTarget->OnDrop(&kDrag, 50, 50), kCase.m_bAccept || kCase.m_bAcceptAlt);
    }
}

TEST_F(WinDropTest, WindowsThatDoNotAcceptDropsSwallowThemOnlyWhenShownAndEnabled) {
    RecordingWin* pkSource = Top(500, 500, 10, 10);
    KtDragObject kDrag = {nullptr, pkSource, 1};
    RecordingWin* pkTarget = Top(0, 0, 100, 100);
    // The target has not been set to accept drops, yet a drop inside it is used up without
    // CanAcceptDrop being asked. At x = 150 the point lies outside its 100 pixels and the drop is
    // left to others.
    EXPECT_TRUE(pkTarget->ProcessDrop(&kDrag, 50, 50));
    EXPECT_TRUE(CallsNamed("CanAcceptDrop").empty());
    EXPECT_FALSE(pkTarget->ProcessDrop(&kDrag, 150, 50));
    pkTarget->SetEnable(false);
    EXPECT_FALSE(pkTarget->ProcessDrop(&kDrag, 50, 50));
    // Enabled again before hiding, so that the last refusal is due to the hidden state alone.
    pkTarget->SetEnable(true);
    pkTarget->SetShow(false);
    EXPECT_FALSE(pkTarget->ProcessDrop(&kDrag, 50, 50));
}

TEST_F(WinDropTest, ChildrenAreOfferedTheDropFrontMostFirst) {
    RecordingWin* pkSource = Top(500, 500, 10, 10);
    KtDragObject kDrag = {nullptr, pkSource, 1};
    RecordingWin* pkDialog = Top(0, 0, 200, 200);
    RecordingWin* pkBehind = MakeWin(10, 10, 50, 50, pkDialog);
    // Both children cover the same area, so their order decides. The one created later is in
    // front; once it takes the drop, the one behind is not asked.
    RecordingWin* pkFront = MakeWin(10, 10, 50, 50, pkDialog);
    pkBehind->SetAcceptDrop(true);
    pkBehind->m_bAccept = true;
    pkFront->SetAcceptDrop(true);
    pkFront->m_bAccept = true;

    EXPECT_TRUE(pkDialog->ProcessDrop(&kDrag, 20, 20));
    std::vector<const KtWin*> kAsked;
    for (const Call& kCall : CallsNamed("CanAcceptDrop")) {
        kAsked.push_back(kCall.m_pkWin);
    }
    EXPECT_EQ(kAsked, (std::vector<const KtWin*>{pkFront}));

    // A point over neither child falls to the dialog, which swallows it.
    Calls().clear();
    EXPECT_TRUE(pkDialog->ProcessDrop(&kDrag, 150, 150));
    // At (150, 150) both children are offered the drop and turn it down, as they end at 59. The
    // dialog then swallows it without a CanAcceptDrop call, not being set to accept drops.
    EXPECT_EQ(CallsNamed("ProcessDrop").size(), 3u); // the dialog and both children
    EXPECT_TRUE(CallsNamed("CanAcceptDrop").empty());
}

TEST_F(WinDropTest, AHiddenChildWindowTakesNoDrop) {
    RecordingWin* pkSource = Top(500, 500, 10, 10);
    KtDragObject kDrag = {nullptr, pkSource, 1};
    RecordingWin* pkDialog = Top(0, 0, 200, 200);
    pkDialog->SetAcceptDrop(true);
    RecordingWin* pkHidden = MakeWin(10, 10, 50, 50, pkDialog);
    pkHidden->SetAcceptDrop(true);
    pkHidden->m_bAccept = true;
    pkHidden->SetShow(false);
    EXPECT_TRUE(pkDialog->ProcessDrop(&kDrag, 20, 20));
    // ProcessDrop would answer true whether the child or the dialog took the drop, so the log has
    // to show who was asked: the dialog alone, although the hidden child would have accepted.
    const std::vector<Call> kAsked = CallsNamed("CanAcceptDrop");
    ASSERT_EQ(kAsked.size(), 1u);
    EXPECT_EQ(kAsked[0].m_pkWin, pkDialog);
}

TEST_F(WinDropTest, ADragWithoutASourceWindowIsStillTaken) {
    KtDragObject kDrag = {nullptr, nullptr, 0};
    RecordingWin* pkTarget = Top(0, 0, 100, 100);
    pkTarget->SetAcceptDrop(true);
    pkTarget->m_bAccept = true;
    EXPECT_TRUE(pkTarget->OnDrop(&kDrag, 5, 5));
    // Acceptance does not depend on there being someone to tell: OnDrop has to cope with a null
    // source and with a null drag object, and still answers true.
    EXPECT_TRUE(pkTarget->OnDrop(nullptr, 5, 5));
}

// A culler that records the objects handed to it, in order, and descends into them.
class RecordingCuller : public NiFrustumPlaneSet {
public:
    RecordingCuller() : NiFrustumPlaneSet(nullptr) {}
    // Records an object before descending, so a parent comes ahead of its own children in the
    // list. Nothing is filtered here: a hidden object missing from the list was held back by its
    // parent's AppendVisible.
    void Process(NiAVObject* pkObject) override {
        m_kSeen.push_back(pkObject);
        pkObject->AppendVisible(*this);
    }
    // Bare pointers, meant for comparison while the test's scene is still alive.
    std::vector<NiAVObject*> m_kSeen;
};

TEST_F(WinVisibleTest, PlainChildrenComeBeforeChildWindowsAndHiddenOnesAreSkipped) {
    RecordingWin* pkDialog = Top(0, 0, 200, 200);
    RecordingWin* pkWinA = MakeWin(0, 0, 10, 10, pkDialog);
    NiRefPtr<NiNode> spFrame = new NiNode;
    pkDialog->AttachChild(spFrame);
    RecordingWin* pkHidden = MakeWin(0, 0, 10, 10, pkDialog);
    pkHidden->SetShow(false);
    NiRefPtr<NiNode> spText = new NiNode;
    pkDialog->AttachChild(spText);
    NiRefPtr<NiNode> spHiddenPlain = new NiNode;
    spHiddenPlain->SetAppCulled(true);
    pkDialog->AttachChild(spHiddenPlain);
    RecordingWin* pkWinB = MakeWin(0, 0, 10, 10, pkDialog);
    NiRefPtr<NiNode> spInA = new NiNode;
    pkWinA->AttachChild(spInA);
    pkDialog->DetachChildAt(0); // an empty slot is passed over
    pkDialog->SetAt(0, pkWinA);

    RecordingCuller kCuller;
    pkDialog->AppendVisible(kCuller);
    // Window A was attached first but follows both plain nodes. Its own child comes right after
    // it, before window B, because the culler descends into A before the dialog hands over the
    // next window.
    EXPECT_EQ(kCuller.m_kSeen, (std::vector<NiAVObject*>{spFrame, spText, pkWinA, spInA, pkWinB}));
}

// Past the children whose kind the first pass notes down, windows and plain children still
// keep the order: every plain child, then every window, each in child order.
TEST_F(WinVisibleTest, ManyChildrenKeepPlainBeforeWindowsPastTheNotedOnes) {
    RecordingWin* pkDialog = Top(0, 0, 200, 200);
    std::vector<NiAVObject*> kPlain;
    std::vector<NiAVObject*> kWindows;
    // Every third child, from index 0, is a window, giving 100 windows mixed among 200 plain
    // nodes. A mistake in the order of either group, or a child lost or handed over twice, changes
    // the list.
    for (std::uint32_t ui = 0; ui < 300; ui++) {
        if (ui % 3 == 0) {
            kWindows.push_back(MakeWin(0, 0, 10, 10, pkDialog));
        } else {
            NiRefPtr<NiNode> spPlain = new NiNode;
            pkDialog->AttachChild(spPlain);
            kPlain.push_back(spPlain);
        }
    }
    // The expected list joins the two groups, each in the order of attachment: 200 plain nodes,
    // then 100 windows.
    std::vector<NiAVObject*> kExpected = kPlain;
    kExpected.insert(kExpected.end(), kWindows.begin(), kWindows.end());

    RecordingCuller kCuller;
    pkDialog->AppendVisible(kCuller);
    EXPECT_EQ(kCuller.m_kSeen, kExpected);
}

} // namespace
