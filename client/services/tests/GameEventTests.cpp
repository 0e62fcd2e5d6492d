/*
 * Checks how queued game events wait for a monster to die and what they do once applied, and then
 * how ground skill effects are placed and removed. A test builds a message byte by byte and hands
 * it to an event's Create, which queues the event; ProcessGameEvents later applies those that need
 * not wait any longer. Scripted hooks stand in for characters, chat and world and record what
 * reaches them, so the tests compare lists of lines and calls. The area tests take the same path
 * without a queue: Add reads a message, looks up the skill's table row and places its effects at
 * once.
 */
#include "client/services/GameEvents.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/services/DataTableHolders.h"
#include "client/services/GroundSkillEffects.h"
#include "client/services/tests/DataFolder.h"
#include "client/services/tests/EventTestHooks.h"
#include "testkit/ByteBuilder.h"
#include "testkit/DebugOutputCapture.h"

namespace {

// Takes the size from the builder, since messages contain null bytes that would cut a plain text
// short.
std::string AsText(const ByteBuilder& kBytes) {
    return std::string(reinterpret_cast<const char*>(kBytes.Data()), kBytes.Size());
}

// The pointer belongs to the string and is valid only while that string lives unchanged.
const std::uint8_t* Bytes(const std::string& kText) {
    return reinterpret_cast<const std::uint8_t*>(kText.data());
}

// The handles of the scripted characters.
constexpr std::uint16_t kMonster = 300;
constexpr std::uint16_t kPlayer = 301;
constexpr std::uint16_t kNpc = 302;
constexpr std::uint16_t kOtherPlayer = 303;
// Has no entry in the character map, so looking it up finds nobody.
constexpr std::uint16_t kGone = 399;

// Six bytes: the amount in four, then the handle of the character the event waits for in two.
std::string ExpMessage(std::uint32_t uiAmount, std::uint16_t usHandle) {
    ByteBuilder kBytes;
    kBytes.U32(uiAmount).U16(usHandle);
    return AsText(kBytes);
}

std::string DropMessage(std::uint16_t usGroundHandle, std::uint16_t usItemId,
                        std::uint16_t usWaitHandle) {
    ByteBuilder kBytes;
    // Fifteen bytes in all. The handle to wait for stands at offset 12, behind the two ids and two
    // four-byte values. The tests do not check those values or the last byte one by one; they
    // compare the whole message.
    kBytes.U16(usGroundHandle).U16(usItemId).U32(1000).U32(2000).U16(usWaitHandle).U8(1);
    return AsText(kBytes);
}

// A level-up message: the new level, the handle and a parameter block whose five reported
// parameters hold the values.
std::string LevelUpMessage(std::uint8_t ucLevel, std::uint16_t usHandle,
                           const std::uint32_t (&auiValues)[5]) {
    // The block starts as zeros, so anything outside the reported parameters is the same in each
    // message built here.
    std::string kBlock(CharacterHooks::kParameterBlockSize, '\0');
    for (std::size_t i = 0; i < 5; i++) {
        LittleEndian::StoreU32(kBlock.data() + CharacterHooks::kParameterOffsets[i], auiValues[i]);
    }
    // A mark that makes a block taken from the wrong offset differ when it is compared.
    kBlock[0] = 'B';
    ByteBuilder kHead;
    // One byte for the level and two for the handle, so the parameter block begins at offset 3.
    kHead.U8(ucLevel).U16(usHandle);
    return AsText(kHead) + kBlock;
}

class GameEventTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_data.IsValid());
        // The texts are formats: "%+d" prints the sign as well, so a change of 3 reads "+3". The
        // ids tie a text to the experience line, to one of the five parameters or to the name
        // notice.
        ASSERT_TRUE(m_data.Write(
            "TextData.brn",
            TextTable(385, {{ExpEvent::kTextId, "None", "None", "You gained %u experience."},
                            {0xE70707EA, "None", "None", "STR %+d"},
                            {0x93F7FDF7, "None", "None", "DEX %+d"},
                            {0xD8F807F0, "None", "None", "CON %+d"},
                            {0xE1FD07EC, "None", "None", "INT %+d"},
                            {0xDC0B07EB, "None", "None", "MEN %+d"},
                            {NameNoticeEvent::kTextId, "None", "None", "%s has been defeated."}})));
        ASSERT_TRUE(TextDataHolder::Load(m_data.PathOf("TextData.brn").c_str()));
        // The map holds pointers to the fixture's own characters, so a test can change hit points
        // between two frames and the events see it.
        Chars()[kMonster] = &m_kMonster;
        Chars()[kPlayer] = &m_kPlayer;
        Chars()[kNpc] = &m_kNpc;
        Chars()[kOtherPlayer] = &m_kOtherPlayer;
        // The hooks treat this one as the user's own character, which a level-up message concerns.
        m_kHooks.m_kChars.m_pkMainChar = &m_kPlayer;
    }

    std::map<std::uint16_t, TestChar*>& Chars() { return m_kHooks.m_kChars.m_kChars; }
    // Chat lines in the order they were added, each with the number passed along with its text.
    const std::vector<std::pair<std::uint32_t, std::string>>& Lines() const {
        return m_kHooks.m_kChat.m_kLines;
    }
    ChatSink* Chat() { return &m_kHooks.m_kChat; }

    DataFolder m_data;
    ScriptedEventHooks m_kHooks;
    // The one character here that holds events back while its hit points are above zero. The
    // others have hit points too, but events tied to them apply at once.
    TestChar m_kMonster{120, false, false, true, "Wolf"};
    TestChar m_kPlayer{500, true, false, false, "Mira"};
    TestChar m_kNpc{1, false, true, false, "Keeper"};
    // Sixteen letters, exactly as many as a name notice can hold.
    TestChar m_kOtherPlayer{80, true, false, false, "ABCDEFGHIJKLMNOP"};
};

