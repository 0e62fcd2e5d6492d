#include "client/game/GameTableLookups.h"

#include "client/services/DataTableHolders.h"

namespace {

// FindRow
//   The row of the id in the holder's index; null without a holder and for an id wider than
//   the index's 16 bits (it is above every id, never the row of its low bits).
template <typename Holder>
const std::uint8_t* FindRow(std::uint32_t uiId) {
    const Holder* pkHolder = Holder::Instance();
    if (pkHolder == nullptr || uiId > 0xFFFFu) {
        return nullptr;
    }
    return pkHolder->FindById(static_cast<std::uint16_t>(uiId));
}

} // namespace

const std::uint8_t* GetItemInfo(std::uint32_t uiItemId) {
    return FindRow<ItemInfoHolder>(uiItemId);
}

const std::uint8_t* GetAbStateInfo(std::uint32_t uiStateId) {
    return FindRow<AbStateHolder>(uiStateId);
}

const std::uint8_t* GetAbStateViewInfo(std::uint32_t uiStateId) {
    return FindRow<AbStateViewHolder>(uiStateId);
}

const std::uint8_t* GetActionViewInfo(std::uint32_t uiActionId) {
    return FindRow<ActionViewInfoHolder>(uiActionId);
}
