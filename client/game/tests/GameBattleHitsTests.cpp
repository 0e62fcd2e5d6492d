// Department 9's attack and skill messages on real characters and written tables: the hit words
// of each hit message, "Revival01" skills, the attacker notice, deaths deferred to a pending
// hit, the kill guide, the cast failures' texts, the player's cast record and hit lists whose
// count runs past the body.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/BattleActionQueue.h"
#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/CharStatBlock.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/characters/PlayerRecordHooks.h"
#include "client/game/GameDispatch.h"
#include "client/game/GameFrameWork.h"
#include "client/game/tests/GameBodyWriter.h"
#include "client/game/tests/GamePlayerTestSupport.h"
#include "client/game/tests/GameRequestTestSupport.h"
#include "client/services/CharacterHooks.h"
#include "client/services/DataTableHolders.h"
#include "client/services/GameEvent.h"
#include "client/services/GameEvents.h"
#include "client/services/OptionBlocks.h"
#include "client/services/OptionSettings.h"
#include "client/shell/KtFrameClock.h"
#include "platform/system/LittleEndian.h"
#include "testkit/BriefRecordBuilders.h"
#include "testkit/DebugOutputCapture.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The player, the two foes the fixture lists, and a handle that no character here gets, so a
// lookup of 4321 finds nobody. kMaxHP is the maximum of all three characters, which makes the HP
// clamp visible: a stated 5000 must come back as 1000.
constexpr std::uint16_t kOwnHandle = 77;
constexpr std::uint16_t kFoeHandle = 1234;
constexpr std::uint16_t kFoe2Handle = 1235;
constexpr std::uint16_t kUnlisted = 4321;
constexpr std::uint32_t kMaxHP = 1000;

// The "ActiveSkill.brn" rows: an area skill (its ground radius set), "Revival01" and a skill
// without a row.
constexpr std::uint16_t kAreaSkill = 0x0201;
constexpr std::uint16_t kRevivalSkill = 0x0202;
// SetUp writes rows for 0x0201 and 0x0202 alone, so a lookup of 0x0299 fails. Keep this id out of
// the table, because the tests for skills without a row depend on it.
constexpr std::uint16_t kNoRowSkill = 0x0299;
// The row must reach past the ground radius, which takes bytes 255 to 258.
constexpr std::size_t kSkillRowSize = 300;

// The texts the handlers show.
constexpr const char* kAttackerFormat = "%s attacks you";
// These texts have to stay distinct, since the tests tell which text id a handler chose just by
// comparing the shown line.
constexpr const char* kCastFailedLine = "The skill failed";
constexpr const char* kTooFarLine = "Too far away";
constexpr const char* kNeedWeaponLine = "A weapon is needed";

// The bodies are put together field by field.
using Writer = game_body_test::BodyWriter;

// The bodies. 9/57: skill, n, x, y, n x (target, flags, -, damage, HP after, HP sequence).
struct SkillEntry {
    // One hit as the tests describe it. The builders below share this struct but write its fields
    // in the order of their own message.
    std::uint16_t usTarget;
    std::uint8_t ucFlags;
    std::int32_t iDamage;
    // HP after the hit; 0 makes the hit a kill.
    std::uint32_t uiHP;
    // The second flag byte, which 9/57 and 9/82 carry after the flags. The 9/59 builder leaves it
    // out, so a value set here has no effect there.
    std::uint8_t ucSecond = 0;
};
Bytes OwnSkillHitBody(std::uint16_t usSkill, std::uint8_t ucCount,
                      const std::vector<SkillEntry>& kEntries) {
    // The stated count is a parameter of its own and not kEntries.size(), so a test can announce 3
    // entries and write 2. The fixed part is 2 + 1 + 4 + 4 = 11 bytes and each entry 2 + 1 + 1 + 4
    // + 4 + 2 = 14.
    Writer kBody;
    // The ground point is fixed at 300, 400, the values the ground point test looks for.
    kBody.U16(usSkill).U8(ucCount).U32(300).U32(400);
    for (const SkillEntry& kEntry : kEntries) {
        kBody.U16(kEntry.usTarget).U8(kEntry.ucFlags).U8(kEntry.ucSecond).I32(kEntry.iDamage);
        kBody.U32(kEntry.uiHP).U16(5);
    }
    return kBody.Get();
}
// 9/58: attacker, skill, 8 unread, flags, -, damage, HP after, HP sequence.
Bytes SkillOnPlayerBody(std::uint16_t usAttacker, std::uint16_t usSkill, std::uint8_t ucFlags,
                        std::int32_t iDamage, std::uint32_t uiHP) {
    // 2 + 2 + 8 + 1 + 1 + 4 + 4 + 2 = 24 bytes, exactly the least body the message table states
    // for 9/58. One byte less and the message is dropped.
    return Writer()
        .U16(usAttacker)
        .U16(usSkill)
        .Zeros(8)
        .U8(ucFlags)
        .U8(0)
        .I32(iDamage)
        .U32(uiHP)
        .U16(6)
        .Get();
}
// 9/59: caster, skill, x, y, n, n x (target, HP after, damage, flags, HP sequence).
Bytes OtherSkillHitBody(std::uint16_t usCaster, std::uint16_t usSkill, std::uint8_t ucCount,
                        const std::vector<SkillEntry>& kEntries) {
    Writer kBody;
    kBody.U16(usCaster).U16(usSkill).U32(300).U32(400).U8(ucCount);
    for (const SkillEntry& kEntry : kEntries) {
        // Here the HP comes before the damage and the flags follow both, the reverse of 9/57 and
        // 9/82. Swapping the two 4-byte fields would still give a body of the right length, so a
        // mistake shows only in the values.
        kBody.U16(kEntry.usTarget).U32(kEntry.uiHP).I32(kEntry.iDamage).U8(kEntry.ucFlags);
        kBody.U16(7);
    }
    return kBody.Get();
}
// 9/82: cast index, caster, n, n x (target, flags, second flags, damage, HP after, sequence).
Bytes CastHitBody(std::uint16_t usIndex, std::uint16_t usCaster, std::uint8_t ucCount,
                  const std::vector<SkillEntry>& kEntries) {
    Writer kBody;
    // The cast index comes first and selects the caster's queued action with the same key. The
    // fixed part is 5 bytes, an entry 14.
    kBody.U16(usIndex).U16(usCaster).U8(ucCount);
    for (const SkillEntry& kEntry : kEntries) {
        kBody.U16(kEntry.usTarget).U8(kEntry.ucFlags).U8(kEntry.ucSecond).I32(kEntry.iDamage);
        kBody.U32(kEntry.uiHP).U16(8);
    }
    return kBody.Get();
}
// 9/72: attacker, target, flags, damage, HP after, sequence, A, B; 9/73 without the damage.
Bytes AttackHitBody(std::uint16_t usAttacker, std::uint16_t usTarget, std::uint8_t ucFlags,
                    std::uint16_t usDamage, std::uint32_t uiHP, std::uint8_t ucB) {
    // The damage is an unsigned 16-bit value here, unlike the signed 32-bit one of the skill
    // messages, so negative or oversized damage cannot be written. The last byte, ucB, has to
    // equal the key of an action in the attacker's queue for the hit to land there.
    return Writer()
        .U16(usAttacker)
        .U16(usTarget)
        .U8(ucFlags)
        .U16(usDamage)
        .U32(uiHP)
        .U16(9)
        .U8(0)
        .U8(ucB)
        .Get();
}
Bytes AttackNoDamageBody(std::uint16_t usAttacker, std::uint16_t usTarget, std::uint8_t ucFlags,
                         std::uint32_t uiHP, std::uint8_t ucB) {
    // The same layout as 9/72 less the 2 damage bytes: 13 bytes instead of 15.
    return Writer().U16(usAttacker).U16(usTarget).U8(ucFlags).U32(uiHP).U16(9).U8(0).U8(ucB).Get();
}
Bytes DeathBody(std::uint16_t usDead, std::uint16_t usKiller) {
    return Writer().U16(usDead).U16(usKiller).Get();
}

