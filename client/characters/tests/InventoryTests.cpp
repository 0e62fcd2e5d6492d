/*
 * Checks how items are built from raw records and how the global inventory holds them. Before each
 * test a fixture writes a small item table into a temporary folder and loads it, because an item
 * takes its class and maximum stack from its table row. The tests then make items from records,
 * put them into the storages of g_kInventory and read reference counts to see who holds what. The
 * inventory and the loaded table outlive a single test, so the tear-down empties the first and
 * then releases the second.
 */
#include "client/characters/Inventory.h"

#include <gtest/gtest.h>

#include <string>

#include "client/services/DataTableHolders.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

// Gives each test a freshly loaded table with ids 1 to 6. The classes are picked so that each kind
// of count and amount occurs once, and one row has a class that makes no item.
class InventoryTest : public testing::Test {
protected:
    void SetUp() override {
        // A failed fatal assertion here keeps the test body from running, so no test works without
        // its table.
        ASSERT_TRUE(m_kFolder.IsValid());
        // Rows: id, index name, class at 102, maximum stack at 106.
        TableWriter kWriter(ItemInfoHolder::kVersion);
        kWriter.AddColumn("Id", TableColumnType::U16, 2);
        kWriter.AddColumn("Name", TableColumnType::Text, 20);
        // This column only fills space: 2 + 20 + 80 = 102 puts the class at its offset, and the
        // class's 4 bytes put the maximum stack at 106.
        kWriter.AddColumn("Reserved", TableColumnType::Text, 80);
        kWriter.AddColumn("Class", TableColumnType::U32, 4);
        kWriter.AddColumn("MaxStack", TableColumnType::U32, 4);
        // Pairs of id and class. Class 32 is one above the highest class, 31, so id 5 has a row
        // and still makes no item.
        const std::uint32_t auiClasses[][2] = {{1, 0}, {2, 1}, {3, 2}, {4, 4}, {5, 32}, {6, 24}};
        for (const auto& auiRow : auiClasses) {
            TableRecord kRecord;
            kRecord.U16(static_cast<std::uint16_t>(auiRow[0]));
            kRecord.Text("Item" + std::to_string(auiRow[0]), 20).Zeros(80);
            // The maximum stack differs from row to row, such as 53 for id 3, so a value read from
            // the wrong row shows up.
            kRecord.U32(auiRow[1]).U32(50 + auiRow[0]);
            kWriter.AddRecord(kRecord);
        }
        const std::string kPath = m_kFolder.PathOf("ItemInfo.brn");
        ASSERT_TRUE(kWriter.Write(kPath));
        ASSERT_TRUE(ItemInfoHolder::Load(kPath.c_str()));
    }
    void TearDown() override {
        // Items point at their table row through GetInfo, so the stored items are let go before
        // the table is.
        g_kInventory.ClearAll();
        ItemInfoHolder::ReleaseInstance();
    }

    TempFolder m_kFolder;
};

// Builds a record from its first four data bytes. Multi-byte fields are little-endian, so 0x10,
// 0x20, 0x30, 0x40 reads as 0x10 in a u8, 0x2010 in a u16 and 0x40302010 in a u32.
ItemRecord RecordOf(std::uint16_t usId, std::uint8_t ucByte0, std::uint8_t ucByte1 = 0,
                    std::uint8_t ucByte2 = 0, std::uint8_t ucByte3 = 0) {
    ItemRecord kRecord;
    kRecord.m_usItemId = usId;
    kRecord.m_aucData[0] = ucByte0;
    kRecord.m_aucData[1] = ucByte1;
    kRecord.m_aucData[2] = ucByte2;
    kRecord.m_aucData[3] = ucByte3;
    return kRecord;
}

} // namespace

