/*
 * Exercises the rule for a usable charged item and, over the global inventory, the counters and
 * n-th item getters of each area. Before a test the fixture writes a small item table to a
 * temporary folder and loads it, which gives the ids their classes. The tests then fill slots
 * through Put and PutInStore12, keep the returned pointers and compare them with what the getters
 * answer. Inventory and table are shared state, so both are emptied after each test.
 */
#include "client/shell/app/ChargedItems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/services/DataTableHolders.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

// Item ids of the test table: 10 to 19 are charged items (class 4), 20 a class-0 item.
constexpr std::uint16_t kChargedId = 10;
// The id after the last charged one, so a loop from kChargedId up to and including it writes
// eleven rows, the last with class 0.
constexpr std::uint16_t kPlainId = 20;

class ChargedItemsTest : public testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running; TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(m_kFolder.IsValid());
        TableWriter kWriter(ItemInfoHolder::kVersion);
        // The columns must stand in the order and with the sizes in which the records below are
        // filled: 2 + 20 + 80 + 4 + 4 = 110 bytes of fields.
        kWriter.AddColumn("Id", TableColumnType::U16, 2);
        kWriter.AddColumn("Name", TableColumnType::Text, 20);
        kWriter.AddColumn("Reserved", TableColumnType::Text, 80);
        kWriter.AddColumn("Class", TableColumnType::U32, 4);
        kWriter.AddColumn("MaxStack", TableColumnType::U32, 4);
        for (std::uint16_t usId = kChargedId; usId <= kPlainId; usId++) {
            TableRecord kRecord;
            kRecord.U16(usId).Text("Item" + std::to_string(usId), 20).Zeros(80);
            kRecord.U32(usId == kPlainId ? 0 : Item::kChargedClass).U32(1);
            kWriter.AddRecord(kRecord);
        }
        const std::string kPath = m_kFolder.PathOf("ItemInfo.brn");
        ASSERT_TRUE(kWriter.Write(kPath));
        ASSERT_TRUE(ItemInfoHolder::Load(kPath.c_str()));
    }
    void TearDown() override {
        // The slots let go of their items while the item table is still loaded.
        g_kInventory.ClearAll();
        ItemInfoHolder::ReleaseInstance();
    }

    // Make
    //   A new item of that id and charge byte, holding the caller's reference.
    static Item* Make(std::uint16_t usId, std::uint8_t ucCharge) {
        ItemRecord kRecord;
        kRecord.m_usItemId = usId;
        kRecord.m_aucData[0] = ucCharge;
        Item* pkItem = Item::CreateFromRecord(kRecord);
        // ASSERT_NE would not compile here, because it returns without a value and this function
        // returns a pointer.
        EXPECT_NE(pkItem, nullptr);
        return pkItem;
    }

    // Put
    //   Stores a new item of that id and charge byte in a slot of an area (the slot keeps the
    //   only reference).
    using Setter = void (Inventory::*)(Item*, std::uint32_t);
    static Item* Put(Setter pfnSet, std::uint32_t uiSlot, std::uint16_t usId,
                     std::uint8_t ucCharge) {
        Item* pkItem = Make(usId, ucCharge);
        (g_kInventory.*pfnSet)(pkItem, uiSlot);
        // Drops the creator's reference once the slot has its own. The returned pointer is
        // borrowed and good only while the item stays in its slot.
        pkItem->DecRefCount();
        return pkItem;
    }

    // PutInStore12
    //   Put into storage 12 at its index (0-10 the low part, 11 on the high part).
    static Item* PutInStore12(std::uint32_t uiIndex, std::uint16_t usId, std::uint8_t ucCharge) {
        Item* pkItem = Make(usId, ucCharge);
        // SetItem takes the storage type first, so it does not fit Setter and Put cannot be used.
        // Index 11 + 1 is slot 1 of the high part.
        g_kInventory.SetItem(Inventory::kTypeStore12, pkItem, uiIndex);
        pkItem->DecRefCount();
        return pkItem;
    }

    TempFolder m_kFolder;
};

} // namespace

TEST_F(ChargedItemsTest, OnlyPresentClassFourItemsWithAChargeCount) {
    struct Case {
        std::uint16_t m_usId;
        std::uint8_t m_ucCharge;
        bool m_bUsable;
    };
    // 1 and 254 are the ends of the accepted charge range; 0 and 255 just outside it both mean not
    // usable.
    const Case akCases[] = {
        {kChargedId, 1, true},    {kChargedId, 254, true}, {kChargedId, 0, false},
        {kChargedId, 255, false}, {kPlainId, 1, false},
    };
    for (const Case& kCase : akCases) {
        Item* pkItem = Put(&Inventory::SetBagItem, 0, kCase.m_usId, kCase.m_ucCharge);
        EXPECT_EQ(IsUsableChargedItem(pkItem), kCase.m_bUsable)
            << kCase.m_usId << " " << int(kCase.m_ucCharge);
    }
    EXPECT_FALSE(IsUsableChargedItem(nullptr));
}

