// The senders of the battle, skill, item, menu, vault, soul-stone and title requests on the
// capturing connections: each body exactly, the refusals (nothing sent, nothing staged, their
// texts as system messages), the skill use's steps (the SP cost with its empowerment term, the
// stance request first, the states after), the cast abort's aftermath and the one pick-up at a
// time.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "client/characters/Inventory.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/GameFrameWork.h"
#include "client/game/tests/GameChatTestSupport.h"
#include "client/game/tests/GameRequestTestSupport.h"
#include "client/services/DataTableHolders.h"
#include "client/windows/status/CastingBarWin.h"
#include "client/windows/travel/SkillList.h"
#include "engine/core/object/NiRefPtr.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using game_request_test::Bytes;
using game_request_test::GameRequestTest;
using game_request_test::RunOnPeers;
using net_test::Payload;

// The skills of the "ActiveSkill.brn" table the tests write: one costing kSkillCost SP, with
// reductions for the empowerment bytes 1 to 3 and -1, and one whose row ends inside its cost.
constexpr std::uint16_t kSkill = 0x0102;
constexpr std::uint16_t kShortRowSkill = 0x0103;
constexpr std::uint16_t kUnknownSkill = 0x0104;
constexpr std::uint32_t kSkillCost = 100;
constexpr std::size_t kSkillRowSize = 670;

// The texts of the refusals.
constexpr const char* kSpShortLine = "Not enough SP";
constexpr const char* kUseGlowLine = "Not while glowing (use)";
constexpr const char* kMoveGlowLine = "Not while glowing (move)";

// A sequence of the family that blocks the soul stones, and one of another family.
constexpr std::int32_t kBlockingSequence = 500010;
constexpr std::int32_t kOtherSequence = 200010;

// The request a refusal test sends after the refused one: it must go out unprefixed.
bool SendFollowing(GameFrameWork& rkGame) {
    return rkGame.Send(8, 11, nullptr, 0);
}

class GameRequestItemTest : public GameRequestTest {
protected:
    void SetUp() override {
        GameRequestTest::SetUp();
        ASSERT_TRUE(LoadTexts<TextDataHolder>({{GameFrameWork::kSkillSpShortText, kSpShortLine}}));
        ASSERT_TRUE(
            LoadTexts<TextData2Holder>({{GameFrameWork::kItemUseGlowText, kUseGlowLine},
                                        {GameFrameWork::kItemMoveGlowText, kMoveGlowLine}}));
        ASSERT_TRUE(LoadSkills());
        m_pkPlayerBefore = g_PKMAINCHAR;
        g_PKMAINCHAR = &m_kPlayer;
        // Not standing, so that a skill use sends no stance request unless a test asks for it.
        m_kPlayer.SetState(2);
        PlayerData::Get().SetSP(kSkillCost);
        g_kInventory.SetPickUpPending(0);
    }

    void TearDown() override {
        g_PKMAINCHAR = m_pkPlayerBefore;
        g_kInventory.SetPickUpPending(0);
        PlayerData::Get().SetSP(0);
        SkillList::GetInstance().ClearAll();
        ReleaseAllDataTableHolders();
        GameRequestTest::TearDown();
    }

    template <typename Holder>
    bool LoadTexts(std::initializer_list<game_request_test::TextRow> kRows) {
        return game_request_test::LoadTextRows<Holder>(m_kFolder, kRows);
    }

    // LoadSkills
    //   kSkill: cost kSkillCost at its offset, reduction 10 x k at the empowerment byte k's
    //   place for k 1 to 3, 150 for k 4 (more than the cost) and 5 for k -1.
    bool LoadSkills() {
        Bytes kRow(kSkillRowSize, 0);
        LittleEndian::StoreU16(kRow.data(), kSkill);
        LittleEndian::StoreU32(kRow.data() + GameFrameWork::kSkillSpCostOffset, kSkillCost);
        const auto Reduction = [&](std::int32_t iK, std::uint32_t uiValue) {
            LittleEndian::StoreU32(kRow.data() + GameFrameWork::kSkillSpReductionOffset + 4 * iK,
                                   uiValue);
        };
        for (std::int32_t iK = 1; iK <= 3; iK++) {
            Reduction(iK, 10 * static_cast<std::uint32_t>(iK));
        }
        Reduction(4, 150);
        Reduction(-1, 5);
        Bytes kShort(GameFrameWork::kSkillSpCostOffset + 2, 0);
        LittleEndian::StoreU16(kShort.data(), kShortRowSkill);
        TableWriter kWriter(ActiveSkillHolder::kVersion);
        if (!kWriter.AddRecordBytes(kRow.data(), kRow.size()) ||
            !kWriter.AddRecordBytes(kShort.data(), kShort.size())) {
            return false;
        }
        const std::string kPath = m_kFolder.PathOf(ActiveSkillHolder::kFileName);
        return kWriter.Write(kPath) && ActiveSkillHolder::Load(kPath.c_str());
    }

