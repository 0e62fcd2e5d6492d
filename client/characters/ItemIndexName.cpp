/*
 * Hands out an item's index name as a view into its table row, so nothing is copied and the view
 * is good only as long as the row is.
 */
#include "client/characters/ItemIndexName.h"

#include <algorithm>
#include <cstring>

#include "client/characters/Item.h"
#include "client/characters/ItemNameIndex.h"
#include "client/services/DataTable.h"

std::string_view GetItemIndexName(const Item* pkItem) {
    const std::uint8_t* pucInfo = pkItem != nullptr ? pkItem->GetInfo() : nullptr;
    const std::uint32_t uiSize = pucInfo != nullptr ? DataTable::GetRecordDataSizeOf(pucInfo) : 0;
    // Also keeps the unsigned subtraction below from wrapping.
    if (uiSize <= kItemNameOffset) {
        return {};
    }
    const char* pcName = reinterpret_cast<const char*>(pucInfo + kItemNameOffset);
    // A row of 12 bytes gives min(20, 10) = 10 bytes to search.
    const std::size_t uiField = std::min<std::size_t>(kItemNameSize, uiSize - kItemNameOffset);
    const void* pvEnd = std::memchr(pcName, 0, uiField);
    return std::string_view(pcName, pvEnd != nullptr ? static_cast<std::size_t>(
                                                           static_cast<const char*>(pvEnd) - pcName)
                                                     : uiField);
}