TEST_F(GameEventTest, AnEventWaitsForTheMonstersHitPointsToReachZero) {
    const std::string kMessage = ExpMessage(120, kMonster);
    ASSERT_NE(ExpEvent::Create(Chat(), Bytes(kMessage), kMessage.size()), nullptr);
    // A frame with the monster at 120 hit points: the event stays queued and nothing reaches the
    // hooks.
    ProcessGameEvents();
    EXPECT_EQ(GetGameEventQueue().GetCount(), 1u);
    EXPECT_EQ(m_kHooks.m_kChars.m_iExperienceCalls, 0);
    EXPECT_TRUE(Lines().empty());

    m_kMonster.m_iHP = 0;
    ProcessGameEvents();
    EXPECT_EQ(GetGameEventQueue().GetCount(), 0u);
    EXPECT_EQ(m_kHooks.m_kChars.m_ullExperience, 120u);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0].first, 24u);
    EXPECT_EQ(Lines()[0].second, "You gained 120 experience.");
}

TEST_F(GameEventTest, EventsOfGoneCharactersPlayersAndNpcsApplyOnTheNextFrame) {
    // Three of these handles have a character when the event is created; 399 and 0xFFFF have none.
    // Creation succeeds for all five, because whether to wait is decided when the queue is
    // processed.
    for (const std::uint16_t usHandle : {kMonster, kPlayer, kNpc, kGone, std::uint16_t{0xFFFF}}) {
        // This string ends with its loop pass, before the queue is processed, so an event must
        // keep the values and not the pointer.
        const std::string kMessage = ExpMessage(1, usHandle);
        ASSERT_NE(ExpEvent::Create(Chat(), Bytes(kMessage), kMessage.size()), nullptr);
    }
    Chars().erase(kMonster); // removed before its death was shown
    EXPECT_EQ(GetGameEventQueue().GetCount(), 5u);
    ProcessGameEvents();
    EXPECT_EQ(GetGameEventQueue().GetCount(), 0u);
    // One point from each of the five events, so a lost or doubled event would change the sum.
    EXPECT_EQ(m_kHooks.m_kChars.m_ullExperience, 5u);
}

