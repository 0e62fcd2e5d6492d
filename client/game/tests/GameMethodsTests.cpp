// The framework's small methods on the sample data's window set and the capturing connections:
// nothing while the input is locked, the stance switch, the target's clearing, the item uses
// that find nothing, the trade request's box answered and run out, the pending answers' records
// (a number used twice or never does nothing, leaving frees them), the friend question's box,
// the return to character selection, the scenario names and the lookups.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/CurrentCharRecord.h"
#include "client/characters/Inventory.h"
#include "client/characters/Item.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/GameFrameWork.h"
#include "client/game/tests/GameChatTestSupport.h"
#include "client/game/tests/GameRequestTestSupport.h"
#include "client/game/tests/GameWindowsTestSupport.h"
#include "client/services/DataTableHolders.h"
#include "client/services/DisplayText.h"
#include "client/services/JoinPath.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtWin.h"
#include "client/ui/KtWindowManager.h"
#include "engine/core/object/NiRefPtr.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using game_request_test::Bytes;
using game_request_test::Concat;
using game_request_test::RunOnPeers;
using net_test::Payload;

// Stored in the current record by SetUp and expected again as the first name in the friend
// packets.
constexpr const char* kOwnName = "Brannoc";

// The uiSize bytes of a field holding the text, zero padded.
Bytes Field(const std::string& kText, std::size_t uiSize) {
    // Starts as all zeros and copies no more than fits. "Friend" in 16 bytes is six letters and
    // ten zeros; a text as long as the field or longer fills it with no closing zero.
    Bytes kBytes(uiSize, 0);
    std::memcpy(kBytes.data(), kText.data(), std::min(kText.size(), uiSize));
    return kBytes;
}

Bytes NameBytes(const char* pcName) {
    return Field(pcName, Name16::kSize);
}

// An Item is reference counted, so the pointer gives its reference back instead of deleting the
// object. This also happens when an ASSERT leaves the test early.
struct ReleaseItem {
    void operator()(Item* pkItem) const { pkItem->DecRefCount(); }
};
using ItemPtr = std::unique_ptr<Item, ReleaseItem>;

// Puts a player of its own behind the global pointer, with handle 1, state 1 and a named record,
// because the methods under test read the player from there and not from a parameter.
class GameMethodsTest : public gamewindowstest::GameWindowsTest {
protected:
    void SetUp() override {
        gamewindowstest::GameWindowsTest::SetUp();
        // The manager is a single shared instance. Shutting it down both before and after each
        // test keeps connections from passing from one test to the next.
        KtNetManager::GetInstance().Shutdown();
        m_pkPlayerBefore = g_PKMAINCHAR;
        // The global now points into this fixture, so TearDown must put the old pointer back
        // before the fixture goes.
        g_PKMAINCHAR = &m_kPlayer;
        // The message that targets the player sends this handle, and its expected payload {1, 0}
        // depends on it.
        m_kPlayer.SetHandle(1);
        m_kPlayer.m_bIsMainChar = 1;
        m_kPlayer.SetState(1);
        CurrentCharRecord kRecord;
        kRecord.SetName(kOwnName);
        PlayerData::Get().SetCurrentRecord(kRecord.GetBytes());
    }
    void TearDown() override {
        CurrentCharRecord kEmpty;
        PlayerData::Get().SetCurrentRecord(kEmpty.GetBytes());
        g_PKMAINCHAR = m_pkPlayerBefore;
        KtNetManager::GetInstance().Shutdown();
        gamewindowstest::GameWindowsTest::TearDown();
    }

    // Declared before the player and therefore destroyed after it. It also still exists when
    // TearDown shuts the connections down.
    net_test::SocketLayer m_kSocketLayer;
    MainChar m_kPlayer;
    MainChar* m_pkPlayerBefore = nullptr;
};

