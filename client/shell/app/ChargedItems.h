#pragma once

// The usable charged (item-mall) items in four areas of the player's inventory, counted and
// enumerated in slot order: the equipment (29 slots), the bag (144) and the player-house item
// areas of slot kinds 8 (11) and 9 (144). An item counts when it is present, its
// "ItemInfo.brn" class is 4 and the first byte of its charge data is neither 0 nor 255.

#include <cstdint>

#include "client/characters/Inventory.h"

// IsUsableChargedItem
//   Whether the item counts as a usable charged item; false for null.
bool IsUsableChargedItem(const Item* pkItem);

// CountChargedItemsEquipment / CountChargedItemsBag / CountChargedItemsHouse8 /
// CountChargedItemsHouse9
//   The number of usable charged items of one area of g_kInventory.
std::uint32_t CountChargedItemsEquipment();
std::uint32_t CountChargedItemsBag();
std::uint32_t CountChargedItemsHouse8();
std::uint32_t CountChargedItemsHouse9();

// GetChargedItemEquipment / GetChargedItemBag / GetChargedItemHouse8 / GetChargedItemHouse9
//   The n-th (from 0) usable charged item of the area in slot order; null past the last.
Item* GetChargedItemEquipment(std::uint32_t uiIndex);
Item* GetChargedItemBag(std::uint32_t uiIndex);
Item* GetChargedItemHouse8(std::uint32_t uiIndex);
Item* GetChargedItemHouse9(std::uint32_t uiIndex);

// CountChargedItemsEquipmentAndBag
//   Equipment and bag together.
std::uint32_t CountChargedItemsEquipmentAndBag();

// GetChargedItemEquipmentOrBag
//   The n-th of the equipment when n is below its count, else the (n - count)-th of the bag.
Item* GetChargedItemEquipmentOrBag(std::uint32_t uiIndex);

// GetChargedItemHouse
//   The n-th of house area 8 when n is below its count, else the (n - count)-th of area 9.
Item* GetChargedItemHouse(std::uint32_t uiIndex);

// CountChargedItemsAll
//   Equipment, bag and both house areas together.
std::uint32_t CountChargedItemsAll();
