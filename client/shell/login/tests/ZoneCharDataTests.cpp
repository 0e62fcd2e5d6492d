// The character data receivers of the zone login and the zone transfer: each body checked
// against its layout before it is read (a refused one fails its connection and changes
// nothing), the store setting's bound, the charged effects and the gamble amounts.

#include "client/shell/login/ZoneCharData.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/characters/CharManager.h"
#include "client/characters/Inventory.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/shell/ChargedEffectList.h"
#include "client/shell/MainCharZoneData.h"
#include "client/shell/login/tests/ZoneTestSupport.h"
#include "client/windows/status/StoreSetting.h"
#include "client/windows/travel/QuestManager.h"
#include "client/windows/travel/SkillList.h"
#include "engine/core/object/NiRefPtr.h"
#include "testkit/DebugOutputCapture.h"

namespace {

using zone_test::Bytes;
using zone_test::LossCountingConnection;

// A body of uiLength bytes, each its index.
Bytes Counting(std::size_t uiLength) {
    Bytes kBody(uiLength);
    for (std::size_t i = 0; i < uiLength; i++) {
        kBody[i] = static_cast<std::uint8_t>(i);
    }
    return kBody;
}

// A counted body: the u16 count at uiCountOffset of a uiHeader-byte header, then uiEntries
// entries of uiEntrySize bytes.
Bytes Counted(std::uint32_t uiCountOffset, std::uint32_t uiHeader, std::uint16_t usCount,
              std::uint32_t uiEntries, std::uint32_t uiEntrySize) {
    Bytes kBody(uiHeader + uiEntries * uiEntrySize, 0x11);
    kBody[uiCountOffset] = static_cast<std::uint8_t>(usCount & 0xFF);
    kBody[uiCountOffset + 1] = static_cast<std::uint8_t>(usCount >> 8);
    return kBody;
}

struct Received {
    std::uint32_t m_uiConsumed;
    std::uint32_t m_uiLosses;
};

Received Receive(std::uint16_t usDepartment, std::uint16_t usCommand, const Bytes& kBody) {
    NiRefPtr<LossCountingConnection> spConnection = new LossCountingConnection;
    const std::uint8_t ucNone = 0;
    const std::uint8_t* pucBody = kBody.empty() ? &ucNone : kBody.data();
    const auto uiLength = static_cast<std::uint32_t>(kBody.size());
    const std::uint32_t uiConsumed =
        usDepartment == kStoreSettingDepartment && usCommand == kStoreSettingCommand
            ? ReceiveStoreSetting(spConnection, uiLength, pucBody)
            : ReceiveZoneCharData(spConnection, usDepartment, usCommand, uiLength, pucBody);
    return {uiConsumed, spConnection->m_uiLosses};
}

class ZoneCharDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerData::Get().Reset();
        ChargedEffectList::Get().Clear();
        SetStoreSlotCount(5);
    }
    void TearDown() override { SetUp(); }
    DebugOutputCapture m_kLog;
};

// Bodies that break their layout are refused: consumed, the connection failed once.
TEST_F(ZoneCharDataTest, BodiesOutOfLayoutAreRefused) {
    struct Case {
        std::uint16_t m_usCommand;
        Bytes m_kBody;
    };
    const Case akCases[] = {
        {kCharBriefCommand, Counting(96)},
        {kCharBriefCommand, Counting(98)},
        {kShapeCommand, Counting(3)},
        {kShapeCommand, Counting(5)},
        {kStoredRecordsCommand, Counting(5)},
        {kStoredRecordsCommand, Counted(4, 6, 2, 1, 36)},
        {kStoredRecordsCommand, Counted(4, 6, 1, 2, 36)},
        {kSkillIdsCommand, Counting(1)},
        {kSkillIdsCommand, Counted(0, 2, 3, 2, 2)},
        {kChargedEffectsCommand, Counting(1)},
        {kChargedEffectsCommand, Counted(0, 2, 2, 1, 14)},
        {kChargedEffectsCommand, Counted(0, 2, 1, 1, 15)},
        {kGambleAmountsCommand, Counting(15)},
        {kGambleAmountsCommand, Counting(17)},
        {kMainCharCommand, Counting(MainCharZoneData::kSize - 1)},
        {kMainCharCommand, Counting(MainCharZoneData::kSize + 1)},
    };
    for (const Case& kCase : akCases) {
        const Received kResult = Receive(kCharDataDepartment, kCase.m_usCommand, kCase.m_kBody);
        EXPECT_EQ(kResult.m_uiConsumed, kCase.m_kBody.size()) << kCase.m_usCommand;
        EXPECT_EQ(kResult.m_uiLosses, 1u) << kCase.m_usCommand << " " << kCase.m_kBody.size();
    }
    EXPECT_EQ(ChargedEffectList::Get().GetCount(), 0u);
    EXPECT_NE(m_kLog.Text().find("refused 4/74"), std::string::npos);
}

