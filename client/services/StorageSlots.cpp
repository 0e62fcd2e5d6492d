/*
 * Forwards item and money changes to the NPC storage and the storage record, keeping no state of
 * its own.
 */
#include "client/services/StorageSlots.h"

#include "client/services/NpcStorage.h"
#include "client/services/StorageStore.h"

static_assert(StorageSlots::kSlots == NpcStorage::kSlots);

void StorageSlots::Set(CountedItem* pkItem, std::uint32_t uiSlot) {
    NpcStorage::Get().SetItem(uiSlot, pkItem);
}

CountedItem* StorageSlots::Get(std::uint32_t uiSlot) {
    return NpcStorage::Get().GetItem(uiSlot);
}

void StorageMoney::Set(std::uint32_t uiLow, std::uint32_t uiHigh) {
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined;
    // high 1 and low 5 give 4294967301.
    GetStorageStore().SetMoney(static_cast<std::uint64_t>(uiHigh) << 32 | uiLow);
}

std::uint64_t StorageMoney::Get() {
    return GetStorageStore().GetMoney();
}
