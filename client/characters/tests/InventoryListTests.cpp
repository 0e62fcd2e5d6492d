/*
 * Builds item packets byte by byte and checks how Item and Inventory decode them. The length of an
 * item's data depends on the class in its item table row, so the fixture first writes a small
 * table to a temporary folder and loads it into the shared ItemInfoHolder. Key, Located and List
 * then assemble the bytes, which go either to Item directly or through Inventory::ReceiveItems,
 * and the tests read the results back from the slots. The table has to be loaded before any bytes
 * are parsed, and it is released again after each test.
 */
#include "client/characters/Inventory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/services/DataTableHolders.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

// Item ids named after their class (id 32 has class 32, id 99 has no row).
constexpr std::uint16_t kClasses[] = {0, 4, 5, 11, 13, 15, 17, 25, 32};

// Gives each test a fresh inventory and a table with one row per entry of kClasses. Row ids start
// at 100, so id 99 can stand for an item without a row.
class InventoryListTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_kFolder.IsValid());
        TableWriter kWriter(ItemInfoHolder::kVersion);
        // The column widths must add up to what each record writes below: 2 + 100 + 4 + 4 = 110
        // bytes.
        kWriter.AddColumn("Id", TableColumnType::U16, 2);
        kWriter.AddColumn("Reserved", TableColumnType::Text, 100);
        kWriter.AddColumn("Class", TableColumnType::U32, 4);
        kWriter.AddColumn("MaxStack", TableColumnType::U32, 4);
        for (const std::uint16_t usClass : kClasses) {
            TableRecord kRecord;
            kRecord.U16(Id(usClass)).Zeros(100).U32(usClass).U32(10);
            kWriter.AddRecord(kRecord);
        }
        const std::string kPath = m_kFolder.PathOf("ItemInfo.brn");
        ASSERT_TRUE(kWriter.Write(kPath));
        ASSERT_TRUE(ItemInfoHolder::Load(kPath.c_str()));
    }
    void TearDown() override {
        // The items are dropped while the table is still loaded; m_kInventory itself is destroyed
        // only after TearDown has returned.
        m_kInventory.ClearAll();
        m_kInventory.ClearHouse16();
        ItemInfoHolder::ReleaseInstance();
    }

    // The item id of a class: 100 + the class.
    static std::uint16_t Id(std::uint16_t usClass) {
        return static_cast<std::uint16_t>(100 + usClass);
    }

    // A located item: length byte, key, id, class data.
    static std::vector<std::uint8_t> Located(std::uint16_t usKey, std::uint16_t usId,
                                             std::vector<std::uint8_t> kData,
                                             std::uint8_t ucLength = 0) {
        // Key and id are stored low byte first, so the header is always 5 bytes. The length byte
        // stays 0 except in the class 32 cases: the other classes get their length from their own
        // layout.
        std::vector<std::uint8_t> kBytes = {
            ucLength, static_cast<std::uint8_t>(usKey), static_cast<std::uint8_t>(usKey >> 8),
            static_cast<std::uint8_t>(usId), static_cast<std::uint8_t>(usId >> 8)};
        kBytes.insert(kBytes.end(), kData.begin(), kData.end());
        return kBytes;
    }

    // A list body: count, storage type, flags, then the items.
    static std::vector<std::uint8_t> List(std::uint8_t ucType, std::uint8_t ucFlags,
                                          std::initializer_list<std::vector<std::uint8_t>> kItems) {
        // The count is taken from the items passed in, so a list with a wrong count has to be made
        // by patching byte 0 afterwards.
        std::vector<std::uint8_t> kBody = {static_cast<std::uint8_t>(kItems.size()), ucType,
                                           ucFlags};
        for (const std::vector<std::uint8_t>& kItem : kItems) {
            kBody.insert(kBody.end(), kItem.begin(), kItem.end());
        }
        return kBody;
    }

    // Packs a storage type above a 10-bit slot index: Key(9, 3) is 9 * 1024 + 3 = 9219. An index
    // above 1023 would spill into the type bits.
    static std::uint16_t Key(std::uint8_t ucType, std::uint16_t usIndex) {
        return static_cast<std::uint16_t>(ucType << 10 | usIndex);
    }

    TempFolder m_kFolder;
    Inventory m_kInventory;
};

} // namespace

