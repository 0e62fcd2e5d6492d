#pragma once

// The index of the "ItemInfo.brn" rows by their index names, built once at start-up right after
// the item table has loaded, so that the lookups by name (item-mall lists, scripts, quest
// rewards) are hash lookups. The index points into the loaded table and lives as long as it.

#include <cstdint>

// Where an item row keeps its index name: 20 bytes at row offset 2, zero-terminated unless it
// fills them.
inline constexpr std::uint32_t kItemNameOffset = 2;
inline constexpr std::uint32_t kItemNameSize = 20;

// BuildItemNameIndex
//   Empties the index, then inserts every row of the "ItemInfo.brn" holder in row order under
//   its name; the first row of a name stays. A row too short for its name field and a row with
//   an empty name are left out; nothing is indexed before the table is loaded.
void BuildItemNameIndex();

// FindItemInfoByName
//   The "ItemInfo.brn" row indexed under the name (compared exactly); null for a null or empty
//   name and for a name not in the index.
const std::uint8_t* FindItemInfoByName(const char* pcName);

// GetItemNameIndexSize
//   The number of names in the index.
std::uint32_t GetItemNameIndexSize();
