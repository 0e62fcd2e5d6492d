#pragma once

// The item rows of the sample data ("ItemInfo.brn") and the ids the item views share with them:
// fillers "Item 1", "Item 2" ... from id 1, then the five start weapons of character creation,
// the hair-shop coupons of the test server's accounts file and the items of other classes that
// its characters own (the zone login's item list), then the gear of the dressed character
// (kSampleGearItems, SampleLookGear.h), whose rows go on to 382 bytes.
//
// Row layout (110 bytes): 0 id (u16), 2 index name (20), 22 spare (12), 34 display name (64),
// 98 a u32 that is 0 for an item character creation shows, 102 item class (u32), 106 maximum
// stack (u32).

#include <cstdint>
#include <vector>

#include "tools/sampledata/SampleMiniHouse.h"
#include "tools/tablewriter/TableWriter.h"

struct SampleItem {
    std::uint16_t id;
    const char* indexName;
    const char* displayName;
    std::uint32_t itemClass;
    std::uint32_t maxStack;
};

// The item class of weapons and of the coupons, and of the owned items of other classes: a
// charged (item-mall) item, a costume, an entry list and an item with an amount.
inline constexpr std::uint32_t kSampleWeaponClass = 5;
inline constexpr std::uint32_t kSampleCouponClass = 0;
inline constexpr std::uint32_t kSampleChargedClass = 4;
inline constexpr std::uint32_t kSampleCostumeClass = 26;
inline constexpr std::uint32_t kSampleListClass = 13;
inline constexpr std::uint32_t kSampleAmountClass = 24;

// The stat-reload item, which takes a spent stat point back.
inline constexpr std::uint16_t kSampleStatReloadItemId = 5007;

// The start weapons in card order (Fighter, Cleric, Archer, Mage, Joker), the coupons, the
// owned items of other classes, the MiniHouse items (SampleMiniHouse.h), then the stat-reload
// item.
inline constexpr SampleItem kSampleFixedItems[] = {
    {101, "ShortSword", "Short Sword", kSampleWeaponClass, 1},
    {102, "ShortMace", "Short Mace", kSampleWeaponClass, 1},
    {103, "ShortBow", "Short Bow", kSampleWeaponClass, 1},
    {104, "ShortStaff", "Short Staff", kSampleWeaponClass, 1},
    {105, "AbelClaw", "Abel Claw", kSampleWeaponClass, 1},
    {5001, "HairCoupon", "Hair Coupon", kSampleCouponClass, 99},
    {5006, "GenderCoupon", "Gender Coupon", kSampleCouponClass, 99},
    {5101, "MallPotion", "Mall Potion", kSampleChargedClass, 1},
    {5102, "BladeSuit", "Blade Suit", kSampleCostumeClass, 1},
    {5103, "CardBook", "Card Book", kSampleListClass, 1},
    {5104, "GaugeCharm", "Gauge Charm", kSampleAmountClass, 100},
    {kSampleTentItemId, kSampleHouses[0].indexName, kSampleHouses[0].displayName,
     kSampleHouseItemClass, 1},
    {kSampleCottageItemId, kSampleHouses[1].indexName, kSampleHouses[1].displayName,
     kSampleHouseItemClass, 1},
    {kSampleStatReloadItemId, "FreeStatusReloadOne", "Stat Reload", kSampleCouponClass, 99},
};

// Where the display name lies.
inline constexpr std::uint32_t kSampleItemDisplayNameOffset = 34;
inline constexpr std::uint32_t kSampleItemDisplayNameSize = 64;

// SampleItemIds
//   The ids of the item rows for rows rows, in row order: fillers from 1 (at least one), then
//   the fixed items and the gear; as many as rows when rows is above their count.
std::vector<std::uint16_t> SampleItemIds(std::uint32_t rows);

// BuildSampleItemInfo
//   "ItemInfo.brn" of the version with the rows of SampleItemIds; scrambled.
TableWriter BuildSampleItemInfo(std::uint32_t version, std::uint32_t rows);