TEST_F(GameEventTest, EventsOfOneCharacterKeepTheirOrderAndClearDropsThemUnapplied) {
    const std::uint32_t auiValues[5] = {0, 0, 0, 0, 0};
    const std::string kLevelUp = LevelUpMessage(2, kMonster, auiValues);
    const std::string kFirst = ExpMessage(10, kMonster);
    const std::string kSecond = ExpMessage(20, kMonster);
    ASSERT_NE(ExpEvent::Create(Chat(), Bytes(kFirst), kFirst.size()), nullptr);
    ASSERT_NE(LevelUpEvent::Create(Chat(), Bytes(kLevelUp), kLevelUp.size()), nullptr);
    ASSERT_NE(ExpEvent::Create(Chat(), Bytes(kSecond), kSecond.size()), nullptr);
    // The monster is still alive, so this frame must leave the queue and its order untouched.
    ProcessGameEvents();
    NiPointerList<GameEvent*>::Position kPos = GetGameEventQueue().GetEvents().GetHeadPos();
    std::vector<std::uint32_t> kKinds;
    while (kPos != nullptr) {
        // GetNext returns the current event and moves the position on; it becomes null behind the
        // last one.
        kKinds.push_back(GetGameEventQueue().GetEvents().GetNext(kPos)->GetKind());
    }
    // Experience is kind 3 and level-up is kind 1, in the order in which they were created.
    EXPECT_EQ(kKinds, (std::vector<std::uint32_t>{3, 1, 3}));
    // Hit points below zero count as dead just like zero.
    m_kMonster.m_iHP = -5;
    ProcessGameEvents();
    // Three events give two lines: the level-up changes the level but has no changed parameter to
    // report.
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Lines()[0].second, "You gained 10 experience.");
    EXPECT_EQ(Lines()[1].second, "You gained 20 experience.");
    EXPECT_EQ(m_kHooks.m_kChars.m_iLevel, 2);

    m_kMonster.m_iHP = 50;
    ASSERT_NE(ExpEvent::Create(Chat(), Bytes(kFirst), kFirst.size()), nullptr);
    // After this, killing the monster must have no effect. The total stays at 10 + 20 = 30 instead
    // of rising to 40.
    ClearGameEvents();
    EXPECT_EQ(GetGameEventQueue().GetCount(), 0u);
    m_kMonster.m_iHP = 0;
    ProcessGameEvents();
    EXPECT_EQ(m_kHooks.m_kChars.m_ullExperience, 30u);
}

TEST_F(GameEventTest, ALevelUpReportsEachChangedParameterOnce) {
    const std::uint32_t auiStored[5] = {10, 20, 30, 40, 50};
    const std::string kStored = LevelUpMessage(0, 0, auiStored);
    // The head is skipped so that the hook gets only the block, which serves as the old values.
    m_kHooks.m_kChars.SetPlayerParameterBlock(Bytes(kStored) + LevelUpEvent::kBlockOffset);

    // The first value goes from 10 to 13 and the fourth from 40 to 38; the other three stay. The
    // values are unsigned, yet the second difference has to come out as -2.
    const std::uint32_t auiNew[5] = {13, 20, 30, 38, 50};
    const std::string kMessage = LevelUpMessage(7, kPlayer, auiNew);
    ASSERT_NE(LevelUpEvent::Create(Chat(), Bytes(kMessage), kMessage.size()), nullptr);
    ProcessGameEvents();
    EXPECT_EQ(m_kHooks.m_kChars.m_iLevel, 7);
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Lines()[0], (std::pair<std::uint32_t, std::string>{24, "STR +3"}));
    EXPECT_EQ(Lines()[1], (std::pair<std::uint32_t, std::string>{24, "INT -2"}));
    // The new block has replaced the stored one in full, so the next level-up is compared with
    // these values. The message's block starts behind its three-byte head.
    EXPECT_EQ(std::memcmp(m_kHooks.m_kChars.m_kBlock.data(), kMessage.data() + 3, 228), 0);
    EXPECT_EQ(m_kHooks.m_kWorld.m_kCalls,
              (std::vector<std::string>{"node LevelUp", "pool sound 9"}));
    ASSERT_EQ(m_kHooks.m_kWorld.m_kEffectNodes.size(), 1u);
    // The effect hangs on the root node of the user's own character.
    EXPECT_EQ(m_kHooks.m_kWorld.m_kEffectNodes[0], m_kPlayer.GetRootNode());
}

