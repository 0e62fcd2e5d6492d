// The inventory's lookups, counts, equipment rules and stores over the test game's tables: the
// unlocked bag slots by the bag's extensions, the stack slot and the room for an item, the
// counts by id and by index name, the finds, the equipment rules and the weapon requirement
// table, the costume's charge, the routing of SetItem and SetHouseItem with their counts, the
// storage-12 lookups, the clears, and the item list's bytes taken.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "client/characters/Inventory.h"
#include "client/characters/tests/InventoryTestData.h"

namespace {

using namespace inventory_test;
using Bytes = std::vector<std::uint8_t>;

// Gives every test a fresh Inventory over the small item tables that InventoryTestData writes and
// loads. Tests place items through the helpers below or through the inventory's own setters, then
// compare its answers with tables of expected values. Since the helpers hand back a counted
// pointer, a test can also tell from the reference count whether a slot holds, refused or let go
// of an item. The tables must be loaded before any item is made, and the storages are emptied
// after each test while those tables still exist.
class InventoryRulesTest : public testing::Test {
protected:
    // The data's constructor reports a failed load without stopping anything; the fatal assertion
    // here keeps the test body from running without its tables.
    void SetUp() override { ASSERT_TRUE(m_kData.IsLoaded()); }

    void TearDown() override {
        m_kInventory.ClearAll();
        // ClearAll leaves storage 16 filled, as TheClearsEmptyTheirStorages checks, so it needs
        // its own clear.
        m_kInventory.ClearHouse16();
    }

    // Bag / Equip
    //   A new item of the id in that bag / equipment slot; the slot holds the only reference
    //   besides the one returned.
    NiRefPtr<Item> Bag(std::uint32_t uiSlot, std::uint16_t usId, std::uint8_t ucCount = 1) {
        // The count goes in as the first class data byte. For a stacking item that is the stack
        // size, so Bag(3, kPotion, 5) is a stack of 5; for a costume it is the low byte of its
        // charge. Make has already dropped the factory's reference, so the count is 2 once the
        // slot has stored the item.
        NiRefPtr<Item> spItem = InventoryTestData::Make(usId, {ucCount});
        m_kInventory.SetBagItem(spItem, uiSlot);
        return spItem;
    }
    NiRefPtr<Item> Equip(std::uint32_t uiSlot, std::uint16_t usId, std::uint8_t ucCount = 1) {
        NiRefPtr<Item> spItem = InventoryTestData::Make(usId, {ucCount});
        m_kInventory.SetEquipItem(spItem, uiSlot);
        return spItem;
    }

    // FillBag
    //   Rings in every bag slot but the ones listed.
    void FillBag(std::vector<std::uint32_t> kFree = {}) {
        // Runs over the whole bag, locked pages included. Rings do not stack, so each fills one
        // slot and leaves no room for another. A listed slot is skipped, not emptied: it keeps
        // whatever it held.
        for (std::uint32_t i = 0; i < Inventory::kBagSlots; i++) {
            if (std::find(kFree.begin(), kFree.end(), i) == kFree.end()) {
                Bag(i, kRing);
            }
        }
    }

    // The row belongs to the holder that m_kData loads and releases, so the pointer must not be
    // kept beyond the test.
    static const std::uint8_t* Row(std::uint16_t usId) {
        return ItemInfoHolder::Instance()->FindById(usId);
    }

    // Must stay declared before m_kInventory: members are destroyed in reverse order, so the
    // tables and the charged-effect hook outlive the inventory and its items.
    InventoryTestData m_kData;
    Inventory m_kInventory;
};

} // namespace

TEST_F(InventoryRulesTest, TheBagsExtensionsUnlockItsSlots) {
    // The unlocked slots are 48 plus 24 for each extension, held between 48 and 144: 1 gives 72, 4
    // gives 48 + 96 = 144, 5 would give 168 and stays at 144, and -2 counts as 0. The stack slot,
    // the full flag and the free count all stop at that limit.
    const struct {
        std::int32_t m_iExtensions;
        std::uint32_t m_uiUnlocked;
        int m_iStackSlot; // with slots 0-47 full and slot 50 empty
        bool m_bFull;
        std::uint32_t m_uiFree;
    } akCases[] = {
        {0, 48, -1, true, 0},   // slot 50 is locked
        {1, 72, 50, false, 1},  // one page more
        {4, 144, 50, false, 1}, // the whole bag
        {5, 144, 50, false, 1}, // never more than the bag
        {-2, 48, -1, true, 0},  // no extension at all
    };
    // Slot 50 lies just past the 48 slots of a bag without extensions, so it is locked in the
    // cases for 0 and -2 and the one free slot in the others.
    FillBag({50});
    // This potion is never stored, and the bag holds no other, so FindStackSlot can answer nothing
    // but the empty slot or -1.
    const NiRefPtr<Item> spPotion = InventoryTestData::Make(kPotion, {1});
    for (const auto& kCase : akCases) {
        // The inventory is not refilled between cases; the new value must show in the very next
        // call, so a limit remembered from an earlier case would fail here.
        InventoryTestData::SetBagExtensions(kCase.m_iExtensions);
        EXPECT_EQ(m_kInventory.GetUnlockedBagSlots(), kCase.m_uiUnlocked) << kCase.m_iExtensions;
        EXPECT_EQ(m_kInventory.FindStackSlot(spPotion), kCase.m_iStackSlot) << kCase.m_iExtensions;
        EXPECT_EQ(m_kInventory.IsBagFull(), kCase.m_bFull) << kCase.m_iExtensions;
        EXPECT_EQ(m_kInventory.CountFreeBagSlots(), kCase.m_uiFree) << kCase.m_iExtensions;
        // The room for an item looks at the whole bag whatever is unlocked.
        EXPECT_TRUE(m_kInventory.HasRoomFor(kPotion)) << kCase.m_iExtensions;
    }
}

