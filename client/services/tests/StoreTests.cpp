#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/services/GuildStorageStore.h"
#include "client/services/NpcShopLists.h"
#include "client/services/StorageStore.h"
#include "client/services/TradeStore.h"
#include "client/services/tests/StoreTestItems.h"
#include "testkit/ByteBuilder.h"

namespace {

std::string AsText(const ByteBuilder& kBytes) {
    return std::string(reinterpret_cast<const char*>(kBytes.Data()), kBytes.Size());
}

// A storage message: the money halves, the count and the records.
std::string StorageMessage(std::uint64_t ullMoney, std::initializer_list<std::string> kRecords) {
    ByteBuilder kHead;
    kHead.U32(static_cast<std::uint32_t>(ullMoney))
        .U32(static_cast<std::uint32_t>(ullMoney >> 32))
        .U8(static_cast<std::uint8_t>(kRecords.size()));
    std::string kMessage = AsText(kHead);
    for (const std::string& kRecord : kRecords) {
        kMessage += kRecord;
    }
    return kMessage;
}

// A guild storage message: u16, money halves at 2 and 6, the third value at 10, the count at
// 18 and the records.
std::string GuildMessage(std::uint64_t ullMoney, std::uint32_t uiThird,
                         std::initializer_list<std::string> kRecords) {
    ByteBuilder kHead;
    kHead.U16(0)
        .U32(static_cast<std::uint32_t>(ullMoney))
        .U32(static_cast<std::uint32_t>(ullMoney >> 32))
        .U32(uiThird)
        .U32(0xDDDDDDDD)
        .U8(static_cast<std::uint8_t>(kRecords.size()));
    std::string kMessage = AsText(kHead);
    for (const std::string& kRecord : kRecords) {
        kMessage += kRecord;
    }
    return kMessage;
}

class StoreTest : public testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(TestItem::GetLiveCount(), m_iLiveAtStart); }

    // NewItem
    //   A test item whose one reference the test holds.
    static TestItem* NewItem(std::uint16_t usId, std::uint32_t uiCount = 1,
                             std::uint32_t uiMaxStack = 1) {
        TestItem* pkItem = new TestItem(usId, uiCount, uiMaxStack);
        pkItem->IncRefCount();
        return pkItem;
    }

    ScriptedItemHooks m_kHooks;
    int m_iLiveAtStart = TestItem::GetLiveCount();
};

TEST_F(StoreTest, StorageLoadKeepsTheStorageRecordsAndReleasesTheOthers) {
    StorageStore kStore;
    const std::string kMessage = StorageMessage(
        0x0000000500000007ull,
        {PackedRecord(SlotKey(6, 3), 100, 4, 10), PackedRecord(0x2405, 101), // the inventory
         PackedRecord(SlotKey(6, 144), 102),                                 // past the slots
         PackedRecord(SlotKey(6, 143), 0xFFFF),                              // an empty record
         PackedRecord(SlotKey(6, 0), 103)});
    ASSERT_TRUE(kStore.Load(Bytes(kMessage), kMessage.size()));
    EXPECT_EQ(kStore.GetMoney(), 0x0000000500000007ull);
    ASSERT_NE(kStore.GetAt(3), nullptr);
    EXPECT_EQ(kStore.GetAt(3)->GetItemId(), 100);
    EXPECT_EQ(kStore.GetAt(3)->GetCount(), 4u);
    EXPECT_EQ(kStore.GetAt(3)->GetRefCount(), 1u);
    ASSERT_NE(kStore.GetAt(0), nullptr);
    EXPECT_EQ(kStore.GetAt(0)->GetItemId(), 103);
    EXPECT_EQ(kStore.GetAt(5), nullptr);
    EXPECT_EQ(kStore.GetAt(143), nullptr);
    EXPECT_EQ(kStore.GetAt(144), nullptr);
    // The inventory record and the one past the slots left nothing behind.
    EXPECT_EQ(TestItem::GetLiveCount(), m_iLiveAtStart + 2);

    // A second message releases every earlier item and sets the money anew.
    const std::string kNext = StorageMessage(9, {PackedRecord(SlotKey(6, 7), 104)});
    ASSERT_TRUE(kStore.Load(Bytes(kNext), kNext.size()));
    EXPECT_EQ(kStore.GetMoney(), 9u);
    EXPECT_EQ(kStore.GetAt(3), nullptr);
    EXPECT_EQ(kStore.GetAt(0), nullptr);
    ASSERT_NE(kStore.GetAt(7), nullptr);
    EXPECT_EQ(TestItem::GetLiveCount(), m_iLiveAtStart + 1);
}

