#pragma once

// The item factory the store fuzz targets install in place of the item classes': a packed
// record is the five-byte head and as many attribute bytes as its first byte says, measured
// against what remains as the item classes measure theirs. Items count themselves, so a target
// can check that a reader leaves no reference behind.

#include <cstddef>
#include <cstdint>

#include "client/services/CountedItem.h"
#include "client/services/ItemHooks.h"
#include "platform/system/LittleEndian.h"

class FuzzItem final : public CountedItem {
public:
    explicit FuzzItem(std::uint16_t usId) : m_usId(usId) { s_iLive++; }
    ~FuzzItem() override { s_iLive--; }

    std::uint16_t GetItemId() const override { return m_usId; }
    std::uint32_t GetCount() const override { return 1; }
    std::uint32_t GetMaxStack() const override { return 1; }

    static inline int s_iLive = 0;

private:
    std::uint16_t m_usId;
};

// FuzzItemFromPacket
//   Null for item id 65535; the record is 5 + its attribute length.
inline CountedItem* FuzzItemFromPacket(const std::uint8_t* pucRecord, std::size_t uiRemaining,
                                       std::uint16_t& usSlotKey, std::size_t& uiLength) {
    usSlotKey = LittleEndian::LoadU16(pucRecord + 1);
    uiLength = kPackedItemHeadSize + pucRecord[0];
    const std::uint16_t usId = LittleEndian::LoadU16(pucRecord + 3);
    if (uiLength > uiRemaining || usId == 0xFFFF) {
        return nullptr;
    }
    FuzzItem* pkItem = new FuzzItem(usId);
    pkItem->IncRefCount();
    return pkItem;
}