// Measures each item by itself and then creates it from the same bytes, so that both paths must
// agree on the length. The expected sizes include the 5 header bytes; a truncated item must report
// 0 bytes taken.
TEST_F(InventoryListTest, LocatedItemsTakeTheirClassesWireLength) {
    struct Case {
        const char* m_pcName;
        std::vector<std::uint8_t> m_kBytes;
        bool m_bFits;
        std::size_t m_uiConsumed;
    };
    // Class 4 has 22 fixed bytes, the last of which tells how many options follow. The value 5 is
    // the flag in bit 0 plus 2 in the bits above it, and two options of 3 bytes add 6, giving 5 +
    // 22 + 6 = 33.
    std::vector<std::uint8_t> kClass4(22, 0);
    kClass4[21] = 5; // flag set, two option entries
    kClass4.insert(kClass4.end(), 6, 0xAB);
    // One leading byte decides how much follows: 24 bytes for 0x13 here, so 5 + 1 + 24 = 30.
    std::vector<std::uint8_t> kClass15(1 + 24, 0);
    kClass15[0] = 0x13;
    // A count byte of 2 is followed by two entries of 10 bytes, so 5 + 1 + 20 = 26.
    std::vector<std::uint8_t> kClass13(1 + 20, 0);
    kClass13[0] = 2;
    // Where an item has no data of its own (class 17, id 0xFFFF, an id without a row), the bytes
    // after the header must be left unread. Class 32 instead trusts its length byte: 5 + 3 = 8,
    // and it fails when only 2 of the 3 bytes are there.
    const Case akCases[] = {
        {"class 4 with two options", Located(0, Id(4), kClass4), true, 33},
        {"class 4 short of its options",
         Located(0, Id(4), std::vector<std::uint8_t>(kClass4.begin(), kClass4.end() - 1)), false,
         0},
        {"class 4 short of its count byte", Located(0, Id(4), std::vector<std::uint8_t>(21, 0)),
         false, 0},
        {"class 25: one count byte", Located(0, Id(25), {7}), true, 6},
        {"class 11: one skipped byte", Located(0, Id(11), {7}), true, 6},
        {"class 15 with b = 0x13", Located(0, Id(15), kClass15), true, 30},
        {"class 13 with two entries", Located(0, Id(13), kClass13), true, 26},
        {"class 17: no data", Located(0, Id(17), {}), true, 5},
        {"no item", Located(0, 0xFFFF, {1, 2, 3}), true, 5},
        {"an id without a row", Located(0, 99, {1, 2, 3}), true, 5},
        {"a class above 31 by its length byte", Located(0, Id(32), {1, 2, 3}, 3), true, 8},
        {"a class above 31 short of its length", Located(0, Id(32), {1, 2}, 3), false, 0},
        {"a short header", {0, 0, 0, 0}, false, 0},
    };
    for (const Case& kCase : akCases) {
        std::size_t uiConsumed = 0;
        EXPECT_EQ(
            Item::MeasureLocatedItem(kCase.m_kBytes.data(), kCase.m_kBytes.size(), uiConsumed),
            kCase.m_bFits)
            << kCase.m_pcName;
        if (kCase.m_bFits) {
            EXPECT_EQ(uiConsumed, kCase.m_uiConsumed) << kCase.m_pcName;
        }
        std::uint16_t usLocation = 0;
        // Starts at a value no case expects, so a failing call passes only if it really writes 0.
        std::size_t uiTaken = 99;
        Item* pkItem = Item::CreateFromPacketC(kCase.m_kBytes.data(), kCase.m_kBytes.size(),
                                               usLocation, &uiTaken);
        EXPECT_EQ(uiTaken, kCase.m_uiConsumed) << kCase.m_pcName;
        // A null result is normal here, for truncated bytes as well as for an empty or unknown id.
        // A created item comes with a reference that the caller must give back.
        if (pkItem != nullptr) {
            pkItem->DecRefCount();
        }
    }
}

TEST_F(InventoryListTest, TheRecordKeepsWhatItsClassStores) {
    std::uint16_t usLocation = 0;
    std::size_t uiTaken = 0;
    const std::vector<std::uint8_t> kCounted = Located(Key(9, 3), Id(25), {7});
    Item* pkItem = Item::CreateFromPacketC(kCounted.data(), kCounted.size(), usLocation, &uiTaken);
    ASSERT_NE(pkItem, nullptr);
    EXPECT_EQ(usLocation, Key(9, 3));
    EXPECT_EQ(pkItem->GetCount(), 7u);
    pkItem->DecRefCount();

    // The same data byte 7 that class 25 keeps as its count is consumed but dropped for class 11.
    const std::vector<std::uint8_t> kSkipped = Located(0, Id(11), {7});
    pkItem = Item::CreateFromPacketC(kSkipped.data(), kSkipped.size(), usLocation, &uiTaken);
    ASSERT_NE(pkItem, nullptr);
    EXPECT_EQ(pkItem->GetRecord().m_aucData[0], 0) << "class 11's byte is not stored";
    pkItem->DecRefCount();

    // An empty id still names its location.
    const std::vector<std::uint8_t> kEmpty = Located(Key(8, 12), 0xFFFF, {});
    EXPECT_EQ(Item::CreateFromPacketC(kEmpty.data(), kEmpty.size(), usLocation, &uiTaken), nullptr);
    EXPECT_EQ(usLocation, Key(8, 12));
    EXPECT_EQ(uiTaken, 5u);
}

