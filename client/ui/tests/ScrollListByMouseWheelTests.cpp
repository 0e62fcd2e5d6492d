// The mouse wheel over a list: each turn steps the list's scroll bar once and reports the step
// to the bar's parent, only while the pointer is over the list and the list's window is the
// front-most one.

#include "client/ui/ScrollListByMouseWheel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/ui/KtImageSet.h"
#include "client/ui/KtScrollBar.h"
#include "client/ui/KtUiInput.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/tests/ImageSetTestSupport.h"
#include "client/ui/tests/WindowManagerTestSupport.h"

namespace {

using ImageSetTestSupport::LayoutQuadNode;

// The parent window lies at (100, 50); the bar's track (the list stand-in) at (10, 20) in it,
// 16 x 100.
constexpr std::int32_t kParentX = 100;
constexpr std::int32_t kParentY = 50;

// Runs the wheel step against a real scroll bar built from a small quad layout; the parent is a
// recording window, so the tests can read back which commands reached it.
class ScrollListByMouseWheelTest : public wmtest::WindowManagerTest {
protected:
    void SetUp() override {
        wmtest::WindowManagerTest::SetUp();
        m_spTexture = ImageSetTestSupport::MakeRgbaTexture(64, 256);
        NiRefPtr<KtImageSet> spThumb =
            KtImageSet::CreateFromTexture(m_spTexture, false, 0, 0, 16, 20);
        ASSERT_NE(spThumb, nullptr);
        m_pkParent = Shown(kParentX, kParentY, 200, 200);
        const std::vector<LayoutQuadNode> kNodes = {
            {"Track", 10.0f, 20.0f, 16.0f, 100.0f},
            {"UpNor", 10.0f, 4.0f, 16.0f, 16.0f},
            {"DownNor", 10.0f, 120.0f, 16.0f, 16.0f},
        };
        NiNodePtr spLayout = new NiNode;
        for (const LayoutQuadNode& kNode : kNodes) {
            spLayout->AttachChild(ImageSetTestSupport::MakeQuadNode(kNode, m_spTexture));
        }
        // The layout is updated after its quads are attached and before the bar is created from
        // it, so the bar is built from nodes with current properties and transforms.
        spLayout->UpdateProperties();
        spLayout->Update(0.0f);
        m_pkBar =
            KtScrollBar::CreateScrollBar(spLayout, "Track", "Up", "Down", spThumb, 3, m_pkParent);
        ASSERT_NE(m_pkBar, nullptr);
        m_pkBar->SetCommandId(10);
        m_pkBar->SetOrientation(KtScrollBar::VERTICAL);
        m_pkBar->SetRange(10);
        // Position 5 lies inside the range of 10, so a step either way has room and shows as 4 or
        // 6.
        m_pkBar->SetPos(5);
    }

    void TearDown() override {
        // The wheel turn is a global; without the reset it would still be there when the next test
        // starts.
        g_iMouseWheel = 0;
        m_spTexture = nullptr;
        wmtest::WindowManagerTest::TearDown();
    }

    // Commands
    //   The commands the parent received, as "id/parameter".
    std::vector<std::string> Commands() const {
        std::vector<std::string> kCommands;
        for (const testwindows::Call& kCall : wmtest::CallsNamed("OnCommand")) {
            // Calls on other windows are recorded as well, so the list is narrowed to the parent.
            if (kCall.m_pkWin == m_pkParent) {
                kCommands.push_back(std::to_string(static_cast<std::int32_t>(kCall.m_a)) + "/" +
                                    std::to_string(static_cast<std::int32_t>(kCall.m_b)));
            }
        }
        return kCommands;
    }

    NiSourceTexturePtr m_spTexture;
    wmtest::MgrWin* m_pkParent = nullptr;
    KtScrollBar* m_pkBar = nullptr;
};

TEST_F(ScrollListByMouseWheelTest, TheWheelStepsTheBarOnlyOverTheFrontList) {
    struct Case {
        const char* pcName;
        std::int32_t iWheel;
        std::int32_t iX;
        std::int32_t iY;
        bool bOtherInFront;
        bool bStepped;
        std::int32_t iPos;
    };
    // The track covers x 110 to 126 and y 70 to 170 on the screen (100 + 10, 50 + 20). The pointer
    // at (115, 110) is inside it; at x 250 it is off the track but still inside the 200 wide
    // parent.
    const Case akCases[] = {
        {"away from the player steps back", 120, kParentX + 15, kParentY + 60, false, true, 4},
        {"towards the player steps forward", -120, kParentX + 15, kParentY + 60, false, true, 6},
        {"no turn", 0, kParentX + 15, kParentY + 60, false, false, 5},
        {"pointer off the list", 120, kParentX + 150, kParentY + 60, false, false, 5},
        {"another window in front", 120, kParentX + 15, kParentY + 60, true, false, 5},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        // The cases share one bar, so position and recorded calls start afresh. Clearing after
        // SetPos keeps anything that call may record out of the count.
        m_pkBar->SetPos(5);
        testwindows::Calls().clear();
        // The other window lies away from the pointer at (400, 400), so this case fails by window
        // order and not by being covered.
        KtWin* pkOther = kCase.bOtherInFront ? Shown(400, 400, 50, 50) : nullptr;
        g_kMousePos.x = kCase.iX;
        g_kMousePos.y = kCase.iY;
        g_iMouseWheel = kCase.iWheel;
        EXPECT_EQ(ScrollListByMouseWheel(m_pkBar->GetTrack(), m_pkBar), kCase.bStepped);
        EXPECT_EQ(m_pkBar->GetPos(), kCase.iPos);
        // The id is the 10 from SetUp. The parameter is 3 for both directions, so it does not tell
        // the parent which way the bar went.
        EXPECT_EQ(Commands(),
                  kCase.bStepped ? std::vector<std::string>{"10/3"} : std::vector<std::string>{});
        if (pkOther != nullptr) {
            Manager().HideWindow(pkOther);
        }
    }
}

TEST_F(ScrollListByMouseWheelTest, NothingWithoutAListOrABar) {
    g_kMousePos.x = kParentX + 15;
    g_kMousePos.y = kParentY + 60;
    // Pointer and wheel are those of a case that does step, which leaves the null argument as the
    // one reason for the refusal.
    g_iMouseWheel = 120;
    EXPECT_FALSE(ScrollListByMouseWheel(nullptr, m_pkBar));
    EXPECT_FALSE(ScrollListByMouseWheel(m_pkBar->GetTrack(), nullptr));
    EXPECT_EQ(m_pkBar->GetPos(), 5);
}

} // namespace