TEST_F(GameEventTest, AnExperienceOfZeroAddsNoLineButStillCounts) {
    const std::string kMessage = ExpMessage(0, kPlayer);
    ASSERT_NE(ExpEvent::Create(Chat(), Bytes(kMessage), kMessage.size()), nullptr);
    ProcessGameEvents();
    EXPECT_TRUE(Lines().empty());
    // The amount of zero is still passed on; only the chat line is left out.
    EXPECT_EQ(m_kHooks.m_kChars.m_iExperienceCalls, 1);

    // Another amount, with a text whose conversions do not fit, shows the text as it stands.
    const std::string kLarge = ExpMessage(0xFFFFFFFFu, kPlayer);
    ASSERT_NE(ExpEvent::Create(Chat(), Bytes(kLarge), kLarge.size()), nullptr);
    // The second event has no chat to write to, so it adds experience but no line. That is why two
    // events give one line below.
    ASSERT_NE(ExpEvent::Create(nullptr, Bytes(kLarge), kLarge.size()), nullptr);
    ProcessGameEvents();
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0].second, "You gained 4294967295 experience.");
    // The sum is 8589934590, which no longer fits into 32 bits, so the total has to be kept wider
    // than the amounts.
    EXPECT_EQ(m_kHooks.m_kChars.m_ullExperience, 2 * 0xFFFFFFFFull);
}

TEST_F(GameEventTest, ADropShowsItsGroundItemAndPlaysAtTheCharacter) {
    const std::string kMessage = DropMessage(4000, 55, kMonster);
    ItemDropEvent* pkDrop = ItemDropEvent::Create(Chat(), Bytes(kMessage), kMessage.size());
    ASSERT_NE(pkDrop, nullptr);
    EXPECT_EQ(pkDrop->GetWaitHandle(), kMonster);
    EXPECT_EQ(pkDrop->GetGroundItemHandle(), 4000);
    EXPECT_EQ(pkDrop->GetItemId(), 55);
    m_kMonster.m_iHP = 0;
    // Three different coordinates, so that the recorded call shows whether the sound plays where
    // the character stands.
    m_kMonster.m_kPosition = NiPoint3(10.0f, 20.0f, 30.0f);
    ProcessGameEvents();
    // The whole message is handed on to show the item on the ground, not just the fields the event
    // reads out.
    EXPECT_EQ(m_kHooks.m_kChars.m_kGroundItems, (std::vector<std::string>{kMessage}));
    EXPECT_EQ(m_kHooks.m_kWorld.m_kCalls, (std::vector<std::string>{"drop sound 55 at 10 20 30"}));

    // Without the character the item is still shown, silently.
    const std::string kOrphan = DropMessage(4001, 56, kGone);
    ASSERT_NE(ItemDropEvent::Create(Chat(), Bytes(kOrphan), kOrphan.size()), nullptr);
    ProcessGameEvents();
    EXPECT_EQ(m_kHooks.m_kChars.m_kGroundItems.size(), 2u);
    // Still the one sound of the first drop: without a character there is no place to play it.
    EXPECT_EQ(m_kHooks.m_kWorld.m_kCalls.size(), 1u);
}

TEST_F(GameEventTest, RemoveQueuedEventsReportsAndOnlyRemovesWhenAsked) {
    const std::string kDrop = DropMessage(4000, 55, kMonster);
    const std::string kOther = DropMessage(4002, 57, kMonster);
    const std::string kExp = ExpMessage(4000, kMonster); // another kind: never matched
    ASSERT_NE(ItemDropEvent::Create(Chat(), Bytes(kDrop), kDrop.size()), nullptr);
    ASSERT_NE(ExpEvent::Create(Chat(), Bytes(kExp), kExp.size()), nullptr);
    ASSERT_NE(ItemDropEvent::Create(Chat(), Bytes(kOther), kOther.size()), nullptr);

    DebugOutputCapture kDebug;
    // With the last argument false the call only answers whether such an event is queued. The
    // start and end counts are logged all the same.
    EXPECT_TRUE(RemoveQueuedEvents(GameEvent::kItemDrop, 4000, false));
    EXPECT_EQ(GetGameEventQueue().GetCount(), 3u);
    EXPECT_EQ(kDebug.Text(), "ItemDrop Queue Delete Start: 3 \nItemDrop Queue Delete End: 3 \n");
    EXPECT_FALSE(RemoveQueuedEvents(GameEvent::kExp, 4000, true)); // kinds without a key
    EXPECT_FALSE(RemoveQueuedEvents(GameEvent::kItemDrop, 4001, true));
    EXPECT_EQ(GetGameEventQueue().GetCount(), 3u);

    kDebug.Clear();
    EXPECT_TRUE(RemoveQueuedEvents(GameEvent::kItemDrop, 4000, true));
    // The line for the removed drop shows its ground handle and, in brackets, how many events are
    // left: 3 before, 2 after.
    EXPECT_EQ(kDebug.Text(), "ItemDrop Queue Delete Start: 3 \nItemDrop Queue Delete: 4000(2) \n"
                             "ItemDrop Queue Delete End: 2 \n");
    m_kMonster.m_iHP = 0;
    ProcessGameEvents();
    // Only the drop that was not removed is shown; the removed one leaves no trace when the
    // monster dies.
    EXPECT_EQ(m_kHooks.m_kChars.m_kGroundItems, (std::vector<std::string>{kOther}));
}

