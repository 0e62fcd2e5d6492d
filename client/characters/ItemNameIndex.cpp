#include "client/characters/ItemNameIndex.h"

#include <cstring>
#include <string_view>
#include <unordered_map>

#include "client/services/DataTableHolders.h"

namespace {

// The names are views into the loaded table, which outlives every lookup through the index.
std::unordered_map<std::string_view, const std::uint8_t*>& NameIndex() {
    static std::unordered_map<std::string_view, const std::uint8_t*> s_index;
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
    auto& kIndex = NameIndex();
    kIndex.clear();
    const ItemInfoHolder* pkHolder = ItemInfoHolder::Instance();
    if (pkHolder == nullptr) {
        return;
    }
    const DataTable& kTable = pkHolder->GetTable();
    const std::uint32_t uiCount = kTable.GetRecordCount();
    kIndex.reserve(uiCount);
    for (std::uint32_t i = 0; i < uiCount; i++) {
        const std::uint8_t* pucRow = kTable.GetRecord(i);
        const std::string_view kName = RowName(pucRow);
        if (!kName.empty()) {
            kIndex.emplace(kName, pucRow); // an earlier row of the name stays
        }
    }
}

const std::uint8_t* FindItemInfoByName(const char* pcName) {
    if (pcName == nullptr || pcName[0] == '\0') {
        return nullptr;
    }
    const auto& kIndex = NameIndex();
    const auto kFound = kIndex.find(std::string_view(pcName));
    return kFound != kIndex.end() ? kFound->second : nullptr;
}

std::uint32_t GetItemNameIndexSize() {
    return static_cast<std::uint32_t>(NameIndex().size());
}
