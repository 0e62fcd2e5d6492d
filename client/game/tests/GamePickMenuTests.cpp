// The resolution menu on the window set's popup list: the table's sizes the first adapter
// offers, never 800 x 600, while windowed none larger than the desktop, each entry once, then
// the cancel entry; the listed flags are all clear again afterwards.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/game/GameFrameWork.h"
#include "client/game/tests/GameWindowsTestSupport.h"
#include "client/services/OptionSettings.h"
#include "client/ui/KtWinBut.h"
#include "client/windows/travel/PopupListWin.h"
#include "client/windows/travel/SkillWinHooks.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "platform/win32/Win32Testing.h"

namespace {

// The popup's entries are the skill windows' text labels.
class GamePickMenuTest : public gamewindowstest::GameWindowsTest {
protected:
    void SetUp() override {
        gamewindowstest::GameWindowsTest::SetUp();
        m_pkHooksBefore = SetSkillWinHooks(&SkillWinHooks::Instance());
    }
    void TearDown() override {
        SetSkillWinHooks(m_pkHooksBefore);
        gamewindowstest::GameWindowsTest::TearDown();
    }
    KtSkillWinHooks* m_pkHooksBefore = nullptr;
};

// The commands on the popup, in order.
std::vector<std::uint32_t> Commands(const PopupListWin& kPopup) {
    std::vector<std::uint32_t> kCommands;
    for (std::uint32_t i = 0; i < kPopup.GetItemCount(); i++) {
        const auto* pkButton = NiDynamicCast<KtWinBut>(kPopup.GetItem(i));
        kCommands.push_back(pkButton != nullptr ? pkButton->GetCommandId() : 0xFFFFFFFFu);
    }
    return kCommands;
}

TEST_F(GamePickMenuTest, TheMenuOffersTheAdaptersSizesOfTheTableOnceEachAndEndsWithCancel) {
    // A desktop of 1600 x 900; the headless adapter offers its own list of sizes, of which the
    // table holds 800 x 600, 1024 x 768, 1280 x 768, 1280 x 960, 1280 x 1024, 1600 x 1200,
    // 1600 x 900 (twice), 1680 x 1050, 1280 x 800, 1440 x 900 and 1920 x 1080.
    SetDisplayModesForTesting({1600, 900, 32, 60}, {});
    // The display formats the renderer's start-up lists for the adapter's modes.
    NiDX9Renderer::AddDisplayFormat(D3DFMT_X8R8G8B8);
    ASSERT_TRUE(Game().CreateGameWindows());
    PopupListWin* pkPopup = Game().GetPopupListWin();
    ASSERT_NE(pkPopup, nullptr);
    const bool bFullScreenBefore = GetGraphicOptionBlock().IsFullScreen();
    const struct {
        bool m_bWindowed;
        std::vector<std::uint32_t> m_kCommands;
    } akCases[] = {
        // Never 800 x 600; 1600 x 900 stands twice in the table, so twice here.
        {false, {138, 139, 140, 141, 143, 144, 147, 148, 149, 150, 151, 9}},
        // Windowed, nothing taller or wider than the desktop.
        {true, {138, 139, 144, 148, 149, 150, 9}},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.m_bWindowed ? "windowed" : "full screen");
        GetGraphicOptionBlock().SetFullScreen(!kCase.m_bWindowed);
        Game().OpenResolutionMenu();
        // A second opening starts from an empty list and clear flags.
        Game().OpenResolutionMenu();
        EXPECT_EQ(Commands(*pkPopup), kCase.m_kCommands);
        EXPECT_TRUE(pkPopup->IsShow());
        for (std::uint32_t i = 0; i < GameFrameWork::kResolutionCount; i++) {
            EXPECT_EQ(Game().GetResolution(i).m_ucListed, 0) << i;
        }
    }
    GetGraphicOptionBlock().SetFullScreen(bFullScreenBefore);
    Game().DestroyGameWindows();
}

} // namespace
