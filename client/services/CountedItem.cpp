#include "client/services/CountedItem.h"

void AssignCountedItem(CountedItem*& rpkSlot, CountedItem* pkItem) {
    if (rpkSlot == pkItem) {
        return;
    }
    if (pkItem != nullptr) {
        pkItem->IncRefCount();
    }
    CountedItem* pkOld = rpkSlot;
    rpkSlot = pkItem;
    if (pkOld != nullptr) {
        pkOld->DecRefCount();
    }
}

void ReleaseCountedItem(CountedItem*& rpkSlot) {
    CountedItem* pkOld = rpkSlot;
    rpkSlot = nullptr;
    if (pkOld != nullptr) {
        pkOld->DecRefCount();
    }
}
