// Arbitrary bytes as the storage message: the store either takes it whole or stays as it was,
// keeps only storage records, and holds exactly one reference per stored item.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "client/services/StorageStore.h"
#include "fuzz/FuzzItems.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SetItemFromPacketHook(&FuzzItemFromPacket);
    {
        StorageStore kStore;
        kStore.SetMoney(7);
        const bool bLoaded = kStore.Load(data, size);
        int iStored = 0;
        for (std::size_t i = 0; i < StorageStore::kSlotCount; i++) {
            if (kStore.GetAt(i) != nullptr) {
                if (kStore.GetAt(i)->GetRefCount() != 1) {
                    std::abort();
                }
                iStored++;
            }
        }
        if (FuzzItem::s_iLive != iStored ||
            (!bLoaded && (iStored != 0 || kStore.GetMoney() != 7))) {
            std::abort(); // a refused message changed the store or left an item behind
        }
        kStore.FindSlotFor(kStore.GetAt(0));
    }
    if (FuzzItem::s_iLive != 0) {
        std::abort();
    }
    return 0;
}