TEST_F(GameMethodsTest, TheMovementKeysSetTheirFlagsUnlessTheInputIsLocked) {
    struct Case {
        void (GameFrameWork::*m_pfnMethod)();
        std::uint32_t m_uiFlag;
    };
    const Case akCases[] = {{&GameFrameWork::StartMoveForward, MoveState::kForward},
                            {&GameFrameWork::StartMoveBack, MoveState::kBack},
                            {&GameFrameWork::StartMoveLeft, MoveState::kSideA},
                            {&GameFrameWork::StartMoveRight, MoveState::kSideB}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_uiFlag);
        // A new framework for both settings, so flags set in one pass cannot show up in the next.
        for (const bool bLocked : {true, false}) {
            GameFrameWork kGame;
            kGame.SetInputLocked(bLocked);
            (kGame.*kCase.m_pfnMethod)();
            const MoveState& kMove = kGame.GetMoveState();
            for (std::uint32_t i = 0; i < MoveState::kFlagCount; i++) {
                // Unlocked, exactly two flags are set: the direction's own and kMoving. Locked,
                // none is. The loop reads the whole array, so a flag set by mistake is caught too.
                const bool bSet = !bLocked && (i == kCase.m_uiFlag || i == MoveState::kMoving);
                EXPECT_EQ(kMove.m_aucFlags[i], bSet ? 1 : 0)
                    << "flag " << i << " locked " << bLocked;
            }
        }
    }
}

TEST_F(GameMethodsTest, WhileTheInputIsLockedTheActionsSendAndPostNothing) {
    // A target to interact with and a frame's move request that the locked methods keep.
    Char kTarget;
    kTarget.m_bIsPlayer = 0;
    kTarget.m_ucPlayerKind = 5;
    kTarget.SetHandle(7);
    // A bare pointer to a local object. It has to be cleared before the test returns, or the
    // player would keep the address of a Char that is gone.
    m_kPlayer.m_pTargetChar = &kTarget;
    // Both expected lists are empty, so a packet from any of the locked methods fails the test.
    RunOnPeers({}, {}, [&](GameFrameWork& rkGame) {
        EXPECT_FALSE(rkGame.IsInputLocked()) << "clear at the start";
        rkGame.SetInputLocked(true);
        // Read before the calls so that the walk and run switch can be shown to have left the
        // flags alone.
        const std::uint8_t ucMoveFlags = static_cast<std::uint8_t>(m_kPlayer.GetMoveFlags());
        rkGame.Jump();
        rkGame.InteractWithTarget();
        rkGame.UseCurrentAction();
        rkGame.ToggleWalkRun();
        rkGame.NotifyMainMenu();
        EXPECT_EQ(m_kPlayer.GetMoveFlags(), ucMoveFlags);
        EXPECT_EQ(rkGame.GetMessageRing().GetCount(), 0u);
        // Unlocked, the main menu's notice is posted to the framework itself.
        rkGame.SetInputLocked(false);
        // The same call as under the lock now posts one message, which shows that the empty ring
        // before came from the lock.
        rkGame.NotifyMainMenu();
        ASSERT_EQ(rkGame.GetMessageRing().GetCount(), 1u);
    });
    m_kPlayer.m_pTargetChar = nullptr;
}

TEST_F(GameMethodsTest, TheWalkRunSwitchTurnsWalkingIntoRunningAndBackWhenThePlayerIsFree) {
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiHP;
        std::uint32_t m_uiActionState;
        std::uint8_t m_ucLevel;
        bool m_bSwitches;
    };
    // Levels 20 and 21 stand on the two sides of the level from which the walk line is no longer
    // shown. The last two rows use level 30, so only the HP or the action state can be what stops
    // the switch.
    const Case akCases[] = {
        {"a free player from level 21", 100, 0, 21, true},
        {"a free player below level 21, told on walking", 100, 0, 20, true},
        {"no HP", 0, 0, 30, false},
        {"action state 4", 100, 4, 30, false},
    };
    // Taken from the loaded text table and not written out here, so the check follows the sample
    // data.
    const std::string kWalkLine = GetTextData2(GameFrameWork::kWalkModeText2);
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        CurrentCharRecord kRecord;
        kRecord.SetName(kOwnName);
        kRecord.SetLevel(kCase.m_ucLevel);
        PlayerData::Get().SetCurrentRecord(kRecord.GetBytes());
        m_kPlayer.SetHP(kCase.m_uiHP);
        // The player is shared by all the cases, so the flags go back to 0 before each one.
        m_kPlayer.SetMoveFlags(0);
        RunOnPeers({}, {}, [&](GameFrameWork& rkGame) {
            // The action state belongs to the framework and is set once there is one; the HP and
            // the level come from the player and the record and are set before.
            rkGame.SetActionState(kCase.m_uiActionState);
            rkGame.ToggleWalkRun();
            // A free player goes from 0 to 1 and back to 0 with the second call. A blocked one
            // stays at 0 both times.
            EXPECT_EQ(m_kPlayer.GetMoveFlags(), kCase.m_bSwitches ? 1u : 0u);
            EXPECT_TRUE(rkGame.GetSystemMessages().empty());
            rkGame.ToggleWalkRun();
            EXPECT_EQ(m_kPlayer.GetMoveFlags(), 0u);
            const bool bTold =
                kCase.m_bSwitches && kCase.m_ucLevel < GameFrameWork::kWalkModeWinLevel;
            // Two switches give at most one line, so only one of the two directions tells the
            // player. The line goes to the chat; the system messages stay empty.
            EXPECT_EQ(game_chat_test::LineTexts(rkGame),
                      bTold ? std::vector<std::string>{kWalkLine} : std::vector<std::string>{});
        });
    }
}

