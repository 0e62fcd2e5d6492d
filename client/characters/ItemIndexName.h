#pragma once

// The index name of an item: the text of its "ItemInfo.brn" row at offset 2 (kItemNameOffset,
// at most kItemNameSize bytes), which the inventory's counts and the repair kits look items up
// by.

#include <string_view>

class Item;

// GetItemIndexName
//   The name up to its terminator, the end of its 20-byte field or the end of the row; empty
//   for a null item, an item without a row or a row that ends before the field.
std::string_view GetItemIndexName(const Item* pkItem);
