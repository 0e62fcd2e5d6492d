/*
 * Counts and picks usable charged items by walking inventory slots anew on each call, with nothing
 * cached. CountIn and NthIn do the work for every area, given a slot getter and a slot count, and
 * both rely on IsUsableChargedItem. An index below an area's count therefore finds an item as long
 * as the inventory does not change in between. The combined functions chain areas by subtracting
 * the first area's count.
 */
#include "client/shell/app/ChargedItems.h"

namespace {

// The charge states that mark an item as not usable.
constexpr std::uint8_t kChargeNone = 0;
constexpr std::uint8_t kChargeSpent = 255;

using SlotGetter = Item* (Inventory::*)(std::uint32_t) const;

// CountIn
//   The usable charged items of the uiSlots slots of an area.
std::uint32_t CountIn(SlotGetter pfnGet, std::uint32_t uiSlots) {
    std::uint32_t uiCount = 0;
    for (std::uint32_t i = 0; i < uiSlots; i++) {
        if (IsUsableChargedItem((g_kInventory.*pfnGet)(i))) {
            uiCount++;
        }
    }
    return uiCount;
}

// NthIn
//   The uiIndex-th usable charged item of an area, or null.
Item* NthIn(SlotGetter pfnGet, std::uint32_t uiSlots, std::uint32_t uiIndex) {
    std::uint32_t uiSeen = 0;
    for (std::uint32_t i = 0; i < uiSlots; i++) {
        Item* pkItem = (g_kInventory.*pfnGet)(i);
        if (IsUsableChargedItem(pkItem)) {
            // uiSeen counts the usable items already passed, so the test comes before the
            // increment. With usable items in slots 2 and 5, index 1 passes slot 2 and returns
            // slot 5.
            if (uiSeen == uiIndex) {
                return pkItem;
            }
            uiSeen++;
        }
    }
    return nullptr;
}

} // namespace

bool IsUsableChargedItem(const Item* pkItem) {
    if (pkItem == nullptr || pkItem->GetItemClass() != Item::kChargedClass) {
        return false;
    }
    // The charge byte is read only after the class check, so items of other classes are refused
    // whatever their data holds.
    const std::uint8_t ucCharge = pkItem->GetRecord().m_aucData[0];
    return ucCharge != kChargeNone && ucCharge != kChargeSpent;
}

std::uint32_t CountChargedItemsEquipment() {
    return CountIn(&Inventory::GetEquippedItem, Inventory::kEquipSlots);
}

std::uint32_t CountChargedItemsBag() {
    return CountIn(&Inventory::GetBagItem, Inventory::kBagSlots);
}

std::uint32_t CountChargedItemsHouse8() {
    return CountIn(&Inventory::GetStore12LowItem, Inventory::kStore12LowSlots);
}

std::uint32_t CountChargedItemsHouse9() {
    return CountIn(&Inventory::GetStore12HighItem, Inventory::kStore12HighSlots);
}

Item* GetChargedItemEquipment(std::uint32_t uiIndex) {
    return NthIn(&Inventory::GetEquippedItem, Inventory::kEquipSlots, uiIndex);
}

Item* GetChargedItemBag(std::uint32_t uiIndex) {
    return NthIn(&Inventory::GetBagItem, Inventory::kBagSlots, uiIndex);
}

Item* GetChargedItemHouse8(std::uint32_t uiIndex) {
    return NthIn(&Inventory::GetStore12LowItem, Inventory::kStore12LowSlots, uiIndex);
}

Item* GetChargedItemHouse9(std::uint32_t uiIndex) {
    return NthIn(&Inventory::GetStore12HighItem, Inventory::kStore12HighSlots, uiIndex);
}

std::uint32_t CountChargedItemsEquipmentAndBag() {
    return CountChargedItemsEquipment() + CountChargedItemsBag();
}

Item* GetChargedItemEquipmentOrBag(std::uint32_t uiIndex) {
    const std::uint32_t uiEquipment = CountChargedItemsEquipment();
    // With 2 usable items equipped and 3 in the bag, index 1 is equipment, index 2 is bag item 0
    // and index 5 gives null. The subtraction runs only when uiIndex is at least uiEquipment, so
    // it cannot wrap.
    return uiIndex < uiEquipment ? GetChargedItemEquipment(uiIndex)
                                 : GetChargedItemBag(uiIndex - uiEquipment);
}

Item* GetChargedItemHouse(std::uint32_t uiIndex) {
    const std::uint32_t uiHouse8 = CountChargedItemsHouse8();
    // Area 9 continues the numbering where area 8 ends: with 4 usable items in area 8, index 4 is
    // the first of area 9.
    return uiIndex < uiHouse8 ? GetChargedItemHouse8(uiIndex)
                              : GetChargedItemHouse9(uiIndex - uiHouse8);
}

std::uint32_t CountChargedItemsAll() {
    return CountChargedItemsEquipment() + CountChargedItemsBag() + CountChargedItemsHouse8() +
           CountChargedItemsHouse9();
}