TEST_F(StoreTest, StorageLoadOfTheInventoryKeyStoresNothing) {
    StorageStore kStore;
    const std::string kMessage = StorageMessage(0, {PackedRecord(0x2405, 55)});
    ASSERT_TRUE(kStore.Load(Bytes(kMessage), kMessage.size()));
    for (std::size_t i = 0; i < StorageStore::kSlotCount; i++) {
        EXPECT_EQ(kStore.GetAt(i), nullptr) << i;
    }
    EXPECT_EQ(TestItem::GetLiveCount(), m_iLiveAtStart);
}

TEST_F(StoreTest, StorageLoadWithoutAFactoryFailsOnItsFirstRecord) {
    const ItemFromPacketHook pfnFactory = SetItemFromPacketHook(nullptr);
    StorageStore kStore;
    const std::string kMessage = StorageMessage(5, {PackedRecord(SlotKey(6, 1), 55)});
    EXPECT_FALSE(kStore.Load(Bytes(kMessage), kMessage.size()));
    EXPECT_EQ(kStore.GetMoney(), 0u);
    const std::string kEmpty = StorageMessage(5, {});
    EXPECT_TRUE(kStore.Load(Bytes(kEmpty), kEmpty.size()));
    EXPECT_EQ(kStore.GetMoney(), 5u);
    SetItemFromPacketHook(pfnFactory);
}

TEST_F(StoreTest, StorageSearchCoversTheSlotsTheExtensionsOpen) {
    const struct {
        std::int32_t iExtensions;
        std::size_t uiUsable;
    } akCases[] = {{0, 72}, {1, 108}, {2, 144}, {3, 144}, {-4, 72}, {0x7FFFFFFF, 144}};
    for (const auto& kCase : akCases) {
        ScriptedItemHooks::SetStorageExtensions(kCase.iExtensions);
        EXPECT_EQ(StorageStore::GetUsableSlotCount(), kCase.uiUsable) << kCase.iExtensions;
    }

    StorageStore kStore;
    TestItem* pkFiller = NewItem(1);
    for (std::size_t i = 0; i < 72; i++) {
        kStore.SetAt(pkFiller, i);
    }
    TestItem* pkNew = NewItem(2);
    ScriptedItemHooks::SetStorageExtensions(0);
    EXPECT_EQ(kStore.FindSlotFor(pkNew), -1); // slots 72 to 143 are not usable
    ScriptedItemHooks::SetStorageExtensions(2);
    EXPECT_EQ(kStore.FindSlotFor(pkNew), 72);
    for (std::size_t i = 72; i < 144; i++) {
        kStore.SetAt(pkFiller, i);
    }
    EXPECT_EQ(kStore.FindSlotFor(pkNew), -1);
    EXPECT_EQ(kStore.FindSlotFor(nullptr), -1);
    EXPECT_EQ(pkFiller->GetRefCount(), 145u);
    kStore.Clear();
    EXPECT_EQ(pkFiller->GetRefCount(), 1u);
    pkFiller->DecRefCount();
    pkNew->DecRefCount();
}

TEST_F(StoreTest, StorageSearchPrefersAPartialStack) {
    StorageStore kStore;
    TestItem* pkOther = NewItem(1);
    for (std::size_t i = 0; i < 3; i++) {
        kStore.SetAt(pkOther, i);
    }
    TestItem* pkStack = NewItem(7, 5, 10);
    kStore.SetAt(pkStack, 50);
    TestItem* pkNew = NewItem(7, 1, 10);
    EXPECT_EQ(kStore.FindSlotFor(pkNew), 50); // before the empty slot 3

    TestItem* pkFull = NewItem(7, 10, 10);
    kStore.SetAt(pkFull, 50); // a full stack takes nothing more
    EXPECT_EQ(pkStack->GetRefCount(), 1u);
    EXPECT_EQ(kStore.FindSlotFor(pkNew), 3);
    TestItem* pkOtherId = NewItem(8, 1, 10);
    kStore.SetAt(pkOtherId, 60);
    EXPECT_EQ(kStore.FindSlotFor(pkNew), 3);

    for (TestItem* pkItem : {pkOther, pkStack, pkNew, pkFull, pkOtherId}) {
        pkItem->DecRefCount();
    }
}

