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

// StoreInside
//   StoreItem when the index lies inside the area; whether it did.
template <std::uint32_t Size>
bool StoreInside(CountedItem* (&apkSlots)[Size], Item* pkItem, std::uint32_t uiIndex) {
    if (uiIndex >= Size) {
        return false;
    }
    AssignCountedItem(apkSlots[uiIndex], pkItem);
    return true;
}

template <std::uint32_t Size>
void ReleaseAll(CountedItem* (&apkSlots)[Size]) {
    for (CountedItem*& rpkSlot : apkSlots) {
        ReleaseCountedItem(rpkSlot);
    }
}

} // namespace

Inventory::Inventory()
    : m_apkEquip{}, m_apkBag{}, m_apkHouse8{}, m_apkHouse9{}, m_apkCharged{}, m_apkHouse3{},
      m_apkHouse13{}, m_apkHouse14{}, m_apkHouse16{}, m_apkStore15{}, m_ucMapChangeFlag(0) {}

Inventory::~Inventory() {
    ClearAll();
    ClearStorage(kTypeHouse16);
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

Item* Inventory::GetItem(std::uint8_t ucType, std::uint32_t uiIndex) const {
    switch (ucType) {
    case kTypeCharged:
        return SlotItem(m_apkCharged, uiIndex);
    case kTypeHouse3:
        return SlotItem(m_apkHouse3, uiIndex);
    case kTypeEquip:
        return SlotItem(m_apkEquip, uiIndex);
    case kTypeBag:
        return SlotItem(m_apkBag, uiIndex);
    case kTypeStore12:
        return uiIndex < kHouse8Slots ? SlotItem(m_apkHouse8, uiIndex)
                                      : SlotItem(m_apkHouse9, uiIndex - kHouse8Slots);
    case kTypeHouse13:
        return SlotItem(m_apkHouse13, uiIndex);
    case kTypeHouse14:
        return SlotItem(m_apkHouse14, uiIndex);
    case kTypeStore15:
        return SlotItem(m_apkStore15, uiIndex);
    case kTypeHouse16:
        return SlotItem(m_apkHouse16, uiIndex);
    default:
        return nullptr;
    }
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

bool Inventory::StoreLocated(Item* pkItem, std::uint16_t usLocation) {
    const auto ucType = static_cast<std::uint8_t>(usLocation >> 10);
    const std::uint32_t uiIndex = usLocation & 0x3FF;
    switch (ucType) {
    case kTypeCharged:
        return StoreInside(m_apkCharged, pkItem, uiIndex);
    case kTypeEquip:
        return StoreInside(m_apkEquip, pkItem, uiIndex);
    case kTypeBag:
        return StoreInside(m_apkBag, pkItem, uiIndex);
    case kTypeStore15:
        return StoreInside(m_apkStore15, pkItem, uiIndex);
    case kTypeStore12:
        return uiIndex < kHouse8Slots ? StoreInside(m_apkHouse8, pkItem, uiIndex)
                                      : StoreInside(m_apkHouse9, pkItem, uiIndex - kHouse8Slots);
    case kTypeHouse3:
        // An occupied slot keeps its item.
        if (uiIndex < kHouseSlots && m_apkHouse3[uiIndex] != nullptr) {
            return false;
        }
        return StoreInside(m_apkHouse3, pkItem, uiIndex);
    case kTypeHouse13:
        return StoreInside(m_apkHouse13, pkItem, uiIndex);
    case kTypeHouse14:
        return StoreInside(m_apkHouse14, pkItem, uiIndex);
    case kTypeHouse16:
        return StoreInside(m_apkHouse16, pkItem, uiIndex);
    default:
        return false;
    }
}

bool Inventory::ReceiveItems(const std::uint8_t* pucBody, std::size_t uiLength) {
    if (pucBody == nullptr || uiLength < kListHeaderSize) {
        return false;
    }
    const std::uint32_t uiCount = pucBody[0];
    const std::uint8_t ucType = pucBody[1];
    const std::uint8_t ucFlags = pucBody[2];
    // The whole list is measured before anything changes.
    std::size_t uiPosition = kListHeaderSize;
    for (std::uint32_t i = 0; i < uiCount; i++) {
        std::size_t uiTaken = 0;
        if (!Item::MeasureLocatedItem(pucBody + uiPosition, uiLength - uiPosition, uiTaken)) {
            return false;
        }
        uiPosition += uiTaken;
    }
    if (uiPosition != uiLength) {
        return false;
    }
    if ((ucFlags & 1) != 0) {
        ClearStorage(ucType);
    }
    uiPosition = kListHeaderSize;
    for (std::uint32_t i = 0; i < uiCount; i++) {
        std::uint16_t usLocation = 0;
        std::size_t uiTaken = 0;
        Item* pkItem = Item::CreateFromPacketC(pucBody + uiPosition, uiLength - uiPosition,
                                               usLocation, &uiTaken);
        uiPosition += uiTaken;
        if (pkItem != nullptr) {
            // The storage takes its own reference; an item none takes goes with the caller's.
            StoreLocated(pkItem, usLocation);
            pkItem->DecRefCount();
        }
    }
    return true;
}

void Inventory::ClearStorage(std::uint8_t ucType) {
    switch (ucType) {
    case kTypeCharged:
        ReleaseAll(m_apkCharged);
        break;
    case kTypeHouse3:
        ReleaseAll(m_apkHouse3);
        break;
    case kTypeEquip:
        ReleaseAll(m_apkEquip);
        break;
    case kTypeBag:
        ReleaseAll(m_apkBag);
        break;
    case kTypeStore12:
        ReleaseAll(m_apkHouse8);
        ReleaseAll(m_apkHouse9);
        break;
    case kTypeHouse13:
        ReleaseAll(m_apkHouse13);
        break;
    case kTypeHouse14:
        ReleaseAll(m_apkHouse14);
        break;
    case kTypeStore15:
        ReleaseAll(m_apkStore15);
        break;
    case kTypeHouse16:
        ReleaseAll(m_apkHouse16);
        break;
    default:
        break;
    }
}

void Inventory::ClearAll() {
    ClearStorage(kTypeBag);
    ClearStorage(kTypeEquip);
    ClearStorage(kTypeCharged);
    ClearStorage(kTypeStore12);
    ClearStorage(kTypeHouse3);
    ClearStorage(kTypeHouse13);
    ClearStorage(kTypeHouse14);
    ClearStorage(kTypeStore15);
}
