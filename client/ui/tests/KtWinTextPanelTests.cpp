// The text panel: its nine-slice skin and what it refuses, Resize and its minimum, the point
// test and the border strips reaching 7 pixels outside, border dragging within the size limits
// with event 13 for the left border, the narrow window's left-only grab, the pointer-leave step
// of a resize, and panels that are not resizable or whose input is locked.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "client/ui/KtWinTextPanel.h"
#include "client/ui/tests/ImageSetTestSupport.h"
#include "client/ui/tests/WindowManagerTestSupport.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"

namespace {

using namespace wmtest;

// Where the drag tests put their panel: (100, 100), 200 x 120.
constexpr std::int32_t kPanelX = 100;
constexpr std::int32_t kPanelY = 100;
constexpr std::uint32_t kPanelWidth = 200;
constexpr std::uint32_t kPanelHeight = 120;
constexpr std::uint32_t kBorder = 7;

// An event target that notes the events 13 it hears with their data and, when told to, moves
// the panel by the position change, as the panels' owners do.
class ResizeTarget : public KtEventNode {
public:
    struct Event {
        std::int32_t iDx;
        std::int32_t iDy;
    };

    void OnEvent(std::uint32_t uiCode, void* pvData, KtEventNode*) override {
        if (uiCode != KtWinTextPanel::kEventResized || !pvData) {
            return;
        }
        std::int32_t aiData[2];
        std::memcpy(aiData, pvData, sizeof(aiData));
        m_kEvents.push_back({aiData[0], aiData[1]});
        if (m_pkMoved) {
            m_pkMoved->SetPosition(m_pkMoved->GetX() + aiData[0], m_pkMoved->GetY() + aiData[1]);
        }
    }

    std::vector<Event> m_kEvents;
    KtWin* m_pkMoved = nullptr;
};

class KtWinTextPanelTest : public WindowManagerTest {
protected:
    void SetUp() override {
        WindowManagerTest::SetUp();
        m_spSkin = ImageSetTestSupport::MakeRgbaTexture(32, 32);
        ASSERT_TRUE(m_spSkin);
    }

    void TearDown() override {
        m_spSkin = nullptr;
        WindowManagerTest::TearDown();
    }

    // ShownPanel
    //   The drag tests' panel on the 32 x 32 skin with 7-pixel borders, resizable, shown, its
    //   events going to m_kTarget.
    KtWinTextPanel* ShownPanel() {
        KtWinTextPanel* pkPanel = KtWinTextPanel::CreateTextPanel(
            m_spSkin, kBorder, kBorder, kPanelX, kPanelY, nullptr, &m_kTarget);
        EXPECT_NE(pkPanel, nullptr);
        if (pkPanel) {
            pkPanel->Resize(kPanelWidth, kPanelHeight);
            pkPanel->SetResizable(true);
            EXPECT_TRUE(Manager().ShowWindow(pkPanel));
        }
        return pkPanel;
    }

    // Moves
    //   The x changes of the events 13 heard that moved something (a step that changes
    //   nothing reports (0, 0)); every one of them has a y change of 0.
    std::vector<std::int32_t> Moves() const {
        std::vector<std::int32_t> kMoves;
        for (const ResizeTarget::Event& kEvent : m_kTarget.m_kEvents) {
            EXPECT_EQ(kEvent.iDy, 0);
            if (kEvent.iDx != 0) {
                kMoves.push_back(kEvent.iDx);
            }
        }
        return kMoves;
    }