TEST_F(StoreTest, StoringOneItemTwiceAtASlotKeepsItsReferenceCount) {
    StorageStore kStore;
    TestItem* pkItem = NewItem(9);
    kStore.SetAt(pkItem, 10);
    EXPECT_EQ(pkItem->GetRefCount(), 2u);
    kStore.SetAt(pkItem, 10);
    EXPECT_EQ(pkItem->GetRefCount(), 2u);
    kStore.SetAt(pkItem, 144); // ignored
    EXPECT_EQ(pkItem->GetRefCount(), 2u);
    pkItem->DecRefCount(); // the store's is the last reference
    EXPECT_EQ(kStore.GetAt(10)->GetRefCount(), 1u);
    const int iLive = TestItem::GetLiveCount();
    kStore.SetAt(nullptr, 10); // releasing the last reference deletes the item
    EXPECT_EQ(TestItem::GetLiveCount(), iLive - 1);
    EXPECT_EQ(kStore.GetAt(10), nullptr);
}

TEST_F(StoreTest, GuildStorageLoadReadsItsHeadAndKeepsKindFourRecords) {
    GuildStorageStore kStore;
    const std::string kMessage =
        GuildMessage(0x0000000100000002ull, 77,
                     {PackedRecord(SlotKey(4, 35), 200), PackedRecord(SlotKey(4, 36), 201),
                      PackedRecord(SlotKey(6, 1), 202), PackedRecord(SlotKey(4, 0), 203, 3, 5)});
    ASSERT_TRUE(kStore.Load(Bytes(kMessage), kMessage.size()));
    EXPECT_EQ(kStore.GetMoney(), 0x0000000100000002ull);
    EXPECT_EQ(kStore.GetThirdValue(), 77u);
    ASSERT_NE(kStore.GetAt(35), nullptr);
    EXPECT_EQ(kStore.GetAt(35)->GetItemId(), 200);
    ASSERT_NE(kStore.GetAt(0), nullptr);
    EXPECT_EQ(kStore.GetAt(0)->GetCount(), 3u);
    EXPECT_EQ(kStore.GetAt(1), nullptr);
    EXPECT_EQ(kStore.GetAt(36), nullptr);
    EXPECT_EQ(TestItem::GetLiveCount(), m_iLiveAtStart + 2);

    kStore.Remove(35);
    EXPECT_EQ(kStore.GetAt(35), nullptr);
    kStore.Remove(36); // ignored
    TestItem* pkItem = NewItem(5);
    kStore.SetAt(pkItem, 20);
    kStore.SetAt(pkItem, 20);
    kStore.SetAt(pkItem, 36);
    EXPECT_EQ(pkItem->GetRefCount(), 2u);
    kStore.SetMoney(12);
    kStore.Clear();
    EXPECT_EQ(kStore.GetMoney(), 12u);
    EXPECT_EQ(pkItem->GetRefCount(), 1u);
    pkItem->DecRefCount();
}

TEST_F(StoreTest, TradeStoreCountsItsReferencesAndIgnoresSlotsPastEleven) {
    TradeStore kTrade;
    TestItem* pkOwn = NewItem(1);
    TestItem* pkOther = NewItem(2);
    kTrade.SetOwnItem(pkOwn, 4, 33);
    kTrade.SetOtherItem(pkOther, 4);
    kTrade.SetTradeState(0, 1);
    kTrade.SetTradeState(1, 1);
    kTrade.SetTradeState(2, 1);
    kTrade.SetTradeState(3, 1); // no fourth state
    kTrade.SetTradingFlag(1);

    // Slot 12 changes nothing.
    EXPECT_EQ(kTrade.TakeOwnItem(12), -1);
    EXPECT_EQ(kTrade.GetOrigin(12), -1);
    kTrade.SetOwnItem(pkOwn, 12, 5);
    kTrade.SetOtherItem(pkOther, 12);
    kTrade.ClearOtherItem(12);
    EXPECT_EQ(kTrade.GetOwnItem(12), nullptr);
    EXPECT_EQ(kTrade.GetOtherItem(12), nullptr);
    EXPECT_EQ(pkOwn->GetRefCount(), 2u);
    EXPECT_EQ(pkOther->GetRefCount(), 2u);
    EXPECT_EQ(kTrade.GetOwnItem(4), pkOwn);
    EXPECT_EQ(kTrade.GetOrigin(4), 33);

    // Withdrawing hands the origin back and releases the item.
    EXPECT_EQ(kTrade.TakeOwnItem(4), 33);
    EXPECT_EQ(kTrade.GetOwnItem(4), nullptr);
    EXPECT_EQ(pkOwn->GetRefCount(), 1u);

    kTrade.SetOwnItem(pkOwn, 0, 0xFFFFFFF0u);
    EXPECT_EQ(kTrade.GetOrigin(0), 0xFFFFFFF0ll);
    kTrade.Clear();
    EXPECT_EQ(pkOwn->GetRefCount(), 1u);
    EXPECT_EQ(pkOther->GetRefCount(), 1u);
    EXPECT_EQ(kTrade.GetOrigin(0), 0);
    for (std::size_t i = 0; i < 4; i++) {
        EXPECT_EQ(kTrade.GetTradeState(i), 0) << i;
    }
    EXPECT_EQ(kTrade.GetTradingFlag(), 1); // the flag keeps its value
    pkOwn->DecRefCount();
    pkOther->DecRefCount();
}