TEST_F(ChargedItemsTest, CountsAndItemsPerAreaOverATestInventory) {
    // Equipment: slots 3 and 28 usable, slot 5 spent. Bag: slots 0, 100 and 143 usable, slot 7
    // a plain item, slot 8 without charge. House 8: slot 10 usable. House 9: slots 1 and 2.
    Item* pkEquip3 = Put(&Inventory::SetEquipItem, 3, kChargedId, 1);
    Put(&Inventory::SetEquipItem, 5, kChargedId + 1, 255);
    Item* pkEquip28 = Put(&Inventory::SetEquipItem, 28, kChargedId + 2, 9);
    Item* pkBag0 = Put(&Inventory::SetBagItem, 0, kChargedId + 3, 1);
    Put(&Inventory::SetBagItem, 7, kPlainId, 1);
    Put(&Inventory::SetBagItem, 8, kChargedId, 0);
    Item* pkBag100 = Put(&Inventory::SetBagItem, 100, kChargedId + 4, 2);
    Item* pkBag143 = Put(&Inventory::SetBagItem, 143, kChargedId + 5, 3);
    Item* pkHouse8 = PutInStore12(10, kChargedId + 6, 1);
    Item* pkHouse9a = PutInStore12(11 + 1, kChargedId + 7, 1);
    Item* pkHouse9b = PutInStore12(11 + 2, kChargedId + 8, 1);

    // A null counter marks an area that is checked through its getter only.
    struct Area {
        const char* m_pcName;
        std::uint32_t (*m_pfnCount)();
        Item* (*m_pfnGet)(std::uint32_t);
        std::vector<Item*> m_kItems; // in slot order
    };
    // In the combined areas the order matters: equipment before bag, house 8 before house 9.
    const Area akAreas[] = {
        {"equipment", CountChargedItemsEquipment, GetChargedItemEquipment, {pkEquip3, pkEquip28}},
        {"bag", CountChargedItemsBag, GetChargedItemBag, {pkBag0, pkBag100, pkBag143}},
        {"house 8", CountChargedItemsHouse8, GetChargedItemHouse8, {pkHouse8}},
        {"house 9", CountChargedItemsHouse9, GetChargedItemHouse9, {pkHouse9a, pkHouse9b}},
        {"equipment or bag",
         CountChargedItemsEquipmentAndBag,
         GetChargedItemEquipmentOrBag,
         {pkEquip3, pkEquip28, pkBag0, pkBag100, pkBag143}},
        {"house", nullptr, GetChargedItemHouse, {pkHouse8, pkHouse9a, pkHouse9b}},
    };
    for (const Area& kArea : akAreas) {
        if (kArea.m_pfnCount != nullptr) {
            EXPECT_EQ(kArea.m_pfnCount(), kArea.m_kItems.size()) << kArea.m_pcName;
        }
        // The index counts usable items, not slots: bag index 1 is slot 100, past the unusable
        // items in slots 7 and 8.
        for (std::uint32_t i = 0; i < kArea.m_kItems.size(); i++) {
            EXPECT_EQ(kArea.m_pfnGet(i), kArea.m_kItems[i]) << kArea.m_pcName << " " << i;
        }
        // An index equal to the count is one past the last item and gives null.
        EXPECT_EQ(kArea.m_pfnGet(static_cast<std::uint32_t>(kArea.m_kItems.size())), nullptr)
            << kArea.m_pcName;
    }
    // 2 in the equipment, 3 in the bag, 1 in house 8 and 2 in house 9.
    EXPECT_EQ(CountChargedItemsAll(), 8u);
    // n equal to the equipment count is the first charged bag item.
    EXPECT_EQ(GetChargedItemEquipmentOrBag(CountChargedItemsEquipment()), pkBag0);
    EXPECT_EQ(GetChargedItemHouse(CountChargedItemsHouse8()), pkHouse9a);
}

TEST_F(ChargedItemsTest, AnEmptyInventoryHasNoChargedItems) {
    EXPECT_EQ(CountChargedItemsAll(), 0u);
    EXPECT_EQ(GetChargedItemEquipmentOrBag(0), nullptr);
    EXPECT_EQ(GetChargedItemHouse(0), nullptr);
    // An item in the equipment must raise the total without showing up among the house items.
    Put(&Inventory::SetEquipItem, 0, kChargedId, 1);
    EXPECT_EQ(GetChargedItemHouse(0), nullptr);
    EXPECT_EQ(CountChargedItemsAll(), 1u);
}
