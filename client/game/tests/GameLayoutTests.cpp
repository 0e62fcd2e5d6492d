// The in-game windows' places on the sample data: the head-up switch, the default layout of
// the windows that exist and the re-placement from the window position list.

#include <gtest/gtest.h>

#include <cstdint>

#include "client/game/GameFrameWork.h"
#include "client/game/tests/GameWindowsTestSupport.h"
#include "client/services/CharacterLayout.h"
#include "client/services/WindowPositionList.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/windows/status/ActionWin.h"
#include "client/windows/status/CharInfoWin.h"
#include "client/windows/status/InventoryWin.h"
#include "client/windows/status/StatusbuffWin.h"

namespace {

using gamewindowstest::GameWindowsTest;

class GameLayoutTest : public GameWindowsTest {
protected:
    void SetUp() override {
        GameWindowsTest::SetUp();
        ASSERT_TRUE(Game().CreateGameWindows());
    }

    // TreeCentre
    //   The window's place plus half the extent of its tree: where a centred window's middle
    //   lies, in screen pixels.
    static void TreeCentre(const KtWin* pkWin, std::int32_t& riX, std::int32_t& riY) {
        KtWinRange kRange;
        pkWin->GetTreeRange(kRange);
        riX = pkWin->GetX() + (kRange.m_iXMax - kRange.m_iXMin + 1) / 2;
        riY = pkWin->GetY() + (kRange.m_iYMax - kRange.m_iYMin + 1) / 2;
    }
};

TEST_F(GameLayoutTest, TheHeadUpSwitchHidesAndShowsItsListInPlace) {
    const std::vector<KtWin*>& kList = Game().GetHudWinList();
    ASSERT_EQ(kList.size(), 3u);
    const std::size_t uiShown = Manager().GetShownWindows().size();
    for (const std::uint8_t ucShow : {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{0}}) {
        SCOPED_TRACE(static_cast<int>(ucShow));
        Game().ShowHudWindows(ucShow);
        for (KtWin* pkWin : kList) {
            EXPECT_EQ(pkWin->IsShow(), ucShow != 0);
        }
        // Culled only: the windows stay in the window manager's shown list.
        EXPECT_EQ(Manager().GetShownWindows().size(), uiShown);
    }
}

TEST_F(GameLayoutTest, TheDefaultLayoutCentresTheWindowsAtTheirRatios) {
    const KtScreenSize& kScreen = KtGetScreenSize();
    ASSERT_EQ(kScreen.m_uiWidth, 1024u);
    Game().ApplyDefaultLayout();
    struct Case {
        KtWin* m_pkWin;
        float m_fRatioX;
        float m_fRatioY;
    };
    const Case akCases[] = {{Game().GetInventoryWindow(), 0.75f, 0.5f},
                            {Game().GetActionWin(), 0.75f, 0.5f}};
    for (const Case& kCase : akCases) {
        ASSERT_NE(kCase.m_pkWin, nullptr);
        SCOPED_TRACE(kCase.m_pkWin->GetName());
        std::int32_t iX = 0;
        std::int32_t iY = 0;
        TreeCentre(kCase.m_pkWin, iX, iY);
        // The middle at the ratio of the last pixel: (767, 383) of 1024 x 768.
        EXPECT_EQ(iX, static_cast<std::int32_t>(kCase.m_fRatioX * 1023.0f));
        EXPECT_EQ(iY, static_cast<std::int32_t>(kCase.m_fRatioY * 767.0f));
    }
    // At ratio 0 the character window keeps inside the screen: its left edge at 0.
    CharInfoWin* pkCharInfo = Game().GetCharInfoWin();
    ASSERT_NE(pkCharInfo, nullptr);
    KtWinRange kRange;
    pkCharInfo->GetTreeRange(kRange);
    EXPECT_EQ(pkCharInfo->GetX() + kRange.m_iXMin, 0);
}

TEST_F(GameLayoutTest, TheDefaultLayoutResetsTheBuffBarsAndPlacesThemByTheirLeftEdge) {
    // What the player made of the bars goes.
    CharacterLayout& kLayout = GetCurrentCharacterLayout();
    for (BuffBarLayout& rkBar : kLayout.m_akBuffBars) {
        rkBar = BuffBarLayout{0.9f, 0.9f, 100, 60};
    }
    Game().ApplyDefaultLayout();
    // Bars 0 and 1 at a new character's places, bar 2 0.028 of the height below bar 1:
    // (0.126, 0.125), (0.126, 0.1536) and (0.126, 0.1816) of 1024 x 768.
    const std::int32_t aiTops[3] = {96, 117, 139};
    for (std::uint32_t i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        StatusbuffWin* pkBar = Game().GetStatusbuffWin(i);
        ASSERT_NE(pkBar, nullptr);
        ASSERT_NE(pkBar->GetBox(), nullptr);
        EXPECT_EQ(pkBar->GetBox()->GetWidth(), 200u);
        EXPECT_EQ(pkBar->GetBox()->GetHeight(), 20u);
        EXPECT_EQ(pkBar->GetCapacity(), 10u);
        KtWinRange kRange;
        pkBar->GetTreeRange(kRange);
        EXPECT_EQ(pkBar->GetX() + kRange.m_iXMin, 129);
        EXPECT_EQ(pkBar->GetY(), aiTops[i]);
    }
    EXPECT_FLOAT_EQ(kLayout.m_akBuffBars[0].fTop, 0.125f);
    EXPECT_FLOAT_EQ(kLayout.m_akBuffBars[2].fTop, 0.1816f);
    EXPECT_EQ(kLayout.m_akBuffBars[1].usWidth, 200u);
}

TEST_F(GameLayoutTest, RestoringTakesTheStoredFractionsOfTheNewScreen) {
    InventoryWin* pkInventory = Game().GetInventoryWindow();
    ActionWin* pkAction = Game().GetActionWin();
    ASSERT_NE(pkInventory, nullptr);
    ASSERT_NE(pkAction, nullptr);
    // The inventory was left at (256, 192) of 1024 x 768; the action window has no entry.
    pkInventory->SetPosition(256, 192);
    ASSERT_TRUE(GetWindowPositionList().Store(pkInventory));
    pkInventory->SetPosition(0, 0);
    pkAction->SetPosition(33, 44);

    Game().RestoreWindowPositions();
    EXPECT_EQ(pkInventory->GetX(), 256);
    EXPECT_EQ(pkInventory->GetY(), 192);
    EXPECT_EQ(pkAction->GetX(), 33);
    EXPECT_EQ(pkAction->GetY(), 44);

    // At 800 x 600 the same fractions.
    KtSetScreenSize(800, 600);
    Game().RestoreWindowPositions();
    EXPECT_EQ(pkInventory->GetX(), 200);
    EXPECT_EQ(pkInventory->GetY(), 150);
    KtSetScreenSize(1024, 768);
}

} // namespace