// SkillRow
//   An "ActiveSkill.brn" row: the id, the internal name at 2 and the ground radius at 255.
Bytes SkillRow(std::uint16_t usId, const std::string& kName, std::uint32_t uiGround) {
    // The row starts zeroed, so the copied name is followed by a zero byte and the fields not
    // written here read as 0.
    Bytes kRow(kSkillRowSize, 0);
    LittleEndian::StoreU16(kRow.data(), usId);
    // Copied without a length check: a name longer than 253 characters would run into the radius
    // at 255, and one longer than 298 past the row's end.
    std::copy(kName.begin(), kName.end(), kRow.begin() + 2);
    LittleEndian::StoreU32(kRow.data() + 255, uiGround);
    return kRow;
}

// Puts a player "Hero" and two listed characters, "Foe" and "Rival", in front of a GameFrameWork
// that has written text and skill tables loaded. A test queues what it needs with KeyedAction,
// feeds message bodies through Send, then reads the queues, the line record and the framework's
// state. Each test gets a new fixture and so a new framework, but the tables, the player data, the
// character manager, the event queue and the frame time are shared by the process, which is why
// TearDown puts them back.
class GameBattleHitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The ASSERTs return from SetUp at the first failure. GoogleTest then skips the test body
        // but still runs TearDown, so TearDown must cope with pointers that were not set yet.
        ASSERT_TRUE(game_request_test::LoadTextRows<TextDataHolder>(
            m_kFolder, {{GameFrameWork::kAttackerNoticeText, kAttackerFormat},
                        {GameFrameWork::kCastFailedText, kCastFailedLine},
                        {0x17380921, kTooFarLine},
                        {NameNoticeEvent::kTextId, "Slain by %s"}}));
        ASSERT_TRUE(game_request_test::LoadTextRows<TextData2Holder>(
            m_kFolder, {{0xCF4DF136, kNeedWeaponLine},
                        {GameFrameWork::kResult7281Text2, "Result 7281"},
                        {GameFrameWork::kResult7282Text2, "Result 7282"}}));
        // The skill table goes through a real file: rows are added to the writer, written into the
        // temporary folder and loaded from there by the holder.
        TableWriter kWriter(ActiveSkillHolder::kVersion);
        for (const Bytes& kRow :
             {SkillRow(kAreaSkill, "Blast01", 30), SkillRow(kRevivalSkill, "Revival01", 0)}) {
            ASSERT_TRUE(kWriter.AddRecordBytes(kRow.data(), kRow.size()));
        }
        const std::string kPath = m_kFolder.PathOf(ActiveSkillHolder::kFileName);
        ASSERT_TRUE(kWriter.Write(kPath));
        ASSERT_TRUE(ActiveSkillHolder::Load(kPath.c_str()));

        // A fixed clock, so that a start time taken from the frame can be compared exactly; the
        // cast start test expects 10.0.
        PublishFrameTime(10.0f);
        // The deferred events find characters through the start-up's character hooks.
        m_pkHooksBefore = SetCharacterHooks(&PlayerRecordHooks::Instance());
        // g_PKMAINCHAR is available from here on, so the player's handle, name and stat block are
        // set after this line.
        m_pkPlayerScope = std::make_unique<game_player_test::PlayerScope>();
        ASSERT_NE(g_PKMAINCHAR, nullptr);
        g_PKMAINCHAR->SetHandle(kOwnHandle);
        g_PKMAINCHAR->SetName("Hero");
        // Just the maximum HP is filled in; the other stats stay 0.
        std::uint8_t aucStats[238] = {};
        LittleEndian::StoreU32(aucStats + CharStatBlock::kMaxHPOffset, kMaxHP);
        PlayerData::Get().SetStatBlock(aucStats);
        m_pkFoe = AddPlayer(kFoeHandle, "Foe");
        m_pkFoe2 = AddPlayer(kFoe2Handle, "Rival");
        ASSERT_NE(m_pkFoe, nullptr);
        ASSERT_NE(m_pkFoe2, nullptr);
    }

    void TearDown() override {
        // The foes go through the manager that made them and are not deleted here. Either may be
        // null when SetUp stopped early.
        for (Char* pkChar : {m_pkFoe, m_pkFoe2}) {
            if (pkChar != nullptr) {
                CharManager::GetInstance().Remove(pkChar);
            }
        }
        if (g_PKMAINCHAR != nullptr) {
            // The player's queue and dying mark are cleared while the player scope still exists;
            // the scope is dropped a few lines below.
            ResetQueue(*g_PKMAINCHAR);
            g_PKMAINCHAR->m_bTransparent = 0;
        }
        std::uint8_t aucStats[238] = {};
        PlayerData::Get().SetStatBlock(aucStats);
        m_pkPlayerScope.reset();
        // A notice still waiting in the shared queue would otherwise show up in the next test,
        // which counts the queued events.
        ClearGameEvents();
        SetCharacterHooks(m_pkHooksBefore);
        ReleaseAllDataTableHolders();
        PublishFrameTime(0.0f);
    }

    // Builds a character from the same kind of brief body the manager reads and gives it full HP.
    // Returns null when the manager refuses the body; SetUp asserts on that.
    Char* AddPlayer(std::uint16_t usHandle, const char* pcName) {
        PlayerBriefBuilder kBrief;
        kBrief.Handle(usHandle).Name(pcName).Position(150, 100).State(1).Class(1);
        Char* pkChar = CharManager::GetInstance().AddPlayerFromBody(kBrief.Bytes().data(),
                                                                    kBrief.Bytes().size());
        if (pkChar != nullptr) {
            pkChar->SetMaxHP(kMaxHP);
            pkChar->SetHP(kMaxHP);
        }
        return pkChar;
    }

    // Clears both places a hit can land: the started actions, which 9/72, 9/73 and 9/82 look up by
    // key, and the hit groups, which the other skill messages push. Any reference KeyedAction
    // returned for this character is invalid afterwards.
    static void ResetQueue(Char& rkChar) {
        rkChar.ClearActions();
        rkChar.ClearHitGroups();
    }

    // KeyedAction
    //   An attack of the key waiting on the character's queue, as one the queue started.
    static BattleAction& KeyedAction(Char& rkChar, std::uint16_t usKey) {
        std::unique_ptr<BattleAction> spAction(new BattleAction);
        spAction->m_usKey = usKey;
        rkChar.m_kActions.push_back(std::move(spAction));
        // The action sits behind a unique_ptr, so the reference stays valid when the container
        // grows. It ends once the action is finished or the queue is cleared.
        return *rkChar.m_kActions.back();
    }

    // Send
    //   The message through the framework's dispatch; every handler consumes the whole body.
    void Send(std::uint16_t usCommand, const Bytes& kBody) {
        // An EXPECT and not an ASSERT, so a test goes on after a wrong count and the message
        // number is printed with the failure. The empty body of 9/69 is passed as a null pointer
        // with size 0.
        EXPECT_EQ(m_kGame.OnNetMessage(9, usCommand, static_cast<std::uint32_t>(kBody.size()),
                                       kBody.empty() ? nullptr : kBody.data()),
                  kBody.size())
            << "9/" << usCommand;
    }

    // Lines
    //   The texts of the line record's entries from the index on.
    std::vector<std::string> LinesFrom(std::size_t uiFrom) const {
        // Tests take the record's size before sending and pass it here, so lines shown earlier do
        // not disturb the comparison. When nothing was added the result is empty.
        std::vector<std::string> kLines;
        const auto& kRecord = m_kGame.GetSystemMessages();
        for (std::size_t ui = uiFrom; ui < kRecord.size(); ui++) {
            kLines.push_back(kRecord[ui].m_kText);
        }
        return kLines;
    }

    TempFolder m_kFolder;
    GameFrameWork m_kGame;
    std::unique_ptr<game_player_test::PlayerScope> m_pkPlayerScope;
    Char* m_pkFoe = nullptr;
    Char* m_pkFoe2 = nullptr;
    CharacterHooks* m_pkHooksBefore = nullptr;
};