TEST_F(GameEventTest, AnotherCharactersLevelUpStartsItsEffectWhenItExists) {
    ByteBuilder kMessage;
    // The first handle is the character that rose in level, the second the one whose death is
    // waited for.
    kMessage.U16(kOtherPlayer).U16(kMonster);
    ByteBuilder kMissing;
    kMissing.U16(kGone).U16(kMonster);
    ASSERT_NE(OtherLevelUpEvent::Create(Chat(), kMessage.Data(), kMessage.Size()), nullptr);
    // The missing character is not noticed at creation. This event is queued as well, and applying
    // it simply does nothing.
    ASSERT_NE(OtherLevelUpEvent::Create(Chat(), kMissing.Data(), kMissing.Size()), nullptr);
    ProcessGameEvents();
    EXPECT_TRUE(m_kHooks.m_kWorld.m_kCalls.empty());
    m_kMonster.m_iHP = 0;
    ProcessGameEvents();
    // One effect for two events, and no sound: that is played only for the user's own level-up.
    EXPECT_EQ(m_kHooks.m_kWorld.m_kCalls, (std::vector<std::string>{"node LevelUp"}));
    ASSERT_EQ(m_kHooks.m_kWorld.m_kEffectNodes.size(), 1u);
    EXPECT_EQ(m_kHooks.m_kWorld.m_kEffectNodes[0], m_kOtherPlayer.GetRootNode());
    EXPECT_EQ(GetGameEventQueue().GetCount(), 0u);
}

TEST_F(GameEventTest, ANameNoticeCopiesTheNameWithinItsSixteenBytes) {
    // The monster in action is not named; nor is a character that does not exist.
    EXPECT_EQ(NameNoticeEvent::Create(Chat(), kMonster, kMonster), nullptr);
    EXPECT_EQ(NameNoticeEvent::Create(Chat(), kMonster, kGone), nullptr);
    EXPECT_EQ(GetGameEventQueue().GetCount(), 0u);

    // The second argument is the handle to wait for, the third the character to be named.
    NameNoticeEvent* pkNotice = NameNoticeEvent::Create(Chat(), kMonster, kOtherPlayer);
    ASSERT_NE(pkNotice, nullptr);
    // All sixteen letters survive, so the ending null must have a place of its own behind them.
    EXPECT_STREQ(pkNotice->GetName(), "ABCDEFGHIJKLMNOP");
    // Waits for a player and thus applies on the next frame, ahead of the notice queued before it,
    // which still waits for the monster.
    ASSERT_NE(NameNoticeEvent::Create(Chat(), kPlayer, kNpc), nullptr);
    ProcessGameEvents();
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0], (std::pair<std::uint32_t, std::string>{25, "Keeper has been defeated."}));
    m_kMonster.m_iHP = 0;
    ProcessGameEvents();
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Lines()[1].second, "ABCDEFGHIJKLMNOP has been defeated.");
}

// An "ActiveSkillView.brn" row: the id, then the two effect names at 455 and 519.
TableRecord SkillViewRow(std::uint16_t usId, const char* pcFirst, const char* pcSecond,
                         std::size_t uiSize = 583) {
    TableRecord kRow;
    kRow.U16(usId).Zeros(453).Text(pcFirst, 64).Text(pcSecond, 64);
    std::vector<std::uint8_t> kBytes(kRow.Data());
    // With 560 bytes the last 23 of the second name field are cut off. The name "Row" itself is
    // still there, so such a row can be refused only for its length.
    kBytes.resize(uiSize);
    TableRecord kCut;
    kCut.Bytes(kBytes.data(), kBytes.size());
    return kCut;
}