TEST_F(GameMethodsTest, TheStanceSwitchSendsTheNewStance) {
    struct Case {
        std::uint8_t m_ucFrom;
        std::uint8_t m_ucTo;
    };
    // Only state 1 leads to 2. State 2 and the other states tried, 0 and 5, all lead to 1.
    for (const Case& kCase : {Case{1, 2}, Case{2, 1}, Case{0, 1}, Case{5, 1}}) {
        SCOPED_TRACE(static_cast<int>(kCase.m_ucFrom));
        m_kPlayer.SetState(kCase.m_ucFrom);
        RunOnPeers({Payload(8, 8, {kCase.m_ucTo})}, {},
                   [](GameFrameWork& rkGame) { rkGame.ToggleStance(); });
        // The new stance is already in the player's own state, with no answer set up to bring it.
        EXPECT_EQ(m_kPlayer.GetState(), kCase.m_ucTo);
    }
}

TEST_F(GameMethodsTest, TheirFrameWorkMessagesReachThem) {
    Char kTarget;
    kTarget.SetHandle(9);
    // 95 the stance, 28 the player targeted (9/1 with its handle), 27 with no window to close
    // the target cleared (9/8).
    m_kPlayer.SetState(2);
    RunOnPeers({Payload(8, 8, {1})}, {},
               [](GameFrameWork& rkGame) { rkGame.OnFrameWorkMessage(95, 0, 0); });
    // 9/1 carries the handle given in SetUp, low byte first: 1 becomes {1, 0}.
    RunOnPeers({Payload(9, 1, {1, 0})}, {},
               [](GameFrameWork& rkGame) { rkGame.OnFrameWorkMessage(28, 0, 0); });
    EXPECT_EQ(m_kPlayer.m_pTargetChar, &m_kPlayer);
    // Replaces the player as the target so that the next message has another character to clear.
    m_kPlayer.m_pTargetChar = &kTarget;
    // 27 is sent twice but one 9/8 is expected: the second finds no target left.
    RunOnPeers({Payload(9, 8)}, {}, [](GameFrameWork& rkGame) {
        rkGame.OnFrameWorkMessage(27, 0, 0);
        rkGame.OnFrameWorkMessage(27, 0, 0);
    });
    EXPECT_EQ(m_kPlayer.m_pTargetChar, nullptr);
}

TEST_F(GameMethodsTest, ClearingTheTargetSendsOnlyWhenThereIsOne) {
    Char kTarget;
    kTarget.SetHandle(9);
    m_kPlayer.m_pTargetChar = &kTarget;
    RunOnPeers({Payload(9, 8)}, {}, [&](GameFrameWork& rkGame) {
        // Returns true and sends 9/8 while there is a target. It also empties the pointer, which
        // is why the second call returns false and sends nothing.
        EXPECT_TRUE(rkGame.ClearTarget());
        EXPECT_EQ(m_kPlayer.m_pTargetChar, nullptr);
        EXPECT_FALSE(rkGame.ClearTarget());
    });
}

