#include "client/characters/ItemNameIndex.h"

#include <cstring>
#include <string_view>

#include "client/services/DataTableHolders.h"
#include "client/services/RowNameIndex.h"

namespace {

// The names are views into the loaded table, which outlives every lookup through the index.
RowNameIndex& NameIndex() {
    static RowNameIndex s_index;
    return s_index;
}

// RowName
//   The index name of a row handed out by the table; empty for a row too short for the field.
std::string_view RowName(const std::uint8_t* pucRow) {
    if (DataTable::GetRecordDataSizeOf(pucRow) < kItemNameOffset + kItemNameSize) {
        return std::string_view();
    }
    const char* pcName = reinterpret_cast<const char*>(pucRow + kItemNameOffset);
    const void* pvEnd = std::memchr(pcName, 0, kItemNameSize);
    const std::size_t uiLength =
        pvEnd != nullptr ? static_cast<std::size_t>(static_cast<const char*>(pvEnd) - pcName)
                         : kItemNameSize;
    return std::string_view(pcName, uiLength);
}

} // namespace

void BuildItemNameIndex() {
    RowNameIndex& kIndex = NameIndex();
    const ItemInfoHolder* pkHolder = ItemInfoHolder::Instance();
    if (pkHolder == nullptr) {
        kIndex.Reset(0);
        return;
    }
    const DataTable& kTable = pkHolder->GetTable();
    const std::uint32_t uiCount = kTable.GetRecordCount();
    kIndex.Reset(uiCount);
    for (std::uint32_t i = 0; i < uiCount; i++) {
        const std::uint8_t* pucRow = kTable.GetRecord(i);
        kIndex.Insert(RowName(pucRow), pucRow); // an earlier row of the name stays
    }
}

const std::uint8_t* FindItemInfoByName(const char* pcName) {
    if (pcName == nullptr || pcName[0] == '\0') {
        return nullptr;
    }
    return NameIndex().Find(std::string_view(pcName));
}

std::uint32_t GetItemNameIndexSize() {
    return static_cast<std::uint32_t>(NameIndex().Size());
}