TEST_F(InventoryTest, ItemsTakeTheirClassAndCountFromTheirRow) {
    struct Case {
        std::uint16_t m_usId;
        bool m_bMade;
        std::uint32_t m_uiClass;
        std::uint32_t m_uiCount;
        std::uint32_t m_uiAmount;
    };
    // Every case gets the same four data bytes, so differences in count and amount come from the
    // class alone.
    const Case akCases[] = {
        {1, true, 0, 0x10, 0},        // u8 count
        {2, true, 1, 0x2010, 0},      // u16 count
        {3, true, 2, 0x40302010, 0},  // u32 count
        {4, true, 4, 1, 0},           // no count
        {6, true, 24, 1, 0x40302010}, // u32 amount
        {5, false, 0, 0, 0},          // class 32
        {9, false, 0, 0, 0},          // no row
        {0xFFFF, false, 0, 0, 0},     // no item
    };
    for (const Case& kCase : akCases) {
        Item* pkItem = Item::CreateFromRecord(RecordOf(kCase.m_usId, 0x10, 0x20, 0x30, 0x40));
        EXPECT_EQ(pkItem != nullptr, kCase.m_bMade) << kCase.m_usId;
        // A null is either expected or already reported above; skipping it lets the remaining
        // cases run without touching a null item.
        if (pkItem == nullptr) {
            continue;
        }
        // The factory hands over one reference, which belongs to the caller and is given back at
        // the end of the loop body.
        EXPECT_EQ(pkItem->GetRefCount(), 1u);
        EXPECT_EQ(pkItem->GetItemId(), kCase.m_usId);
        EXPECT_EQ(pkItem->GetItemClass(), kCase.m_uiClass);
        EXPECT_EQ(pkItem->GetCount(), kCase.m_uiCount);
        // The slots read the class and amount through the stored-item base.
        const CountedItem* pkCounted = pkItem;
        EXPECT_EQ(pkCounted->GetItemClass(), kCase.m_uiClass);
        EXPECT_EQ(pkCounted->GetAmount(), kCase.m_uiAmount);
        EXPECT_EQ(pkItem->GetMaxStack(), 50u + kCase.m_usId);
        EXPECT_EQ(pkItem->GetRecord().m_aucData[0], 0x10);
        // The item must point at the holder's own row, not at a copy.
        EXPECT_EQ(pkItem->GetInfo(), ItemInfoHolder::Instance()->FindById(kCase.m_usId));
        pkItem->DecRefCount();
    }
}

TEST_F(InventoryTest, AreasHoldAReferenceAndIgnoreIndexesPastTheirEnd) {
    using Getter = Item* (*)(std::uint32_t);
    using Setter = void (*)(Item*, std::uint32_t);
    // Lambdas without captures convert to plain function pointers, which lets areas with different
    // accessors share one table and one loop.
    struct Area {
        Getter m_pfnGet;
        Setter m_pfnSet;
        // The number of slots, and so also the first index that must be ignored.
        std::uint32_t m_uiSlots;
    };
    // Storage 12's two parts are stored by their storage's index, the high part from 11 on.
    const Area akAreas[] = {
        {[](std::uint32_t i) { return g_kInventory.GetEquippedItem(i); },
         [](Item* p, std::uint32_t i) { g_kInventory.SetEquipItem(p, i); }, 29},
        {[](std::uint32_t i) { return g_kInventory.GetBagItem(i); },
         [](Item* p, std::uint32_t i) { g_kInventory.SetBagItem(p, i); }, 144},
        {[](std::uint32_t i) { return g_kInventory.GetStore12LowItem(i); },
         [](Item* p, std::uint32_t i) {
             // From 11 on the index names the high part.
             if (i < Inventory::kStore12LowSlots) {
                 // Passing index 11 on would store the item in the high part and raise its count
                 // to 3, which the past-the-end check would report.
                 g_kInventory.SetItem(Inventory::kTypeStore12, p, i);
             }
         },
         11},
        {[](std::uint32_t i) { return g_kInventory.GetStore12HighItem(i); },
         [](Item* p, std::uint32_t i) {
             // Slot 0 of the high part is index 11 of the storage, and its last slot, 143, is
             // index 154.
             g_kInventory.SetItem(Inventory::kTypeStore12, p, i + Inventory::kStore12LowSlots);
         },
         144},
        {[](std::uint32_t i) { return g_kInventory.GetItem(Inventory::kTypeCharged, i); },
         [](Item* p, std::uint32_t i) { g_kInventory.SetChargedItem(p, i); }, 144},
        {[](std::uint32_t i) { return g_kInventory.GetItem(Inventory::kTypeStore15, i); },
         [](Item* p, std::uint32_t i) { g_kInventory.SetStore15Item(p, i); }, 42},
        {[](std::uint32_t i) { return g_kInventory.GetPremiumActionItem(i); },
         [](Item* p, std::uint32_t i) { g_kInventory.SetStore15Item(p, i); }, 42},
    };
    for (const Area& kArea : akAreas) {
        Item* pkItem = Item::CreateFromRecord(RecordOf(4, 1));
        ASSERT_NE(pkItem, nullptr);
        kArea.m_pfnSet(pkItem, kArea.m_uiSlots - 1);
        kArea.m_pfnSet(pkItem, kArea.m_uiSlots); // past the end
        // One reference is the caller's and one the area's. A write past the end that was kept
        // would make it 3.
        EXPECT_EQ(pkItem->GetRefCount(), 2u) << kArea.m_uiSlots;
        EXPECT_EQ(kArea.m_pfnGet(kArea.m_uiSlots - 1), pkItem);
        EXPECT_EQ(kArea.m_pfnGet(kArea.m_uiSlots), nullptr);
        // The first slot must still be empty, which shows that the index did not wrap round or get
        // clamped to 0.
        EXPECT_EQ(kArea.m_pfnGet(0), nullptr);
        // Storing null empties the slot and gives back the area's reference.
        kArea.m_pfnSet(nullptr, kArea.m_uiSlots - 1);
        EXPECT_EQ(pkItem->GetRefCount(), 1u);
        // Fills a slot again so that ClearAll has a reference to release.
        kArea.m_pfnSet(pkItem, 0);
        g_kInventory.ClearAll();
        EXPECT_EQ(pkItem->GetRefCount(), 1u);
        pkItem->DecRefCount();
    }
}