TEST_F(GameMethodsTest, TheItemUsesFindingNoItemDoNothing) {
    ASSERT_TRUE(ItemInfoHolder::Load(JoinPath(GetDataDir(), ItemInfoHolder::kFileName)));
    // The first row's id is used instead of a fixed number, so the test works with whatever items
    // the sample table holds.
    const std::uint8_t* pucRow = ItemInfoHolder::Instance()->GetTable().GetRecord(0);
    ASSERT_NE(pucRow, nullptr);
    std::uint16_t usId = 0;
    // Copied out because the row is a plain byte pointer with no promise of alignment.
    std::memcpy(&usId, pucRow, sizeof(usId));
    const ItemPtr spItem(Item::CreateById(usId));
    ASSERT_NE(spItem, nullptr);
    // With the bag and the equipment both emptied, the item made above is certain to be in
    // neither.
    g_kInventory.ClearBag();
    g_kInventory.ClearEquip();
    RunOnPeers({}, {}, [&](GameFrameWork& rkGame) {
        // The windows are made for this framework and destroyed again before the callback ends,
        // while it still exists.
        ASSERT_TRUE(rkGame.CreateGameWindows());
        // An item in neither list, and none at all.
        rkGame.UseItemById(spItem.get(), 0, true);
        rkGame.UseItemById(nullptr, 0, true);
        // A record's bag slot past the bag, an empty slot, and no record.
        const std::uint32_t auiPastBag[] = {0, 0, GameFrameWork::kBagSlotCount};
        const std::uint32_t auiEmpty[] = {0, 0, 5};
        rkGame.UseBagSlotOf(0, auiPastBag, true);
        rkGame.UseBagSlotOf(0, auiEmpty, true);
        rkGame.UseBagSlotOf(0, nullptr, true);
        rkGame.DestroyGameWindows();
    });
    ItemInfoHolder::ReleaseInstance();
}

