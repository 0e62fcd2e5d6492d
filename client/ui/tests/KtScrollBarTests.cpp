// The scroll bar on in-memory layouts: its parts, the clamping of the range and the position,
// the thumb's place along the track, the step buttons reporting to the parent at once, the
// thumb dragged by holding the left button on the track, a track without size, and layouts
// that lack a part.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/ui/KtImageSet.h"
#include "client/ui/KtScrollBar.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/tests/ImageSetTestSupport.h"
#include "client/ui/tests/WindowManagerTestSupport.h"

namespace {

using ImageSetTestSupport::LayoutQuadNode;

// The track runs from (10, 20), 16 x 100; the thumb is 16 x 20; the step buttons lie above
// and below the track.
constexpr float kTrackX = 10.0f;
constexpr float kTrackY = 20.0f;
constexpr float kTrackWidth = 16.0f;
constexpr float kTrackHeight = 100.0f;
constexpr std::uint32_t kThumbWidth = 16;
constexpr std::uint32_t kThumbHeight = 20;

// The nodes of the bar's layout, without the one named pcMissing.
std::vector<LayoutQuadNode> BarNodes(const char* pcMissing = "") {
    const std::vector<LayoutQuadNode> kAll = {
        {"Track", kTrackX, kTrackY, kTrackWidth, kTrackHeight},
        {"UpNor", kTrackX, 4.0f, 16.0f, 16.0f},
        {"UpClick", kTrackX, 4.0f, 16.0f, 16.0f},
        {"UpOver", kTrackX, 4.0f, 16.0f, 16.0f},
        {"DownNor", kTrackX, 120.0f, 16.0f, 16.0f},
        {"DownClick", kTrackX, 120.0f, 16.0f, 16.0f},
        {"DownOver", kTrackX, 120.0f, 16.0f, 16.0f},
    };
    std::vector<LayoutQuadNode> kNodes;
    for (const LayoutQuadNode& kNode : kAll) {
        if (std::string(kNode.pcName) != pcMissing) {
            kNodes.push_back(kNode);
        }
    }
    return kNodes;
}

NiNodePtr MakeLayout(const std::vector<LayoutQuadNode>& kNodes, NiTexture* pkTexture) {
    NiNodePtr spRoot = new NiNode;
    for (const LayoutQuadNode& kNode : kNodes) {
        spRoot->AttachChild(ImageSetTestSupport::MakeQuadNode(kNode, pkTexture));
    }
    spRoot->UpdateProperties();
    spRoot->Update(0.0f);
    return spRoot;
}

class KtScrollBarTest : public wmtest::WindowManagerTest {
protected:
    void SetUp() override {
        wmtest::WindowManagerTest::SetUp();
        m_spTexture = ImageSetTestSupport::MakeRgbaTexture(64, 256);
        m_spThumbSet =
            KtImageSet::CreateFromTexture(m_spTexture, false, 0, 0, kThumbWidth, kThumbHeight);
        ASSERT_NE(m_spThumbSet, nullptr);
        m_pkParent = Shown(100, 50, 200, 200);
    }

    void TearDown() override {
        m_spThumbSet = nullptr;
        m_spTexture = nullptr;
        wmtest::WindowManagerTest::TearDown();
    }

    // Bar
    //   A bar on the layout of the nodes under the parent (vertical, command 4, parameter 9).
    KtScrollBar* Bar(const std::vector<LayoutQuadNode>& kNodes = BarNodes()) {
        NiNodePtr spLayout = MakeLayout(kNodes, m_spTexture);
        KtScrollBar* pkBar = KtScrollBar::CreateScrollBar(spLayout, "Track", "Up", "Down",
                                                          m_spThumbSet, 9, m_pkParent);
        if (pkBar != nullptr) {
            pkBar->SetCommandId(4);
            pkBar->SetOrientation(KtScrollBar::VERTICAL);
        }
        return pkBar;
    }

    // Commands
    //   The (command id, parameter) pairs the parent received, as "id/parameter".
    std::vector<std::string> Commands() const {
        std::vector<std::string> kCommands;
        for (const testwindows::Call& kCall : wmtest::CallsNamed("OnCommand")) {
            if (kCall.m_pkWin == m_pkParent) {
                kCommands.push_back(std::to_string(static_cast<std::int32_t>(kCall.m_a)) + "/" +
                                    std::to_string(static_cast<std::int32_t>(kCall.m_b)));
            }
        }
        return kCommands;
    }