std::string AreaMessage(std::uint16_t usArea, std::uint16_t usSkill, std::uint32_t uiX,
                        std::uint32_t uiY) {
    ByteBuilder kBytes;
    // The fields are the area at offset 0, the skill at 4 and the two coordinates at 6 and 10. The
    // value 0xEEEE fills the places that are not read, so a wrong offset gives a value no test
    // expects.
    kBytes.U16(usArea).U16(0xEEEE).U16(usSkill).U32(uiX).U32(uiY).U16(0xEEEE);
    return AsText(kBytes);
}

class GroundSkillEffectTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_data.IsValid());
        TableWriter kTable(ActiveSkillViewHolder::kVersion);
        kTable.AddRecord(SkillViewRow(77, "AreaFire", "AreaFireEnd"));
        // The row between two whole ones is too short, so both a damaged row and the row behind it
        // can be looked up.
        kTable.AddRecord(SkillViewRow(78, "Short", "Row", 560));
        kTable.AddRecord(SkillViewRow(79, "Burst", "BurstEnd"));
        ASSERT_TRUE(m_data.Write("ActiveSkillView.brn", kTable));
        ASSERT_TRUE(ActiveSkillViewHolder::Load(m_data.PathOf("ActiveSkillView.brn").c_str()));
    }

    std::vector<std::string>& Calls() { return m_kHooks.m_kWorld.m_kCalls; }

    DataFolder m_data;
    ScriptedEventHooks m_kHooks;
};

TEST_F(GroundSkillEffectTest, AnAreaPlacesAndLinksItsTwoEffectsUntilItIsRemoved) {
    GroundSkillEffectList kList;
    const std::string kMessage = AreaMessage(12, 77, 3000, 4000);
    ASSERT_TRUE(kList.Add(Bytes(kMessage), kMessage.size()));
    // Effects are numbered in the order they are placed. The second one is flagged and linked to
    // the first before the first is started, so the link is in place when it begins to run.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"place AreaFire at 3000 4000 7.5",
                                                 "place AreaFireEnd at 3000 4000 7.5", "flag 2",
                                                 "link 1 2", "start 1"}));
    ASSERT_EQ(kList.GetCount(), 1u);
    const GroundSkillEffect* pkEntry = kList.Find(12);
    ASSERT_NE(pkEntry, nullptr);
    EXPECT_EQ(pkEntry->GetSkillId(), 77);
    EXPECT_EQ(pkEntry->GetX(), 3000u);
    EXPECT_EQ(pkEntry->GetY(), 4000u);
    EXPECT_EQ(TestWorldHooks::EffectNumber(pkEntry->m_pkFirst), 1);
    EXPECT_EQ(TestWorldHooks::EffectNumber(pkEntry->m_pkSecond), 2);
    // This skill names two effects, so the third pointer stays null and removal must skip it.
    EXPECT_EQ(pkEntry->m_pkThird, nullptr);

    // Clears the calls made while adding, so that the checks below see only those of the removal.
    Calls().clear();
    kList.Remove(13); // no such area
    EXPECT_TRUE(Calls().empty());
    kList.Remove(12);
    // Both effects are taken out of the world along with the entry.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"remove 1", "remove 2"}));
    EXPECT_EQ(kList.GetCount(), 0u);
    EXPECT_EQ(kList.Find(12), nullptr);
}

TEST_F(GroundSkillEffectTest, ASkillWithoutAWholeRowKeepsNoEntry) {
    GroundSkillEffectList kList;
    // 76 and 500 have no row at all, one below and one above the ids in the table; 78 has a row
    // that is too short.
    for (const std::uint16_t usSkill : {std::uint16_t{76}, std::uint16_t{78}, std::uint16_t{500}}) {
        const std::string kMessage = AreaMessage(1, usSkill, 0, 0);
        EXPECT_FALSE(kList.Add(Bytes(kMessage), kMessage.size())) << usSkill;
    }
    EXPECT_EQ(kList.GetCount(), 0u);
    // The row is checked before anything is placed, so a refused area leaves no effect behind.
    EXPECT_TRUE(Calls().empty());

    // The global list, through the free functions.
    const std::string kMessage = AreaMessage(2, 79, 1, 1);
    ASSERT_TRUE(AddGroundSkillEffect(Bytes(kMessage), kMessage.size()));
    ASSERT_NE(GetGroundSkillEffects().Find(2), nullptr);
    // The free functions share one list for the whole process, so the entry is taken out again for
    // the tests that follow.
    RemoveGroundSkillEffect(2);
    EXPECT_EQ(GetGroundSkillEffects().GetCount(), 0u);
}

} // namespace