TEST_F(InventoryRulesTest, AStackWithRoomComesBeforeAnEmptySlot) {
    Bag(0, kRing);
    Bag(1, kRing);
    // Potions stack to 10, so this stack can't take another. With rings in slots 0 and 1, the
    // answer falls to slot 2, the first empty one.
    Bag(10, kPotion, 10); // full
    const NiRefPtr<Item> spPotion = InventoryTestData::Make(kPotion, {1});
    EXPECT_EQ(m_kInventory.FindStackSlot(spPotion), 2) << "a full stack takes no more";
    // Slot 30 comes after the empty slot 2, yet it wins because 4 of 10 leaves room. The bag
    // therefore has to be searched for an open stack before an empty slot is accepted.
    Bag(30, kPotion, 4);
    EXPECT_EQ(m_kInventory.FindStackSlot(spPotion), 30);
    EXPECT_EQ(m_kInventory.FindStackSlot(nullptr), -1);
    // An item that does not stack goes to the first empty slot.
    EXPECT_EQ(m_kInventory.FindStackSlot(InventoryTestData::Make(kRing)), 2);
}

TEST_F(InventoryRulesTest, TheRoomForAnItemLooksAtAllOfTheBag) {
    // Slot 100 lies beyond the 48 unlocked slots, which makes HasRoomFor and IsBagFull disagree on
    // the same bag: there is room for a ring although the bag counts as full.
    FillBag({100});
    EXPECT_EQ(m_kInventory.GetUnlockedBagSlots(), 48u);
    EXPECT_TRUE(m_kInventory.HasRoomFor(kRing)) << "slot 100 is empty, though locked";
    EXPECT_TRUE(m_kInventory.IsBagFull());
    Bag(100, kPotion, 9);
    EXPECT_TRUE(m_kInventory.HasRoomFor(kPotion)) << "9 of 10";
    EXPECT_FALSE(m_kInventory.HasRoomFor(kRing));
    // Replaces the stack of 9 in the same slot. With 10 of 10 there and rings everywhere else,
    // neither an open stack nor an empty slot remains.
    Bag(100, kPotion, 10);
    EXPECT_FALSE(m_kInventory.HasRoomFor(kPotion)) << "10 of 10";
    // Counts occupied slots, not stack sizes, and includes the locked ones: 143 rings and one
    // stack of potions.
    EXPECT_EQ(m_kInventory.CountBagItems(), 144u);
}

TEST_F(InventoryRulesTest, CountsByIdAndByIndexName) {
    Bag(3, kPotion, 5);
    // Slot 90 is locked in this bag, but its 7 potions are still counted.
    Bag(90, kPotion, 7);
    Equip(4, kPotion, 2);
    Bag(0, kRing);
    Bag(1, kRing);
    Bag(143, kRing);
    Equip(5, kRing);
    Bag(20, kStatReset, 3);
    Bag(21, kStatReset, 4);
    Bag(22, kSkillReset, 2);
    // CountItemsById adds up the bag alone, a non-stacking item counting as one: potions give 5 +
    // 7 = 12, rings 3 without the worn one. CountStackedById adds the equipment, 12 + 2 = 14, but
    // answers 0 for an item that does not stack, however many there are.
    const struct {
        std::uint16_t m_usId;
        std::uint32_t m_uiInBag;
        std::uint32_t m_uiStacked;
    } akCases[] = {
        {kPotion, 12, 14}, // stacks of 5 and 7 in the bag, 2 more in the equipment
        {kRing, 3, 0},     // three copies of an item that does not stack
        {kStatReset, 7, 7},
        {kSword, 0, 0},
    };
    for (const auto& kCase : akCases) {
        EXPECT_EQ(m_kInventory.CountItemsById(kCase.m_usId), kCase.m_uiInBag) << kCase.m_usId;
        EXPECT_EQ(m_kInventory.CountStackedById(kCase.m_usId), kCase.m_uiStacked) << kCase.m_usId;
    }
    // Eight slots are occupied: 0, 1, 3, 20, 21, 22, 90 and 143. The stack sizes and the two
    // equipped items don't enter into it.
    EXPECT_EQ(m_kInventory.CountBagItems(), 8u);
    EXPECT_EQ(m_kInventory.CountStatResetItems(), 7u);
    EXPECT_EQ(m_kInventory.CountSkillResetItems(), 2u);
}