    // SetEmpowerment
    //   The skill's empowerment levels with the second byte k.
    static void SetEmpowerment(std::int8_t cK) {
        SkillList::GetInstance().SetEmpowerLevels(kSkill, {0, static_cast<std::uint8_t>(cK), 0, 0});
    }

    TempFolder m_kFolder;
    MainChar m_kPlayer;
    MainChar* m_pkPlayerBefore = nullptr;
};

TEST_F(GameRequestItemTest, EachSenderLaysOutItsBody) {
    struct Case {
        const char* m_pcName;
        std::vector<Bytes> m_kZone;
        std::function<bool(GameFrameWork&)> m_kSend;
    };
    const Case akCases[] = {
        {"9/1 target",
         {Payload(9, 1, {0x34, 0x12})},
         [](GameFrameWork& rkGame) { return rkGame.SendTargetSelect(0x1234); }},
        {"9/43",
         {Payload(9, 43)},
         [](GameFrameWork& rkGame) { return rkGame.SendBattleRequest43(); }},
        {"9/50",
         {Payload(9, 50)},
         [](GameFrameWork& rkGame) { return rkGame.SendBattleRequest50(); }},
        {"9/64 skill on a character",
         {Payload(9, 64, {0x02, 0x01, 0x78, 0x56})},
         [](GameFrameWork& rkGame) { return rkGame.SendSkillUse(kSkill, 0x5678); }},
        {"9/65 skill at a point, truncated toward zero",
         {Payload(9, 65, {0x02, 0x01, 0xD2, 0x04, 0x00, 0x00, 0xC8, 0xFF, 0xFF, 0xFF})},
         [](GameFrameWork& rkGame) {
             rkGame.SetActionState(1);
             return rkGame.SendSkillUseAtPoint(kSkill, 1234.9f, -56.7f);
         }},
        {"9/68 cast abort",
         {Payload(9, 68)},
         [](GameFrameWork& rkGame) { return rkGame.SendCastAbort(); }},
        {"9/84",
         {Payload(9, 84, {0x34, 0x12})},
         [](GameFrameWork& rkGame) { return rkGame.SendBattleRequest84(0x1234); }},
        {"12/3",
         {Payload(12, 3, {0xB8, 0x0B, 0x04, 0x03, 0x02, 0x01})},
         [](GameFrameWork& rkGame) { return rkGame.SendItemRequest3(3000, 0x01020304); }},
        {"12/6",
         {Payload(12, 6, {0x11, 0x05, 0x00, 0x00, 0x00})},
         [](GameFrameWork& rkGame) { return rkGame.SendItemRequest6(0x11, 5); }},
        {"12/9 pick-up",
         {Payload(12, 9, {0xCD, 0xAB})},
         [](GameFrameWork& rkGame) { return rkGame.SendItemPickUp(0xABCD); }},
        {"12/11 slot pair",
         {Payload(12, 11, {0x00, 0x24, 0x05, 0x30})},
         [](GameFrameWork& rkGame) { return rkGame.SendItemSlotPair(0x2400, 0x3005); }},
        {"12/13",
         {Payload(12, 13, {0x00, 0x24, 0x05, 0x30, 0x07, 0x00, 0x00, 0x00})},
         [](GameFrameWork& rkGame) { return rkGame.SendItemRequest13(0x2400, 0x3005, 7); }},
        {"12/15",
         {Payload(12, 15, {0x2A})},
         [](GameFrameWork& rkGame) { return rkGame.SendItemRequest15(42); }},
        {"12/16",
         {Payload(12, 16, {0x2A, 0x10})},
         [](GameFrameWork& rkGame) { return rkGame.SendItemRequest16(42, 16); }},
        {"12/18",
         {Payload(12, 18, {0x03, 0x8F})},
         [](GameFrameWork& rkGame) { return rkGame.SendItemRequest18(3, 143); }},
        {"12/23 in the order a, b, c, d, f, e",
         {Payload(12, 23, {0x01, 0x02, 0x03, 0x04, 0x0D, 0x0C, 0x0B, 0x0A, 0x05})},
         [](GameFrameWork& rkGame) { return rkGame.SendItemUpgrade(1, 2, 3, 4, 5, 0x0A0B0C0D); }},
        {"12/42 through the network manager",
         {Payload(12, 42, {0x09})},
         [](GameFrameWork&) { return GameFrameWork::SendItemRequest42(9); }},
        {"12/57",
         {Payload(12, 57)},
         [](GameFrameWork& rkGame) { return rkGame.SendReviveChoice12(); }},
        {"15/2",
         {Payload(15, 2, {0x03})},
         [](GameFrameWork& rkGame) { return rkGame.SendMenuAnswer(3); }},
        {"16/37",
         {Payload(16, 37, {0x01})},
         [](GameFrameWork& rkGame) { return rkGame.SendByte16_37(1); }},
        {"18/10",
         {Payload(18, 10)},
         [](GameFrameWork& rkGame) { return rkGame.SendSkillRequest10(); }},
        {"18/17 through the network manager",
         {Payload(18, 17, {0x02, 0x01, 0x10, 0x00, 0x00, 0x20})},
         [](GameFrameWork&) { return GameFrameWork::SendSkillEmpower(kSkill, 0x0010, 0x2000); }},
        {"18/42",
         {Payload(18, 42)},
         [](GameFrameWork& rkGame) { return rkGame.SendReviveChoice18(); }},
        {"20/1",
         {Payload(20, 1, {0x2C, 0x01})},
         [](GameFrameWork& rkGame) { return rkGame.SendSoulStoneBuy1(300); }},
        {"20/2",
         {Payload(20, 2, {0x01, 0x00})},
         [](GameFrameWork& rkGame) { return rkGame.SendSoulStoneBuy2(1); }},
        {"20/7 in another sequence family",
         {Payload(20, 7)},
         [this](GameFrameWork& rkGame) {
             m_kPlayer.m_iSequenceId = kOtherSequence;
             return rkGame.SendSoulStoneUse7();
         }},
        {"20/9",
         {Payload(20, 9)},
         [](GameFrameWork& rkGame) { return rkGame.SendSoulStoneUse9(); }},
        {"24/1 level in its low 6 bits",
         {Payload(24, 1, {0x05, 0x21, 0x00, 0x00})},
         [](GameFrameWork& rkGame) { return rkGame.SendTitleSelect(5, 0xE1); }},
        {"24/1 the gathering title without a level",
         {Payload(24, 1, {0x0A, 0x00, 0x00, 0x00})},
         [](GameFrameWork& rkGame) { return rkGame.SendTitleSelect(10, 0x21); }},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        g_kInventory.SetPickUpPending(0);
        m_kPlayer.m_iSequenceId = Char::kNoSequence;
        RunOnPeers(kCase.m_kZone, {}, [&](GameFrameWork& rkGame) {
            EXPECT_TRUE(kCase.m_kSend(rkGame));
            EXPECT_TRUE(rkGame.GetSystemMessages().empty());
        });
    }
}

