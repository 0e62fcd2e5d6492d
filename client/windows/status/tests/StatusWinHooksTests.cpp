#include "client/windows/status/StatusWinHooks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "client/services/OptionBlocks.h"
#include "client/services/OptionSettings.h"
#include "client/ui/KtUiHooks.h"

namespace {

class TipOff : public StatusWinHooks {
public:
    bool IsBeginnerTipOn() override { return false; }
};

} // namespace

// Without installed hooks the computer's clock stands in for the server's, the tip option is
// the system options' game-tip byte and there are no charged items and no guild.
TEST(StatusWinHooks, TheDefaultsAnswerAsAClientWithoutTheFramework) {
    StatusWinHooks* pkBefore = SetStatusWinHooks(nullptr);
    StatusWinHooks& kHooks = GetStatusWinHooks();
    const std::time_t kNow = std::time(nullptr);
    EXPECT_LE(std::abs(static_cast<long long>(kHooks.GetServerDateTime() - kNow)), 2);

    SystemOptionBlock& kOptions = GetSystemOptionBlock();
    const std::uint8_t ucBefore = kOptions.m_ucGameTipOn;
    kOptions.m_ucGameTipOn = 1;
    EXPECT_TRUE(kHooks.IsBeginnerTipOn());
    kOptions.m_ucGameTipOn = 0;
    EXPECT_FALSE(kHooks.IsBeginnerTipOn());
    kOptions.m_ucGameTipOn = ucBefore;

    EXPECT_EQ(kHooks.CountChargedItems(), 0u);
    EXPECT_EQ(kHooks.CountChargedItemsA(), 0u);
    EXPECT_EQ(kHooks.GetChargedItemA(0), nullptr);
    EXPECT_EQ(kHooks.GetChargedItemB(0), nullptr);

    // Installed hooks answer instead, until they are removed again.
    TipOff kTipOff;
    SetStatusWinHooks(&kTipOff);
    kOptions.m_ucGameTipOn = 1;
    EXPECT_FALSE(GetStatusWinHooks().IsBeginnerTipOn());
    EXPECT_EQ(SetStatusWinHooks(pkBefore), &kTipOff);
    kOptions.m_ucGameTipOn = ucBefore;
}

namespace {

class HelpCounter : public KtGameHooks {
public:
    void ShowHelpWin() override { m_uiShown++; }
    std::uint32_t m_uiShown = 0;
};

} // namespace

// The windows' help buttons reach the one help window the framework answers through the window
// library's game hooks, unless the status windows' hooks answer themselves.
TEST(StatusWinHooks, TheHelpWindowIsTheGameHooksOneByDefault) {
    StatusWinHooks* pkBefore = SetStatusWinHooks(nullptr);
    HelpCounter kCounter;
    KtGameHooks* pkGameBefore = SetGameHooks(&kCounter);
    OpenHelpWin();
    EXPECT_EQ(kCounter.m_uiShown, 1u);
    class OwnHelp : public StatusWinHooks {
    public:
        void ShowHelpWin() override { m_uiShown++; }
        std::uint32_t m_uiShown = 0;
    } kOwn;
    SetStatusWinHooks(&kOwn);
    OpenHelpWin();
    EXPECT_EQ(kOwn.m_uiShown, 1u);
    EXPECT_EQ(kCounter.m_uiShown, 1u);
    SetGameHooks(pkGameBefore);
    SetStatusWinHooks(pkBefore);
}