TEST_F(InventoryRulesTest, FindsLookAtTheEquipmentFirstAndAtBagKeys) {
    const NiRefPtr<Item> spBagRing = Bag(0, kRing);
    EXPECT_EQ(m_kInventory.FindItemById(kRing), spBagRing);
    // The bag's ring stays where it is, so the changed answer shows that the equipment is searched
    // before the bag.
    const NiRefPtr<Item> spWornRing = Equip(28, kRing);
    EXPECT_EQ(m_kInventory.FindItemById(kRing), spWornRing);
    EXPECT_EQ(m_kInventory.FindItemById(kPotion), nullptr);
    EXPECT_EQ(m_kInventory.FindItemById(0xFFFF), nullptr);

    // An arbitrary value that no lookup here would produce, so any write to the key by a failed
    // search shows up.
    std::uint16_t usKey = 0x1111;
    EXPECT_FALSE(m_kInventory.FindLicenseClearItem(usKey));
    EXPECT_FALSE(m_kInventory.FindMVaultItem(usKey));
    EXPECT_EQ(usKey, 0x1111) << "the key stays when nothing is found";
    Bag(7, kLicense);
    Bag(9, kVaultKey);
    Bag(12, kLicense);
    ASSERT_TRUE(m_kInventory.FindLicenseClearItem(usKey));
    // A key is the storage type shifted left by 10, plus the slot: 9 << 10 is 0x2400, and slot 7
    // makes 0x2407. The second license in slot 12 would give 0x240C, so the lowest slot wins.
    EXPECT_EQ(usKey, 0x2407);
    ASSERT_TRUE(m_kInventory.FindMVaultItem(usKey));
    EXPECT_EQ(usKey, 0x2409);
}

TEST_F(InventoryRulesTest, HouseItemsAreFoundByTheKeyInTheirRecord) {
    // The key is the u16 at record offset 3 (class data bytes 1 and 2).
    const auto kMake = [](std::uint16_t usKey) {
        // The key is written low byte first: 0x1234 becomes the class data 0, 0x34, 0x12.
        return InventoryTestData::Make(
            kRing, {0, static_cast<std::uint8_t>(usKey), static_cast<std::uint8_t>(usKey >> 8)});
    };
    const NiRefPtr<Item> spIn3 = kMake(0x1234);
    const NiRefPtr<Item> spIn16 = kMake(0x1234);
    const NiRefPtr<Item> spIn14 = kMake(0x5555);
    const NiRefPtr<Item> spInBag = kMake(0x7777);
    // Storage 16 is filled before storage 3 with an item of the same key, so the later answer from
    // storage 3 comes from the search order and not from the order of storing.
    ASSERT_TRUE(m_kInventory.SetHouseItem(Inventory::kTypeHouse16, 0, spIn16));
    ASSERT_TRUE(m_kInventory.SetHouseItem(Inventory::kTypeHouse3, 97, spIn3));
    ASSERT_TRUE(m_kInventory.SetHouseItem(Inventory::kTypeHouse14, 40, spIn14));
    m_kInventory.SetBagItem(spInBag, 0);
    EXPECT_EQ(m_kInventory.FindHouseItemByKey(0x1234), spIn3) << "storage 3 before 16";
    EXPECT_EQ(m_kInventory.FindHouseItemByKey(0x5555), spIn14);
    EXPECT_EQ(m_kInventory.FindHouseItemByKey(0x7777), nullptr) << "the bag is no house";
    m_kInventory.ClearHouseItems();
    EXPECT_EQ(m_kInventory.FindHouseItemByKey(0x1234), nullptr);
    // The local pointer holds the one reference left, so clearing the houses has released storage
    // 16 as well.
    EXPECT_EQ(spIn16->GetRefCount(), 1u);
}

