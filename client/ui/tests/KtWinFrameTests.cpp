// The frame window under the scripted mouse: its creations (hidden, home, event target), the
// drag with the capture, edge snapping within 15 pixels and letting go at 16, the home position
// after a drag, the end of a drag off the screen, frames that cannot be dragged, a press used
// up by a child button, and the event target hearing the frame's events first.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinFrame.h"
#include "client/ui/tests/ImageSetTestSupport.h"
#include "client/ui/tests/WindowManagerTestSupport.h"

namespace {

using namespace wmtest;

// Where the drag tests put their frame and grab it.
constexpr std::int32_t kFrameX = 100;
constexpr std::int32_t kFrameY = 100;
constexpr std::uint32_t kFrameWidth = 200;
constexpr std::uint32_t kFrameHeight = 100;
constexpr std::int32_t kGrabX = 150;
constexpr std::int32_t kGrabY = 150;

// The events that reached the recording nodes, in order.
std::vector<std::string>& EventLog() {
    static std::vector<std::string> s_kLog;
    return s_kLog;
}

// An event node that notes the events it hears under its name.
class NamedNode : public KtEventNode {
public:
    explicit NamedNode(const char* pcName) : m_pcName(pcName) {}
    void OnEvent(std::uint32_t uiCode, void*, KtEventNode*) override {
        EventLog().push_back(std::string(m_pcName) + ":" + std::to_string(uiCode));
    }

private:
    const char* m_pcName;
};

// A frame that notes its own events.
class LoggingFrame : public KtWinFrame {
public:
    void OnEvent(std::uint32_t uiCode, void*, KtEventNode*) override {
        EventLog().push_back("frame:" + std::to_string(uiCode));
    }
};

class KtWinFrameTest : public WindowManagerTest {
protected:
    void SetUp() override {
        WindowManagerTest::SetUp();
        EventLog().clear();
    }

    void TearDown() override {
        EventLog().clear();
        WindowManagerTest::TearDown();
    }

    // MakeFrame
    //   A registered frame of the size showing an opaque texture, made by CreateFromTexture.
    template <class TFrame = KtWinFrame>
    static TFrame* MakeFrame(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                             std::uint32_t uiHeight, KtWin* pkParent = nullptr,
                             KtEventNode* pkTarget = nullptr) {
        NiSourceTexturePtr spTexture = ImageSetTestSupport::MakeRgbaTexture(uiWidth, uiHeight);
        return KtCreateWin<TFrame>([&](TFrame& kFrame) {
            return kFrame.CreateFromTexture(iX, iY, spTexture, false, 0, 0, uiWidth, uiHeight,
                                            pkParent, pkTarget, "frame", 3);
        });
    }

    // ShownFrame
    //   The drag tests' frame, shown.
    static KtWinFrame* ShownFrame() {
        KtWinFrame* pkFrame = MakeFrame(kFrameX, kFrameY, kFrameWidth, kFrameHeight);
        EXPECT_NE(pkFrame, nullptr);
        if (pkFrame) {
            EXPECT_TRUE(Manager().ShowWindow(pkFrame));
        }
        return pkFrame;
    }

    // Grab
    //   The left button goes down at the grab point.
    void Grab() { Frame(kGrabX, kGrabY, true); }

