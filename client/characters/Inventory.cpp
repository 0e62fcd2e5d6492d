#include "client/characters/Inventory.h"

Inventory g_kInventory;

namespace {

template <std::uint32_t Size>
Item* SlotItem(CountedItem* const (&apkSlots)[Size], std::uint32_t uiIndex) {
    return uiIndex < Size ? static_cast<Item*>(apkSlots[uiIndex]) : nullptr;
}

template <std::uint32_t Size>
void StoreItem(CountedItem* (&apkSlots)[Size], Item* pkItem, std::uint32_t uiIndex) {
    if (uiIndex < Size) {
        AssignCountedItem(apkSlots[uiIndex], pkItem);
    }
}

template <std::uint32_t Size>
void ReleaseAll(CountedItem* (&apkSlots)[Size]) {
    for (CountedItem*& rpkSlot : apkSlots) {
        ReleaseCountedItem(rpkSlot);
    }
}

} // namespace

Inventory::Inventory() : m_apkEquip{}, m_apkBag{}, m_apkHouse8{}, m_apkHouse9{} {}

Inventory::~Inventory() {
    ClearAll();
}

Item* Inventory::GetEquippedItem(std::uint32_t uiIndex) const {
    return SlotItem(m_apkEquip, uiIndex);
}

Item* Inventory::GetBagItem(std::uint32_t uiIndex) const {
    return SlotItem(m_apkBag, uiIndex);
}

Item* Inventory::GetHouse8Item(std::uint32_t uiIndex) const {
    return SlotItem(m_apkHouse8, uiIndex);
}

Item* Inventory::GetHouse9Item(std::uint32_t uiIndex) const {
    return SlotItem(m_apkHouse9, uiIndex);
}

void Inventory::SetEquipItem(Item* pkItem, std::uint32_t uiIndex) {
    StoreItem(m_apkEquip, pkItem, uiIndex);
}

void Inventory::SetBagItem(Item* pkItem, std::uint32_t uiIndex) {
    StoreItem(m_apkBag, pkItem, uiIndex);
}

void Inventory::SetHouse8Item(Item* pkItem, std::uint32_t uiIndex) {
    StoreItem(m_apkHouse8, pkItem, uiIndex);
}

void Inventory::SetHouse9Item(Item* pkItem, std::uint32_t uiIndex) {
    StoreItem(m_apkHouse9, pkItem, uiIndex);
}

void Inventory::ClearAll() {
    ReleaseAll(m_apkEquip);
    ReleaseAll(m_apkBag);
    ReleaseAll(m_apkHouse8);
    ReleaseAll(m_apkHouse9);
}