TEST_F(InventoryRulesTest, TheWeaponAndTheCostumeComeFromTheirSlots) {
    EXPECT_EQ(m_kInventory.GetEquippedWeapon(), nullptr);
    EXPECT_EQ(m_kInventory.GetEquippedClass26(), nullptr);
    // A ring is class 9, not a weapon. The setter accepts it in the weapon slot all the same, so
    // the lookup has to check the class and go on to the left hand.
    Equip(Inventory::kWeaponSlot, kRing);
    const NiRefPtr<Item> spLeft = Equip(Inventory::kLeftHandSlot, kBow);
    EXPECT_EQ(m_kInventory.GetEquippedWeapon(), spLeft) << "slot 12 holds no weapon";
    // Takes the ring's place in slot 12. With a weapon in both hands, slot 12 is preferred to the
    // left hand; the costume slots below follow the same order.
    const NiRefPtr<Item> spRight = Equip(Inventory::kWeaponSlot, kSword);
    EXPECT_EQ(m_kInventory.GetEquippedWeapon(), spRight);

    const NiRefPtr<Item> spLeftSuit = Equip(Inventory::kLeftHandCostumeSlot, kBowSuit);
    EXPECT_EQ(m_kInventory.GetEquippedClass26(), spLeftSuit);
    const NiRefPtr<Item> spSuit = Equip(Inventory::kWeaponCostumeSlot, kSwordSuit);
    EXPECT_EQ(m_kInventory.GetEquippedClass26(), spSuit);
    Equip(Inventory::kWeaponCostumeSlot, kShield);
    EXPECT_EQ(m_kInventory.GetEquippedClass26(), spLeftSuit) << "slot 13 holds no costume";
}

TEST_F(InventoryRulesTest, TheEquipmentRulesCompareTheCostumeWithWhatIsEquipped) {
    // Classes 5, 7 and 26 are ruled; the ring's class 9 is not, and a null row answers false.
    EXPECT_TRUE(Inventory::IsRuledEquipClass(Row(kSword)));
    EXPECT_TRUE(Inventory::IsRuledEquipClass(Row(kShield)));
    EXPECT_TRUE(Inventory::IsRuledEquipClass(Row(kSwordSuit)));
    EXPECT_FALSE(Inventory::IsRuledEquipClass(Row(kRing)));
    EXPECT_FALSE(Inventory::IsRuledEquipClass(nullptr));

    // Nothing worn: everything may be equipped.
    for (const std::uint16_t usId : {kSword, kBow, kShield, kSwordSuit, kBowSuit, kRing}) {
        EXPECT_TRUE(m_kInventory.CanEquip(Row(usId))) << usId;
    }

    // A weapon and a costume are matched by weapon type, whereas a left-hand item that is no
    // weapon is matched by rule byte alone: the shield has type 0 and the sword costume type 2,
    // but both have byte 0, so they fit. A costume must suit both hands. In the last case it
    // matches the sword's type 2, but the bow's type 3 in the left hand turns it down.
    const struct {
        const char* m_pcName;
        std::uint16_t m_usSuit;   // in slot 13, 0 for none
        std::uint16_t m_usWeapon; // in slot 12, 0 for none
        std::uint16_t m_usLeft;   // in slot 10, 0 for none
        std::uint16_t m_usEquip;
        bool m_bCan;
    } akCases[] = {
        {"a weapon of the costume's type and byte", kSwordSuit, 0, 0, kSword, true},
        {"a weapon of another type", kSwordSuit, 0, 0, kBow, false},
        {"a weapon of another byte and type", kSwordSuit, 0, 0, kClaw, false},
        {"a left-hand item of the costume's byte", kSwordSuit, 0, 0, kShield, true},
        {"a left-hand item of another byte", kBowSuit, 0, 0, kShield, false},
        {"a ring whatever is worn", kBowSuit, kSword, kShield, kRing, true},
        {"a costume of the weapon's type", 0, kSword, 0, kSwordSuit, true},
        {"a costume of another type than the weapon", 0, kSword, 0, kBowSuit, false},
        {"a costume of the left-hand item's byte", 0, 0, kShield, kSwordSuit, true},
        {"a costume of another byte than the left-hand item", 0, 0, kShield, kBowSuit, false},
        {"a costume over a weapon in the left hand", 0, 0, kBow, kBowSuit, true},
        {"a costume over two weapons of two types", 0, kSword, kBow, kSwordSuit, false},
    };
    for (const auto& kCase : akCases) {
        // Without this, items worn in an earlier case would still take part in the comparison,
        // since a 0 in the table puts nothing in the slot.
        m_kInventory.ClearEquip();
        if (kCase.m_usSuit != 0) {
            Equip(Inventory::kWeaponCostumeSlot, kCase.m_usSuit);
        }
        if (kCase.m_usWeapon != 0) {
            Equip(Inventory::kWeaponSlot, kCase.m_usWeapon);
        }
        if (kCase.m_usLeft != 0) {
            Equip(Inventory::kLeftHandSlot, kCase.m_usLeft);
        }
        EXPECT_EQ(m_kInventory.CanEquip(Row(kCase.m_usEquip)), kCase.m_bCan) << kCase.m_pcName;
    }
}