    // DestroyBar
    //   Destroys the bar and takes it off the parent.
    void DestroyBar(KtScrollBar* pkBar) {
        NiRefPtr<KtWin> spBar = pkBar;
        Manager().DestroyWindow(pkBar);
        m_pkParent->DetachChild(pkBar);
    }

    // Step
    //   A frame at the screen point with the left button as given, then the delivery.
    void Step(std::int32_t iX, std::int32_t iY, bool bLeft) {
        Frame(iX, iY, bLeft);
        Manager().DispatchPostedMessages();
    }

    NiSourceTexturePtr m_spTexture;
    NiRefPtr<KtImageSet> m_spThumbSet;
    wmtest::MgrWin* m_pkParent = nullptr;
};

TEST_F(KtScrollBarTest, TheBarIsAnEmptyChildWithTrackStepButtonsAndADisabledThumb) {
    NiNodePtr spLayout = MakeLayout(BarNodes(), m_spTexture);
    KtScrollBar* pkBar =
        KtScrollBar::CreateScrollBar(spLayout, "Track", "Up", "Down", m_spThumbSet, 9, m_pkParent);
    ASSERT_NE(pkBar, nullptr);
    EXPECT_EQ(pkBar->GetParentWin(), m_pkParent);
    EXPECT_EQ(pkBar->GetX(), 0);
    EXPECT_EQ(pkBar->GetY(), 0);
    EXPECT_EQ(pkBar->GetWidth(), 0u);
    EXPECT_EQ(pkBar->GetHeight(), 0u);
    EXPECT_STREQ(pkBar->GetName(), "");
    EXPECT_TRUE(pkBar->IsEnable());
    EXPECT_TRUE(pkBar->IsShow());
    EXPECT_EQ(pkBar->GetParam(), 9);
    EXPECT_EQ(pkBar->GetCommandId(), -1);
    EXPECT_EQ(pkBar->GetOrientation(), KtScrollBar::HORIZONTAL);
    EXPECT_EQ(pkBar->GetCount(), 0);
    EXPECT_EQ(pkBar->GetPos(), 0);

    KtWinImage* pkTrack = pkBar->GetTrack();
    ASSERT_NE(pkTrack, nullptr);
    EXPECT_EQ(pkTrack->GetParentWin(), pkBar);
    EXPECT_EQ(pkTrack->GetX(), 10);
    EXPECT_EQ(pkTrack->GetY(), 20);
    EXPECT_EQ(pkTrack->GetHeight(), 100u);
    EXPECT_EQ(pkTrack->GetTexture(), m_spTexture);

    std::vector<KtWinBut*> kButtons;
    std::int32_t iIndex = 0;
    while (KtWin* pkChild = pkBar->FirstChildWin(iIndex)) {
        if (KtWinBut* pkButton = NiDynamicCast<KtWinBut>(pkChild)) {
            kButtons.push_back(pkButton);
        }
    }
    ASSERT_EQ(kButtons.size(), 2u);
    EXPECT_EQ(kButtons[0]->GetCommandId(), 0u);
    EXPECT_EQ(kButtons[0]->GetY(), 4);
    EXPECT_EQ(kButtons[0]->GetFrameCount(), 3u);
    EXPECT_EQ(kButtons[1]->GetCommandId(), 1u);
    EXPECT_EQ(kButtons[1]->GetY(), 120);

    KtWinImage* pkThumb = pkBar->GetThumb();
    ASSERT_NE(pkThumb, nullptr);
    EXPECT_FALSE(pkThumb->IsEnable());
    EXPECT_EQ(pkThumb->GetX(), 10);
    EXPECT_EQ(pkThumb->GetY(), 20);
    EXPECT_EQ(pkBar->LastChildWin(iIndex), pkThumb) << "the thumb lies over the track";
}

TEST_F(KtScrollBarTest, RangeAndPositionAreClampedAndPlaceTheThumb) {
    KtScrollBar* pkBar = Bar();
    ASSERT_NE(pkBar, nullptr);
    struct Case {
        const char* m_pcName;
        std::int32_t m_iOrientation;
        std::int32_t m_iCount;
        std::int32_t m_iAsked; // SetPos after SetRange
        std::int32_t m_iPos;
        std::int32_t m_iThumbX;
        std::int32_t m_iThumbY;
    };
    // Vertical: the thumb has 80 pixels of room; horizontal: 0 (as wide as the track).
    const Case akCases[] = {
        {"range 0", KtScrollBar::VERTICAL, 0, 3, 0, 10, 20},
        {"below 0", KtScrollBar::VERTICAL, 5, -5, 0, 10, 20},
        {"past the count", KtScrollBar::VERTICAL, 5, 5 + 3, 4, 10, 100},
        {"inside", KtScrollBar::VERTICAL, 5, 2, 2, 10, 60},
        {"truncated", KtScrollBar::VERTICAL, 4, 1, 1, 10, 46},
        {"count 1", KtScrollBar::VERTICAL, 1, 3, 0, 10, 20},
        {"negative count", KtScrollBar::VERTICAL, -4, 2, 0, 10, 20},
        {"horizontal", KtScrollBar::HORIZONTAL, 5, 4, 4, 10, 20},
    };
    for (const Case& kCase : akCases) {
        pkBar->SetOrientation(kCase.m_iOrientation);
        pkBar->SetRange(kCase.m_iCount);
        pkBar->SetPos(kCase.m_iAsked);
        EXPECT_EQ(pkBar->GetPos(), kCase.m_iPos) << kCase.m_pcName;
        EXPECT_EQ(pkBar->GetThumb()->GetX(), kCase.m_iThumbX) << kCase.m_pcName;
        EXPECT_EQ(pkBar->GetThumb()->GetY(), kCase.m_iThumbY) << kCase.m_pcName;
    }
    // A smaller range pulls the position in.
    pkBar->SetOrientation(KtScrollBar::VERTICAL);
    pkBar->SetRange(10);
    pkBar->SetPos(9);
    pkBar->SetRange(3);
    EXPECT_EQ(pkBar->GetPos(), 2);
    EXPECT_EQ(pkBar->GetThumb()->GetY(), 100);
    pkBar->SetRange(0);
    EXPECT_EQ(pkBar->GetPos(), 0);
    EXPECT_EQ(pkBar->GetThumb()->GetY(), 20);
    EXPECT_TRUE(Commands().empty()) << "setting the position reports nothing";
}

TEST_F(KtScrollBarTest, TheStepButtonsReportToTheParentAtOnceEvenAtTheEnds) {
    KtScrollBar* pkBar = Bar();
    ASSERT_NE(pkBar, nullptr);
    pkBar->SetRange(3);
    // At 0 a step back keeps 0 and still reports, delivered during the call.
    const std::uint32_t uiQueued = Manager().GetMessageQueue().GetCount();
    pkBar->OnCommand(KtScrollBar::kStepBackCommand, 0);
    EXPECT_EQ(pkBar->GetPos(), 0);
    EXPECT_EQ(Commands(), std::vector<std::string>{"4/9"});
    EXPECT_EQ(Manager().GetMessageQueue().GetCount(), uiQueued) << "nothing was posted";

    // The second button, clicked: its command reaches the bar in the delivery, and the bar's
    // report to the parent in the same delivery.
    wmtest::Calls().clear();
    const std::int32_t iDownX = 100 + 10 + 8;
    const std::int32_t iDownY = 50 + 120 + 8;
    Frame(iDownX, iDownY, true);
    Frame(iDownX, iDownY, false);
    Manager().DispatchPostedMessages();
    EXPECT_EQ(pkBar->GetPos(), 1);
    EXPECT_EQ(Commands(), std::vector<std::string>{"4/9"});
    pkBar->StepForward();
    pkBar->StepForward();
    EXPECT_EQ(pkBar->GetPos(), 2);
    EXPECT_EQ(Commands().size(), 3u);
    pkBar->StepBack();
    EXPECT_EQ(pkBar->GetPos(), 1);
    pkBar->OnCommand(7, 0);
    EXPECT_EQ(Commands().size(), 4u) << "other commands are not steps";
}

TEST_F(KtScrollBarTest, HoldingTheLeftButtonOnTheTrackDragsTheThumb) {
    KtScrollBar* pkBar = Bar();
    ASSERT_NE(pkBar, nullptr);
    pkBar->SetRange(10);
    // The track lies at screen (110, 70), 16 x 100: ten pixels a position.
    const std::int32_t iX = 100 + 10 + 4;
    struct Move {
        std::int32_t m_iY;
        bool m_bLeft;
        std::int32_t m_iPos;
    };
    const Move akMoves[] = {
        {70 + 35, true, 3},  // pressed on the track
        {70 + 59, true, 5},  // held and moved down
        {70 + 99, true, 9},  // the track's last pixel
        {70 + 0, true, 0},   // the first
        {70 + 72, false, 0}, // let go: the thumb stays
        {70 + 150, true, 0}, // pressed off the track
    };
    for (const Move& kMove : akMoves) {
        Step(iX, kMove.m_iY, kMove.m_bLeft);
        EXPECT_EQ(pkBar->GetPos(), kMove.m_iPos) << kMove.m_iY;
        // Each frame on the track reports to the parent.
        EXPECT_EQ(Commands().size(), kMove.m_bLeft && kMove.m_iY < 70 + 100 ? 1u : 0u)
            << kMove.m_iY;
    }
    EXPECT_EQ(pkBar->GetThumb()->GetY(), 20);

    // A hidden or disabled bar does not follow the mouse.
    pkBar->SetEnable(false);
    Step(iX, 70 + 59, true);
    EXPECT_EQ(pkBar->GetPos(), 0);
    pkBar->SetEnable(true);
    pkBar->SetShow(false);
    g_kMousePos = {iX, 70 + 59};
    pkBar->OnChildMouse(KtWin::CHILD_LEFT_HELD, pkBar->GetTrack());
    EXPECT_EQ(pkBar->GetPos(), 0);
    pkBar->SetShow(true);
    // Other actions and other children leave it.
    pkBar->OnChildMouse(KtWin::CHILD_LEFT_PRESSED, pkBar->GetTrack());
    pkBar->OnChildMouse(KtWin::CHILD_LEFT_HELD, pkBar->GetThumb());
    EXPECT_EQ(pkBar->GetPos(), 0);
    pkBar->OnChildMouse(KtWin::CHILD_LEFT_HELD, pkBar->GetTrack());
    EXPECT_EQ(pkBar->GetPos(), 5);
}

TEST_F(KtScrollBarTest, ATrackWithoutSizeKeepsThePosition) {
    for (const bool bVertical : {false, true}) {
        KtScrollBar* pkBar = Bar();
        ASSERT_NE(pkBar, nullptr);
        // The track drawn without width (height) along the bar's axis.
        if (bVertical) {
            pkBar->GetTrack()->SetDrawHeight(0);
        } else {
            pkBar->GetTrack()->SetDrawWidth(0);
        }
        ASSERT_EQ(bVertical ? pkBar->GetTrack()->GetHeight() : pkBar->GetTrack()->GetWidth(), 0u);
        pkBar->SetOrientation(bVertical ? KtScrollBar::VERTICAL : KtScrollBar::HORIZONTAL);
        pkBar->SetRange(10);
        pkBar->SetPos(4);
        wmtest::Calls().clear();
        g_kMousePos = {110, 70};
        pkBar->OnChildMouse(KtWin::CHILD_LEFT_HELD, pkBar->GetTrack());
        EXPECT_EQ(pkBar->GetPos(), 4) << bVertical;
        EXPECT_TRUE(Commands().empty()) << bVertical;
        DestroyBar(pkBar);
    }
}

TEST_F(KtScrollBarTest, ALayoutWithoutAPartFailsTheBarAndLeavesNothing) {
    struct Case {
        const char* m_pcMissing;
        bool m_bThumb;
        bool m_bMade;
    };
    const Case akCases[] = {
        {"Track", true, false}, {"UpNor", true, false},  {"DownNor", true, false},
        {"", false, false},     {"UpClick", true, true}, {"DownOver", true, true},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(std::string(kCase.m_pcMissing) + (kCase.m_bThumb ? "" : " no thumb"));
        const std::size_t uiRegistered = Manager().GetRegisteredWindows().size();
        NiNodePtr spLayout = MakeLayout(BarNodes(kCase.m_pcMissing), m_spTexture);
        KtScrollBar* pkBar =
            KtScrollBar::CreateScrollBar(spLayout, "Track", "Up", "Down",
                                         kCase.m_bThumb ? m_spThumbSet : nullptr, 0, m_pkParent);
        EXPECT_EQ(pkBar != nullptr, kCase.m_bMade);
        if (pkBar != nullptr) {
            DestroyBar(pkBar);
        }
        EXPECT_EQ(Manager().GetRegisteredWindows().size(), uiRegistered);
        std::int32_t iIndex = 0;
        EXPECT_EQ(m_pkParent->FirstChildWin(iIndex), nullptr);
    }
    EXPECT_EQ(
        KtScrollBar::CreateScrollBar(nullptr, "Track", "Up", "Down", m_spThumbSet, 0, m_pkParent),
        nullptr);
}

} // namespace