// The header names storage 9, yet each item is filed by the type and index in its own key. Items
// that find no place, such as the one for storage 7, must not make the whole list fail.
TEST_F(InventoryListTest, ItemsGoWhereTheirOwnKeySays) {
    const std::vector<std::uint8_t> kBody =
        List(9, 0,
             {Located(Key(9, 5), Id(0), {3}), Located(Key(8, 12), Id(0), {4}),
              Located(Key(12, 0), Id(0), {5}), Located(Key(12, 11), Id(0), {6}),
              Located(Key(2, 143), Id(0), {7}), Located(Key(16, 97), Id(0), {8}),
              Located(Key(7, 0), Id(0), {9}), Located(Key(9, 144), Id(0), {10}),
              Located(Key(9, 6), 99, {})});
    ASSERT_TRUE(m_kInventory.ReceiveItems(kBody.data(), kBody.size()));
    ASSERT_NE(m_kInventory.GetBagItem(5), nullptr);
    EXPECT_EQ(m_kInventory.GetBagItem(5)->GetCount(), 3u);
    // Creating the item and storing it must leave one reference in total; an extra one would keep
    // the item alive after its slot is cleared.
    EXPECT_EQ(m_kInventory.GetBagItem(5)->GetRefCount(), 1u) << "the slot's reference alone";
    ASSERT_NE(m_kInventory.GetEquippedItem(12), nullptr);
    EXPECT_EQ(m_kInventory.GetEquippedItem(12)->GetCount(), 4u);
    ASSERT_NE(m_kInventory.GetStore12LowItem(0), nullptr);
    EXPECT_EQ(m_kInventory.GetStore12LowItem(0)->GetCount(), 5u);
    // Storage 12 is split in two: index 11 of the key is index 0 of the high part, while GetItem
    // still takes the unsplit index.
    ASSERT_NE(m_kInventory.GetStore12HighItem(0), nullptr);
    EXPECT_EQ(m_kInventory.GetStore12HighItem(0)->GetCount(), 6u);
    EXPECT_EQ(m_kInventory.GetItem(12, 11), m_kInventory.GetStore12HighItem(0));
    ASSERT_NE(m_kInventory.GetItem(2, 143), nullptr);
    ASSERT_NE(m_kInventory.GetItem(16, 97), nullptr);
    // Storage 7 and the id without a row both yield null, but for different reasons: the first
    // item is valid and has nowhere to go, the second is never created.
    EXPECT_EQ(m_kInventory.GetItem(7, 0), nullptr) << "storage 7 takes nothing";
    EXPECT_EQ(m_kInventory.GetBagItem(6), nullptr) << "an id without a row makes no item";
}

// Bit 0 of the flags decides between adding and replacing. The first two lists use flags 0 and
// pile up in slots 0 and 1; the third uses 1 and leaves only its own item in slot 2.
TEST_F(InventoryListTest, TheClearFlagEmptiesTheHeadersStorageFirst) {
    const std::vector<std::uint8_t> kFirst = List(9, 0, {Located(Key(9, 0), Id(0), {1})});
    const std::vector<std::uint8_t> kAdded = List(9, 0, {Located(Key(9, 1), Id(0), {2})});
    ASSERT_TRUE(m_kInventory.ReceiveItems(kFirst.data(), kFirst.size()));
    ASSERT_TRUE(m_kInventory.ReceiveItems(kAdded.data(), kAdded.size()));
    EXPECT_NE(m_kInventory.GetBagItem(0), nullptr) << "flags 0 add to the storage";
    EXPECT_NE(m_kInventory.GetBagItem(1), nullptr);

    const std::vector<std::uint8_t> kCleared = List(9, 1, {Located(Key(9, 2), Id(0), {3})});
    ASSERT_TRUE(m_kInventory.ReceiveItems(kCleared.data(), kCleared.size()));
    EXPECT_EQ(m_kInventory.GetBagItem(0), nullptr);
    EXPECT_EQ(m_kInventory.GetBagItem(1), nullptr);
    EXPECT_NE(m_kInventory.GetBagItem(2), nullptr);

    // An empty list with the flag only empties.
    const std::vector<std::uint8_t> kEmpty = List(9, 1, {});
    ASSERT_TRUE(m_kInventory.ReceiveItems(kEmpty.data(), kEmpty.size()));
    EXPECT_EQ(m_kInventory.GetBagItem(2), nullptr);
}

