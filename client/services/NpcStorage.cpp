/*
 * Holds the stored items by slot and picks the slot where an item should go. The choice looks only
 * at the unlocked slots, whose number is worked out anew at each search, while GetItem and SetItem
 * accept all 144.
 */
#include "client/services/NpcStorage.h"

#include "client/services/ChargedEffectHooks.h"

NpcStorage& NpcStorage::Get() {
    static NpcStorage s_kStorage;
    return s_kStorage;
}

CountedItem* NpcStorage::GetItem(std::uint32_t uiSlot) const {
    return uiSlot < kSlots ? static_cast<CountedItem*>(m_aspItems[uiSlot]) : nullptr;
}

void NpcStorage::SetItem(std::uint32_t uiSlot, CountedItem* pkItem) {
    if (uiSlot < kSlots) {
        m_aspItems[uiSlot] = pkItem;
    }
}

void NpcStorage::Clear() {
    for (NiRefPtr<CountedItem>& rspItem : m_aspItems) {
        rspItem = nullptr;
    }
}

std::uint32_t NpcStorage::GetUnlockedSlots() {
    const std::int32_t iExtensions = GetChargedEffectValue(kExtensionKind);
    // Summed in 64 bits so that a large extension value cannot wrap before the cap: 0 extensions
    // give 72 slots, 1 gives 108, 2 give 144, and more stay at 144.
    const std::uint64_t ulSlots =
        (18u + 9u * static_cast<std::uint64_t>(iExtensions > 0 ? iExtensions : 0)) * 4u;
    return ulSlots < kSlots ? static_cast<std::uint32_t>(ulSlots) : kSlots;
}

std::int32_t FindStorageSlot(const CountedItem* pkItem) {
    if (pkItem == nullptr) {
        return -1;
    }
    const NpcStorage& kStorage = NpcStorage::Get();
    const std::uint32_t uiSlots = NpcStorage::GetUnlockedSlots();
    for (std::uint32_t ui = 0; ui < uiSlots; ui++) {
        const CountedItem* pkHeld = kStorage.GetItem(ui);
        if (pkHeld != nullptr && pkHeld->GetItemId() == pkItem->GetItemId() &&
            pkHeld->GetCount() < pkHeld->GetMaxStack()) {
            return static_cast<std::int32_t>(ui);
        }
    }
    // Runs only after no stack with room was found, so a partial stack in a late slot wins over an
    // earlier empty one.
    for (std::uint32_t ui = 0; ui < uiSlots; ui++) {
        if (kStorage.GetItem(ui) == nullptr) {
            return static_cast<std::int32_t>(ui);
        }
    }
    return -1;
}
