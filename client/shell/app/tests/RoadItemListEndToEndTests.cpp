// The zone login's item list end to end: the whole client against the loopback test server on
// its own data file, whose first character owns items of six classes in the bag, the
// equipment and the charged items. After the zone login the player's inventory holds each item
// of the list (4/71) at its own location key, with its class, count and class data.

#include <gtest/gtest.h>

#include <cstdint>

#include "client/characters/Inventory.h"
#include "client/characters/Item.h"
#include "client/characters/ItemClasses.h"
#include "client/shell/app/tests/RoadEndToEndTestSupport.h"

namespace {

class ItemListRoadTest : public RoadEndToEndTest {
protected:
    void TearDown() override {
        g_kInventory.ClearAll();
        RoadEndToEndTest::TearDown();
    }
};

TEST_F(ItemListRoadTest, EndToEndTheZoneLoginsItemListPutsEachItemAtItsKey) {
    ReachGame();
    if (HasFatalFailure()) {
        return;
    }
    // The list: the header and six located items (5 + their data each).
    EXPECT_EQ(CountServerLines("zone0 > 4/71 137"), 1);

    const struct {
        std::uint8_t m_ucStorage;
        std::uint32_t m_uiIndex;
        std::uint16_t m_usId;
        std::uint32_t m_uiClass;
        std::uint32_t m_uiCount;
    } akItems[] = {
        {Inventory::kTypeBag, 0, 5001, 0, 3},     // three hair coupons
        {Inventory::kTypeBag, 1, 5103, 13, 1},    // a card book of two entries
        {Inventory::kTypeBag, 2, 5104, 24, 1},    // a gauge charm holding 500
        {Inventory::kTypeEquip, 12, 101, 5, 1},   // the short sword
        {Inventory::kTypeEquip, 13, 5102, 26, 1}, // the blade suit
        {Inventory::kTypeCharged, 0, 5101, 4, 1}, // the mall potion
    };
    for (const auto& kExpected : akItems) {
        const Item* pkItem = g_kInventory.GetItem(kExpected.m_ucStorage, kExpected.m_uiIndex);
        ASSERT_NE(pkItem, nullptr) << kExpected.m_usId;
        EXPECT_EQ(pkItem->GetItemId(), kExpected.m_usId);
        EXPECT_EQ(pkItem->GetItemClass(), kExpected.m_uiClass) << kExpected.m_usId;
        EXPECT_EQ(pkItem->GetCount(), kExpected.m_uiCount) << kExpected.m_usId;
        // The inventory slot's reference and the inventory window's, whose bag, equipment
        // and compensation slots show every item of the list.
        EXPECT_EQ(pkItem->GetRefCount(), 2u) << "the slot's and its window slot's references";
    }
    EXPECT_EQ(g_kInventory.CountBagItems(), 3u);
    EXPECT_EQ(g_kInventory.CountItemsById(5001), 3u);

    // The class data went into the records as each class reads it.
    const Item* pkBook = g_kInventory.GetBagItem(1);
    EXPECT_EQ(pkBook->GetRecord().m_aucData[0], 2) << "two entries";
    EXPECT_EQ(pkBook->GetRecord().m_aucData[11], 0x12) << "the second entry";
    EXPECT_EQ(g_kInventory.GetBagItem(2)->GetAmount(), 500u);
    const Weapon* pkSword = g_kInventory.GetEquippedWeapon();
    ASSERT_NE(pkSword, nullptr);
    EXPECT_EQ(pkSword->GetUpgradeLevel(), 2);
    ASSERT_NE(pkSword->GetOptionBlock(), nullptr);
    EXPECT_EQ(pkSword->GetOptionBlock()[0], 3) << "the flag and one option";
    EXPECT_EQ(pkSword->GetOptionBlock()[3], 0x0C);
    const Class26Item* pkSuit = g_kInventory.GetEquippedClass26();
    ASSERT_NE(pkSuit, nullptr);
    EXPECT_EQ(pkSuit->GetValue32(), 75u);
    EXPECT_EQ(g_kInventory.GetItem(Inventory::kTypeCharged, 0)->GetRecord().m_aucData[0], 5);
}

} // namespace