// The words of the hit messages: where each message's hit lands and the word it carries.
TEST_F(GameBattleHitsTest, EachHitMessageWritesTheBitsOfItsFlagsIntoTheHitWord) {
    // 9/57 pushes a new group on the player, 9/58 and 9/59 push one on the casting foe, and 9/72,
    // 9/73 and 9/82 add to an action already in the attacker's queue.
    enum class Where { PlayerGroup, FoeGroup, FoeAction };
    const struct {
        const char* pcWhat;
        std::uint16_t usCommand;
        Bytes kBody;
        Where eWhere;
        std::uint32_t uiWord;
    } kCases[] = {
        {"9/57 damage -5 shows 0", 57, OwnSkillHitBody(kAreaSkill, 1, {{kFoeHandle, 0, -5, 500}}),
         Where::PlayerGroup, 0x04800000},
        {"9/57 damage 70000 keeps its low 16 bits", 57,
         OwnSkillHitBody(kAreaSkill, 1, {{kFoeHandle, 0x01, 70000, 500}}), Where::PlayerGroup,
         0x00801170},
        {"9/57 flags b1 to b6 and a kill", 57,
         OwnSkillHitBody(kAreaSkill, 1, {{kFoeHandle, 0x7E, 10, 0}}), Where::PlayerGroup,
         0xFF80000A},
        {"9/58 kind 3 with flags b1 to b6", 58,
         SkillOnPlayerBody(kFoeHandle, kAreaSkill, 0x7E, 10, 300), Where::FoeGroup, 0x7FC0000A},
        {"9/58 negative damage and b0", 58,
         SkillOnPlayerBody(kFoeHandle, kAreaSkill, 0x01, -5, 300), Where::FoeGroup, 0x00C00000},
        {"9/59 shown damage with b0 to b3", 59,
         OtherSkillHitBody(kFoeHandle, kAreaSkill, 1, {{kFoe2Handle, 0x1F, 70000, 300}}),
         Where::FoeGroup, 0x38801170},
        {"9/59 hidden damage and a kill", 59,
         OtherSkillHitBody(kFoeHandle, kAreaSkill, 1, {{kFoe2Handle, 0x0E, 70000, 0}}),
         Where::FoeGroup, 0xBC800000},
        {"9/72 every flag and a kill", 72, AttackHitBody(kFoeHandle, kFoe2Handle, 0xFF, 300, 0, 3),
         Where::FoeAction, 0xF310012C},
        {"9/72 no flags", 72, AttackHitBody(kFoeHandle, kFoe2Handle, 0x00, 7, 50, 3),
         Where::FoeAction, 0x00000007},
        {"9/73 b0, b1 and a kill", 73, AttackNoDamageBody(kFoeHandle, kFoe2Handle, 0x03, 0, 3),
         Where::FoeAction, 0xA0200000},
        {"9/73 no flags", 73, AttackNoDamageBody(kFoeHandle, kFoe2Handle, 0x00, 9, 3),
         Where::FoeAction, 0},
        {"9/82 on the player: kind 2 and the second flags' bit 1", 82,
         CastHitBody(3, kFoeHandle, 1, {{kOwnHandle, 0x00, 20, 300, 0x02}}), Where::FoeAction,
         0x04900014},
    };
    // Reading the words: the low 16 bits hold the damage, so 70000 = 0x11170 leaves 0x1170 and a
    // negative damage leaves 0. Bits 22 and 23 hold the kind: 2 gives 0x00800000, 3 gives
    // 0x00C00000. Bit 31 marks a kill. In 0xFF80000A, for example, the kill, kind 2 and damage 10
    // take bit 31, bit 23 and 0x000A, and bits 24 to 30 come from the flag byte.
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        ResetQueue(*g_PKMAINCHAR);
        ResetQueue(*m_pkFoe);
        // A case with HP 0 leaves the rival marked as dying; clearing the mark lets the next case
        // start from a living target.
        m_pkFoe2->m_bTransparent = 0;
        if (kCase.eWhere == Where::FoeAction) {
            // Key 3 matches the last byte of the 9/72 and 9/73 bodies and the cast index of the
            // 9/82 one.
            KeyedAction(*m_pkFoe, 3);
        }
        Send(kCase.usCommand, kCase.kBody);
        const BattleDamageList* pkList = nullptr;
        if (kCase.eWhere == Where::PlayerGroup) {
            ASSERT_EQ(g_PKMAINCHAR->m_kHitGroups.size(), 1u);
            pkList = &g_PKMAINCHAR->m_kHitGroups.front()->m_kDamage;
        } else if (kCase.eWhere == Where::FoeGroup) {
            ASSERT_EQ(m_pkFoe->m_kHitGroups.size(), 1u);
            pkList = &m_pkFoe->m_kHitGroups.front()->m_kDamage;
        } else {
            // Still one action: the hit was added to the waiting one and no second action was
            // made.
            ASSERT_EQ(m_pkFoe->m_kActions.size(), 1u);
            pkList = &m_pkFoe->m_kActions.front()->m_kDamage;
        }
        ASSERT_EQ(pkList->size(), 1u);
        EXPECT_EQ(pkList->front()->m_uiFlags, kCase.uiWord)
            << std::hex << pkList->front()->m_uiFlags;
    }
    // A killing hit leaves its target dying.
    m_pkFoe2->m_bTransparent = 0;
    // The key 3 action of the last case is still queued, so this one needs another key to be the
    // one that is found.
    KeyedAction(*m_pkFoe, 5);
    Send(72, AttackHitBody(kFoeHandle, kFoe2Handle, 0, 7, 0, 5));
    EXPECT_EQ(m_pkFoe2->m_bTransparent, 1);
}