// The in-game code's slot accessors: the MiniHouse pages by kind and the bag slots' icons.
class GameWindowsInventoryAccessorTest : public InventoryTest {};

TEST_F(GameWindowsInventoryAccessorTest, KindsOutsideTheHousePagesAndIndexesPastThemAreNull) {
    Item* pkItem = Item::CreateFromRecord(RecordOf(4, 1));
    ASSERT_NE(pkItem, nullptr);
    for (const std::uint8_t ucKind : {Inventory::kTypeHouse3, Inventory::kTypeHouse13,
                                      Inventory::kTypeHouse14, Inventory::kTypeHouse16}) {
        // The same item goes into four pages, so several slots hold it at once until the clearing
        // below.
        ASSERT_TRUE(g_kInventory.SetHouseItem(ucKind, 0, pkItem)) << int(ucKind);
        EXPECT_EQ(g_kInventory.GetItemByKind(ucKind, 0), pkItem) << int(ucKind);
        EXPECT_EQ(g_kInventory.GetItemByKind(ucKind, 99), nullptr) << int(ucKind);
    }
    // Kind 4 and the other storages hold items, but are no house page.
    g_kInventory.SetBagItem(pkItem, 0);
    // Bag slot 0 is filled at this point, so null for the bag comes from its kind and not from an
    // empty slot.
    for (const std::uint8_t ucKind :
         {std::uint8_t{4}, Inventory::kTypeBag, Inventory::kTypeEquip}) {
        EXPECT_EQ(g_kInventory.GetItemByKind(ucKind, 0), nullptr) << int(ucKind);
    }
    EXPECT_EQ(g_kInventory.GetBagItem(144), nullptr);
    EXPECT_EQ(g_kInventory.GetEquippedItem(29), nullptr);
    g_kInventory.ClearAll();
    g_kInventory.ClearHouse16();
    // After both clears only the caller's reference may remain; a page left filled would keep the
    // count higher.
    EXPECT_EQ(pkItem->GetRefCount(), 1u);
    pkItem->DecRefCount();
}

TEST_F(GameWindowsInventoryAccessorTest, EverySlotIconSetCountsAndHoldsOneReference) {
    NiRefPtr<NiPixelData> spPixels = new NiPixelData(2, 2, NiPixelFormat::RGBA32, 1);
    const NiTexture::FormatPrefs kPrefs(NiTexture::FormatPrefs::PIX_DEFAULT,
                                        NiTexture::FormatPrefs::ALPHA_DEFAULT,
                                        NiTexture::FormatPrefs::MIP_NO);
    NiRefPtr<NiSourceTexture> spIcon = NiSourceTexture::CreateFromPixelData(spPixels, kPrefs);
    ASSERT_NE(spIcon, nullptr);
    // Both numbers are compared with a starting value, since the test's own pointer already counts
    // and the inventory's change counter may have moved in earlier tests.
    const std::uint32_t uiRefs = spIcon->GetRefCount();
    const std::uint32_t uiChanges = g_kInventory.GetIconChangeCount();

    // Index 143 is the last of the 144 bag slots. Setting the same icon twice must move the change
    // counter by two but leave just one reference in the slot.
    g_kInventory.SetSlotIcon(spIcon, 143);
    g_kInventory.SetSlotIcon(spIcon, 143);
    EXPECT_EQ(g_kInventory.GetIconChangeCount(), uiChanges + 2) << "the same icon counts too";
    EXPECT_EQ(spIcon->GetRefCount(), uiRefs + 1);
    EXPECT_EQ(g_kInventory.GetSlotIcon(143), spIcon);

    g_kInventory.SetSlotIcon(spIcon, 144);
    EXPECT_EQ(g_kInventory.GetIconChangeCount(), uiChanges + 2) << "past the bag: nothing";
    EXPECT_EQ(g_kInventory.GetSlotIcon(144), nullptr);

    // Null takes the icon out of the slot, and the reference count falls back to its starting
    // value.
    g_kInventory.SetSlotIcon(nullptr, 143);
    EXPECT_EQ(spIcon->GetRefCount(), uiRefs);
    // One icon is put back so that ClearSlotIcons has something to release.
    g_kInventory.SetSlotIcon(spIcon, 0);
    g_kInventory.ClearSlotIcons();
    EXPECT_EQ(g_kInventory.GetSlotIcon(0), nullptr);
    EXPECT_EQ(spIcon->GetRefCount(), uiRefs);
}