// The store setting: 21 is consumed and changes nothing, 20 is kept, a long body refused.
TEST_F(ZoneCharDataTest, StoreSettingKeepsValuesUpToTwenty) {
    Received kResult = Receive(kStoreSettingDepartment, kStoreSettingCommand, {21});
    EXPECT_EQ(kResult.m_uiConsumed, 1u);
    EXPECT_EQ(kResult.m_uiLosses, 0u);
    EXPECT_EQ(GetStoreSlotCount(), 5);
    kResult = Receive(kStoreSettingDepartment, kStoreSettingCommand, {20});
    EXPECT_EQ(GetStoreSlotCount(), 20);
    kResult = Receive(kStoreSettingDepartment, kStoreSettingCommand, {3, 0});
    EXPECT_EQ(kResult.m_uiConsumed, 2u);
    EXPECT_EQ(kResult.m_uiLosses, 1u);
    EXPECT_EQ(GetStoreSlotCount(), 20);
}

// The charged effects are replaced by the message's records.
TEST_F(ZoneCharDataTest, ChargedEffectsReplaceTheList) {
    Bytes kBody = Counted(0, 2, 2, 2, 14);
    kBody[2] = 0x05; // the first record's key
    const Received kResult = Receive(kCharDataDepartment, kChargedEffectsCommand, kBody);
    EXPECT_EQ(kResult.m_uiConsumed, kBody.size());
    EXPECT_EQ(kResult.m_uiLosses, 0u);
    ASSERT_EQ(ChargedEffectList::Get().GetCount(), 2u);
    EXPECT_EQ(ChargedEffectList::Get().GetHead()->m_uiKey, 0x11111105u);
    // An empty list empties it.
    Receive(kCharDataDepartment, kChargedEffectsCommand, Counted(0, 2, 0, 0, 14));
    EXPECT_EQ(ChargedEffectList::Get().GetCount(), 0u);
}

