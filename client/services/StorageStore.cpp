/*
 * Holds the storage money and the counted items of the slots. Load unpacks a whole message into a
 * local array before it touches the store, then places the records through SetAt. FindSlotFor
 * searches only the slots that the charged effect currently opens, while GetAt and SetAt reach all
 * 144.
 */
#include "client/services/StorageStore.h"

#include <algorithm>

#include "client/services/ChargedEffectHooks.h"
#include "client/services/CountedItem.h"
#include "client/services/ItemHooks.h"
#include "platform/system/LittleEndian.h"

StorageStore::StorageStore() : m_ullMoney(0), m_apkItems{} {}

StorageStore::~StorageStore() {
    Clear();
}

bool StorageStore::Load(const std::uint8_t* pucMessage, std::size_t uiLength) {
    if (pucMessage == nullptr || uiLength < kHeaderSize) {
        return false;
    }
    const std::uint8_t ucCount = pucMessage[8];
    // The record count is one byte, so 255 entries cover the largest message.
    PackedItem akItems[255];
    if (!ReadPackedItems(pucMessage + kHeaderSize, uiLength - kHeaderSize, ucCount, akItems)) {
        return false;
    }
    // Nothing may be cleared earlier: a cut record must leave the old items and money in place.
    Clear();
    m_ullMoney = LittleEndian::LoadU64(pucMessage);
    PlacePackedItems(akItems, ucCount, kLocationKind, kSlotCount,
                     [this](CountedItem* pkItem, std::size_t uiIndex) { SetAt(pkItem, uiIndex); });
    return true;
}

CountedItem* StorageStore::GetAt(std::size_t uiIndex) const {
    return uiIndex < kSlotCount ? m_apkItems[uiIndex] : nullptr;
}

void StorageStore::SetAt(CountedItem* pkItem, std::size_t uiIndex) {
    if (uiIndex < kSlotCount) {
        AssignCountedItem(m_apkItems[uiIndex], pkItem);
    }
}

void StorageStore::Clear() {
    for (CountedItem*& rpkItem : m_apkItems) {
        ReleaseCountedItem(rpkItem);
    }
}

std::size_t StorageStore::GetUsableSlotCount() {
    // Negative values are raised to 0; -3 would give -36 slots, which turns huge when cast to
    // std::size_t.
    const std::int64_t llExtensions =
        std::max<std::int64_t>(GetChargedEffectValue(kChargedEffectStorageExtension), 0);
    // No extension gives 72 slots, one gives 108 and two give 144; three would give 180 and are
    // capped.
    const std::int64_t llSlots = (llExtensions * 9 + 18) * 4;
    return static_cast<std::size_t>(std::min<std::int64_t>(llSlots, kSlotCount));
}

int StorageStore::FindSlotFor(const CountedItem* pkItem) const {
    if (pkItem == nullptr) {
        return -1;
    }
    const std::size_t uiUsable = GetUsableSlotCount();
    // Partly filled stacks win over empty slots, even when an empty one comes first. A match needs
    // room for just one more, not for the whole count of pkItem.
    for (std::size_t i = 0; i < uiUsable; i++) {
        const CountedItem* pkStored = m_apkItems[i];
        if (pkStored != nullptr && pkStored->GetItemId() == pkItem->GetItemId() &&
            pkStored->GetCount() < pkStored->GetMaxStack()) {
            return static_cast<int>(i);
        }
    }
    for (std::size_t i = 0; i < uiUsable; i++) {
        if (m_apkItems[i] == nullptr) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

StorageStore& GetStorageStore() {
    static StorageStore s_kStore;
    return s_kStore;
}