TEST_F(GameBattleHitsTest, RevivalIsNeverQueuedOnTheCasterAndShowsNoNumberOnThePlayers) {
    // Flag bit 0 is set and the foe is listed, and 0x0202 has a row, so what keeps the caster's
    // queue empty is the skill itself. The same body with the area skill does push a group.
    Send(58, SkillOnPlayerBody(kFoeHandle, kRevivalSkill, 0x11, 40, 300));
    EXPECT_TRUE(m_pkFoe->m_kHitGroups.empty()) << "9/58";
    Send(59, OtherSkillHitBody(kFoeHandle, kRevivalSkill, 1, {{kFoe2Handle, 0x10, 40, 300}}));
    EXPECT_TRUE(m_pkFoe->m_kHitGroups.empty()) << "9/59";

    // The player's own "Revival01" is queued with its hits, without numbers; another skill's
    // hits show theirs.
    for (const auto& [usSkill, ucShow] :
         {std::pair<std::uint16_t, std::uint8_t>{kRevivalSkill, 0}, {kAreaSkill, 1}}) {
        SCOPED_TRACE(usSkill);
        ResetQueue(*g_PKMAINCHAR);
        Send(57, OwnSkillHitBody(usSkill, 1, {{kFoeHandle, 0, 40, 300}}));
        ASSERT_EQ(g_PKMAINCHAR->m_kHitGroups.size(), 1u);
        const BattleHitGroup& kGroup = *g_PKMAINCHAR->m_kHitGroups.front();
        EXPECT_EQ(kGroup.m_usSkillId, usSkill);
        ASSERT_EQ(kGroup.m_kDamage.size(), 1u);
        EXPECT_EQ(kGroup.m_kDamage.front()->m_bShowNumber, ucShow);
    }
}