TEST(NpcShopListsTest, ResetKeepsTheHeaderAndEmptiesEveryList) {
    NpcShopLists kLists;
    const std::uint8_t aucEntry[3] = {1, 2, 3};
    for (std::size_t i = 0; i < NpcShopLists::kGoodsListCount; i++) {
        ASSERT_TRUE(kLists.GetGoodsList(i)->AddEntry(aucEntry));
    }
    for (std::size_t i = 0; i < NpcShopLists::kSkillListCount; i++) {
        ASSERT_TRUE(kLists.GetSkillList(i)->PlaceSkillEntry(0, 9));
    }
    ASSERT_TRUE(kLists.GetFurtherList()->AddEntry(aucEntry));
    EXPECT_EQ(kLists.GetGoodsList(3), nullptr);
    EXPECT_EQ(kLists.GetSkillList(10), nullptr);

    std::uint8_t aucHeader[24];
    for (std::size_t i = 0; i < sizeof(aucHeader); i++) {
        aucHeader[i] = static_cast<std::uint8_t>(i + 1);
    }
    ASSERT_TRUE(kLists.Reset(aucHeader, sizeof(aucHeader)));
    EXPECT_EQ(std::memcmp(kLists.GetHeaderFirstHalf(), aucHeader, 12), 0);
    EXPECT_EQ(std::memcmp(kLists.GetHeaderSecondHalf(), aucHeader + 12, 12), 0);
    for (std::size_t i = 0; i < NpcShopLists::kGoodsListCount; i++) {
        EXPECT_EQ(kLists.GetGoodsCount(i), 0) << i;
        EXPECT_EQ(kLists.GetGoodsEntry(i, 0), nullptr) << i;
    }
    for (std::size_t i = 0; i < NpcShopLists::kSkillListCount; i++) {
        EXPECT_EQ(kLists.GetSkillCount(i), 0) << i;
    }
    EXPECT_EQ(kLists.GetFurtherCount(), 0);
    EXPECT_EQ(kLists.GetGoodsCount(3), 0);
    EXPECT_EQ(kLists.GetSkillEntry(10, 0), nullptr);
}

TEST(NpcShopListsTest, EntriesStopAtTwoHundredAndSkillsStandAtTheirPosition) {
    NpcShopList kList;
    const std::uint8_t aucEntry[3] = {7, 8, 9};
    for (int i = 0; i < 200; i++) {
        ASSERT_TRUE(kList.AddEntry(aucEntry)) << i;
    }
    EXPECT_FALSE(kList.AddEntry(aucEntry));
    EXPECT_EQ(kList.GetCount(), 200);
    EXPECT_NE(kList.GetEntry(199), nullptr);
    EXPECT_EQ(kList.GetEntry(200), nullptr);
    EXPECT_EQ(kList.GetEntry(-1), nullptr);

    NpcShopList kSkills;
    ASSERT_TRUE(kSkills.PlaceSkillEntry(3, 0x1234));
    EXPECT_EQ(kSkills.GetCount(), 4);
    const std::uint8_t aucZero[3] = {0, 0, 0};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(std::memcmp(kSkills.GetEntry(i), aucZero, 3), 0) << i;
    }
    const std::uint8_t aucPlaced[3] = {3, 0x34, 0x12};
    EXPECT_EQ(std::memcmp(kSkills.GetEntry(3), aucPlaced, 3), 0);
    ASSERT_TRUE(kSkills.PlaceSkillEntry(1, 0x0505)); // fills a pad entry
    EXPECT_EQ(kSkills.GetCount(), 4);
    EXPECT_EQ(kSkills.GetEntry(1)[1], 0x05);
    ASSERT_TRUE(kSkills.PlaceSkillEntry(199, 1));
    EXPECT_EQ(kSkills.GetCount(), 200);
    // A position of 200 or more would pad past the list.
    EXPECT_FALSE(kSkills.PlaceSkillEntry(200, 1));
    EXPECT_FALSE(kSkills.PlaceSkillEntry(255, 1));
    EXPECT_EQ(kSkills.GetCount(), 200);
}

} // namespace
