#include "client/services/DataTableHolders.h"

namespace {

template <TableId Id>
DataTableHolder* InstanceOf() {
    return TableHolder<Id>::Instance();
}

template <TableId Id>
IndexedDataTableHolder* IndexedInstanceOf() {
    if constexpr (std::is_base_of_v<IndexedDataTableHolder, TableHolder<Id>>) {
        return TableHolder<Id>::Instance();
    } else {
        return nullptr;
    }
}

template <TableId Id>
TextTableHolder* TextInstanceOf() {
    if constexpr (std::is_base_of_v<TextTableHolder, TableHolder<Id>>) {
        return TableHolder<Id>::Instance();
    } else {
        return nullptr;
    }
}

template <TableId Id>
constexpr DataTableHolderInfo InfoOf() {
    return {Id,
            &GetTableFacts(Id),
            &TableHolder<Id>::Load,
            &InstanceOf<Id>,
            &IndexedInstanceOf<Id>,
            &TextInstanceOf<Id>,
            &TableHolder<Id>::ReleaseInstance};
}

constexpr DataTableHolderInfo kHolders[] = {
#define ZORVIK_HOLDER_INFO(row, name, kind, version, failure) InfoOf<TableId::name>(),
    ZORVIK_STARTUP_TABLES(ZORVIK_HOLDER_INFO, ZORVIK_SKIP_TABLE)
        ZORVIK_OTHER_TABLES(ZORVIK_HOLDER_INFO)
#undef ZORVIK_HOLDER_INFO
};
static_assert(std::size(kHolders) == kTableHolderCount);

} // namespace

std::span<const DataTableHolderInfo> GetDataTableHolders() {
    return kHolders;
}

const DataTableHolderInfo& GetDataTableHolderInfo(TableId id) {
    return kHolders[static_cast<std::size_t>(id)];
}

void ReleaseAllDataTableHolders() {
    for (std::size_t i = kTableHolderCount; i-- > 0;) {
        kHolders[i].releaseInstance();
    }
}