    // DragTo
    //   One frame with the left button held, the pointer where the grab point puts the frame
    //   at (x, y) without snapping.
    void DragTo(std::int32_t iX, std::int32_t iY) {
        Frame(iX + (kGrabX - kFrameX), iY + (kGrabY - kFrameY), true);
    }
};

TEST_F(KtWinFrameTest, CreateHidesTheFrameAndRecordsHomeAndTheTarget) {
    NamedNode kTarget("target");
    KtWinFrame* pkFrame = MakeFrame(40, 30, 64, 32, nullptr, &kTarget);
    ASSERT_NE(pkFrame, nullptr);
    EXPECT_FALSE(pkFrame->IsShow());
    EXPECT_EQ(pkFrame->GetWidth(), 64u);
    EXPECT_EQ(pkFrame->GetHeight(), 32u);
    EXPECT_EQ(pkFrame->GetHomeX(), 40);
    EXPECT_EQ(pkFrame->GetHomeY(), 30);
    EXPECT_EQ(pkFrame->GetEventTarget(), &kTarget);
    EXPECT_TRUE(pkFrame->IsDraggable());
    EXPECT_FALSE(pkFrame->IsDragging());
    EXPECT_STREQ(pkFrame->GetName(), "frame");
    EXPECT_EQ(pkFrame->GetId(), 3);
    EXPECT_TRUE(Manager().IsWindowAlive(pkFrame));
}

TEST_F(KtWinFrameTest, AFrameWithoutASetIsNotMade) {
    const std::size_t uiRegistered = Manager().GetRegisteredWindows().size();
    KtWinFrame* pkFromNothing = KtCreateWin<KtWinFrame>([](KtWinFrame& kFrame) {
        return kFrame.CreateFromTexture(0, 0, nullptr, false, 0, 0, 8, 8, nullptr, nullptr, nullptr,
                                        0);
    });
    EXPECT_EQ(pkFromNothing, nullptr);
    KtWinFrame* pkNoSet = KtCreateWin<KtWinFrame>([](KtWinFrame& kFrame) {
        return kFrame.Create(0, 0, static_cast<KtImageSet*>(nullptr), nullptr, nullptr, nullptr, 0);
    });
    EXPECT_EQ(pkNoSet, nullptr);
    EXPECT_EQ(Manager().GetRegisteredWindows().size(), uiRegistered);
}

TEST_F(KtWinFrameTest, CreateEmptyIsAHiddenOnePixelWindowWithTheTarget) {
    NamedNode kTarget("target");
    MgrWin* pkParent = Win(10, 10, 300, 300);
    KtWinFrame* pkFrame = KtCreateWin<KtWinFrame>([&](KtWinFrame& kFrame) {
        return kFrame.CreateEmpty(5, 6, pkParent, &kTarget, "empty", 9);
    });
    ASSERT_NE(pkFrame, nullptr);
    EXPECT_EQ(pkFrame->GetWidth(), 1u);
    EXPECT_EQ(pkFrame->GetHeight(), 1u);
    EXPECT_EQ(pkFrame->GetX(), 5);
    EXPECT_EQ(pkFrame->GetY(), 6);
    EXPECT_FALSE(pkFrame->IsShow());
    EXPECT_EQ(pkFrame->GetImageInst(), nullptr);
    EXPECT_EQ(pkFrame->GetParentWin(), pkParent);
    EXPECT_EQ(pkFrame->GetEventTarget(), &kTarget);
    EXPECT_EQ(pkFrame->GetId(), 9);

    // A frame that showed an image set lets it go: no instance and no frame node stay.
    KtWinFrame* pkImaged = MakeFrame(0, 0, 20, 10);
    ASSERT_NE(pkImaged, nullptr);
    ASSERT_NE(pkImaged->GetImageInst(), nullptr);
    ASSERT_TRUE(pkImaged->CreateEmpty(1, 2, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(pkImaged->GetImageInst(), nullptr);
    EXPECT_EQ(pkImaged->GetFrameIndex(), -1);
    EXPECT_EQ(pkImaged->GetChildCount(), 0u);
    EXPECT_EQ(pkImaged->GetWidth(), 1u);
}

TEST_F(KtWinFrameTest, APressOnTheFrameTakesTheCaptureAndTheFrameFollowsThePointer) {
    KtWinFrame* pkFrame = ShownFrame();
    ASSERT_NE(pkFrame, nullptr);
    Grab();
    EXPECT_EQ(g_pkCapturedWin, pkFrame);
    EXPECT_TRUE(pkFrame->IsDragging());
    EXPECT_EQ(g_akMouseButton[KT_MOUSE_LEFT_PRESSED].m_iCount, 0);
    EXPECT_EQ(pkFrame->GetX(), kFrameX);
    EXPECT_EQ(pkFrame->GetY(), kFrameY);

    DragTo(300, 250);
    EXPECT_EQ(pkFrame->GetX(), 300);
    EXPECT_EQ(pkFrame->GetY(), 250);
    EXPECT_EQ(g_pkCapturedWin, pkFrame);
}

// One move of a grabbed frame: where the grab point asks it to go, where it lands and which
// edges then hold it.
struct SnapCase {
    const char* pcName;
    std::int32_t iAskX;
    std::int32_t iAskY;
    std::int32_t iLandX;
    std::int32_t iLandY;
    KtWinFrame::Edge eSnapped;
};

constexpr KtWinFrame::Edge kNoEdge = KtWinFrame::EDGE_COUNT;

TEST_F(KtWinFrameTest, EdgesWithin15PixelsHoldTheFrameAndThoseAt16DoNot) {
    // The screen is 1024 x 768: right 1023, bottom 767; the frame is 200 x 100.
    const SnapCase akCases[] = {
        {"left at 15", 15, 300, 0, 300, KtWinFrame::EDGE_LEFT},
        {"left at 16", 16, 300, 16, 300, kNoEdge},
        {"left at -15", -15, 300, 0, 300, KtWinFrame::EDGE_LEFT},
        {"top at 15", 300, 15, 300, 0, KtWinFrame::EDGE_TOP},
        {"top at 16", 300, 16, 300, 16, kNoEdge},
        {"right 15 short", 809, 300, 824, 300, KtWinFrame::EDGE_RIGHT},
        {"right 16 short", 808, 300, 808, 300, kNoEdge},
        {"right 15 over", 839, 300, 824, 300, KtWinFrame::EDGE_RIGHT},
        {"bottom 15 short", 300, 653, 300, 668, KtWinFrame::EDGE_BOTTOM},
        {"bottom 16 short", 300, 652, 300, 652, kNoEdge},
    };
    for (const SnapCase& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        KtWinFrame* pkFrame = ShownFrame();
        ASSERT_NE(pkFrame, nullptr);
        Grab();
        DragTo(kCase.iAskX, kCase.iAskY);
        EXPECT_EQ(pkFrame->GetX(), kCase.iLandX);
        EXPECT_EQ(pkFrame->GetY(), kCase.iLandY);
        for (std::uint32_t ui = 0; ui < KtWinFrame::EDGE_COUNT; ui++) {
            const auto eEdge = static_cast<KtWinFrame::Edge>(ui);
            EXPECT_EQ(pkFrame->IsSnapped(eEdge), eEdge == kCase.eSnapped) << ui;
        }
        Frame(0, 0);
        Manager().DestroyWindow(pkFrame);
    }
}

TEST_F(KtWinFrameTest, ASnapHoldsUntilTheUnsnappedPlaceIs16PixelsAwayThenTheGrabPointRules) {
    KtWinFrame* pkFrame = ShownFrame();
    ASSERT_NE(pkFrame, nullptr);
    Grab();
    DragTo(15, 300);
    ASSERT_EQ(pkFrame->GetX(), 0);
    ASSERT_TRUE(pkFrame->IsSnapped(KtWinFrame::EDGE_LEFT));

    // The pointer moves on: the frame stays at 0 while the place it would have without
    // snapping lies within 15 pixels of the edge, on either side.
    for (const std::int32_t iUnsnapped : {0, -15, 8, 15}) {
        SCOPED_TRACE(iUnsnapped);
        DragTo(iUnsnapped, 300);
        EXPECT_EQ(pkFrame->GetX(), 0);
        EXPECT_EQ(pkFrame->GetHomeX(), iUnsnapped);
        EXPECT_TRUE(pkFrame->IsSnapped(KtWinFrame::EDGE_LEFT));
    }

    // At 16 the snap lets go; from the next step on the first grab point places the frame.
    DragTo(16, 300);
    EXPECT_FALSE(pkFrame->IsSnapped(KtWinFrame::EDGE_LEFT));
    EXPECT_GT(pkFrame->GetX(), 0);
    DragTo(16, 300);
    EXPECT_EQ(pkFrame->GetX(), 16);
    DragTo(40, 300);
    EXPECT_EQ(pkFrame->GetX(), 40);
    EXPECT_EQ(pkFrame->GetY(), 300);
}

TEST_F(KtWinFrameTest, TheReleaseEndsTheDragAndHomeIsTheFinalPlaceAfterSnapping) {
    KtWinFrame* pkFrame = ShownFrame();
    ASSERT_NE(pkFrame, nullptr);
    Grab();
    DragTo(400, 12);
    ASSERT_EQ(pkFrame->GetY(), 0);
    Frame(kGrabX - kFrameX + 400, kGrabY - kFrameY + 12, false);
    EXPECT_FALSE(pkFrame->IsDragging());
    EXPECT_EQ(g_pkCapturedWin, nullptr);
    EXPECT_EQ(pkFrame->GetX(), 400);
    EXPECT_EQ(pkFrame->GetY(), 0);
    EXPECT_EQ(pkFrame->GetHomeX(), 400);
    EXPECT_EQ(pkFrame->GetHomeY(), 0);

    // The pointer moving on without a button moves nothing.
    Frame(700, 500);
    EXPECT_EQ(pkFrame->GetX(), 400);
    EXPECT_EQ(pkFrame->GetY(), 0);

    // A second drag from there starts at the frame's place.
    Frame(450, 40, true);
    Frame(480, 90, true);
    EXPECT_EQ(pkFrame->GetX(), 430);
    EXPECT_EQ(pkFrame->GetY(), 50);
}

TEST_F(KtWinFrameTest, LeavingTheScreenEndsTheDragAndFreesTheCapture) {
    // Each way off the screen rectangle (0, 0, 1023, 767).
    const POINT akOff[] = {{-1, 200}, {200, -1}, {1024, 200}, {200, 768}};
    for (const POINT& kOff : akOff) {
        SCOPED_TRACE(std::to_string(kOff.x) + "," + std::to_string(kOff.y));
        KtWinFrame* pkFrame = ShownFrame();
        ASSERT_NE(pkFrame, nullptr);
        Grab();
        DragTo(300, 300);
        Frame(kOff.x, kOff.y, true);
        EXPECT_FALSE(pkFrame->IsDragging());
        EXPECT_EQ(g_pkCapturedWin, nullptr);
        EXPECT_EQ(pkFrame->GetX(), 300);
        EXPECT_EQ(pkFrame->GetY(), 300);
        // Back on the screen with the button still down: the frame stays.
        Frame(500, 500, true);
        EXPECT_EQ(pkFrame->GetX(), 300);
        EXPECT_EQ(pkFrame->GetY(), 300);
        Frame(500, 500);
        Manager().DestroyWindow(pkFrame);
    }
}

TEST_F(KtWinFrameTest, AFrameThatCannotBeDraggedUsesUpPressesAndReportsClicks) {
    MgrWin* pkParent = Win(0, 0, 1024, 768);
    ASSERT_TRUE(Manager().ShowWindow(pkParent));
    KtWinFrame* pkFrame = MakeFrame(kFrameX, kFrameY, kFrameWidth, kFrameHeight, pkParent);
    ASSERT_NE(pkFrame, nullptr);
    pkFrame->SetShow(true);
    pkFrame->SetDraggable(false);
    EXPECT_FALSE(pkFrame->IsDraggable());

    Frame(kGrabX, kGrabY, true);
    EXPECT_EQ(g_akMouseButton[KT_MOUSE_LEFT_PRESSED].m_iCount, 0);
    EXPECT_EQ(g_pkCapturedWin, nullptr);
    EXPECT_FALSE(pkFrame->IsDragging());
    Manager().DispatchPostedMessages();
    const std::vector<testwindows::Call> kChildMouse = CallsNamed("OnChildMouse");
    ASSERT_EQ(kChildMouse.size(), 2u);
    EXPECT_EQ(kChildMouse[0].m_a, KtWin::CHILD_LEFT_HELD);
    EXPECT_EQ(kChildMouse[1].m_a, KtWin::CHILD_LEFT_PRESSED);
    EXPECT_EQ(kChildMouse[1].m_b, reinterpret_cast<std::uintptr_t>(pkFrame));

    Frame(kGrabX + 200, kGrabY + 100, true);
    EXPECT_EQ(pkFrame->GetX(), kFrameX);
    EXPECT_EQ(pkFrame->GetY(), kFrameY);
    EXPECT_EQ(g_pkCapturedWin, nullptr);
}

TEST_F(KtWinFrameTest, APressUsedUpByAChildButtonDoesNotDragButOneBesideItDoes) {
    KtWinFrame* pkFrame = ShownFrame();
    ASSERT_NE(pkFrame, nullptr);
    // A button at (10, 10) in the frame, (110, 110) to (149, 129) on the screen.
    KtWinBut* pkButton = KtWinBut::CreateButtonNoImage(10, 10, 40, 20, pkFrame, 77, nullptr, 0);
    ASSERT_NE(pkButton, nullptr);

    Frame(120, 115, true);
    EXPECT_FALSE(pkFrame->IsDragging());
    EXPECT_NE(g_pkCapturedWin, pkFrame);
    Frame(320, 315, true);
    EXPECT_EQ(pkFrame->GetX(), kFrameX);
    EXPECT_EQ(pkFrame->GetY(), kFrameY);
    Frame(320, 315, false);

    Frame(kGrabX, kGrabY, true);
    EXPECT_TRUE(pkFrame->IsDragging());
    DragTo(250, 260);
    EXPECT_EQ(pkFrame->GetX(), 250);
    EXPECT_EQ(pkFrame->GetY(), 260);
}

TEST_F(KtWinFrameTest, AnotherWindowsCaptureKeepsTheFrameOutOfInput) {
    KtWinFrame* pkFrame = ShownFrame();
    ASSERT_NE(pkFrame, nullptr);
    MgrWin* pkOther = Win(600, 600, 10, 10);
    g_kMousePos = {kGrabX, kGrabY};
    g_akMouseButton[KT_MOUSE_LEFT_PRESSED] = {0, 1};
    g_pkCapturedWin = pkOther;
    bool bHit = true;
    pkFrame->ProcessMouse(bHit);
    EXPECT_FALSE(bHit);
    EXPECT_FALSE(pkFrame->IsDragging());
    EXPECT_EQ(g_pkCapturedWin, pkOther);
    EXPECT_EQ(g_akMouseButton[KT_MOUSE_LEFT_PRESSED].m_iCount, 1);
    g_pkCapturedWin = nullptr;
}

TEST_F(KtWinFrameTest, TheEventTargetHearsNotifiedAndBubbledEventsFirst) {
    NamedNode kTarget("target");
    NamedNode kListener("listener");
    MgrWin* pkParent = Win(0, 0, 500, 500);
    LoggingFrame* pkFrame = MakeFrame<LoggingFrame>(10, 10, 100, 100, pkParent, &kTarget);
    ASSERT_NE(pkFrame, nullptr);
    pkFrame->SetListener(&kListener);

    pkFrame->Notify(40, nullptr, pkFrame);
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"target:40", "listener:40", "frame:40"}));

    // Bubbling up: the target first, then the window ancestors.
    EventLog().clear();
    Calls().clear();
    pkFrame->BubbleUp(41, nullptr, pkFrame);
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"target:41"}));
    const std::vector<testwindows::Call> kParentEvents = CallsNamed("OnEvent");
    ASSERT_EQ(kParentEvents.size(), 1u);
    EXPECT_EQ(kParentEvents[0].m_pkWin, pkParent);
    EXPECT_EQ(kParentEvents[0].m_a, 41u);

    // A child window raising an event upwards reaches the frame through its Notify.
    MgrWin* pkChild = Win(5, 5, 10, 10, pkFrame);
    ASSERT_NE(pkChild, nullptr);
    EventLog().clear();
    pkChild->RaiseEvent(42, nullptr, KtEventNode::kUp);
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"target:42", "listener:42", "frame:42"}));

    // Without a target the frame is an ordinary event node.
    pkFrame->SetEventTarget(nullptr);
    EventLog().clear();
    pkFrame->Notify(43, nullptr, pkFrame);
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"listener:43", "frame:43"}));
}

} // namespace
