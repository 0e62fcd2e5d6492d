// What the zone login hands to the travel windows' data: the skill block, the learned id list,
// the quick-slot body, the quest messages and the two counters.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/windows/travel/QuestManager.h"
#include "client/windows/travel/ShortCutData.h"
#include "client/windows/travel/SkillList.h"
#include "client/windows/travel/TravelCounters.h"
#include "platform/system/LittleEndian.h"

namespace {

// A skill block: free points, four unread bytes, the count and 12-byte entries.
std::vector<std::uint8_t> SkillBlock(std::uint8_t ucPoints,
                                     std::initializer_list<std::uint16_t> kIds) {
    // The header takes 7 bytes and each entry 12, so two ids make a body of 31 bytes. Whatever is
    // not set below stays 0.
    std::vector<std::uint8_t> kBody(7 + 12 * kIds.size(), 0);
    kBody[0] = ucPoints;
    LittleEndian::StoreU16(&kBody[5], static_cast<std::uint16_t>(kIds.size()));
    std::size_t uiAt = 7;
    for (const std::uint16_t usId : kIds) {
        LittleEndian::StoreU16(&kBody[uiAt], usId);
        // Each byte packs two levels, the lower one in the low four bits: 0x21 holds 1 and then 2,
        // 0x43 holds 3 and then 4.
        kBody[uiAt + 6] = 0x21; // levels 1 and 2
        kBody[uiAt + 7] = 0x43; // levels 3 and 4
        uiAt += 12;
    }
    return kBody;
}

// A 16-bit count followed by the ids 1, 2, 3 and so on. As each id equals its position counted
// from 1, the last id kept tells which part of a long list survived.
std::vector<std::uint8_t> IdList(std::uint16_t usCount) {
    std::vector<std::uint8_t> kBody(2 + 2 * static_cast<std::size_t>(usCount), 0);
    LittleEndian::StoreU16(kBody.data(), usCount);
    for (std::uint16_t i = 0; i < usCount; i++) {
        LittleEndian::StoreU16(&kBody[2 + 2 * std::size_t{i}], static_cast<std::uint16_t>(i + 1));
    }
    return kBody;
}

TEST(LoginDataTest, TheSkillBlockReplacesTheLearnedSkillsOnlyWhenItsLengthFitsItsCount) {
    // The skill list is shared by the whole program, so the test empties it both before it starts
    // and at its end.
    SkillList& kList = SkillList::GetInstance();
    kList.ClearAll();
    // Gives the list a cooldown to lose; otherwise the count of 0 checked below would prove
    // nothing.
    kList.AddCooldown(5);
    const std::vector<std::uint8_t> kBody = SkillBlock(7, {101, 202});
    ASSERT_TRUE(kList.ReceiveSkills(kBody.data(), kBody.size()));
    EXPECT_EQ(kList.GetFreePoints(), 7);
    EXPECT_EQ(kList.GetLearnedCount(), 2u);
    EXPECT_TRUE(kList.IsActiveLearned(202));
    EXPECT_FALSE(kList.IsActiveLearned(303));
    // The four levels come back one per byte with level 1 lowest, so 1, 2, 3, 4 read as
    // 0x04030201.
    EXPECT_EQ(kList.GetEmpowerLevels(101), 0x04030201u);
    EXPECT_EQ(kList.GetCooldownCount(), 0u) << "the cooldowns are emptied";

    // One byte short or long, or a count past the body: refused, nothing changed.
    for (const std::size_t uiLength : {kBody.size() - 1, kBody.size() + 1, std::size_t{6}}) {
        // The refused block carries other points and ids than the accepted one, so even a partial
        // takeover would show. The lengths tried are 30, 32 and 6, and the last ends in the middle
        // of the count.
        std::vector<std::uint8_t> kBad = SkillBlock(9, {303, 404});
        kBad.resize(uiLength, 0);
        EXPECT_FALSE(kList.ReceiveSkills(kBad.data(), kBad.size())) << uiLength;
        EXPECT_EQ(kList.GetFreePoints(), 7);
        EXPECT_TRUE(kList.IsActiveLearned(101));
    }
    kList.ClearAll();
}

TEST(LoginDataTest, TheLearnedIdListKeepsTheFirst3001Ids) {
    SkillList& kList = SkillList::GetInstance();
    // Four ids more than the list keeps. A last id of 3001 shows that the surplus is dropped from
    // the end, not from the front.
    const std::vector<std::uint8_t> kLong = IdList(3005);
    ASSERT_TRUE(kList.ReceiveIdList(kLong.data(), kLong.size()));
    ASSERT_EQ(kList.GetIdList().size(), 3001u);
    EXPECT_EQ(kList.GetIdList().back(), 3001);
    // Three ids need 8 bytes. With 7 the body is refused and the long list stays; with all 8 it
    // replaces the long list rather than adding to it.
    const std::vector<std::uint8_t> kShort = IdList(3);
    EXPECT_FALSE(kList.ReceiveIdList(kShort.data(), kShort.size() - 1));
    EXPECT_EQ(kList.GetIdList().size(), 3001u);
    ASSERT_TRUE(kList.ReceiveIdList(kShort.data(), kShort.size()));
    EXPECT_EQ(kList.GetIdList(), (std::vector<std::uint16_t>{1, 2, 3}));

    kList.AddLevelUp(12);
    kList.ClearLevelUps();
    EXPECT_TRUE(kList.GetLevelUps().empty());
}

TEST(LoginDataTest, TheQuickSlotBodyIsKeptWhenWholeAndItsPackedLengthFits) {
    ShortCutData& kData = ShortCutData::Get();
    kData.Clear();
    std::vector<std::uint8_t> kBody(ShortCutData::kServerBodySize, 0);
    struct Case {
        std::size_t uiLength;
        std::uint32_t uiPacked;
        bool bKept;
    };
    // The packed length sits in the first 4 bytes of the body, which leaves 1020 of the 1024 for
    // the data: 1020 still fits and 1021 does not.
    const Case akCases[] = {{1024, 10, true},
                            {1024, 1020, true},
                            {1024, 1021, false},
                            {1023, 10, false},
                            {1025, 10, false}};
    for (const Case& kCase : akCases) {
        // Starts each case empty, so a body kept by the case before cannot pass for this one's
        // result.
        kData.Clear();
        kBody.assign(kCase.uiLength, 0);
        LittleEndian::StoreU32(kBody.data(), kCase.uiPacked);
        EXPECT_EQ(kData.LoadFromServer(kBody.data(), kBody.size()), kCase.bKept)
            << kCase.uiLength << " " << kCase.uiPacked;
        EXPECT_EQ(kData.HasServerData(), kCase.bKept);
        EXPECT_EQ(kData.GetPackedLength(), kCase.bKept ? kCase.uiPacked : 0u);
    }
    kData.Clear();
}

TEST(LoginDataTest, QuestMessagesAreKeptUntilTheRecordsAreCleared) {
    QuestManager* pkQuests = QuestManager::Get();
    ASSERT_NE(pkQuests, nullptr);
    const std::uint8_t aucList[] = {1, 2, 3};
    const std::uint8_t aucData[] = {9};
    ASSERT_TRUE(pkQuests->ReceiveQuestList(aucList, sizeof(aucList)));
    ASSERT_TRUE(pkQuests->ReceiveQuestData(aucData, sizeof(aucData)));
    EXPECT_EQ(pkQuests->GetQuestList().size(), 3u);
    // A null body with a length other than 0 is refused.
    EXPECT_FALSE(pkQuests->ReceiveQuestList(nullptr, 4));
    // Set before the clearing to show that ClearRecords empties both messages but leaves the clock
    // alone.
    pkQuests->SetClock(12.5f);
    pkQuests->ClearRecords();
    EXPECT_TRUE(pkQuests->GetQuestList().empty());
    EXPECT_TRUE(pkQuests->GetQuestData().empty());
    EXPECT_FLOAT_EQ(pkQuests->GetClock(), 12.5f);
    QuestManager::Release();
}

TEST(LoginDataTest, TheTwoCountersHoldWhatIsSet) {
    SetKingdomQuestTimerValue(600);
    // 70000 does not fit in 16 bits, where it would become 4464, so this also checks that the
    // prison value keeps its full width.
    SetPrisonCountdownValue(70000);
    EXPECT_EQ(GetKingdomQuestTimerValue(), 600);
    EXPECT_EQ(GetPrisonCountdownValue(), 70000u);
    // Both values outlive the test, so they go back to their starting 0.
    SetKingdomQuestTimerValue(0);
    SetPrisonCountdownValue(0);
}

} // namespace
