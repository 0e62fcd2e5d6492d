/*
 * Keeps the offers of a trade in one static record, created by the first Get. The slot methods
 * compare the slot with kSlots first, so a slot out of range changes nothing and reads as empty.
 */
#include "client/services/TradeData.h"

TradeData& TradeData::Get() {
    static TradeData s_kRecord;
    return s_kRecord;
}

// Copies a newly made record over this one, so the member initializers alone define the empty
// state. Partner items are only forgotten, not released.
void TradeData::Reset() {
    *this = TradeData();
}

void TradeData::PutOwnItem(const Item* pkItem, std::uint32_t uiTradeSlot, std::uint32_t uiBagSlot) {
    static_cast<void>(pkItem);
    if (uiTradeSlot < kSlots) {
        m_auiOwnBagSlots[uiTradeSlot] = uiBagSlot;
    }
}

std::uint32_t TradeData::TakeOwnItem(std::uint32_t uiTradeSlot) {
    if (uiTradeSlot >= kSlots) {
        return kNoBagSlot;
    }
    // Read before it is overwritten; a second take of the same slot answers kNoBagSlot.
    const std::uint32_t uiBagSlot = m_auiOwnBagSlots[uiTradeSlot];
    m_auiOwnBagSlots[uiTradeSlot] = kNoBagSlot;
    return uiBagSlot;
}

std::uint32_t TradeData::GetOwnBagSlot(std::uint32_t uiTradeSlot) const {
    return uiTradeSlot < kSlots ? m_auiOwnBagSlots[uiTradeSlot] : kNoBagSlot;
}

void TradeData::PutPartnerItem(Item* pkItem, std::uint32_t uiTradeSlot) {
    if (uiTradeSlot < kSlots) {
        m_apkPartnerItems[uiTradeSlot] = pkItem;
    }
}

void TradeData::TakePartnerItem(std::uint32_t uiTradeSlot) {
    if (uiTradeSlot < kSlots) {
        m_apkPartnerItems[uiTradeSlot] = nullptr;
    }
}

Item* TradeData::GetPartnerItem(std::uint32_t uiTradeSlot) const {
    return uiTradeSlot < kSlots ? m_apkPartnerItems[uiTradeSlot] : nullptr;
}