TEST_F(InventoryRulesTest, TheWeaponMeetsTheRequirementKindsOfItsTypeAndByte) {
    // Kinds 0 to 14 for each weapon in slot 12 ("T" met, "." not).
    const struct {
        // The position of a character in the string is the kind: the sword's "T.TT..T.T......"
        // means kinds 0, 2, 3, 6 and 8. An empty hand still meets kinds 2 and 6, while kind 3 is
        // met by the sword, the bow and the claw but not by an empty hand.
        std::uint16_t m_usWeapon; // 0 for none
        const char* m_pcKinds;
    } akCases[] = {
        {0, "..T...T........"},          {kSword, "T.TT..T.T......"}, // type 2, byte 0
        {kBow, ".TTT..T...T...."},                                    // type 3, byte 1
        {kClaw, "..TTT.T........"},                                   // type 13, byte 2
        {kOddWeapon, "..............."}, // type 16 meets nothing, not even kinds 2 and 6
    };
    for (const auto& kCase : akCases) {
        m_kInventory.ClearEquip();
        if (kCase.m_usWeapon != 0) {
            Equip(Inventory::kWeaponSlot, kCase.m_usWeapon);
        }
        // The bound must equal the length of the strings, 15 characters each. A new kind needs one
        // more character in every row.
        for (std::uint32_t uiKind = 0; uiKind < 15; uiKind++) {
            EXPECT_EQ(m_kInventory.IsWeaponTypeEquipped(uiKind), kCase.m_pcKinds[uiKind] == 'T')
                << "weapon " << kCase.m_usWeapon << ", kind " << uiKind;
        }
    }
    // Kind 7 asks for a class-7 item in the left hand.
    m_kInventory.ClearEquip();
    Equip(Inventory::kLeftHandSlot, kShield);
    EXPECT_TRUE(m_kInventory.IsWeaponTypeEquipped(7));
    // The shield is still in the left hand, but a weapon of type 16 in slot 12 already rules out
    // kind 7.
    Equip(Inventory::kWeaponSlot, kOddWeapon);
    EXPECT_FALSE(m_kInventory.IsWeaponTypeEquipped(7));
}

TEST_F(InventoryRulesTest, TheCostumesChargeRunsDownToZero) {
    m_kInventory.UseClass26Charge(); // nothing worn: nothing happens
    // Worn in the left-hand costume slot with the other one empty, so the charge has to be taken
    // through the fallback. The 2 is the low byte of a 32-bit value whose other bytes are zero.
    const NiRefPtr<Item> spSuit = Equip(Inventory::kLeftHandCostumeSlot, kBowSuit, 2);
    // The inner cast turns the smart pointer into a plain one. The downcast relies on the factory
    // making a Class26Item for a class-26 id, so the item must stay a costume.
    auto* pkSuit = static_cast<Class26Item*>(static_cast<Item*>(spSuit));
    // The third use finds the charge at 0 and must leave it there; an unchecked decrement would
    // wrap to 0xFFFFFFFF.
    for (const std::uint32_t uiLeft : {1u, 0u, 0u}) {
        m_kInventory.UseClass26Charge();
        EXPECT_EQ(pkSuit->GetValue32(), uiLeft);
    }
}