TEST_F(GameBattleHitsTest, OwnSkillHitsKeepTheGroundPointAndClampHPToTheTargetsMaximum) {
    // A state other than 0 to begin with, so the check after the message proves that the player's
    // own skill hit resets it.
    m_kGame.SetActionState(3);
    Send(57, OwnSkillHitBody(kAreaSkill, 2, {{kFoeHandle, 0, 40, 5000}, {kUnlisted, 0, 40, 0}}));
    EXPECT_EQ(m_kGame.GetActionState(), 0u);
    EXPECT_EQ(m_kGame.GetGroundTargetPoint()[0], 300u);
    EXPECT_EQ(m_kGame.GetGroundTargetPoint()[1], 400u);
    ASSERT_EQ(g_PKMAINCHAR->m_kHitGroups.size(), 1u);
    const BattleDamageList& kHits = g_PKMAINCHAR->m_kHitGroups.front()->m_kDamage;
    ASSERT_EQ(kHits.size(), 1u) << "the unlisted target's entry is skipped";
    // The stated 5000 exceeds the foe's maximum of 1000 and is cut to it.
    EXPECT_EQ(kHits.front()->m_uiHP, kMaxHP);

    // A skill without a row keeps no ground point; n = 0 still pushes its empty record.
    ResetQueue(*g_PKMAINCHAR);
    // 9/57 pushes its record even when the skill has no row, unlike 9/78 to 9/81, which push
    // nothing in that case.
    Send(57, OwnSkillHitBody(kNoRowSkill, 0, {}));
    ASSERT_EQ(g_PKMAINCHAR->m_kHitGroups.size(), 1u);
    EXPECT_TRUE(g_PKMAINCHAR->m_kHitGroups.front()->m_kDamage.empty());
    EXPECT_EQ(m_kGame.GetGroundTargetPoint()[0], 300u);
}

TEST_F(GameBattleHitsTest, TwoSkillHitsOfOnePlayerNoteTheAttackerOnce) {
    const std::size_t uiBefore = m_kGame.GetSystemMessages().size();
    // Both hits are queued on the foe as separate groups, but the attacker list holds a handle
    // once, so the second hit adds neither an entry nor a line.
    Send(58, SkillOnPlayerBody(kFoeHandle, kAreaSkill, 0x01, 40, 300));
    Send(58, SkillOnPlayerBody(kFoeHandle, kAreaSkill, 0x01, 40, 200));
    ASSERT_EQ(m_kGame.GetAttackers().size(), 1u);
    EXPECT_EQ(m_kGame.GetAttackers().front().m_usHandle, kFoeHandle);
    EXPECT_EQ(LinesFrom(uiBefore), std::vector<std::string>{"Foe attacks you"});
    EXPECT_EQ(m_pkFoe->m_kHitGroups.size(), 2u);

    // Without flag bit 0, or from the player's own handle or an unlisted one, nobody is noted.
    Send(58, SkillOnPlayerBody(kFoe2Handle, kAreaSkill, 0x00, 40, 300));
    Send(58, SkillOnPlayerBody(kOwnHandle, kAreaSkill, 0x01, 40, 300));
    Send(58, SkillOnPlayerBody(kUnlisted, kAreaSkill, 0x01, 40, 300));
    EXPECT_EQ(m_kGame.GetAttackers().size(), 1u);
    // The message from the player's own handle does not queue a group on the player either.
    EXPECT_TRUE(g_PKMAINCHAR->m_kHitGroups.empty());
}

TEST_F(GameBattleHitsTest, AnotherPlayersKillingSkillQueuesItsNoticeOnceAndLeavesThePlayerDying) {
    // HP 0 with flag bit 0 and a damage of 40: the three conditions for the notice are met and the
    // player was not dying yet.
    Send(58, SkillOnPlayerBody(kFoeHandle, kAreaSkill, 0x01, 40, 0));
    EXPECT_EQ(g_PKMAINCHAR->m_bTransparent, 1);
    ASSERT_EQ(GetGameEventQueue().GetCount(), 1u);
    EXPECT_TRUE(m_kGame.GetAttackers().empty()) << "a killing hit notes nobody";
    // The player dying already, a second kill queues nothing; neither does one without flag
    // bit 0 or damage.
    Send(58, SkillOnPlayerBody(kFoe2Handle, kAreaSkill, 0x01, 40, 0));
    // The mark is cleared by hand before each of the next two messages. Otherwise the player would
    // count as dying already, and the missing flag or the zero damage would not be what keeps the
    // queue at one event.
    g_PKMAINCHAR->m_bTransparent = 0;
    Send(58, SkillOnPlayerBody(kFoe2Handle, kAreaSkill, 0x00, 40, 0));
    g_PKMAINCHAR->m_bTransparent = 0;
    Send(58, SkillOnPlayerBody(kFoe2Handle, kAreaSkill, 0x01, 0, 0));
    EXPECT_EQ(GetGameEventQueue().GetCount(), 1u);
    // The event waits for the player, who is a player: it shows with the next frame's events.
    const std::size_t uiBefore = m_kGame.GetSystemMessages().size();
    // The line appears during event processing and not when 9/58 arrives, which is why the
    // record's size is taken just before this call.
    ProcessGameEvents();
    EXPECT_EQ(LinesFrom(uiBefore), std::vector<std::string>{"Slain by Foe"});
    EXPECT_EQ(m_kGame.GetSystemMessages().back().m_uiCategory, GameFrameWork::kChatInfo);
}

