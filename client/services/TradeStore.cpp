/*
 * Holds the items offered by both sides and changes the item slots through AssignCountedItem and
 * ReleaseCountedItem, so that reference counts follow the slots. The getters return the stored
 * pointer without taking a reference for the caller. Clear empties the offers for the next trade
 * and also serves as the destructor's cleanup.
 */
#include "client/services/TradeStore.h"

#include "client/services/CountedItem.h"

TradeStore::TradeStore()
    : m_apkOtherItems{}, m_apkOwnItems{}, m_auiOrigins{}, m_aucStates{}, m_ucTrading(0) {}

TradeStore::~TradeStore() {
    Clear();
}

void TradeStore::SetOtherItem(CountedItem* pkItem, std::size_t uiSlot) {
    if (uiSlot < kSlotCount) {
        AssignCountedItem(m_apkOtherItems[uiSlot], pkItem);
    }
}

void TradeStore::ClearOtherItem(std::size_t uiSlot) {
    if (uiSlot < kSlotCount) {
        ReleaseCountedItem(m_apkOtherItems[uiSlot]);
    }
}

CountedItem* TradeStore::GetOtherItem(std::size_t uiSlot) const {
    return uiSlot < kSlotCount ? m_apkOtherItems[uiSlot] : nullptr;
}

void TradeStore::SetOwnItem(CountedItem* pkItem, std::size_t uiSlot, std::uint32_t uiOrigin) {
    if (uiSlot < kSlotCount) {
        AssignCountedItem(m_apkOwnItems[uiSlot], pkItem);
        m_auiOrigins[uiSlot] = uiOrigin;
    }
}

// The 64-bit result keeps -1 apart from every stored origin: 0xFFFFFFFF comes back as 4294967295.
std::int64_t TradeStore::TakeOwnItem(std::size_t uiSlot) {
    if (uiSlot >= kSlotCount) {
        return kNoOrigin;
    }
    // Only the item goes. GetOrigin keeps answering the old value until SetOwnItem or Clear
    // overwrites it, so a non-negative origin does not prove that the slot is filled.
    ReleaseCountedItem(m_apkOwnItems[uiSlot]);
    return m_auiOrigins[uiSlot];
}

CountedItem* TradeStore::GetOwnItem(std::size_t uiSlot) const {
    return uiSlot < kSlotCount ? m_apkOwnItems[uiSlot] : nullptr;
}

std::int64_t TradeStore::GetOrigin(std::size_t uiSlot) const {
    return uiSlot < kSlotCount ? static_cast<std::int64_t>(m_auiOrigins[uiSlot]) : kNoOrigin;
}

void TradeStore::Clear() {
    for (std::size_t i = 0; i < kSlotCount; i++) {
        ReleaseCountedItem(m_apkOtherItems[i]);
        ReleaseCountedItem(m_apkOwnItems[i]);
        m_auiOrigins[i] = 0;
    }
    for (std::uint8_t& rucState : m_aucStates) {
        rucState = 0;
    }
}

std::uint8_t TradeStore::GetTradeState(std::size_t uiIndex) const {
    return uiIndex < kStateCount ? m_aucStates[uiIndex] : 0;
}

void TradeStore::SetTradeState(std::size_t uiIndex, std::uint8_t ucValue) {
    if (uiIndex < kStateCount) {
        m_aucStates[uiIndex] = ucValue;
    }
}

// Built on the first call and destroyed at program exit, when its destructor still releases any
// items left in it.
TradeStore& GetTradeStore() {
    static TradeStore s_kStore;
    return s_kStore;
}