TEST_F(InventoryRulesTest, SetItemRoutesByStorageTypeAndCountsItsStores) {
    const struct {
        std::uint8_t m_ucType;
        std::uint32_t m_uiIndex;
        // Null means that the item is read back through GetItem with the type and index it was
        // stored under.
        Item* (Inventory::*m_pfnGet)(std::uint32_t) const;
        // Differs from the index for storage 12 alone, which is split in two: indexes 0 to 10 go
        // to the low part, and from 11 on to the high part at index - 11. So 11 is found at 0 and
        // 154 at 143, while 155 would be 144, one past the end.
        std::uint32_t m_uiSlot; // where the getter finds it
        bool m_bStored;
    } akCases[] = {
        {2, 143, nullptr, 143, true},
        {2, 144, nullptr, 144, false},
        {8, 28, &Inventory::GetEquippedItem, 28, true},
        {8, 29, &Inventory::GetEquippedItem, 29, false},
        {9, 143, &Inventory::GetBagItem, 143, true},
        {12, 0, &Inventory::GetStore12LowItem, 0, true},
        {12, 10, &Inventory::GetStore12LowItem, 10, true},
        {12, 11, &Inventory::GetStore12HighItem, 0, true},
        {12, 154, &Inventory::GetStore12HighItem, 143, true},
        {12, 155, &Inventory::GetStore12HighItem, 144, false},
        {15, 41, nullptr, 41, true},
        {15, 42, nullptr, 42, false},
        {3, 0, nullptr, 0, false}, // house storages are stored with SetHouseItem
    };
    for (const auto& kCase : akCases) {
        const std::string kName =
            std::to_string(kCase.m_ucType) + "/" + std::to_string(kCase.m_uiIndex);
        const NiRefPtr<Item> spItem = InventoryTestData::Make(kRing);
        // Items from earlier cases stay stored, so both counts are compared with their values just
        // before the store and not with fixed numbers.
        const std::int32_t iCharged = m_kInventory.GetChargedCount();
        const std::int32_t iStore15 = m_kInventory.GetStore15Count();
        m_kInventory.SetItem(kCase.m_ucType, spItem, kCase.m_uiIndex);
        // The slot and spItem make 2. A refused item must be back at 1, or it would leak.
        EXPECT_EQ(spItem->GetRefCount(), kCase.m_bStored ? 2u : 1u) << kName;
        const Item* pkFound = kCase.m_pfnGet != nullptr
                                  ? (m_kInventory.*kCase.m_pfnGet)(kCase.m_uiSlot)
                                  : m_kInventory.GetItem(kCase.m_ucType, kCase.m_uiIndex);
        EXPECT_EQ(pkFound, kCase.m_bStored ? static_cast<Item*>(spItem) : nullptr) << kName;
        EXPECT_EQ(m_kInventory.GetChargedCount(),
                  iCharged + (kCase.m_ucType == 2 && kCase.m_bStored ? 1 : 0))
            << kName;
        EXPECT_EQ(m_kInventory.GetStore15Count(),
                  iStore15 + (kCase.m_ucType == 15 && kCase.m_bStored ? 1 : 0))
            << kName;
    }
    m_kInventory.ClearCharged();
    m_kInventory.ClearStore15();
    EXPECT_EQ(m_kInventory.GetChargedCount(), 0);
    EXPECT_EQ(m_kInventory.GetStore15Count(), 0);
    EXPECT_EQ(m_kInventory.GetItem(2, 143), nullptr);
}

TEST_F(InventoryRulesTest, HouseItemsStoreBelowNinetyEight) {
    const NiRefPtr<Item> spItem = InventoryTestData::Make(kRing);
    for (const std::uint8_t ucType : {Inventory::kTypeHouse3, Inventory::kTypeHouse13,
                                      Inventory::kTypeHouse14, Inventory::kTypeHouse16}) {
        EXPECT_TRUE(m_kInventory.SetHouseItem(ucType, 97, spItem)) << int(ucType);
        EXPECT_EQ(m_kInventory.GetItem(ucType, 97), spItem) << int(ucType);
        EXPECT_FALSE(m_kInventory.SetHouseItem(ucType, 98, spItem)) << int(ucType);
        // Storing null empties the slot but answers false.
        EXPECT_FALSE(m_kInventory.SetHouseItem(ucType, 97, nullptr)) << int(ucType);
        EXPECT_EQ(m_kInventory.GetItem(ucType, 97), nullptr) << int(ucType);
    }
    // SetHouseItem takes the four house types and nothing else; for the bag's type it answers
    // false and leaves the bag alone.
    EXPECT_FALSE(m_kInventory.SetHouseItem(Inventory::kTypeBag, 0, spItem));
    EXPECT_EQ(m_kInventory.GetBagItem(0), nullptr);
    // The same item again keeps one reference.
    m_kInventory.SetBagItem(spItem, 5);
    // All the house slots were emptied above, so the expected 2 is exactly spItem and bag slot 5.
    // A second reference taken for the same slot would make it 3.
    m_kInventory.SetBagItem(spItem, 5);
    EXPECT_EQ(spItem->GetRefCount(), 2u);
}