// Bodies that fit reach their records: the brief (its skill flag bit), the look, the quests,
// the 36-byte records, the skills and their ids (the first 3,001 of 3,005), the main
// character's data and the gamble amounts.
TEST_F(ZoneCharDataTest, BodiesThatFitReachTheirRecords) {
    Bytes kBrief = Counting(kCharBriefSize);
    kBrief[kCharBriefSkillFlagOffset] = 0x03;
    SkillList::GetInstance().SetFlag(false);
    EXPECT_EQ(Receive(4, kCharBriefCommand, kBrief).m_uiLosses, 0u);
    EXPECT_TRUE(SkillList::GetInstance().GetFlag());
    EXPECT_EQ(PlayerData::Get().GetCurrentEntry()->GetBytes()[10], 10);

    EXPECT_EQ(Receive(4, kShapeCommand, {0x84, 2, 3, 4}).m_uiLosses, 0u);
    EXPECT_EQ(PlayerData::Get().GetLook()[0], 0x84);

    QuestManager* pkQuests = QuestManager::Get();
    ASSERT_NE(pkQuests, nullptr);
    EXPECT_EQ(Receive(4, kQuestListCommand, Counting(9)).m_uiLosses, 0u);
    EXPECT_EQ(Receive(4, kQuestDataCommand, Counting(5)).m_uiLosses, 0u);
    EXPECT_EQ(pkQuests->GetQuestList().size(), 9u);
    EXPECT_EQ(pkQuests->GetQuestData().size(), 5u);

    EXPECT_EQ(Receive(4, kStoredRecordsCommand, Counted(4, 6, 2, 2, 36)).m_uiLosses, 0u);
    EXPECT_EQ(PlayerData::Get().GetStoredRecordCount(), 2);

    Bytes kSkills = {3, 0, 0, 0, 0, 1, 0};
    const Bytes kEntry = {0x21, 0x00, 0, 0, 0, 0, 0x21, 0x43, 0, 0, 0, 0};
    kSkills.insert(kSkills.end(), kEntry.begin(), kEntry.end());
    EXPECT_EQ(Receive(4, kSkillListCommand, kSkills).m_uiLosses, 0u);
    EXPECT_TRUE(SkillList::GetInstance().IsActiveLearned(0x21));
    EXPECT_EQ(Receive(4, kSkillListCommand, Counting(8)).m_uiLosses, 1u);

    EXPECT_EQ(Receive(4, kSkillIdsCommand, Counted(0, 2, 3005, 3005, 2)).m_uiLosses, 0u);
    EXPECT_EQ(SkillList::GetInstance().GetIdList().size(), 3001u);

    ASSERT_TRUE(CharManager::GetInstance().CreateMainChar());
    Bytes kMain = Counting(MainCharZoneData::kSize);
    kMain[MainCharZoneData::kHandle] = 0x34;
    kMain[MainCharZoneData::kHandle + 1] = 0x12;
    EXPECT_EQ(Receive(4, kMainCharCommand, kMain).m_uiLosses, 0u);
    EXPECT_EQ(g_PKMAINCHAR->GetHandle(), 0x1234);
    EXPECT_EQ(g_PKMAINCHAR->GetHP(), 0x05040302u);
    // A body of another length changes nothing.
    kMain[MainCharZoneData::kHandle] = 0x35;
    kMain.push_back(0);
    EXPECT_EQ(Receive(4, kMainCharCommand, kMain).m_uiLosses, 1u);
    EXPECT_EQ(g_PKMAINCHAR->GetHandle(), 0x1234);
    CharManager::GetInstance().RemoveEverything();
    // Without a character to take it the body is dropped, the connection kept.
    const Received kDropped = Receive(4, kMainCharCommand, Counting(MainCharZoneData::kSize));
    EXPECT_EQ(kDropped.m_uiConsumed, MainCharZoneData::kSize);
    EXPECT_EQ(kDropped.m_uiLosses, 0u);

    Bytes kAmounts(16, 0);
    kAmounts[0] = 0x10;
    kAmounts[8] = 0x20;
    kAmounts[15] = 0x01;
    EXPECT_EQ(Receive(4, kGambleAmountsCommand, kAmounts).m_uiLosses, 0u);
    EXPECT_EQ(PlayerData::Get().GetGambleCoins(), 0x10);
    EXPECT_EQ(PlayerData::Get().GetGambleAmount2(), 0x0100000000000020);
}

// An inventory body that breaks its own layout is refused by its receiver.
TEST_F(ZoneCharDataTest, InventoryOutOfLayoutIsRefused) {
    EXPECT_EQ(Receive(4, kInventoryCommand, Counting(1)).m_uiLosses, 1u);
}

// Messages that are not character data are left to the framework.
TEST_F(ZoneCharDataTest, OtherMessagesAreNotHandled) {
    EXPECT_EQ(Receive(4, 72, Counting(4)).m_uiConsumed, 0u);
    EXPECT_EQ(Receive(4, 16, Counting(4)).m_uiConsumed, 0u);
    EXPECT_EQ(Receive(5, 56, Counting(97)).m_uiConsumed, 0u);
    EXPECT_EQ(Receive(6, 2, Counting(238)).m_uiConsumed, 0u);
}

} // namespace
