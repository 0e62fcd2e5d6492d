/*
 * Turns packed item records into items through one replaceable function pointer, the only state
 * kept here. ReadPackedItems steps from record to record by the length the factory reports, so
 * with no factory installed any non-zero count fails at the first record. The references it hands
 * out are given back through ReleasePackedItems.
 */
#include "client/services/ItemHooks.h"

#include "client/services/CountedItem.h"

namespace {

ItemFromPacketHook s_pfnItemFromPacket = nullptr;

} // namespace

ItemFromPacketHook SetItemFromPacketHook(ItemFromPacketHook pfnHook) {
    const ItemFromPacketHook pfnOld = s_pfnItemFromPacket;
    s_pfnItemFromPacket = pfnHook;
    return pfnOld;
}

CountedItem* CreateItemFromPacket(const std::uint8_t* pucRecord, std::size_t uiRemaining,
                                  std::uint16_t& usSlotKey, std::size_t& uiLength) {
    usSlotKey = 0;
    uiLength = 0;
    if (s_pfnItemFromPacket == nullptr || pucRecord == nullptr ||
        uiRemaining < kPackedItemHeadSize) {
        return nullptr;
    }
    return s_pfnItemFromPacket(pucRecord, uiRemaining, usSlotKey, uiLength);
}

bool ReadPackedItems(const std::uint8_t* pucData, std::size_t uiSize, std::size_t uiCount,
                     PackedItem* akItems) {
    std::size_t uiOffset = 0;
    for (std::size_t i = 0; i < uiCount; i++) {
        const std::size_t uiRemaining = uiSize - uiOffset;
        std::uint16_t usKey = 0;
        std::size_t uiLength = 0;
        CountedItem* pkItem =
            CreateItemFromPacket(pucData + uiOffset, uiRemaining, usKey, uiLength);
        // Holding uiLength within uiRemaining keeps uiOffset from passing uiSize, so the
        // subtraction above cannot wrap.
        if (uiLength < kPackedItemHeadSize || uiLength > uiRemaining) {
            // This record's item is not in akItems yet, so it is released apart from the i stored
            // ones.
            ReleaseCountedItem(pkItem);
            ReleasePackedItems(akItems, i);
            return false;
        }
        akItems[i].m_usSlotKey = usKey;
        akItems[i].m_pkItem = pkItem;
        uiOffset += uiLength;
    }
    return true;
}

void ReleasePackedItems(PackedItem* akItems, std::size_t uiCount) {
    for (std::size_t i = 0; i < uiCount; i++) {
        ReleaseCountedItem(akItems[i].m_pkItem);
    }
}
