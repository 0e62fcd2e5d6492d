#pragma once

// The MiniHouse models of the sample data: the "MiniHouse.brn" rows of two houses, each naming
// an item (an "ItemInfo.brn" index name) whose "ItemViewInfo.brn" row names the house's model
// "ResChar\MiniHouse\<model>.nif", and the model files. The house items stand among the
// sample's fixed items (SampleItems.h); any further MiniHouse row names no item, so the model
// cache shows the fallback "mushroom" for it.
//
// MiniHouse rows (74 bytes): the house id (u16, its low byte the id the characters ask for),
// the item name at 2 (32), a sound name at 34 (40).

#include <cstdint>
#include <string>

#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

// A sample house: its MiniHouse id, its item and the model the item's view names.
struct SampleHouse {
    std::uint8_t houseId;
    std::uint16_t itemId;
    const char* indexName;
    const char* displayName;
    const char* model;
};

inline constexpr std::uint16_t kSampleTentItemId = 7001;
inline constexpr std::uint16_t kSampleCottageItemId = 7002;
// The item class of the house items: a plain item.
inline constexpr std::uint32_t kSampleHouseItemClass = 0;

inline constexpr SampleHouse kSampleHouses[] = {
    {1, kSampleTentItemId, "MiniTent", "Mini Tent", "MiniTent"},
    {2, kSampleCottageItemId, "MiniCottage", "Mini Cottage", "MiniCottage"},
};

// The sound name of every sample house row.
inline constexpr const char kSampleHouseSound[] = "SFX_LearnSkill";

// BuildSampleMiniHouse
//   "MiniHouse.brn" of the version: the houses, then rows "MiniHouse <id>" of the ids after
//   them naming no item, up to rows rows (the houses at least); scrambled.
TableWriter BuildSampleMiniHouse(std::uint32_t version, std::uint32_t rows);

// SampleItemIconCell
//   The cell of the item's icon on the sample icon sheet: the id modulo the sheet's 64 cells.
inline std::uint32_t SampleItemIconCell(std::uint16_t id) {
    return id % 64u;
}

// AppendSampleItemIcons
//   An item's "ItemViewInfo.brn" icon fields after its id and name: the icon cell (u32) at 34
//   and the sample icon sheet's name at 38, the second and third overlays none (-1 and "-" at
//   70/74 and 106/110), the grade frame's border colour (three u32) at 142 and fill colour at
//   154 (166 bytes in all).
void AppendSampleItemIcons(TableRecord& record, std::uint16_t id);

// AppendSampleItemView
//   The "ItemViewInfo.brn" fields of an item after its id and name: the icons
//   (AppendSampleItemIcons), then a gear item's (AppendSampleGearItemView), or a house item's
//   model kind 1 at 166 and its model and texture ("-") names at 170 and 202 (another item's:
//   kind 0 and "-" twice), and the ground scale (kSampleGroundItemScale) at 242 (246 bytes).
void AppendSampleItemView(TableRecord& record, std::uint16_t id);

// WriteSampleMiniHouses
//   The houses' models under folder; false with error naming the file that failed.
bool WriteSampleMiniHouses(const std::string& folder, std::string& error);
