#pragma once

// The global record of a player trade: its state (0 none, 1 trading), twelve own slots each
// naming the bag slot of an offered item, twelve partner slots each holding an item the partner
// offers (not held here: the trade window keeps its reference), the money offered and three
// flag bytes: the own lock, the partner's flag and the final flag. The trade messages set the
// flags; the player-trade window reads them.

#include <cstdint>

class Item;

class TradeData {
public:
    static constexpr std::uint32_t kSlots = 12;
    // The bag slot an empty own slot answers: past the 144 bag slots.
    static constexpr std::uint32_t kNoBagSlot = 144;

    // Get
    //   The one record.
    static TradeData& Get();

    // Reset
    //   No trade: state 0, every slot empty, no money, the flags 0.
    void Reset();

    std::uint8_t GetState() const { return m_ucState; }
    void SetState(std::uint8_t ucState) { m_ucState = ucState; }

    // PutOwnItem / TakeOwnItem
    //   The own trade slot refers to the bag slot (the item is the bag's); the slot emptied and
    //   its bag slot answered (kNoBagSlot when it was empty). A slot past the twelve: nothing,
    //   kNoBagSlot.
    void PutOwnItem(const Item* pkItem, std::uint32_t uiTradeSlot, std::uint32_t uiBagSlot);
    std::uint32_t TakeOwnItem(std::uint32_t uiTradeSlot);
    std::uint32_t GetOwnBagSlot(std::uint32_t uiTradeSlot) const;

    // PutPartnerItem / TakePartnerItem / GetPartnerItem
    //   The partner's trade slot holds the item, is emptied, or answers its item (null past the
    //   twelve or when empty).
    void PutPartnerItem(Item* pkItem, std::uint32_t uiTradeSlot);
    void TakePartnerItem(std::uint32_t uiTradeSlot);
    Item* GetPartnerItem(std::uint32_t uiTradeSlot) const;

    std::int64_t GetMoney() const { return m_llMoney; }
    void SetMoney(std::int64_t llMoney) { m_llMoney = llMoney; }

    // The three flags.
    std::uint8_t GetOwnLock() const { return m_ucOwnLock; }
    void SetOwnLock(std::uint8_t ucValue) { m_ucOwnLock = ucValue; }
    std::uint8_t GetPartnerFlag() const { return m_ucPartnerFlag; }
    void SetPartnerFlag(std::uint8_t ucValue) { m_ucPartnerFlag = ucValue; }
    std::uint8_t GetFinalFlag() const { return m_ucFinalFlag; }
    void SetFinalFlag(std::uint8_t ucValue) { m_ucFinalFlag = ucValue; }

private:
    std::uint8_t m_ucState = 0;
    std::uint32_t m_auiOwnBagSlots[kSlots] = {kNoBagSlot, kNoBagSlot, kNoBagSlot, kNoBagSlot,
                                              kNoBagSlot, kNoBagSlot, kNoBagSlot, kNoBagSlot,
                                              kNoBagSlot, kNoBagSlot, kNoBagSlot, kNoBagSlot};
    Item* m_apkPartnerItems[kSlots] = {};
    std::int64_t m_llMoney = 0;
    std::uint8_t m_ucOwnLock = 0;
    std::uint8_t m_ucPartnerFlag = 0;
    std::uint8_t m_ucFinalFlag = 0;
};