TEST_F(GameMethodsTest, TheTradeRequestRunsOutOnlyWhileItsBoxIsHeld) {
    struct Case {
        const char* m_pcName;
        void (GameFrameWork::*m_pfnAnswer)();
        std::vector<Bytes> m_kZone;
    };
    // Each row expects one packet although the run-out is called twice afterwards. An unanswered
    // request that runs out sends the same 19/3 as a refusal.
    const Case akCases[] = {
        {"accepted, then run out", &GameFrameWork::AcceptTrade, {Payload(19, 6)}},
        {"refused, then run out", &GameFrameWork::RefuseTrade, {Payload(19, 3)}},
        {"run out unanswered", nullptr, {Payload(19, 3)}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        RunOnPeers(kCase.m_kZone, {}, [&](GameFrameWork& rkGame) {
            // This reference keeps the window alive after the framework drops its own, so its
            // shown state can still be read at the end.
            NiRefPtr<KtWin> spBox = new KtWin;
            rkGame.SetTradeRequestBox(spBox);
            KtWindowManager::GetInstance().ShowWindow(spBox);
            // Calling through a null member pointer is undefined, so the unanswered case must not
            // get there. It checks instead that the box is still held.
            if (kCase.m_pfnAnswer != nullptr) {
                (rkGame.*kCase.m_pfnAnswer)();
                EXPECT_EQ(rkGame.GetTradeRequestBox(), nullptr);
            } else {
                EXPECT_EQ(rkGame.GetTradeRequestBox(), spBox);
            }
            // After an answer neither call does anything, because no box is held. Unanswered, the
            // first call sends 19/3 and lets go of the box, and the second finds none.
            rkGame.TradeRequestTimeout();
            rkGame.TradeRequestTimeout();
            EXPECT_EQ(rkGame.GetTradeRequestBox(), nullptr);
            // Only the run-out hides the box; an answered box goes by itself.
            EXPECT_EQ(spBox->IsShow(), kCase.m_pfnAnswer != nullptr);
            // An answered box is still shown at this point and would stay on screen into the next
            // case.
            KtWindowManager::GetInstance().HideWindow(spBox);
        });
    }
}

TEST_F(GameMethodsTest, APendingRecordAnswersOnceAndANumberNeverGivenDoesNothing) {
    struct Case {
        const char* m_pcName;
        void (GameFrameWork::*m_pfnAnswer)(std::uint32_t);
        std::vector<Bytes> m_kWorld;
    };
    // Yes and no send the same 21/4 and differ only in the last byte, 1 or 0. The confirmation is
    // a 21/5 with the two names and no such byte.
    const Case akCases[] = {
        {"yes",
         &GameFrameWork::AnswerFriendYes,
         {Payload(21, 4, Concat({NameBytes(kOwnName), NameBytes("Friend"), {0x01}}))}},
        {"no",
         &GameFrameWork::AnswerFriendNo,
         {Payload(21, 4, Concat({NameBytes(kOwnName), NameBytes("Friend"), {0x00}}))}},
        {"confirm",
         &GameFrameWork::ConfirmFriendRequest,
         {Payload(21, 5, Concat({NameBytes(kOwnName), NameBytes("Friend")}))}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        RunOnPeers({}, kCase.m_kWorld, [&](GameFrameWork& rkGame) {
            // The record is the only one waiting. The answers are then tried with the reserved
            // number, with one never given, with the right one and with the right one again. One
            // expected packet means that only the third try may send.
            const std::uint32_t uiRecord = rkGame.AddPendingRecord(Name16("Friend"));
            ASSERT_NE(uiRecord, GameFrameWork::kNoPendingRecord);
            (rkGame.*kCase.m_pfnAnswer)(GameFrameWork::kNoPendingRecord);
            (rkGame.*kCase.m_pfnAnswer)(uiRecord + 1);
            (rkGame.*kCase.m_pfnAnswer)(uiRecord);
            EXPECT_EQ(rkGame.GetPendingRecordCount(), 0u);
            // The same number again finds its record freed.
            (rkGame.*kCase.m_pfnAnswer)(uiRecord);
        });
    }
}

TEST_F(GameMethodsTest, PendingRecordsKeepTheirNumbersApartAndLeavingFreesThem) {
    GameFrameWork kGame;
    std::vector<std::uint32_t> kNumbers;
    // Fills every place, which the next check needs: one more record is then refused with
    // kNoPendingRecord and replaces none of those waiting.
    for (std::uint32_t i = 0; i < GameFrameWork::kPendingRecordCount; i++) {
        kNumbers.push_back(kGame.AddPendingRecord(Name16("Friend")));
        ASSERT_NE(kNumbers.back(), GameFrameWork::kNoPendingRecord);
    }
    EXPECT_EQ(kGame.AddPendingRecord(Name16("One too many")), GameFrameWork::kNoPendingRecord);
    // Sorting brings equal numbers next to each other, so adjacent_find sees any duplicate. It is
    // done on a copy because kNumbers is used below by position.
    std::vector<std::uint32_t> kSorted = kNumbers;
    std::sort(kSorted.begin(), kSorted.end());
    EXPECT_EQ(std::adjacent_find(kSorted.begin(), kSorted.end()), kSorted.end());
    // A freed slot takes a new record under a new number; the old number stays dead.
    Name16 kName;
    // Taking hands out the name and frees the place in one step. Without it the list would still
    // be full and the next record would be refused.
    ASSERT_TRUE(kGame.TakePendingRecord(kNumbers[3], kName));
    EXPECT_EQ(kName, Name16("Friend"));
    const std::uint32_t uiNew = kGame.AddPendingRecord(Name16("Other"));
    EXPECT_NE(uiNew, kNumbers[3]);
    // Its old place may be in use again by now, yet the old number must not free the new record.
    EXPECT_FALSE(kGame.FreePendingRecord(kNumbers[3]));
    EXPECT_TRUE(kGame.TakePendingRecord(uiNew, kName));
    EXPECT_EQ(kName, Name16("Other"));
    Name16 kUntouched("Kept");
    // A number that is already used up returns false and leaves the caller's name as it was.
    EXPECT_FALSE(kGame.TakePendingRecord(uiNew, kUntouched));
    EXPECT_EQ(kUntouched, Name16("Kept"));
    // Leaving frees every record still waiting.
    EXPECT_EQ(kGame.GetPendingRecordCount(), GameFrameWork::kPendingRecordCount - 1);
    // At this point one place is free: the fourth record was taken, and the one added after it was
    // taken as well.
    kGame.ReleasePendingAnswers();
    EXPECT_EQ(kGame.GetPendingRecordCount(), 0u);
    EXPECT_FALSE(kGame.FreePendingRecord(kNumbers[0]));
}

TEST_F(GameMethodsTest, TheFriendQuestionCarriesItsRecordsNumberInBothAnswers) {
    RunOnPeers({}, {Payload(21, 5, Concat({NameBytes(kOwnName), NameBytes("Wanderer")}))},
               [](GameFrameWork& rkGame) {
                   Name16 kName("Wanderer");
                   std::uint32_t auiWords[4];
                   // AskFriendRequest takes the name as four 32-bit words. Copying the 16 bytes
                   // keeps their order in memory, so "Wanderer" fills the first two words.
                   std::memcpy(auiWords, kName.m_aucBytes, sizeof(auiWords));
                   rkGame.AskFriendRequest(auiWords[0], auiWords[1], auiWords[2], auiWords[3]);
                   ASSERT_EQ(rkGame.GetPendingRecordCount(), 1u);
                   auto* pkBox = dynamic_cast<KtMsgBoxWin*>(Manager().GetModalWindow());
                   ASSERT_NE(pkBox, nullptr);
                   EXPECT_EQ(pkBox->GetTargetFrameWork(), &rkGame);
                   // Answer 0 confirms and answer 1 only frees the record. Both must carry the
                   // same number, or cancelling would leave the record waiting.
                   const KtFrameWorkMessage& kOk = pkBox->GetAnswerRecord(0);
                   const KtFrameWorkMessage& kCancel = pkBox->GetAnswerRecord(1);
                   EXPECT_EQ(kOk.m_uiMessage, GameFrameWork::kFriendConfirmMessage);
                   EXPECT_EQ(kCancel.m_uiMessage, GameFrameWork::kPendingRecordFreeMessage);
                   EXPECT_EQ(kOk.m_uiParamB, kCancel.m_uiParamB);
                   // Called directly with the number from the box instead of pressing its button,
                   // so the box itself stays open.
                   rkGame.ConfirmFriendRequest(kOk.m_uiParamB);
                   EXPECT_EQ(rkGame.GetPendingRecordCount(), 0u);
                   // The box still points at this framework as its target, so it has to go before
                   // the framework does.
                   KtWindowManager::GetInstance().DestroyWindow(pkBox);
               });
}

TEST_F(GameMethodsTest, TheCharacterSelectRequestGoesOutFlushedAndTellsTheWorldManager) {
    RunOnPeers({Payload(6, 28)}, {Payload(3, 31, {0x00})}, [](GameFrameWork& rkGame) {
        rkGame.SendCharSelectRequest();
        EXPECT_TRUE(rkGame.IsLeavingToSelect());
        // Flushed at once: nothing of 6/28 waits in the zone connection's staging.
        EXPECT_EQ(rkGame.GetZoneConnection()->GetSocket().GetSendQueueLength(), 0u);
    });
}

TEST_F(GameMethodsTest, ScenarioNamesGoOutAsTheir32Bytes) {
    Bytes kName(GameFrameWork::kScenarioNameSize, 0);
    for (std::size_t i = 0; i < kName.size(); i++) {
        // All the bytes are letters, a to z and then a to f for 32 bytes, with no closing zero. A
        // name cut short or ended at a terminator would not match.
        kName[i] = static_cast<std::uint8_t>('a' + i % 26);
    }
    RunOnPeers({Payload(27, 6, kName), Payload(27, 8, kName)}, {}, [&](GameFrameWork& rkGame) {
        EXPECT_TRUE(rkGame.SendScenarioName6(kName.data()));
        EXPECT_TRUE(rkGame.SendScenarioName8(kName.data()));
        // A null name returns false and sends nothing: the zone list expects just the two packets
        // from the calls above.
        EXPECT_FALSE(rkGame.SendScenarioName6(nullptr));
        EXPECT_FALSE(rkGame.SendScenarioName8(nullptr));
    });
}

TEST_F(GameMethodsTest, TheScreenSizeChangeIsTheCurrentAndTheAppliedSize) {
    GameFrameWork kGame;
    // The current size is shared by the whole process, so it is kept here and put back at the end.
    const KtScreenSize kBefore = KtGetScreenSize();
    kGame.OnScreenSizeChanged(1600, 900);
    EXPECT_EQ(KtGetScreenSize().m_uiWidth, 1600u);
    EXPECT_EQ(KtGetScreenSize().m_uiHeight, 900u);
    // The framework keeps the applied size for itself, apart from the current size checked above;
    // one change must set both.
    EXPECT_EQ(kGame.GetAppliedScreenWidth(), 1600u);
    EXPECT_EQ(kGame.GetAppliedScreenHeight(), 900u);
    KtSetScreenSize(kBefore.m_uiWidth, kBefore.m_uiHeight);
}

// The lookups over tables of the test's own rows.
TEST(GameMethodsLookupTest, EachLookupAnswersTheFirstMatchingRowAndNullOtherwise) {
    TempFolder kFolder;
    ASSERT_TRUE(kFolder.IsValid());
    // Writes the rows to a table file in the temporary folder and returns whether that worked, so
    // each call can stand inside an ASSERT.
    const auto Write = [&](std::uint32_t uiVersion, const char* pcFile,
                           const std::vector<TableRecord>& kRows) {
        TableWriter kWriter(uiVersion);
        for (const TableRecord& kRow : kRows) {
            kWriter.AddRecord(kRow);
        }
        return kWriter.Write(kFolder.PathOf(pcFile));
    };
    // The last row has only two bytes, too few to reach the key at offset 4, so the lookup has to
    // pass over it without reading beyond its end. Key 71 is in two rows.
    ASSERT_TRUE(Write(BasicInfoLinkHolder::kVersion, BasicInfoLinkHolder::kFileName,
                      {TableRecord().U32(1).U32(70), TableRecord().U32(2).U32(71),
                       TableRecord().U32(3).U32(71), TableRecord().U16(4)}));
    ASSERT_TRUE(BasicInfoLinkHolder::Load(kFolder.PathOf(BasicInfoLinkHolder::kFileName).c_str()));
    // "Hunter" comes before "Hunt" so that a comparison of the first letters alone would stop at
    // the wrong row. The last row is too short to hold a title.
    ASSERT_TRUE(Write(CollectCardTitleHolder::kVersion, CollectCardTitleHolder::kFileName,
                      {TableRecord().U32(1).Text("Hunter", 32),
                       TableRecord().U32(2).Text("Hunt", 32), TableRecord().U16(3)}));
    ASSERT_TRUE(
        CollectCardTitleHolder::Load(kFolder.PathOf(CollectCardTitleHolder::kFileName).c_str()));
    ASSERT_TRUE(Write(MiniHouseObjAniHolder::kVersion, MiniHouseObjAniHolder::kFileName,
                      {TableRecord().U16(30).U16(1), TableRecord().U16(31).U16(2),
                       TableRecord().U16(31).U16(3)}));
    ASSERT_TRUE(
        MiniHouseObjAniHolder::Load(kFolder.PathOf(MiniHouseObjAniHolder::kFileName).c_str()));

    // Reads two bytes at an offset without needing alignment. On a 32-bit field it gives the low
    // half on a little-endian host, enough for the small ids used here.
    const auto U16At = [](const std::uint8_t* pucRow, std::size_t uiOffset) {
        std::uint16_t usValue = 0;
        std::memcpy(&usValue, pucRow + uiOffset, sizeof(usValue));
        return usValue;
    };
    const std::uint8_t* pucLink = GameFrameWork::FindBasicInfoLink(71);
    ASSERT_NE(pucLink, nullptr);
    EXPECT_EQ(U16At(pucLink, 0), 2) << "the first of two rows with the key";
    EXPECT_EQ(GameFrameWork::FindBasicInfoLink(72), nullptr);
    const std::uint8_t* pucTitle = GameFrameWork::FindCollectCardTitleByName("Hunt");
    ASSERT_NE(pucTitle, nullptr);
    EXPECT_EQ(U16At(pucTitle, 0), 2) << "the same length, not a longer name's start";
    EXPECT_EQ(GameFrameWork::FindCollectCardTitleByName("Hun"), nullptr);
    EXPECT_EQ(GameFrameWork::FindCollectCardTitleByName(nullptr), nullptr);
    const std::uint8_t* pucAni = GameFrameWork::FindMiniHouseObjAniById(31);
    ASSERT_NE(pucAni, nullptr);
    // Offset 2 is the value after the id. Two rows have id 31, with 2 and 3, and the first one
    // answers.
    EXPECT_EQ(U16At(pucAni, 2), 2);
    EXPECT_EQ(GameFrameWork::FindMiniHouseObjAniById(32), nullptr);
    // No table loaded: nothing found.
    EXPECT_EQ(GameFrameWork::FindCollectCardById(1), nullptr);
    // This frees the tables that the row pointers above point into, so none of them may be read
    // after it. The same key that was found before now gives null.
    ReleaseAllDataTableHolders();
    EXPECT_EQ(GameFrameWork::FindBasicInfoLink(71), nullptr);
}

} // namespace
