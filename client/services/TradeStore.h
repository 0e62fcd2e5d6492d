#pragma once

// The two offers of a player-to-player trade: per trade slot the other party's item, the own
// item and the own item's origin (the value given with it, handed back when it is withdrawn);
// three trade states set by the trade handlers and the trading flag the item-use code reads.
// One global store (GetTradeStore).

#include <cstddef>
#include <cstdint>

class CountedItem;

class TradeStore {
public:
    static constexpr std::size_t kSlotCount = 12;
    static constexpr std::size_t kStateCount = 3;
    // The origin answered for a slot of 12 or more.
    static constexpr std::int64_t kNoOrigin = -1;

    // TradeStore
    //   Every slot empty, origins, states and the trading flag 0.
    TradeStore();

    // ~TradeStore
    //   Releases every item.
    ~TradeStore();

    TradeStore(const TradeStore&) = delete;
    TradeStore& operator=(const TradeStore&) = delete;

    // SetOtherItem / ClearOtherItem / GetOtherItem
    //   The other party's offered item of the slot, with reference counting; setters ignore a
    //   slot of 12 or more, the getter gives null there.
    void SetOtherItem(CountedItem* pkItem, std::size_t uiSlot);
    void ClearOtherItem(std::size_t uiSlot);
    CountedItem* GetOtherItem(std::size_t uiSlot) const;

    // SetOwnItem
    //   Stores the own offered item of the slot with its origin; ignored for 12 or more.
    void SetOwnItem(CountedItem* pkItem, std::size_t uiSlot, std::uint32_t uiOrigin);

    // TakeOwnItem
    //   Releases the own item of the slot and answers its origin (which stays stored); -1,
    //   nothing changed, for a slot of 12 or more.
    std::int64_t TakeOwnItem(std::size_t uiSlot);

    // GetOwnItem
    //   The own offered item of the slot; null when empty or for 12 or more.
    CountedItem* GetOwnItem(std::size_t uiSlot) const;

    // GetOrigin
    //   The origin of the own item of the slot; -1 for 12 or more.
    std::int64_t GetOrigin(std::size_t uiSlot) const;

    // Clear
    //   Releases all 24 items, zeroes the origins and the three trade states; the trading
    //   flag keeps its value.
    void Clear();

    // GetTradeState / SetTradeState
    //   Trade state 0, 1 or 2 (while state 1 is set the trade window takes no change to the
    //   own offer); 0 and ignored for another index.
    std::uint8_t GetTradeState(std::size_t uiIndex) const;
    void SetTradeState(std::size_t uiIndex, std::uint8_t ucValue);

    // GetTradingFlag / SetTradingFlag
    //   Whether a trade is going on, for the item-use code.
    std::uint8_t GetTradingFlag() const { return m_ucTrading; }
    void SetTradingFlag(std::uint8_t ucValue) { m_ucTrading = ucValue; }

private:
    CountedItem* m_apkOtherItems[kSlotCount];
    CountedItem* m_apkOwnItems[kSlotCount];
    std::uint32_t m_auiOrigins[kSlotCount];
    std::uint8_t m_aucStates[kStateCount];
    std::uint8_t m_ucTrading;
};

// GetTradeStore
//   The trade in progress.
TradeStore& GetTradeStore();
