// Escape's one step back on the sample data's windows: the front-most shown window of the set
// first, then the target (9/8), then nothing; no window closed while Escape is disarmed; the
// item cursor, a repair kit's search and a running cast ended before any window; the head-up
// windows never closed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/ItemRepairWin.h"
#include "client/characters/MainChar.h"
#include "client/game/GameFrameWork.h"
#include "client/game/tests/GamePickTestSupport.h"
#include "client/game/tests/GameRequestTestSupport.h"
#include "client/game/tests/GameWindowsTestSupport.h"
#include "client/shell/KtNetManager.h"
#include "client/ui/KtWin.h"
#include "client/windows/status/CastingBarWin.h"
#include "client/windows/status/ChargedItemWin.h"
#include "client/windows/status/InventoryWin.h"
#include "client/windows/status/StatusbuffWin.h"

namespace {

using game_pick_test::MakeMonster;
using game_pick_test::Place;
using game_pick_test::PositionBytes;
using game_request_test::RunOnPeers;
using net_test::Payload;

// The framework message that ends the item cursor.
constexpr std::uint32_t kEndItemCursorMessage = 252;

// Runs GameFrameWork::CloseTopWindow once or more per test and checks which single thing each call
// ended. The fixture puts its own player behind g_PKMAINCHAR and gives it a monster as target.
// Each test body is a step handed to RunOnPeers, whose first two arguments are the payloads the
// zone and world peers must receive, so an empty list means nothing may be sent. Every step calls
// Enter first, since it makes the windows, fills the set and arms Escape. The player pointer,
// InventoryMode and ItemRepairInProgress are globals, so SetUp and TearDown both put them in
// order.
class GameEscapeTest : public gamewindowstest::GameWindowsTest {
protected:
    void SetUp() override {
        gamewindowstest::GameWindowsTest::SetUp();
        KtNetManager::GetInstance().Shutdown();
        // Kept for TearDown: without the restore the global would go on pointing at m_kPlayer
        // after the fixture is destroyed.
        m_pkPlayerBefore = g_PKMAINCHAR;
        g_PKMAINCHAR = &m_kPlayer;
        m_kPlayer.SetHandle(1);
        m_kPlayer.m_bIsMainChar = 1;
        // The same position is expected again in the 8/18 payload of the aborted cast, so the two
        // must change together.
        Place(m_kPlayer, 600.0f, 500.0f);
        MakeMonster(m_kMonster, 0x0204);
        // Either global left set by another test would make CloseTopWindow end that mode instead
        // of closing a window.
        InventoryMode = 0;
        ItemRepairInProgress = false;
    }

    void TearDown() override {
        InventoryMode = 0;
        ItemRepairInProgress = false;
        g_PKMAINCHAR = m_pkPlayerBefore;
        KtNetManager::GetInstance().Shutdown();
        gamewindowstest::GameWindowsTest::TearDown();
    }

    // Enter
    //   The framework's windows made and its window set filled, Escape armed, as entering
    //   leaves them; the monster the player's target.
    void Enter(GameFrameWork& rkGame) {
        // A failed ASSERT here returns from Enter only; the step that called it still runs on.
        ASSERT_TRUE(rkGame.CreateGameWindows());
        rkGame.RebuildWindowSet();
        rkGame.SetEscapeArmed(1);
        // Set directly and not through a selection request, so a 9/8 at the peer can only come
        // from clearing the target.
        m_kPlayer.m_pTargetChar = &m_kMonster;
    }

    static bool IsShown(const KtWin* pkWin) {
        // Both the window's own flag and the manager's list must agree. A null window counts as
        // not shown, which is why the tests that expect false assert the pointer first.
        const std::vector<KtWin*>& kShown = Manager().GetShownWindows();
        return pkWin != nullptr && pkWin->IsShow() &&
               std::find(kShown.begin(), kShown.end(), pkWin) != kShown.end();
    }