TEST_F(GameRequestItemTest, RefusedRequestsSendAndStageNothing) {
    using Step = std::function<void(GameFrameWork&)>;
    const Step kNothing = [](GameFrameWork&) {};
    const auto ActionState = [](std::uint32_t uiState) {
        return [uiState](GameFrameWork& rkGame) { rkGame.SetActionState(uiState); };
    };
    const auto Cancelled = [](std::uint32_t uiState) {
        return [uiState](GameFrameWork& rkGame) {
            rkGame.SetActionState(uiState);
            rkGame.SetCastCancelled(true);
        };
    };
    const auto ShortOfSP = [](std::uint32_t uiState) {
        return [uiState](GameFrameWork& rkGame) {
            rkGame.SetActionState(uiState);
            PlayerData::Get().SetSP(kSkillCost - 1);
        };
    };
    const Step kGlowing = [this](GameFrameWork&) { m_kPlayer.m_kLook.SetGlowFlag(true); };
    const Step kBlocked = [this](GameFrameWork&) { m_kPlayer.m_iSequenceId = kBlockingSequence; };
    struct Case {
        const char* m_pcName;
        Step m_kArrange;
        std::function<bool(GameFrameWork&)> m_kSend;
        const char* m_pcLine; // the system message, or null for a silent refusal
    };
    const auto SkillUse = [](std::uint16_t usSkill) {
        return [usSkill](GameFrameWork& rkGame) { return rkGame.SendSkillUse(usSkill, 7); };
    };
    const auto AtPoint = [](GameFrameWork& rkGame) {
        return rkGame.SendSkillUseAtPoint(kSkill, 1.0f, 2.0f);
    };
    const Case akCases[] = {
        {"9/64 while a skill is armed", ActionState(1), SkillUse(kSkill), nullptr},
        {"9/64 after a cancelled cast", Cancelled(0), SkillUse(kSkill), nullptr},
        {"9/64 without a skill row", kNothing, SkillUse(kUnknownSkill), nullptr},
        {"9/64 with a row cut inside its cost", kNothing, SkillUse(kShortRowSkill), nullptr},
        {"9/64 with SP short", ShortOfSP(0), SkillUse(kSkill), kSpShortLine},
        {"9/65 in action state 0", kNothing, AtPoint, nullptr},
        {"9/65 after the request went", ActionState(2), AtPoint, nullptr},
        {"9/65 after a cancelled cast", Cancelled(1), AtPoint, nullptr},
        {"9/65 with SP short", ShortOfSP(1), AtPoint, kSpShortLine},
        {"12/9 while a pick-up is pending",
         [](GameFrameWork&) { g_kInventory.SetPickUpPending(1); },
         [](GameFrameWork& rkGame) { return rkGame.SendItemPickUp(5); }, nullptr},
        {"12/15 while the look glows", kGlowing,
         [](GameFrameWork& rkGame) { return rkGame.SendItemRequest15(3); }, kUseGlowLine},
        {"12/18 while the look glows", kGlowing,
         [](GameFrameWork& rkGame) { return rkGame.SendItemRequest18(3, 4); }, kMoveGlowLine},
        {"20/1 with a count of 0", kNothing,
         [](GameFrameWork& rkGame) { return rkGame.SendSoulStoneBuy1(0); }, nullptr},
        {"20/2 with a count of 0", kNothing,
         [](GameFrameWork& rkGame) { return rkGame.SendSoulStoneBuy2(0); }, nullptr},
        {"20/7 in sequence family 500000", kBlocked,
         [](GameFrameWork& rkGame) { return rkGame.SendSoulStoneUse7(); }, nullptr},
        {"20/9 in sequence family 500000", kBlocked,
         [](GameFrameWork& rkGame) { return rkGame.SendSoulStoneUse9(); }, nullptr},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        PlayerData::Get().SetSP(kSkillCost);
        g_kInventory.SetPickUpPending(0);
        m_kPlayer.m_kLook.SetGlowFlag(false);
        m_kPlayer.m_iSequenceId = Char::kNoSequence;
        m_kPlayer.SetState(1); // a use that went ahead would send the stance first
        RunOnPeers({Payload(8, 11)}, {}, [&](GameFrameWork& rkGame) {
            kCase.m_kArrange(rkGame);
            const std::uint32_t uiActionState = rkGame.GetActionState();
            const std::uint8_t ucPending = g_kInventory.GetPickUpPending();
            EXPECT_FALSE(kCase.m_kSend(rkGame));
            if (kCase.m_pcLine != nullptr) {
                EXPECT_EQ(game_chat_test::LineTexts(rkGame),
                          std::vector<std::string>{kCase.m_pcLine});
            } else {
                EXPECT_TRUE(rkGame.GetSystemMessages().empty());
            }
            EXPECT_EQ(rkGame.GetActionState(), uiActionState) << "a refusal changes no state";
            EXPECT_EQ(g_kInventory.GetPickUpPending(), ucPending);
            EXPECT_EQ(m_kPlayer.GetState(), 1u) << "no stance taken";
            EXPECT_TRUE(SendFollowing(rkGame));
        });
    }
}

