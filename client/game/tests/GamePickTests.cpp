// Choosing targets and acting on clicked characters and points: the refused handle and the
// refusal text shown once, the target request, the store opened only below 150 units, the walk
// to a clicked point and its refusals, the pick-up's refusals and the move indicator.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/GroundItemManager.h"
#include "client/characters/MainChar.h"
#include "client/game/GameFrameWork.h"
#include "client/game/tests/GameChatTestSupport.h"
#include "client/game/tests/GamePickTestSupport.h"
#include "client/game/tests/GameRequestTestSupport.h"
#include "client/world/World.h"

namespace {

using game_pick_test::GamePickTest;
using game_pick_test::HandleBytes;
using game_pick_test::MakeMonster;
using game_pick_test::Place;
using game_request_test::Bytes;
using game_request_test::RunOnPeers;
using net_test::Payload;

// The empty first list given to RunOnPeers means no request may go out, so the refusal is decided
// on the client. Three refused calls, the last with a null character, still leave exactly one line
// in the record.
TEST_F(GamePickTest, AHandleOf65535IsNeverTargetedAndTheRefusalShowsOnce) {
    Char kNoHandle;
    MakeMonster(kNoHandle, Char::kNoHandle);
    // Set to 1 beforehand so that the 0 checked at the end proves the refused calls cleared it.
    m_kPlayer.m_bSpecialStateSeen = 1;
    RunOnPeers({}, {}, [&](GameFrameWork& rkGame) {
        EXPECT_FALSE(rkGame.SelectTarget(&kNoHandle));
        EXPECT_FALSE(rkGame.SelectTarget(&kNoHandle));
        EXPECT_FALSE(rkGame.SelectTarget(nullptr));
        EXPECT_EQ(game_chat_test::LineTexts(rkGame),
                  std::vector<std::string>{game_pick_test::kRefusedLine});
    });
    EXPECT_EQ(m_kPlayer.m_pTargetChar, nullptr);
    EXPECT_EQ(m_kPlayer.m_bSpecialStateSeen, 0);
}

TEST_F(GamePickTest, ATargetIsSelectedWithItsRequestAndClearedWithAnother) {
    Char kMonster;
    MakeMonster(kMonster, 0x1234);
    // Both requests are expected in this order: the selection carries the handle low byte first
    // (0x1234 becomes 34 12), and the clearing has no body.
    RunOnPeers({Payload(9, 1, HandleBytes(0x1234)), Payload(9, 8)}, {}, [&](GameFrameWork& rkGame) {
        EXPECT_TRUE(rkGame.SelectTarget(&kMonster));
        EXPECT_EQ(m_kPlayer.m_pTargetChar, &kMonster);
        EXPECT_EQ(m_kPlayer.m_ucTargetFlag, 1);
        // TargetChar returns false for a null target even when it has just cleared one and sent
        // the request, so the result alone does not tell whether anything changed.
        EXPECT_FALSE(rkGame.TargetChar(nullptr));
        // Without a target nothing more is sent.
        EXPECT_FALSE(rkGame.TargetChar(nullptr));
    });
    EXPECT_EQ(m_kPlayer.m_pTargetChar, nullptr);
}

TEST_F(GamePickTest, AStoreOpensOnlyBelow150Units) {
    struct Case {
        const char* m_pcName;
        float m_fDistance;
        bool m_bOpens;
    };
    // The two distances sit on either side of the limit, which is exclusive: 149.9 opens the
    // store, exactly 150.0 does not.
    const Case akCases[] = {{"149.9 away", 149.9f, true}, {"150.0 away", 150.0f, false}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        Char kStore;
        kStore.SetHandle(0x0207);
        kStore.SetState(Char::kHouseStateStore);
        // The fixture puts the player at (600, 500), so the store differs in x alone: 600 - 149.9
        // gives x = 450.1, and 600 - 150 gives x = 450.
        Place(kStore, 600.0f - kCase.m_fDistance, 500.0f);
        m_kPlayer.m_pTargetChar = nullptr;
        m_kPlayer.m_uiCommand = 0;
        // The target request is expected at both distances; only the store request after it
        // depends on the range.
        std::vector<Bytes> kExpected = {Payload(9, 1, HandleBytes(0x0207))};
        if (kCase.m_bOpens) {
            kExpected.push_back(Payload(26, 7, HandleBytes(0x0207)));
        }
        RunOnPeers(kExpected, {}, [&](GameFrameWork& rkGame) { rkGame.OnActivateChar(&kStore); });
        EXPECT_EQ(m_kPlayer.m_pTargetChar, &kStore);
        EXPECT_EQ(m_kPlayer.m_uiCommand, 2u) << "a character in a house state is interacted with";
        // kStore dies at the end of each pass while the player outlives it, so the pointer is
        // dropped here before it dangles.
        m_kPlayer.m_pTargetChar = nullptr;
    }
}

TEST_F(GamePickTest, InteractingWithAHostileCharacterTakesTheCombatStanceAndEndsTheFollowing) {
    Char kMonster;
    MakeMonster(kMonster, 0x0404);
    Char kFollowed;
    m_kPlayer.SetState(Char::kStateStanding);
    // One stance request is expected for two interactions. Its body is kStateSeated, the state
    // this test checks as the combat stance.
    RunOnPeers({Payload(8, 8, {Char::kStateSeated})}, {}, [&](GameFrameWork& rkGame) {
        rkGame.SetFollowChar(&kFollowed);
        rkGame.InteractWithChar(&kMonster);
        EXPECT_EQ(rkGame.GetFollowChar(), nullptr);
        // Already in the combat stance: no second stance request.
        m_kPlayer.m_uiCommand = 0;
        // The command was put back to 0, so the 2 checked below must come from this second call,
        // which sets it even though it sends no request.
        rkGame.InteractWithChar(&kMonster);
    });
    EXPECT_EQ(m_kPlayer.GetState(), Char::kStateSeated);
    EXPECT_EQ(m_kPlayer.m_uiCommand, 2u);
    EXPECT_EQ(m_kPlayer.m_ucTargetFlag, 0);
}

TEST_F(GamePickTest, TheClickOnTheOwnCharacterOrNothingDoesNothing) {
    RunOnPeers({}, {}, [&](GameFrameWork& rkGame) {
        rkGame.OnClickChar(nullptr);
        rkGame.OnClickChar(&m_kPlayer);
        rkGame.OnActivateChar(nullptr);
        rkGame.OnActivateChar(&m_kPlayer);
    });
    EXPECT_EQ(m_kPlayer.m_pTargetChar, nullptr);
}

TEST_F(GamePickTest, AWalkToAPointSetsTheDestinationAndTheCommand) {
    m_kPlayer.m_bCommandReady = 1;
    RunOnPeers({}, {}, [&](GameFrameWork& rkGame) {
        // The goal keeps x and y but not the height: z goes in as 12 and is checked as 0. The
        // fixture has freed every cell, so the point is not blocked.
        rkGame.MoveToPoint(NiPoint3(700.0f, 450.0f, 12.0f), true);
        EXPECT_TRUE(rkGame.GetSystemMessages().empty());
    });
    EXPECT_EQ(m_kPlayer.m_uiCommand, MainChar::kCommandMove);
    EXPECT_EQ(m_kPlayer.m_uiArrivalCommand, MainChar::kCommandMove);
    EXPECT_EQ(m_kPlayer.m_bCommandReady, 0) << "the chase ends";
    EXPECT_EQ(m_kPlayer.GetMoveGoal(), NiPoint3(700.0f, 450.0f, 0.0f));
    EXPECT_EQ(m_kPlayer.m_bNewDestination, 1);
}

TEST_F(GamePickTest, AWalkIsRefusedOnABlockedPointInAHouseStateAndWhenDead) {
    struct Case {
        const char* m_pcName;
        bool m_bBlocked;
        std::uint8_t m_ucState;
        const char* m_pcLine;
    };
    const Case akCases[] = {
        {"a blocked point", true, Char::kStateStanding, game_pick_test::kBlockedLine},
        {"shown as a house", false, Char::kHouseStateResting, nullptr},
        {"dead", false, Char::kStateDead, nullptr},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        // Rewrites the whole bitmap on each pass; otherwise the blocked cells of the first case
        // would remain and the two state cases would no longer test the state alone.
        game_pick_test::SetBlocked(kCase.m_bBlocked);
        m_kPlayer.m_ucState = kCase.m_ucState;
        m_kPlayer.m_uiCommand = 0;
        RunOnPeers({}, {}, [&](GameFrameWork& rkGame) {
            rkGame.MoveToPoint(NiPoint3(700.0f, 450.0f, 0.0f), true);
            // Stays empty for the house and dead cases, which are refused without a line; only the
            // blocked point gives a text.
            std::vector<std::string> kLines;
            if (kCase.m_pcLine != nullptr) {
                kLines.emplace_back(kCase.m_pcLine);
            }
            EXPECT_EQ(game_chat_test::LineTexts(rkGame), kLines);
        });
        EXPECT_EQ(m_kPlayer.m_uiCommand, 0u);
    }
}

TEST_F(GamePickTest, APickUpGoesOutUnlessTheLookGlowsOrTheItemIsUnknown) {
    const GroundItemEntry kMoney(GameFrameWork::kMoneyItemId, 0x0305, false, nullptr);
    const GroundItemEntry kUnknown(0x0777, 0x0306, false, nullptr);
    // The entries have different handles, so the single expected body, 05 03, shows that only the
    // money was requested and that the unknown and null items sent nothing.
    RunOnPeers({Payload(12, 9, HandleBytes(0x0305))}, {}, [&](GameFrameWork& rkGame) {
        rkGame.PickUpGroundItem(&kUnknown);
        rkGame.PickUpGroundItem(nullptr);
        rkGame.PickUpGroundItem(&kMoney);
        EXPECT_TRUE(rkGame.GetSystemMessages().empty());
    });
    // The same money entry went out above, so the glow flag is the one thing that can refuse it
    // now.
    m_kPlayer.m_kLook.SetGlowFlag(true);
    RunOnPeers({}, {}, [&](GameFrameWork& rkGame) {
        rkGame.PickUpGroundItem(&kMoney);
        EXPECT_EQ(game_chat_test::LineTexts(rkGame),
                  std::vector<std::string>{game_pick_test::kGlowLine});
    });
    m_kPlayer.m_kLook.SetGlowFlag(false);
}

TEST_F(GamePickTest, ThePlayerMayActWhenNothingHoldsItAndNotWithoutAPlayer) {
    EXPECT_TRUE(GameFrameWork::CanMainCharAct());
    // No restoring is needed here, as TearDown puts back the pointer saved in SetUp.
    g_PKMAINCHAR = nullptr;
    EXPECT_FALSE(GameFrameWork::CanMainCharAct());
}

} // namespace