    NiSourceTexturePtr m_spSkin;
    ResizeTarget m_kTarget;
};

// The rectangle (x, y, width, height) of one quad of the panel geometry.
std::vector<float> QuadOf(const KtWinTextPanel& kPanel, int iQuad) {
    float fX = 0.0f;
    float fY = 0.0f;
    float fW = 0.0f;
    float fH = 0.0f;
    kPanel.GetPanelGeometry()->GetScreenElementsData()->GetRectangle(iQuad, fX, fY, fW, fH);
    return {fX, fY, fW, fH};
}

// The texture coordinates of one quad's top-left and bottom-right corners (vertices 0 and 2).
std::vector<float> UvOf(const KtWinTextPanel& kPanel, int iQuad) {
    NiPoint2 kTopLeft;
    NiPoint2 kBottomRight;
    const NiScreenElementsData* pkData = kPanel.GetPanelGeometry()->GetScreenElementsData();
    pkData->GetTexture(iQuad, 0, 0, kTopLeft);
    pkData->GetTexture(iQuad, 2, 0, kBottomRight);
    return {kTopLeft.x, kTopLeft.y, kBottomRight.x, kBottomRight.y};
}

TEST_F(KtWinTextPanelTest, TheSkinCutsNineQuadsAndThePanelTakesTheTextureSize) {
    KtWinTextPanel* pkPanel =
        KtWinTextPanel::CreateTextPanel(m_spSkin, kBorder, kBorder, 10, 20, nullptr, &m_kTarget);
    ASSERT_NE(pkPanel, nullptr);
    EXPECT_FALSE(pkPanel->IsShow());
    EXPECT_EQ(pkPanel->GetX(), 10);
    EXPECT_EQ(pkPanel->GetY(), 20);
    EXPECT_EQ(pkPanel->GetWidth(), 32u);
    EXPECT_EQ(pkPanel->GetHeight(), 32u);
    EXPECT_EQ(pkPanel->GetPanelWidth(), 32u);
    EXPECT_EQ(pkPanel->GetPanelHeight(), 32u);
    EXPECT_EQ(pkPanel->GetEventTarget(), &m_kTarget);
    EXPECT_FALSE(pkPanel->IsResizable());
    EXPECT_FALSE(pkPanel->IsInputLocked());

    NiScreenElements* pkGeometry = pkPanel->GetPanelGeometry();
    ASSERT_NE(pkGeometry, nullptr);
    EXPECT_EQ(pkGeometry->GetParent(), pkPanel);
    ASSERT_EQ(pkGeometry->GetScreenElementsData()->GetNumPolygons(), KtWinTextPanel::kQuadCount);
    auto* pkAlpha = static_cast<NiAlphaProperty*>(pkGeometry->GetProperty(NiProperty::ALPHA));
    ASSERT_NE(pkAlpha, nullptr);
    EXPECT_TRUE(pkAlpha->GetAlphaBlending());
    auto* pkTexturing =
        static_cast<NiTexturingProperty*>(pkGeometry->GetProperty(NiProperty::TEXTURING));
    ASSERT_NE(pkTexturing, nullptr);
    EXPECT_EQ(pkTexturing->GetBaseTexture(), m_spSkin);
    EXPECT_EQ(pkTexturing->GetApplyMode(), NiTexturingProperty::APPLY_MODULATE);

    // Corners, edges and centre of a 32 x 32 skin with 7-pixel borders; the texture
    // coordinates are the rectangles over 32.
    const std::vector<float> akQuads[KtWinTextPanel::kQuadCount] = {
        {0, 0, 7, 7},  {25, 0, 7, 7},  {0, 25, 7, 7},  {25, 25, 7, 7}, {7, 0, 18, 7},
        {0, 7, 7, 18}, {25, 7, 7, 18}, {7, 25, 18, 7}, {7, 7, 18, 18},
    };
    for (int i = 0; i < static_cast<int>(KtWinTextPanel::kQuadCount); i++) {
        SCOPED_TRACE(i);
        const std::vector<float>& kRect = akQuads[i];
        EXPECT_EQ(QuadOf(*pkPanel, i), kRect);
        EXPECT_EQ(UvOf(*pkPanel, i),
                  (std::vector<float>{kRect[0] / 32, kRect[1] / 32, (kRect[0] + kRect[2]) / 32,
                                      (kRect[1] + kRect[3]) / 32}));
    }
}

TEST_F(KtWinTextPanelTest, ASkinNoWiderOrHigherThanTwiceItsBordersIsRefused) {
    struct Case {
        std::uint32_t uiWidth;
        std::uint32_t uiHeight;
        bool bMade;
    };
    const Case akCases[] = {{14, 32, false}, {32, 14, false}, {15, 15, true}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(std::to_string(kCase.uiWidth) + "x" + std::to_string(kCase.uiHeight));
        const std::size_t uiRegistered = Manager().GetRegisteredWindows().size();
        NiSourceTexturePtr spSkin =
            ImageSetTestSupport::MakeRgbaTexture(kCase.uiWidth, kCase.uiHeight);
        KtWinTextPanel* pkPanel =
            KtWinTextPanel::CreateTextPanel(spSkin, kBorder, kBorder, 0, 0, nullptr, nullptr);
        EXPECT_EQ(pkPanel != nullptr, kCase.bMade);
        if (pkPanel) {
            Manager().DestroyWindow(pkPanel);
        }
        EXPECT_EQ(Manager().GetRegisteredWindows().size(), uiRegistered);
    }
    EXPECT_EQ(KtWinTextPanel::CreateTextPanel(nullptr, kBorder, kBorder, 0, 0, nullptr, nullptr),
              nullptr);
}

TEST_F(KtWinTextPanelTest, ResizeMovesTheQuadsAndKeepsTwiceTheBordersPlusOne) {
    KtWinTextPanel* pkPanel =
        KtWinTextPanel::CreateTextPanel(m_spSkin, kBorder, kBorder, 0, 0, nullptr, nullptr);
    ASSERT_NE(pkPanel, nullptr);
    const std::vector<float> kCentreUv = UvOf(*pkPanel, 8);

    pkPanel->Resize(kPanelWidth, kPanelHeight);
    EXPECT_EQ(pkPanel->GetWidth(), kPanelWidth);
    EXPECT_EQ(pkPanel->GetHeight(), kPanelHeight);
    const std::vector<float> akQuads[KtWinTextPanel::kQuadCount] = {
        {0, 0, 7, 7},   {193, 0, 7, 7},   {0, 113, 7, 7},   {193, 113, 7, 7}, {7, 0, 186, 7},
        {0, 7, 7, 106}, {193, 7, 7, 106}, {7, 113, 186, 7}, {7, 7, 186, 106},
    };
    for (int i = 0; i < static_cast<int>(KtWinTextPanel::kQuadCount); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(QuadOf(*pkPanel, i), akQuads[i]);
    }
    EXPECT_EQ(UvOf(*pkPanel, 8), kCentreUv);

    pkPanel->Resize(1, 1);
    EXPECT_EQ(pkPanel->GetPanelWidth(), 15u);
    EXPECT_EQ(pkPanel->GetPanelHeight(), 15u);
    EXPECT_EQ(pkPanel->GetWidth(), 15u);
    EXPECT_EQ(pkPanel->GetHeight(), 15u);
    EXPECT_EQ(QuadOf(*pkPanel, 8), (std::vector<float>{7, 7, 1, 1}));
    EXPECT_EQ(QuadOf(*pkPanel, 3), (std::vector<float>{8, 8, 7, 7}));
}

TEST_F(KtWinTextPanelTest, ThePointTestAndTheBorderStripsReach7PixelsOutside) {
    KtWinTextPanel* pkPanel = ShownPanel();
    ASSERT_NE(pkPanel, nullptr);
    // The window covers (100, 100) to (299, 219).
    struct Case {
        const char* pcName;
        std::int32_t iX;
        std::int32_t iY;
        bool bContains;
        bool bLeft;
        bool bTop;
        bool bRight;
        bool bBottom;
    };
    const Case akCases[] = {
        {"inside", 200, 160, true, false, false, false, false},
        {"5 right of the right edge", 304, 160, true, false, false, true, false},
        {"7 right, the last of the strip", 306, 160, true, false, false, true, false},
        {"8 right", 307, 160, false, false, false, false, false},
        {"7 left", 93, 160, true, true, false, false, false},
        {"8 left", 92, 160, false, false, false, false, false},
        {"on the top edge", 200, 100, true, false, true, false, false},
        {"6 inside the bottom edge", 200, 213, true, false, false, false, true},
        {"7 inside the bottom edge", 200, 212, true, false, false, false, false},
        {"top-left corner", 95, 95, true, true, true, false, false},
        {"bottom-right corner", 302, 222, true, false, false, true, true},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        EXPECT_EQ(pkPanel->ContainsPoint(kCase.iX, kCase.iY), kCase.bContains);
        g_kMousePos = {kCase.iX, kCase.iY};
        EXPECT_EQ(pkPanel->HitTestBorders(),
                  kCase.bLeft || kCase.bTop || kCase.bRight || kCase.bBottom);
        EXPECT_EQ(pkPanel->IsGrabbed(KtWinFrame::EDGE_LEFT), kCase.bLeft);
        EXPECT_EQ(pkPanel->IsGrabbed(KtWinFrame::EDGE_TOP), kCase.bTop);
        EXPECT_EQ(pkPanel->IsGrabbed(KtWinFrame::EDGE_RIGHT), kCase.bRight);
        EXPECT_EQ(pkPanel->IsGrabbed(KtWinFrame::EDGE_BOTTOM), kCase.bBottom);
    }
}

TEST_F(KtWinTextPanelTest, APressOutsideTheRightEdgeGrabsTheRightBorderAndIsUsedUp) {
    KtWinTextPanel* pkPanel = ShownPanel();
    ASSERT_NE(pkPanel, nullptr);
    Frame(304, 160, true);
    EXPECT_TRUE(pkPanel->IsResizing());
    EXPECT_TRUE(pkPanel->IsGrabbed(KtWinFrame::EDGE_RIGHT));
    EXPECT_EQ(g_pkCapturedWin, pkPanel);
    EXPECT_EQ(g_akMouseButton[KT_MOUSE_LEFT_PRESSED].m_iCount, 0);
    EXPECT_FALSE(pkPanel->IsDragging());
}

TEST_F(KtWinTextPanelTest, TheRightBorderStopsAtTheWidthLimits) {
    KtWinTextPanel* pkPanel = ShownPanel();
    ASSERT_NE(pkPanel, nullptr);
    Frame(299, 160, true);
    ASSERT_TRUE(pkPanel->IsResizing());
    Frame(249, 160, true);
    EXPECT_EQ(pkPanel->GetWidth(), 150u);
    Frame(49, 160, true);
    EXPECT_EQ(pkPanel->GetWidth(), 100u);
    Frame(1000, 160, true);
    EXPECT_EQ(pkPanel->GetWidth(), 500u);
    EXPECT_EQ(pkPanel->GetHeight(), kPanelHeight);
    EXPECT_EQ(pkPanel->GetX(), kPanelX);
    // The right border moves no position: every event 13 says (0, 0).
    ASSERT_FALSE(m_kTarget.m_kEvents.empty());
    for (const ResizeTarget::Event& kEvent : m_kTarget.m_kEvents) {
        EXPECT_EQ(kEvent.iDx, 0);
        EXPECT_EQ(kEvent.iDy, 0);
    }

    // The release ends the resize and records home; the pointer moves nothing after it.
    Frame(1000, 160, false);
    EXPECT_FALSE(pkPanel->IsResizing());
    EXPECT_EQ(g_pkCapturedWin, nullptr);
    EXPECT_EQ(pkPanel->GetHomeX(), kPanelX);
    Frame(600, 160);
    EXPECT_EQ(pkPanel->GetWidth(), 500u);
}

TEST_F(KtWinTextPanelTest, TheBottomBorderStopsAtTheHeightLimits) {
    KtWinTextPanel* pkPanel = ShownPanel();
    ASSERT_NE(pkPanel, nullptr);
    Frame(200, 219, true);
    ASSERT_TRUE(pkPanel->IsGrabbed(KtWinFrame::EDGE_BOTTOM));
    Frame(200, 100, true);
    EXPECT_EQ(pkPanel->GetHeight(), 60u);
    Frame(200, 700, true);
    EXPECT_EQ(pkPanel->GetHeight(), 300u);
    EXPECT_EQ(pkPanel->GetWidth(), kPanelWidth);
}

TEST_F(KtWinTextPanelTest, TheLeftBorderReportsThePositionChangeInEvent13) {
    KtWinTextPanel* pkPanel = ShownPanel();
    ASSERT_NE(pkPanel, nullptr);
    Frame(100, 160, true);
    ASSERT_TRUE(pkPanel->IsGrabbed(KtWinFrame::EDGE_LEFT));

    // Without an owner moving it the panel stays where it is.
    Frame(130, 160, true);
    EXPECT_EQ(pkPanel->GetWidth(), 170u);
    EXPECT_EQ(pkPanel->GetX(), kPanelX);
    EXPECT_EQ(Moves(), (std::vector<std::int32_t>{30}));

    // The owner moves it: x grows as the width shrinks, down to the minimum width.
    m_kTarget.m_pkMoved = pkPanel;
    Frame(140, 160, true);
    EXPECT_EQ(pkPanel->GetWidth(), 160u);
    EXPECT_EQ(pkPanel->GetX(), 110);
    Frame(400, 160, true);
    EXPECT_EQ(pkPanel->GetWidth(), 100u);
    EXPECT_EQ(pkPanel->GetX(), 170);
    // Leftwards the panel widens and x falls, up to the maximum width.
    Frame(0, 160, true);
    EXPECT_EQ(pkPanel->GetWidth(), 500u);
    EXPECT_EQ(pkPanel->GetX(), -230);
    EXPECT_EQ(Moves(), (std::vector<std::int32_t>{30, 10, 60, -400}));
    Frame(0, 160, false);
    EXPECT_EQ(pkPanel->GetHomeX(), -230);
}

TEST_F(KtWinTextPanelTest, ANarrowWindowHitInBothSideStripsGrabsTheLeftOnly) {
    NiSourceTexturePtr spSkin = ImageSetTestSupport::MakeRgbaTexture(8, 32);
    KtWinTextPanel* pkPanel =
        KtWinTextPanel::CreateTextPanel(spSkin, 32, 3, 100, 100, nullptr, nullptr);
    // A border of height 32 leaves no middle row: refused.
    EXPECT_EQ(pkPanel, nullptr);
    pkPanel = KtWinTextPanel::CreateTextPanel(spSkin, 3, 3, 100, 100, nullptr, nullptr);
    ASSERT_NE(pkPanel, nullptr);
    pkPanel->Resize(10, 80);
    ASSERT_EQ(pkPanel->GetWidth(), 10u);
    pkPanel->SetResizable(true);
    ASSERT_TRUE(Manager().ShowWindow(pkPanel));

    // (105, 140) lies in the left strip (93..106) and in the right one (103..116).
    Frame(105, 140, true);
    EXPECT_TRUE(pkPanel->IsGrabbed(KtWinFrame::EDGE_LEFT));
    EXPECT_FALSE(pkPanel->IsGrabbed(KtWinFrame::EDGE_RIGHT));
    EXPECT_TRUE(pkPanel->IsResizing());
}

TEST_F(KtWinTextPanelTest, ThePointerLeaveStepOfAResizeStepsOneRightAndTheDeviceMovementDown) {
    KtWinTextPanel* pkPanel = ShownPanel();
    ASSERT_NE(pkPanel, nullptr);
    // The bottom-right corner grabs the right and the bottom borders.
    Frame(299, 219, true);
    ASSERT_TRUE(pkPanel->IsGrabbed(KtWinFrame::EDGE_RIGHT));
    ASSERT_TRUE(pkPanel->IsGrabbed(KtWinFrame::EDGE_BOTTOM));
    ASSERT_EQ(g_pkCapturedWin, pkPanel);

    // One step of the panel with the pointer read as (0, 0) and the device moved 4 down.
    g_kMousePos = {0, 0};
    g_iMouseMoveY = 4;
    g_akMouseButton[KT_MOUSE_LEFT_PRESSED] = {0, 0};
    bool bHit = false;
    pkPanel->ProcessMouse(bHit);
    EXPECT_EQ(pkPanel->GetWidth(), kPanelWidth + 1);
    EXPECT_EQ(pkPanel->GetHeight(), kPanelHeight + 4);

    // The step moved the last pointer place by (1, 4): back at the corner the panel has the
    // size it had there.
    Frame(299, 219, true);
    EXPECT_EQ(pkPanel->GetWidth(), kPanelWidth);
    EXPECT_EQ(pkPanel->GetHeight(), kPanelHeight);
}

TEST_F(KtWinTextPanelTest, APanelThatIsNotResizableUsesUpBorderPressesWithoutResizing) {
    KtWinTextPanel* pkPanel = ShownPanel();
    ASSERT_NE(pkPanel, nullptr);
    pkPanel->SetResizable(false);
    Frame(299, 160, true);
    EXPECT_FALSE(pkPanel->IsResizing());
    EXPECT_EQ(g_akMouseButton[KT_MOUSE_LEFT_PRESSED].m_iCount, 0);
    EXPECT_NE(g_pkCapturedWin, pkPanel);
    Frame(249, 160, true);
    EXPECT_EQ(pkPanel->GetWidth(), kPanelWidth);
    EXPECT_EQ(pkPanel->GetX(), kPanelX);
}

TEST_F(KtWinTextPanelTest, APressInsideTheBordersDragsThePanel) {
    KtWinTextPanel* pkPanel = ShownPanel();
    ASSERT_NE(pkPanel, nullptr);
    Frame(200, 160, true);
    EXPECT_FALSE(pkPanel->IsResizing());
    EXPECT_TRUE(pkPanel->IsDragging());
    Frame(250, 200, true);
    EXPECT_EQ(pkPanel->GetX(), 150);
    EXPECT_EQ(pkPanel->GetY(), 140);
    EXPECT_EQ(pkPanel->GetWidth(), kPanelWidth);
}

TEST_F(KtWinTextPanelTest, AnInputLockedPanelNeitherResizesNorDrags) {
    KtWinTextPanel* pkPanel = ShownPanel();
    ASSERT_NE(pkPanel, nullptr);
    pkPanel->SetInputLocked(true);
    for (const POINT& kPress : {POINT{299, 160}, POINT{200, 160}}) {
        SCOPED_TRACE(kPress.x);
        Frame(kPress.x, kPress.y, true);
        EXPECT_FALSE(pkPanel->IsResizing());
        EXPECT_FALSE(pkPanel->IsDragging());
        EXPECT_EQ(g_pkCapturedWin, nullptr);
        Frame(kPress.x - 50, kPress.y + 30, true);
        EXPECT_EQ(pkPanel->GetX(), kPanelX);
        EXPECT_EQ(pkPanel->GetY(), kPanelY);
        EXPECT_EQ(pkPanel->GetWidth(), kPanelWidth);
        Frame(kPress.x - 50, kPress.y + 30);
    }
    EXPECT_TRUE(m_kTarget.m_kEvents.empty());
}

} // namespace