TEST_F(GameBattleHitsTest, OthersSkillHitsSkipThePlayerAndDropAnEmptyRecord) {
    // Both entries are skipped, the player's because it is the player and the other because its
    // handle is unlisted. With no hit left the record is not pushed, whereas 9/57 pushes an empty
    // one.
    Send(59, OtherSkillHitBody(kFoeHandle, kAreaSkill, 2,
                               {{kOwnHandle, 0x10, 40, 300}, {kUnlisted, 0x10, 40, 300}}));
    EXPECT_TRUE(m_pkFoe->m_kHitGroups.empty());
    Send(59, OtherSkillHitBody(kFoeHandle, kAreaSkill, 1, {{kFoe2Handle, 0x10, 40, 0}}));
    ASSERT_EQ(m_pkFoe->m_kHitGroups.size(), 1u);
    EXPECT_EQ(m_pkFoe2->m_bTransparent, 1);
    // An unlisted caster changes nothing.
    Send(59, OtherSkillHitBody(kUnlisted, kAreaSkill, 1, {{kFoe2Handle, 0x10, 40, 0}}));
    EXPECT_EQ(m_pkFoe->m_kHitGroups.size(), 1u);
}

TEST_F(GameBattleHitsTest, SkillsWithoutAHitListPushAnEmptyRecordWithTheirExtraValue) {
    const struct {
        const char* pcWhat;
        std::uint16_t usCommand;
        Bytes kBody;
        bool bOnPlayer;
    } kCases[] = {
        {"9/78", 78, Writer().U16(kAreaSkill).U16(0).U16(11).Get(), true},
        {"9/79", 79, Writer().U16(kFoeHandle).U16(kAreaSkill).U16(kFoe2Handle).U16(11).Get(),
         false},
        {"9/80", 80, Writer().U16(kAreaSkill).U32(70).U32(80).U16(11).Get(), true},
        {"9/81", 81, Writer().U16(kFoeHandle).U16(kAreaSkill).U32(70).U32(80).U16(11).Get(), false},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        // The cast to Char& gives both branches one type; the player's class and Char would not
        // combine into a reference otherwise.
        Char& rkCaster = kCase.bOnPlayer ? static_cast<Char&>(*g_PKMAINCHAR) : *m_pkFoe;
        ResetQueue(rkCaster);
        Send(kCase.usCommand, kCase.kBody);
        ASSERT_EQ(rkCaster.m_kHitGroups.size(), 1u);
        EXPECT_EQ(rkCaster.m_kHitGroups.front()->m_usSkillId, kAreaSkill);
        // The 11 at the end of each body arrives as the group's key.
        EXPECT_EQ(rkCaster.m_kHitGroups.front()->m_usKey, 11u);
        EXPECT_TRUE(rkCaster.m_kHitGroups.front()->m_kDamage.empty());
        // Without the skill's row nothing is pushed.
        ResetQueue(rkCaster);
        Bytes kNoRow = kCase.kBody;
        // 9/79 and 9/81 begin with the caster's handle, so their skill id is at offset 2; in 9/78
        // and 9/80 it is at 0.
        LittleEndian::StoreU16(
            kNoRow.data() + (kCase.usCommand == 79 || kCase.usCommand == 81 ? 2 : 0), kNoRowSkill);
        Send(kCase.usCommand, kNoRow);
        EXPECT_TRUE(rkCaster.m_kHitGroups.empty());
    }
    EXPECT_EQ(m_kGame.GetGroundTargetPoint()[0], 70u) << "9/80 keeps its point";
    EXPECT_EQ(m_kGame.GetGroundTargetPoint()[1], 80u);
}

TEST_F(GameBattleHitsTest, ResultTextsAndTheCastAbort) {
    for (const auto& [usCode, pcLine] : {std::pair<std::uint16_t, const char*>{7281, "Result 7281"},
                                         {7282, "Result 7282"},
                                         {7280, nullptr},
                                         {1, nullptr}}) {
        SCOPED_TRACE(usCode);
        const std::size_t uiBefore = m_kGame.GetSystemMessages().size();
        // 7281 and 7282 have a text of their own; 7280 and 1 stand for codes that show no line at
        // all.
        Send(85, Writer().U16(usCode).Get());
        EXPECT_EQ(LinesFrom(uiBefore), pcLine != nullptr ? std::vector<std::string>{pcLine}
                                                         : std::vector<std::string>{});
    }
    // Set by hand so that the clearing by 9/69 can be seen. The message has no body, and the
    // command alone makes the handler finish the front action.
    m_kGame.SetCastCancelled(true);
    KeyedAction(*g_PKMAINCHAR, 2);
    DebugOutputCapture kTrace;
    Send(69, {});
    EXPECT_FALSE(m_kGame.GetCastCancelled());
    EXPECT_TRUE(g_PKMAINCHAR->m_kActions.empty()) << "the queue's front is finished";
    EXPECT_NE(kTrace.Text().find("On_NC_BAT_SKILLBASH_CASTABORT_ACK\n"), std::string::npos);
}

TEST_F(GameBattleHitsTest, CutsCancelsAndFinishedCastsSettleThePlayersCastState) {
    // 9/56 on the player while its cast runs: state 0, the queue's front finished, one trace.
    for (const std::uint32_t uiState : {2u, 3u, 1u}) {
        SCOPED_TRACE(uiState);
        m_kGame.SetActionState(uiState);
        ResetQueue(*g_PKMAINCHAR);
        KeyedAction(*g_PKMAINCHAR, 2);
        DebugOutputCapture kTrace;
        Send(56, Writer().U16(kOwnHandle).Get());
        const bool bCut = uiState != 1;
        EXPECT_EQ(m_kGame.GetActionState(), bCut ? 0u : uiState);
        EXPECT_EQ(g_PKMAINCHAR->m_kActions.empty(), bCut);
        EXPECT_EQ(kTrace.Text().find("On_NC_BAT_SOMEONESKILLBASH_CASTCUT_CMD\n") !=
                      std::string::npos,
                  bCut);
    }
    // 9/61 resets another character's queue.
    KeyedAction(*m_pkFoe, 2);
    // One entry in each store, because the check below covers pending work of both kinds.
    m_pkFoe->AddHitGroup(std::unique_ptr<BattleHitGroup>(new BattleHitGroup));
    Send(61, Writer().U16(kFoeHandle).Get());
    EXPECT_FALSE(m_pkFoe->HasPendingBattleActions());
    // 9/87 of the player's cast: state 0; another's leaves the state alone.
    m_kGame.SetActionState(3);
    // The foe's handle is the second field; only when it is the player's own does the state go
    // back to 0.
    Send(87, Writer().U16(1).U16(kFoeHandle).U16(kAreaSkill).Get());
    EXPECT_EQ(m_kGame.GetActionState(), 3u);
    Send(87, Writer().U16(1).U16(kOwnHandle).U16(kAreaSkill).Get());
    EXPECT_EQ(m_kGame.GetActionState(), 0u);
}