// The second item for slot 4 of storage 3 is discarded while the list still counts as received, so
// the count stays 1 rather than becoming 2.
TEST_F(InventoryListTest, AnOccupiedHouseSlotKeepsItsItem) {
    const std::vector<std::uint8_t> kFirst = List(3, 0, {Located(Key(3, 4), Id(0), {1})});
    const std::vector<std::uint8_t> kSecond = List(3, 0, {Located(Key(3, 4), Id(0), {2})});
    ASSERT_TRUE(m_kInventory.ReceiveItems(kFirst.data(), kFirst.size()));
    ASSERT_TRUE(m_kInventory.ReceiveItems(kSecond.data(), kSecond.size()));
    ASSERT_NE(m_kInventory.GetItem(3, 4), nullptr);
    EXPECT_EQ(m_kInventory.GetItem(3, 4)->GetCount(), 1u);
}

// A list has to be checked to its end before anything is touched. Each bad body with a full header
// carries the clear flag, so clearing or storing too early would show up as a lost slot 0 or a
// filled slot 1.
TEST_F(InventoryListTest, ABadListChangesNothing) {
    const std::vector<std::uint8_t> kFirst = List(9, 0, {Located(Key(9, 0), Id(0), {1})});
    ASSERT_TRUE(m_kInventory.ReceiveItems(kFirst.data(), kFirst.size()));
    const std::vector<std::uint8_t> kGood =
        List(9, 1, {Located(Key(9, 1), Id(0), {1}), Located(Key(9, 2), Id(25), {1})});
    // The items must use up the body exactly; a single leftover byte rejects the list.
    std::vector<std::uint8_t> kLong = kGood;
    kLong.push_back(0);
    std::vector<std::uint8_t> kCountTooHigh = kGood;
    // Claims three items where two follow, so the parser runs out of bytes at the third header.
    kCountTooHigh[0] = 3;
    const struct {
        const char* m_pcName;
        std::vector<std::uint8_t> m_kBody;
    } akCases[] = {
        {"one byte short", std::vector<std::uint8_t>(kGood.begin(), kGood.end() - 1)},
        {"one byte long", kLong},
        {"a count past the items", kCountTooHigh},
        {"no header", {2, 9}},
        {"nothing", {}},
    };
    // The cases share one inventory, so slot 0 must survive all of them in turn.
    for (const auto& kCase : akCases) {
        EXPECT_FALSE(m_kInventory.ReceiveItems(kCase.m_kBody.data(), kCase.m_kBody.size()))
            << kCase.m_pcName;
        EXPECT_NE(m_kInventory.GetBagItem(0), nullptr) << kCase.m_pcName << ": not cleared";
        EXPECT_EQ(m_kInventory.GetBagItem(1), nullptr) << kCase.m_pcName << ": nothing stored";
    }
    // A null body is refused even when its stated size is large enough for a header.
    EXPECT_FALSE(m_kInventory.ReceiveItems(nullptr, 5));
}

// Items in storages 16, 15 and 13 arrive in one list, and Clear must empty the last two while
// leaving storage 16 alone.
TEST_F(InventoryListTest, ClearAllKeepsStorageSixteen) {
    const std::vector<std::uint8_t> kBody =
        List(9, 0,
             {Located(Key(16, 0), Id(0), {1}), Located(Key(15, 41), Id(0), {1}),
              Located(Key(13, 0), Id(0), {1})});
    ASSERT_TRUE(m_kInventory.ReceiveItems(kBody.data(), kBody.size()));
    m_kInventory.Clear();
    EXPECT_NE(m_kInventory.GetItem(16, 0), nullptr);
    EXPECT_EQ(m_kInventory.GetItem(15, 41), nullptr);
    EXPECT_EQ(m_kInventory.GetItem(13, 0), nullptr);

    m_kInventory.SetMapChangeFlag(1);
    m_kInventory.ClearMapChangeFlag();
    EXPECT_EQ(m_kInventory.GetMapChangeFlag(), 0);
}
