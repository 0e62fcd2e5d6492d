#include "client/services/CountedItem.h"

std::uint32_t CountedItem::DecRefCount() {
    if (m_uiRefCount == 0 || --m_uiRefCount == 0) {
        delete this;
        return 0;
    }
    return m_uiRefCount;
}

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