TEST_F(GameBattleHitsTest, ADeathAPendingHitWillShowWaitsForThatHitWhichCarriesBit31) {
    BattleAction& rkAction = KeyedAction(*m_pkFoe, 4);
    // The foe's queued hit on the rival, with damage word 0x12C = 300 and no kill bit yet.
    BattleActionQueue::AddBattleDamage(rkAction.m_kDamage, 0x12C, kFoe2Handle, 3, 50, 1, 0,
                                       BattleDamage::kNoExtra);
    Send(74, DeathBody(kFoe2Handle, kFoeHandle));
    EXPECT_NE(m_pkFoe2->GetState(), Char::kStateDead) << "not dead at once";
    const BattleDamage& kHit = *rkAction.m_kDamage.front();
    // The pending hit is changed in place: 0x12C with bit 31 added gives 0x8000012C, and its HP
    // drops to 0. The rival is marked as dying but reaches the dead state later, with that hit.
    EXPECT_EQ(kHit.m_uiFlags, 0x8000012Cu);
    EXPECT_EQ(kHit.m_uiHP, 0u);
    EXPECT_EQ(m_pkFoe2->m_bTransparent, 1);

    // Without a pending hit, or with an unlisted killer, the character dies now; an unlisted
    // dead character changes nothing.
    for (std::uint16_t usKiller : {kOwnHandle, kUnlisted}) {
        SCOPED_TRACE(usKiller);
        // The first round leaves the foe dead, so it is stood up again for the second.
        m_pkFoe->SetState(Char::kStateStanding);
        Send(74, DeathBody(kFoeHandle, usKiller));
        EXPECT_EQ(m_pkFoe->GetState(), Char::kStateDead);
    }
    Send(74, DeathBody(kUnlisted, kFoeHandle));
}

TEST_F(GameBattleHitsTest, ThePlayersThirdKillShowsTheKillGuideOnce) {
    // The option block is shared by the process, so its value is kept and put back at the end. The
    // checks in this test are EXPECTs so that the last line is reached; a failing ASSERT would
    // return early and leave the guide on.
    const std::uint8_t ucOptionBefore = GetSystemOptionBlock().m_ucPlayGuideOn;
    GetSystemOptionBlock().m_ucPlayGuideOn = 1;
    m_kGame.ResetPlayGuideState();
    m_kGame.SetPlayGuideListArrived(true);
    const auto Kill = [&] {
        // Full HP and a cleared dying mark make each call a kill of a living target.
        m_pkFoe->SetHP(kMaxHP);
        m_pkFoe->m_bTransparent = 0;
        Send(72, AttackHitBody(kOwnHandle, kFoeHandle, 0, 50, 0, 1));
    };
    const std::int32_t iTopic = static_cast<std::int32_t>(GameFrameWork::kKillGuideTopic);
    Kill();
    Kill();
    EXPECT_EQ(m_kGame.GetKillCount(), 2u);
    // -1 means the topic has not been shown; once shown, the entry holds the topic's own number.
    EXPECT_EQ(m_kGame.GetPlayGuideState()[iTopic], -1);
    Kill();
    EXPECT_EQ(m_kGame.GetKillCount(), GameFrameWork::kKillGuideShown);
    EXPECT_EQ(m_kGame.GetPlayGuideState()[iTopic], iTopic);
    // Later kills never trigger it again, even with the topic unseen.
    m_kGame.ResetPlayGuideState();
    Kill();
    EXPECT_EQ(m_kGame.GetKillCount(), GameFrameWork::kKillGuideShown);
    EXPECT_EQ(m_kGame.GetPlayGuideState()[iTopic], -1);
    GetSystemOptionBlock().m_ucPlayGuideOn = ucOptionBefore;
}

TEST_F(GameBattleHitsTest, CastFailuresShowTheirCodesText) {
    const struct {
        std::uint16_t usCode;
        const char* pcLine;
    } kCases[] = {
        {4032, kTooFarLine},     {4048, kNeedWeaponLine}, {4049, kCastFailedLine},
        {4050, kCastFailedLine}, {4051, kCastFailedLine}, {4053, kCastFailedLine},
        {4054, kCastFailedLine}, {9999, kCastFailedLine},
    };
    // 4032 takes its text from the first text table and 4048 from the second. The other codes,
    // including the unknown 9999, fall back to the general line. Each failure shows exactly one
    // line and sets the cast state to 0.
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.usCode);
        m_kGame.SetActionState(3);
        const std::size_t uiBefore = m_kGame.GetSystemMessages().size();
        DebugOutputCapture kTrace;
        Send(52, Writer().U16(kCase.usCode).Get());
        EXPECT_EQ(LinesFrom(uiBefore), std::vector<std::string>{kCase.pcLine});
        EXPECT_EQ(m_kGame.GetActionState(), 0u);
        EXPECT_NE(kTrace.Text().find("On_NC_BAT_SKILLBASH_CAST_FAIL_ACK\n"), std::string::npos);
    }
}