TEST_F(InventoryRulesTest, StorageTwelvesFirstItemNamesItsHouseRow) {
    // With nothing in storage 12 the byte is 0 and the sound is a built-in default.
    EXPECT_EQ(m_kInventory.GetStore12FirstViewByte(), 0);
    EXPECT_STREQ(m_kInventory.GetStore12FirstSoundName(), "SFX_LearnSkill");

    // Two lookups are chained: the item's id finds its view row, whose name "HouseA" finds the
    // MiniHouse row holding the byte 7 and the sound text.
    m_kInventory.SetItem(Inventory::kTypeStore12, InventoryTestData::Make(kHouseA), 0);
    EXPECT_EQ(m_kInventory.GetStore12FirstViewByte(), kHouseAViewByte);
    EXPECT_STREQ(m_kInventory.GetStore12FirstSoundName(), "SFX_HouseA");

    // A text that runs to the row's end is cut to the buffer's 39 characters.
    m_kInventory.SetItem(Inventory::kTypeStore12, InventoryTestData::Make(kHouseLong), 0);
    EXPECT_EQ(m_kInventory.GetStore12FirstViewByte(), 9);
    // The row holds 60 characters without a terminator, so the copy must stop by itself: 39
    // characters and a closing zero fill the buffer of 40.
    const std::string kCut(Inventory::kSoundNameSize - 1, 'L');
    EXPECT_EQ(m_kInventory.GetStore12FirstSoundName(), kCut);

    // Without a view row, or without a MiniHouse row of its name, the last text stays.
    for (const std::uint16_t usId : {kHouseNoView, kSwordSuit}) {
        m_kInventory.SetItem(Inventory::kTypeStore12, InventoryTestData::Make(usId), 0);
        EXPECT_EQ(m_kInventory.GetStore12FirstViewByte(), 0) << usId;
        EXPECT_EQ(m_kInventory.GetStore12FirstSoundName(), kCut) << usId;
    }
    // Only slot 0 counts.
    m_kInventory.ClearStore12();
    m_kInventory.SetItem(Inventory::kTypeStore12, InventoryTestData::Make(kHouseA), 1);
    EXPECT_EQ(m_kInventory.GetStore12FirstViewByte(), 0);
}

TEST_F(InventoryRulesTest, TheClearsEmptyTheirStorages) {
    const NiRefPtr<Item> spItem = InventoryTestData::Make(kRing);
    // Puts one item in ten places, which brings its reference count to 11. It runs again before
    // each clear; places still filled from the last case get the same item and keep a single
    // reference.
    const auto kFill = [&] {
        m_kInventory.SetBagItem(spItem, 0);
        m_kInventory.SetEquipItem(spItem, 0);
        m_kInventory.SetItem(Inventory::kTypeStore12, spItem, 0);
        m_kInventory.SetItem(Inventory::kTypeStore12, spItem, 11);
        m_kInventory.SetChargedItem(spItem, 0);
        m_kInventory.SetStore15Item(spItem, 0);
        for (const std::uint8_t ucType : {Inventory::kTypeHouse3, Inventory::kTypeHouse13,
                                          Inventory::kTypeHouse14, Inventory::kTypeHouse16}) {
            m_kInventory.SetHouseItem(ucType, 0, spItem);
        }
    };
    const struct {
        const char* m_pcName;
        void (Inventory::*m_pfnClear)();
        // The places that must be empty after the clear. Every place not named here must still
        // hold the item, so a clear that reaches too far fails as well.
        std::vector<std::pair<std::uint8_t, std::uint32_t>> m_kEmptied; // type, index
    } akCases[] = {
        {"bag", &Inventory::ClearBag, {{9, 0}}},
        {"equipment", &Inventory::ClearEquip, {{8, 0}}},
        {"storage 12", &Inventory::ClearStore12, {{12, 0}, {12, 11}}},
        {"charged", &Inventory::ClearCharged, {{2, 0}}},
        {"storage 15", &Inventory::ClearStore15, {{15, 0}}},
        {"house 3", &Inventory::ClearHouse3, {{3, 0}}},
        {"house 13", &Inventory::ClearHouse13, {{13, 0}}},
        {"house 14", &Inventory::ClearHouse14, {{14, 0}}},
        {"house 16", &Inventory::ClearHouse16, {{16, 0}}},
        {"houses", &Inventory::ClearHouseItems, {{3, 0}, {13, 0}, {14, 0}, {16, 0}}},
        {"all",
         &Inventory::ClearAll,
         {{9, 0}, {8, 0}, {12, 0}, {12, 11}, {2, 0}, {15, 0}, {3, 0}, {13, 0}, {14, 0}}},
    };
    // Paired by position with auiIndexes, and listing the same ten places as kFill. A place added
    // to one has to be added to all three.
    const std::uint8_t aucTypes[] = {9, 8, 12, 12, 2, 15, 3, 13, 14, 16};
    const std::uint32_t auiIndexes[] = {0, 0, 0, 11, 0, 0, 0, 0, 0, 0};
    for (const auto& kCase : akCases) {
        kFill();
        (m_kInventory.*kCase.m_pfnClear)();
        std::uint32_t uiLeft = 0;
        for (std::size_t i = 0; i < std::size(aucTypes); i++) {
            const bool bEmptied =
                std::find(kCase.m_kEmptied.begin(), kCase.m_kEmptied.end(),
                          std::pair{aucTypes[i], auiIndexes[i]}) != kCase.m_kEmptied.end();
            EXPECT_EQ(m_kInventory.GetItem(aucTypes[i], auiIndexes[i]) == nullptr, bEmptied)
                << kCase.m_pcName << ": " << int(aucTypes[i]) << "/" << auiIndexes[i];
            uiLeft += bEmptied ? 0 : 1;
        }
        // One reference for spItem and one for each place left: 10 after clearing the bag, 7 after
        // the houses, and 2 after "all", which leaves storage 16. This catches a slot that was
        // emptied without releasing its item.
        EXPECT_EQ(spItem->GetRefCount(), 1u + uiLeft) << kCase.m_pcName;
    }
}

