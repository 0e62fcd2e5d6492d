// The player's command steps: an NPC 150 units away counts as far (the walk to 99), a nearer
// one is talked to; a hostile target nearer than 50 + R - 10 is attacked at once, one at that
// distance approached to R - 1; the walled-in search order and its end; the cast watchdog's
// single abort.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/MainChar.h"
#include "client/game/GameFrameWork.h"
#include "client/game/tests/GameChatTestSupport.h"
#include "client/game/tests/GamePickTestSupport.h"
#include "client/game/tests/GameRequestTestSupport.h"
#include "engine/core/math/NiPoint3.h"

namespace {

using game_pick_test::GamePickTest;
using game_pick_test::HandleBytes;
using game_pick_test::MakeMonster;
using game_pick_test::MakeNpc;
using game_pick_test::Place;
using game_pick_test::PositionBytes;
using game_request_test::Bytes;
using game_request_test::RunOnPeers;
using net_test::Payload;

// The player stands at (600, 500); the characters stand on the line toward -x.
constexpr float kPlayerX = 600.0f;
// Every target here is placed at this same y, so its distance from the player is just the
// difference in x.
constexpr float kPlayerY = 500.0f;
// The attack range of a monster without a "MobInfo.brn" row.
constexpr float kDefaultRange = 50.0f;
// An idle sequence, in which the player's attacks are queued.
constexpr std::int32_t kIdleSequence = 100000;

// Puts the player into a fixed starting sequence for the command tests. Each test sets a target
// and a command number on m_kPlayer, runs one update inside RunOnPeers, and reads the result back
// from the player.
class GameCommandTest : public GamePickTest {
protected:
    void SetUp() override {
        GamePickTest::SetUp();
        // Set after the base SetUp, so nothing done there can replace it. The attack test relies
        // on it: its attack has to be found still queued after the update.
        m_kPlayer.m_iSequenceId = kIdleSequence;
    }
};

TEST_F(GameCommandTest, AnNpc150AwayIsFarAndANearerOneIsTalkedTo) {
    struct Case {
        const char* m_pcName;
        float m_fDistance;
        bool m_bTalks;
    };
    // The limit itself counts as far: 150.0 walks, 149.9 talks.
    const Case akCases[] = {{"150.0 away", 150.0f, false}, {"149.9 away", 149.9f, true}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        Char kNpc;
        MakeNpc(kNpc, 0x0456);
        Place(kNpc, kPlayerX - kCase.m_fDistance, kPlayerY);
        m_kPlayer.m_pTargetChar = &kNpc;
        // The update uses the command up (it is 0 afterwards), so each case has to set it again.
        m_kPlayer.m_uiCommand = 2;
        // A known goal to start from, so the goal read below can only come from this update.
        m_kPlayer.SetMoveDestination(NiPoint3::ZERO);
        std::vector<Bytes> kExpected;
        if (kCase.m_bTalks) {
            // Talking sends two messages in this order: 8/10 with the NPC's handle, then 8/18 with
            // the player's own position. The far case leaves the list empty.
            kExpected = {Payload(8, 10, HandleBytes(0x0456)),
                         Payload(8, 18, PositionBytes(kPlayerX, kPlayerY))};
        }
        RunOnPeers(kExpected, {}, [&](GameFrameWork& rkGame) { rkGame.UpdatePlayerCommand(1.0f); });
        EXPECT_EQ(m_kPlayer.m_uiCommand, 0u);
        if (!kCase.m_bTalks) {
            const NiPoint3 kGoal = m_kPlayer.GetMoveGoal();
            // The goal lies 99 short of the NPC on the player's side: 600 - 150 + 99 = 549.
            EXPECT_NEAR(kGoal.x, kPlayerX - kCase.m_fDistance + 99.0f, 1e-3f);
            EXPECT_NEAR(kGoal.y, kPlayerY, 1e-3f);
            // The walk to an NPC leaves nothing to do on arrival, unlike the approach to a hostile
            // target, which leaves command 3.
            EXPECT_EQ(m_kPlayer.m_uiArrivalCommand, 0u);
        }
        // kNpc ends with this pass of the loop while the player lives on in the fixture, so the
        // pointer must be dropped first.
        m_kPlayer.m_pTargetChar = nullptr;
    }
}

TEST_F(GameCommandTest, AHostileTargetNearerThanTheReachIsAttackedAtOnce) {
    Char kMonster;
    MakeMonster(kMonster, 0x0789);
    // With a margin of 50 the reach is 50 + 50 - 10 = 90, so the monster stands 89.9 away, just
    // inside it.
    const float fDistance = GameFrameWork::kAttackApproachMargin + kDefaultRange - 10.0f - 0.1f;
    Place(kMonster, kPlayerX - fDistance, kPlayerY);
    m_kPlayer.m_pTargetChar = &kMonster;
    m_kPlayer.SetState(Char::kStateSeated);
    m_kPlayer.m_uiCommand = 2;
    // The position goes out before 9/43, and no walk comes first.
    RunOnPeers({Payload(8, 18, PositionBytes(kPlayerX, kPlayerY)), Payload(9, 43)}, {},
               [&](GameFrameWork& rkGame) {
                   rkGame.UpdatePlayerCommand(2.5f);
                   // Checked inside the callback because the framework is only handed to it there.
                   EXPECT_EQ(rkGame.GetAttackedTarget(), 0x0789);
               });
    EXPECT_TRUE(m_kPlayer.HasPendingBattleActions()) << "the attack waits for its swing";
    // Command 2 is used up at once, but this flag stays set and keeps the chase alive over later
    // updates.
    EXPECT_EQ(m_kPlayer.m_bCommandReady, 1) << "the chase goes on";
    EXPECT_EQ(m_kPlayer.m_uiCommand, 0u);
    // Empties the queue the attack was left in while kMonster still exists.
    m_kPlayer.ClearActions();
}

TEST_F(GameCommandTest, AHostileTargetAtTheReachIsApproachedToItsRangeLessOne) {
    Char kMonster;
    MakeMonster(kMonster, 0x0789);
    // The same sum without the 0.1: at exactly 90 the target is out of reach, so the comparison is
    // a strict "nearer than".
    const float fDistance = GameFrameWork::kAttackApproachMargin + kDefaultRange - 10.0f;
    Place(kMonster, kPlayerX - fDistance, kPlayerY);
    m_kPlayer.m_pTargetChar = &kMonster;
    m_kPlayer.SetState(Char::kStateSeated);
    m_kPlayer.m_uiCommand = 2;
    // Walking up sends neither the position nor the attack message.
    RunOnPeers({}, {}, [&](GameFrameWork& rkGame) { rkGame.UpdatePlayerCommand(2.5f); });
    EXPECT_FALSE(m_kPlayer.HasPendingBattleActions());
    const NiPoint3 kGoal = m_kPlayer.GetMoveGoal();
    // One unit inside the attack range, on the player's side: 600 - 90 + 50 - 1 = 559.
    EXPECT_NEAR(kGoal.x, kPlayerX - fDistance + kDefaultRange - 1.0f, 1e-3f);
    EXPECT_NEAR(kGoal.y, kPlayerY, 1e-3f);
    EXPECT_EQ(m_kPlayer.m_bCommandReady, 1);
    EXPECT_EQ(m_kPlayer.m_uiArrivalCommand, 3u) << "the attack goes on on arrival";
}

TEST_F(GameCommandTest, AWalledInPointTakesTheFirstFreeOffsetXOuterYInner) {
    // The approach point is (500, 500), cell (80, 80). With only cell (84, 78) free, the first
    // x offset whose 3 x 3 square reaches column 84 is 19 (519, column 83), and with it the
    // first y offset reaching row 78 is -18 (482, row 77).
    game_pick_test::SetOnlyFreeCell(84, 78);
    Char kMonster;
    MakeMonster(kMonster, 0x0789);
    // The approach distance of 49 is measured from the monster toward the player: 451 + 49 = 500.
    Place(kMonster, 451.0f, kPlayerY);
    RunOnPeers({}, {}, [&](GameFrameWork& rkGame) {
        rkGame.ApproachChar(&kMonster, 49.0f, 0);
        EXPECT_TRUE(rkGame.GetSystemMessages().empty());
    });
    EXPECT_EQ(m_kPlayer.GetMoveGoal(), NiPoint3(519.0f, 482.0f, 0.0f));
}

TEST_F(GameCommandTest, AllOffsetsWalledInRefuseTheWalk) {
    game_pick_test::SetBlocked(true);
    Char kMonster;
    MakeMonster(kMonster, 0x0789);
    Place(kMonster, 451.0f, kPlayerY);
    // A recognisable goal set beforehand; finding it unchanged at the end shows that a refused
    // walk doesn't touch the destination.
    m_kPlayer.SetMoveDestination(NiPoint3(1.0f, 2.0f, 0.0f));
    RunOnPeers({}, {}, [&](GameFrameWork& rkGame) {
        rkGame.ApproachChar(&kMonster, 49.0f, 0);
        // The refusal puts exactly one line into the system messages, where a successful approach
        // puts none.
        EXPECT_EQ(game_chat_test::LineTexts(rkGame),
                  std::vector<std::string>{game_pick_test::kBlockedLine});
    });
    EXPECT_EQ(m_kPlayer.GetMoveGoal(), NiPoint3(1.0f, 2.0f, 0.0f)) << "no new destination";
}

TEST_F(GameCommandTest, TheCastWatchdogAbortsOnceAfterSixSeconds) {
    // A single 9/68 is expected for all the updates below, although the state is set to 2 twice.
    RunOnPeers({Payload(9, 68)}, {}, [&](GameFrameWork& rkGame) {
        rkGame.SetActionState(2);
        // The first update starts the measurement even though the state is already 2. Counted from
        // 0, the next update at 7000 would be over the limit.
        rkGame.UpdateCastWatchdog(1000);
        rkGame.UpdateCastWatchdog(1000 + GameFrameWork::kCastWatchdogMs);
        EXPECT_EQ(rkGame.GetActionState(), 2u) << "six seconds are not more than six";
        // 7001 - 1000 = 6001, the first value above the limit of 6000.
        rkGame.UpdateCastWatchdog(1001 + GameFrameWork::kCastWatchdogMs);
        EXPECT_EQ(rkGame.GetActionState(), 0u);
        EXPECT_TRUE(rkGame.GetCastCancelled());
        // A state stuck at 2 again is not aborted on the following frames.
        rkGame.SetActionState(2);
        // No update has run while the state was 0, since it was set back to 2 straight after the
        // abort. The watchdog therefore still counts as used.
        rkGame.UpdateCastWatchdog(1002 + GameFrameWork::kCastWatchdogMs);
        rkGame.UpdateCastWatchdog(2000 + GameFrameWork::kCastWatchdogMs);
        EXPECT_EQ(rkGame.GetActionState(), 2u);
    });
}

TEST_F(GameCommandTest, TheWatchdogRestartsWhileTheStateIsFree) {
    RunOnPeers({}, {}, [&](GameFrameWork& rkGame) {
        rkGame.UpdateCastWatchdog(0);
        rkGame.SetActionState(1);
        // State 1 counts as free, so this update moves the start of the measurement from 0 to
        // 5000.
        rkGame.UpdateCastWatchdog(5000);
        rkGame.SetActionState(3);
        // 10000 - 5000 = 5000 is within the limit; measured from 0 it would be 10000, and the cast
        // would be aborted.
        rkGame.UpdateCastWatchdog(10000);
        EXPECT_EQ(rkGame.GetActionState(), 3u) << "measured from 5000, the last free frame";
    });
}

TEST_F(GameCommandTest, CommandFiveIsClearedAndUnknownCommandsStay) {
    RunOnPeers({}, {}, [&](GameFrameWork& rkGame) {
        // Command 5 is used up without sending anything, while a number the update doesn't know,
        // such as 9, is left in place.
        m_kPlayer.m_uiCommand = 5;
        rkGame.UpdatePlayerCommand(1.0f);
        EXPECT_EQ(m_kPlayer.m_uiCommand, 0u);
        m_kPlayer.m_uiCommand = 9;
        rkGame.UpdatePlayerCommand(1.0f);
        EXPECT_EQ(m_kPlayer.m_uiCommand, 9u);
    });
}

TEST_F(GameCommandTest, AChaseWithoutAHostileLivingTargetEnds) {
    Char kNpc;
    MakeNpc(kNpc, 0x0456);
    m_kPlayer.m_pTargetChar = &kNpc;
    // The flag alone stands for a chase in progress. An NPC is no hostile target, so the update
    // has to end the chase by clearing it.
    m_kPlayer.m_bCommandReady = 1;
    RunOnPeers({}, {}, [&](GameFrameWork& rkGame) { rkGame.UpdatePlayerCommand(1.0f); });
    EXPECT_EQ(m_kPlayer.m_bCommandReady, 0);
    m_kPlayer.m_pTargetChar = nullptr;
}

} // namespace