TEST_F(GameRequestItemTest, TheSkillCostTakesTheEmpowermentTerm) {
    struct Case {
        const char* m_pcName;
        std::int8_t m_cK;
        std::uint32_t m_uiSP;
        bool m_bSent;
    };
    const Case akCases[] = {
        {"no empowerment: the whole cost", 0, kSkillCost, true},
        {"no empowerment, one SP short", 0, kSkillCost - 1, false},
        {"k 3 takes 30 off", 3, kSkillCost - 30, true},
        {"k 3, one SP short", 3, kSkillCost - 31, false},
        {"k 1 takes 10 off", 1, kSkillCost - 10, true},
        {"k -1 takes the word before the first", -1, kSkillCost - 5, true},
        {"k -1, one SP short", -1, kSkillCost - 6, false},
        {"a reduction above the cost leaves 0", 4, 0, true},
        {"a term before the row's start is left out", -128, kSkillCost - 1, false},
        {"a term past the row's end is left out", 127, kSkillCost - 1, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        SetEmpowerment(kCase.m_cK);
        PlayerData::Get().SetSP(kCase.m_uiSP);
        std::vector<Bytes> kZone;
        if (kCase.m_bSent) {
            kZone.push_back(Payload(9, 64, {0x02, 0x01, 0x07, 0x00}));
        }
        kZone.push_back(Payload(8, 11));
        RunOnPeers(kZone, {}, [&](GameFrameWork& rkGame) {
            EXPECT_EQ(rkGame.SendSkillUse(kSkill, 7), kCase.m_bSent);
            EXPECT_EQ(rkGame.GetSystemMessages().size(), kCase.m_bSent ? 0u : 1u);
            EXPECT_TRUE(SendFollowing(rkGame));
        });
    }
}

TEST_F(GameRequestItemTest, AStandingPlayerTakesTheStanceBeforeTheSkillRequest) {
    // 9/64: the stance request first, then the skill; the area point's flag is cleared.
    m_kPlayer.SetState(1);
    RunOnPeers({Payload(8, 8, {0x02}), Payload(9, 64, {0x02, 0x01, 0x07, 0x00})}, {},
               [&](GameFrameWork& rkGame) {
                   rkGame.GetAreaSkillPoint().m_uiPicked = 1;
                   EXPECT_TRUE(rkGame.SendSkillUse(kSkill, 7));
                   EXPECT_EQ(m_kPlayer.GetState(), 2u);
                   EXPECT_EQ(rkGame.GetActionState(), 2u);
                   EXPECT_EQ(rkGame.GetAreaSkillPoint().m_uiPicked, 0u);
                   EXPECT_FALSE(rkGame.SendSkillUse(kSkill, 7)) << "one request until answered";
               });
    // 9/65 the same way, leaving the picked point as it is.
    m_kPlayer.SetState(1);
    RunOnPeers({Payload(8, 8, {0x02}), Payload(9, 65, {0x02, 0x01, 0x0A, 0, 0, 0, 0x14, 0, 0, 0})},
               {}, [&](GameFrameWork& rkGame) {
                   rkGame.SetActionState(1);
                   rkGame.GetAreaSkillPoint().m_uiPicked = 1;
                   EXPECT_TRUE(rkGame.SendSkillUseAtPoint(kSkill, 10.0f, 20.0f));
                   EXPECT_EQ(m_kPlayer.GetState(), 2u);
                   EXPECT_EQ(rkGame.GetActionState(), 2u);
                   EXPECT_EQ(rkGame.GetAreaSkillPoint().m_uiPicked, 1u);
               });
    // Without a player character there is no stance to take.
    g_PKMAINCHAR = nullptr;
    RunOnPeers({Payload(9, 64, {0x02, 0x01, 0x07, 0x00})}, {},
               [&](GameFrameWork& rkGame) { EXPECT_TRUE(rkGame.SendSkillUse(kSkill, 7)); });
}

TEST_F(GameRequestItemTest, TheCastAbortFreesTheActionAndClearsTheCastingBar) {
    NiRefPtr<CastingBarWin> spBar = new CastingBarWin;
    RunOnPeers({Payload(9, 68), Payload(8, 11)}, {}, [&](GameFrameWork& rkGame) {
        rkGame.SetCastingBarWin(spBar);
        rkGame.SetActionState(3);
        EXPECT_TRUE(rkGame.SendCastAbort());
        EXPECT_EQ(rkGame.GetActionState(), 0u);
        EXPECT_TRUE(rkGame.GetCastCancelled());
        EXPECT_EQ(spBar->GetDuration(), 0.0f);
        EXPECT_EQ(spBar->GetFade(), 1.0f) << "the bar fades out";
        // A cancelled cast refuses the next skill use.
        EXPECT_FALSE(rkGame.SendSkillUse(kSkill, 7));
        EXPECT_TRUE(SendFollowing(rkGame));
        rkGame.SetCastingBarWin(nullptr);
    });
}

TEST_F(GameRequestItemTest, OnePickUpWaitsForItsAnswer) {
    RunOnPeers({Payload(12, 9, {0x05, 0x00}), Payload(12, 9, {0x06, 0x00})}, {},
               [&](GameFrameWork& rkGame) {
                   EXPECT_TRUE(rkGame.SendItemPickUp(5));
                   EXPECT_EQ(g_kInventory.GetPickUpPending(), 1u);
                   EXPECT_FALSE(rkGame.SendItemPickUp(5)) << "twice without an answer: one";
                   // The answer clears the byte; the next pick-up goes out.
                   g_kInventory.SetPickUpPending(0);
                   EXPECT_TRUE(rkGame.SendItemPickUp(6));
               });
}

TEST_F(GameRequestItemTest, APickUpThatCannotGoOutLeavesNothingPending) {
    GameFrameWork kGame;
    EXPECT_FALSE(kGame.SendItemPickUp(5));
    EXPECT_EQ(g_kInventory.GetPickUpPending(), 0u);
}

} // namespace
