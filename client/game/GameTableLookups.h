#pragma once

// The id lookups of the in-game framework over the data tables: each takes an id (passed as 32
// bits) and answers the row's data through the table's id index, or null when the table is not
// loaded, its holder refuses the id, the id is above the table's largest id (every id of more
// than 16 bits is) or no row has it. DataTable::GetRecordReaderOf reads a row's fields within its
// size.

#include <cstdint>

// GetItemInfo
//   The "ItemInfo.brn" row of the item id.
const std::uint8_t* GetItemInfo(std::uint32_t uiItemId);

// GetAbStateInfo
//   The "AbState.brn" row of the abnormal-state id.
const std::uint8_t* GetAbStateInfo(std::uint32_t uiStateId);

// GetAbStateViewInfo
//   The "AbStateView.brn" row of the abnormal-state id.
const std::uint8_t* GetAbStateViewInfo(std::uint32_t uiStateId);

// GetActionViewInfo
//   The "ActionViewInfo.brn" row of the action id (the table's ids are single bytes).
const std::uint8_t* GetActionViewInfo(std::uint32_t uiActionId);