    net_test::SocketLayer m_kSocketLayer;
    MainChar m_kPlayer;
    Char m_kMonster;
    MainChar* m_pkPlayerBefore = nullptr;
};

TEST_F(GameEscapeTest, TheWindowGoesFirstThenTheTargetThenNothing) {
    // One 9/8 is expected for all three calls: the first closes the window, the second clears the
    // target and sends it, the third must send nothing more.
    RunOnPeers({Payload(9, 8)}, {}, [&](GameFrameWork& rkGame) {
        Enter(rkGame);
        InventoryWin* pkInventory = rkGame.GetInventoryWindow();
        ASSERT_NE(pkInventory, nullptr);
        rkGame.OpenInventoryWin();
        ASSERT_TRUE(IsShown(pkInventory));

        rkGame.CloseTopWindow();
        EXPECT_FALSE(IsShown(pkInventory));
        EXPECT_EQ(m_kPlayer.m_pTargetChar, &m_kMonster) << "the target stays while a window closes";

        rkGame.CloseTopWindow();
        EXPECT_EQ(m_kPlayer.m_pTargetChar, nullptr);

        // A copy, not a reference: a reference would compare the manager's list with itself after
        // the call.
        const std::vector<KtWin*> kShownBefore = Manager().GetShownWindows();
        rkGame.CloseTopWindow();
        EXPECT_EQ(Manager().GetShownWindows(), kShownBefore);
        // An empty ring shows that none of the three calls took the item cursor's path, which
        // posts a message.
        EXPECT_EQ(rkGame.GetMessageRing().GetCount(), 0u);
    });
}

TEST_F(GameEscapeTest, TheFrontMostWindowClosesFirst) {
    RunOnPeers({}, {}, [&](GameFrameWork& rkGame) {
        Enter(rkGame);
        InventoryWin* pkInventory = rkGame.GetInventoryWindow();
        ChargedItemWin* pkCharged = rkGame.GetChargedItemWin();
        ASSERT_NE(pkInventory, nullptr);
        ASSERT_NE(pkCharged, nullptr);
        // The order matters: the charged item window is opened second and so lies in front, and it
        // must be the first to close.
        rkGame.OpenInventoryWin();
        rkGame.ToggleChargedItemWin();
        ASSERT_TRUE(IsShown(pkCharged));

        rkGame.CloseTopWindow();
        EXPECT_FALSE(IsShown(pkCharged));
        EXPECT_TRUE(IsShown(pkInventory));
        rkGame.CloseTopWindow();
        EXPECT_FALSE(IsShown(pkInventory));
        EXPECT_EQ(m_kPlayer.m_pTargetChar, &m_kMonster);
    });
}

TEST_F(GameEscapeTest, WhileDisarmedNoWindowClosesButTheTargetIsCleared) {
    RunOnPeers({Payload(9, 8)}, {}, [&](GameFrameWork& rkGame) {
        Enter(rkGame);
        InventoryWin* pkInventory = rkGame.GetInventoryWindow();
        rkGame.OpenInventoryWin();
        // Disarmed only after the window is open. The window step is then passed over and the same
        // call goes on to the target.
        rkGame.SetEscapeArmed(0);
        rkGame.CloseTopWindow();
        EXPECT_TRUE(IsShown(pkInventory));
        EXPECT_EQ(m_kPlayer.m_pTargetChar, nullptr);
        // With no target left and Escape disarmed there is nothing to do; a second 9/8 would
        // exceed the one the peer expects.
        rkGame.CloseTopWindow();
        EXPECT_TRUE(IsShown(pkInventory));
    });
}

TEST_F(GameEscapeTest, TheItemCursorEndsByItsMessageAndNothingCloses) {
    RunOnPeers({}, {}, [&](GameFrameWork& rkGame) {
        Enter(rkGame);
        InventoryWin* pkInventory = rkGame.GetInventoryWindow();
        rkGame.OpenInventoryWin();
        // SetUp left this at 0, the value at which windows close. With 7 the call posts a message
        // and stops there.
        InventoryMode = 7;
        rkGame.CloseTopWindow();
        EXPECT_TRUE(IsShown(pkInventory));
        EXPECT_EQ(m_kPlayer.m_pTargetChar, &m_kMonster);
        EXPECT_EQ(InventoryMode, 7u) << "the message ends the cursor when it is delivered";
        // The message is only queued: the step never delivers the ring, so InventoryMode still
        // holds 7 at this point.
        ASSERT_EQ(rkGame.GetMessageRing().GetCount(), 1u);
        const KtFrameWorkMessage* pkPosted = rkGame.GetMessageRing().At(0);
        ASSERT_NE(pkPosted, nullptr);
        EXPECT_EQ(pkPosted->m_uiMessage, kEndItemCursorMessage);
    });
}

TEST_F(GameEscapeTest, ARepairKitsSearchIsResetBeforeAnyWindowCloses) {
    RunOnPeers({}, {}, [&](GameFrameWork& rkGame) {
        Enter(rkGame);
        ASSERT_NE(rkGame.GetItemRepairWin(), nullptr);
        ChargedItemWin* pkCharged = rkGame.GetChargedItemWin();
        rkGame.ToggleChargedItemWin();
        ItemRepairInProgress = true;
        rkGame.CloseTopWindow();
        // Unlike the item cursor, the search ends within the call itself, with no message to wait
        // for.
        EXPECT_FALSE(ItemRepairInProgress);
        EXPECT_TRUE(IsShown(pkCharged));
        EXPECT_EQ(m_kPlayer.m_pTargetChar, &m_kMonster);
    });
}

TEST_F(GameEscapeTest, ASkillIsEndedBeforeAnyWindowCloses) {
    // State 1 falls to 0 silently. State 3 falls to 0 with requests while the hit flag is 0, but
    // stays 3 once the flag is 1. In all three rows the window and the target stay, so even a cast
    // that can't be stopped uses up the key press.
    const struct {
        const char* m_pcWhat;
        std::uint32_t m_uiState;
        std::uint8_t m_ucHit;
        std::uint32_t m_uiStateAfter;
        bool m_bSends;
    } akCases[] = {
        {"an armed skill is dropped", 1, 0, 0, false},
        {"a running cast is aborted", 3, 0, 0, true},
        {"a cast whose hit arrived stays", 3, 1, 3, false},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        std::vector<net_test::Bytes> kZone;
        if (kCase.m_bSends) {
            // The abort sends two payloads in this order: 8/18 with the position SetUp gave the
            // player, then 9/68.
            kZone = {Payload(8, 18, PositionBytes(600.0f, 500.0f)), Payload(9, 68)};
        }
        RunOnPeers(kZone, {}, [&](GameFrameWork& rkGame) {
            Enter(rkGame);
            InventoryWin* pkInventory = rkGame.GetInventoryWindow();
            rkGame.OpenInventoryWin();
            // State and hit flag are set by hand, so no skill request goes out that the peer would
            // have to expect.
            rkGame.SetActionState(kCase.m_uiState);
            m_kPlayer.m_bSkillHit = kCase.m_ucHit;
            rkGame.CloseTopWindow();
            EXPECT_EQ(rkGame.GetActionState(), kCase.m_uiStateAfter);
            EXPECT_TRUE(IsShown(pkInventory));
            EXPECT_EQ(m_kPlayer.m_pTargetChar, &m_kMonster);
        });
        // The player is shared by all passes and outlives them; the last row would otherwise leave
        // its 1 behind.
        m_kPlayer.m_bSkillHit = 0;
    }
}

TEST_F(GameEscapeTest, TheHeadUpWindowsAreNeverClosed) {
    RunOnPeers({}, {}, [&](GameFrameWork& rkGame) {
        Enter(rkGame);
        // Without a target the call has only windows left to consider, and no 9/8 may reach the
        // peer.
        m_kPlayer.m_pTargetChar = nullptr;
        StatusbuffWin* pkBar = rkGame.GetStatusbuffWin(0);
        ASSERT_NE(pkBar, nullptr);
        ASSERT_TRUE(IsShown(pkBar));
        ASSERT_TRUE(IsShown(rkGame.GetCastingBarWin()));
        // Membership matters: the bar must stay although it belongs to the set CloseTopWindow
        // picks from, not because it is outside it.
        ASSERT_EQ(rkGame.GetWindowSet().count(pkBar), 1u) << "a window of the set";
        const std::vector<KtWin*> kShownBefore = Manager().GetShownWindows();
        rkGame.CloseTopWindow();
        EXPECT_EQ(Manager().GetShownWindows(), kShownBefore);
    });
}

} // namespace