TEST_F(GameBattleHitsTest, ThePlayersCastStartFillsItsOpenRecord) {
    // kNoKey marks the record as open: the player's cast was started locally and has no key yet.
    BattleAction& rkOpen = KeyedAction(*g_PKMAINCHAR, BattleAction::kNoKey);
    Send(71, Writer().U16(kOwnHandle).U16(kFoeHandle).U8(2).U16(1500).U8(6).U8(9).Get());
    // 9/71 fills the open record instead of adding one. The last byte becomes the key, 1500
    // milliseconds become 1.5 seconds and the start is the published frame time. The 6 goes into
    // the placeholder hit as its extra value.
    EXPECT_EQ(rkOpen.m_usKey, 9u);
    EXPECT_FLOAT_EQ(rkOpen.m_fDuration, 1.5f);
    EXPECT_FLOAT_EQ(rkOpen.m_fStartTime, 10.0f);
    ASSERT_EQ(rkOpen.m_kDamage.size(), 1u);
    const BattleDamage& kPlaceholder = *rkOpen.m_kDamage.front();
    EXPECT_EQ(kPlaceholder.m_uiFlags, BattleDamage::kPlaceholder);
    EXPECT_EQ(kPlaceholder.m_usTarget, kFoeHandle);
    EXPECT_EQ(kPlaceholder.m_uiHPSeq, BattleDamage::kNoHPSeqPlaceholder);
    EXPECT_EQ(kPlaceholder.m_usExtra, 6u);
    EXPECT_EQ(g_PKMAINCHAR->m_kActions.size(), 1u);

    // 9/82 of that cast adds its hits to the record, with the last value 1.
    Send(82, CastHitBody(9, kOwnHandle, 1, {{kFoeHandle, 0x00, 20, 300}}));
    ASSERT_EQ(rkOpen.m_kDamage.size(), 2u);
    EXPECT_EQ(rkOpen.m_kDamage.back()->m_bShowNumber, 1);
    EXPECT_EQ(rkOpen.m_kDamage.back()->m_usExtra, 1u);
}

TEST_F(GameBattleHitsTest, AHitListWhoseCountRunsPastTheBodyAppliesTheEntriesItHolds) {
    const struct {
        const char* pcWhat;
        std::uint16_t usCommand;
        Bytes kBody;
        const char* pcTrace;
    } kCases[] = {
        {"9/57", 57,
         OwnSkillHitBody(kAreaSkill, 3, {{kFoeHandle, 0, 1, 300}, {kFoe2Handle, 0, 2, 300}}),
         "game message 9/57: 3 entries stated, 2 in the body\n"},
        {"9/59", 59,
         OtherSkillHitBody(kFoeHandle, kAreaSkill, 200,
                           {{kFoe2Handle, 0x10, 1, 300}, {kFoeHandle, 0x10, 2, 200}}),
         "game message 9/59: 200 entries stated, 2 in the body\n"},
        {"9/82", 82,
         CastHitBody(3, kFoeHandle, 5, {{kFoe2Handle, 0, 1, 300}, {kOwnHandle, 0, 2, 300}}),
         "game message 9/82: 5 entries stated, 2 in the body\n"},
    };
    // The number of entries read is the smaller of the stated count and what fits after the fixed
    // part. For 9/57 the body is 11 + 2 * 14 + 1 = 40 bytes, and 29 bytes left over hold two whole
    // entries of 14.
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        ResetQueue(*g_PKMAINCHAR);
        ResetQueue(*m_pkFoe);
        KeyedAction(*m_pkFoe, 3);
        // A cut entry at the end is not read either.
        Bytes kBody = kCase.kBody;
        // One stray byte, too short for an entry. Send still expects the whole body to be
        // consumed, this byte included.
        kBody.push_back(0xAB);
        DebugOutputCapture kTrace;
        Send(kCase.usCommand, kBody);
        EXPECT_NE(kTrace.Text().find(kCase.pcTrace), std::string::npos) << kTrace.Text();
        const BattleDamageList* pkList =
            kCase.usCommand == 57   ? &g_PKMAINCHAR->m_kHitGroups.front()->m_kDamage
            : kCase.usCommand == 59 ? &m_pkFoe->m_kHitGroups.front()->m_kDamage
                                    : &m_pkFoe->m_kActions.front()->m_kDamage;
        EXPECT_EQ(pkList->size(), 2u);
    }
}

TEST_F(GameBattleHitsTest, TheMessageTableHoldsTheHandlersWithTheirLeastBodies) {
    const GameDispatchTable& kTable = GetGameDispatchTable();
    // Pairs of command and least body in bytes. For the messages with a hit list the number covers
    // the fixed part and no entry, such as 11 for 9/57, 13 for 9/59 and 5 for 9/82, so a count of
    // 0 is accepted.
    const std::pair<std::uint16_t, std::uint32_t> kCases[] = {
        {52, 2},  {54, 6},  {56, 2}, {57, 11}, {58, 24}, {59, 13}, {61, 2}, {63, 2}, {66, 6},
        {67, 12}, {69, 0},  {71, 9}, {72, 15}, {73, 13}, {74, 4},  {77, 2}, {78, 6}, {79, 8},
        {80, 12}, {81, 14}, {82, 5}, {85, 2},  {86, 2},  {87, 6},  {92, 2}, {93, 2}, {94, 8},
    };
    for (const auto& [usCommand, uiLeast] : kCases) {
        SCOPED_TRACE(usCommand);
        const GameMessageCase* pkCase = kTable.Find(9, usCommand);
        ASSERT_NE(pkCase, nullptr);
        EXPECT_EQ(pkCase->m_eKind, GameMessageCase::KIND_HANDLER);
        EXPECT_EQ(pkCase->m_uiLeastBody, uiLeast);
    }
    // A short body is dropped and consumed; the character's queue stays as it was.
    const Bytes kShort = SkillOnPlayerBody(kFoeHandle, kAreaSkill, 0x01, 40, 300);
    // Called directly and not through Send, because the stated size has to be one byte less than
    // the 24 in the vector. The return value of 23 shows that the dropped body is still taken off
    // the stream.
    EXPECT_EQ(m_kGame.OnNetMessage(9, 58, 23, kShort.data()), 23u);
    EXPECT_TRUE(m_pkFoe->m_kHitGroups.empty());
}

} // namespace