TEST_F(InventoryRulesTest, AnItemListAnswersTheBytesItTookAndIsReadWholeFirst) {
    // Builds one item as it stands in a list: a length byte, the location key and the id, both low
    // byte first, then the class data. The head is 5 bytes, so the potion with one data byte takes
    // 6.
    const auto kLocated = [](std::uint16_t usKey, std::uint16_t usId, Bytes kData,
                             std::uint8_t ucLength = 0) {
        Bytes kItem = {ucLength, static_cast<std::uint8_t>(usKey),
                       static_cast<std::uint8_t>(usKey >> 8), static_cast<std::uint8_t>(usId),
                       static_cast<std::uint8_t>(usId >> 8)};
        kItem.insert(kItem.end(), kData.begin(), kData.end());
        return kItem;
    };
    // Three items (a potion in the bag, a costume worn, an id without a row that is stepped
    // over by its length byte) and two bytes after the list.
    Bytes kBody = {3, Inventory::kTypeCharged, 0};
    for (const Bytes& kItem :
         {kLocated(InventoryTestData::Key(9, 0), kPotion, {4}),
          kLocated(InventoryTestData::Key(2, 143), kSwordSuit, {50, 0, 0, 0}),
          kLocated(InventoryTestData::Key(9, 1), 999, {1, 2}, 2), Bytes{0xAA, 0xBB}}) {
        kBody.insert(kBody.end(), kItem.begin(), kItem.end());
    }
    // ReceiveItems wants the list to fill the body exactly. The list takes 25 of these 27 bytes,
    // so it is refused before anything is stored.
    EXPECT_FALSE(m_kInventory.ReceiveItems(kBody.data(), kBody.size())) << "two bytes too many";
    EXPECT_EQ(m_kInventory.GetBagItem(0), nullptr);

    // LoadItemList accepts bytes after the list and answers what it used: the header of 3, then 5
    // + 1, 5 + 4 and 5 + 2. The first two items carry a length byte of 0, so their sizes don't
    // come from it; the unknown id is stepped over by its length of 2.
    EXPECT_EQ(m_kInventory.LoadItemList(kBody.data(), kBody.size()), 3u + 6u + 9u + 7u);
    // The header names the charged storage, yet the potion lands in the bag: the key of each item
    // decides its place.
    ASSERT_NE(m_kInventory.GetBagItem(0), nullptr);
    EXPECT_EQ(m_kInventory.GetBagItem(0)->GetCount(), 4u);
    ASSERT_NE(m_kInventory.GetItem(Inventory::kTypeCharged, 143), nullptr);
    // The slot holds the sole reference, so loading a list must give up the one the factory
    // returns.
    EXPECT_EQ(m_kInventory.GetItem(Inventory::kTypeCharged, 143)->GetRefCount(), 1u);
    EXPECT_EQ(m_kInventory.GetBagItem(1), nullptr);
    EXPECT_EQ(m_kInventory.GetChargedCount(), 0) << "a list's stores are not counted";

    // A list cut inside an item changes nothing, not even by its clear flag.
    Bytes kCut(kBody.begin(), kBody.begin() + 3 + 6 + 5);
    // Turns the clear flag on, so that clearing before the whole list has been checked would lose
    // the costume in slot 143.
    kCut[2] = 1;
    EXPECT_EQ(m_kInventory.LoadItemList(kCut.data(), kCut.size()), 0u);
    EXPECT_NE(m_kInventory.GetItem(Inventory::kTypeCharged, 143), nullptr);
    EXPECT_EQ(m_kInventory.LoadItemList(nullptr, 3), 0u);

    // The clear flag empties the header's storage, the charged items with their count.
    m_kInventory.SetChargedItem(InventoryTestData::Make(kRing), 5);
    // A list of no items is just its 3-byte header, and its clear flag still takes effect.
    const Bytes kClear = {0, Inventory::kTypeCharged, 1};
    EXPECT_EQ(m_kInventory.LoadItemList(kClear.data(), kClear.size()), 3u);
    EXPECT_EQ(m_kInventory.GetItem(Inventory::kTypeCharged, 143), nullptr);
    EXPECT_EQ(m_kInventory.GetItem(Inventory::kTypeCharged, 5), nullptr);
    EXPECT_EQ(m_kInventory.GetChargedCount(), 0);
    EXPECT_NE(m_kInventory.GetBagItem(0), nullptr) << "the bag is another storage";
}
