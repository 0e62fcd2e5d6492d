#pragma once

// The sample data's rows of the tables the item tooltip reads beside the item rows: one set
// ("SetItemView.brn", "SetItem.brn", "SetItemEffect.brn": the set, its two-piece effect and
// the effect's description), the grade statistics of the start sword ("GradeItemOption.brn",
// found by the item's index name) and the upgrade bonuses ("UpgradeInfo.brn": a kind and a
// bonus for each of the 13 upgrade levels). Each table has the rows asked for: the named rows
// first, then fillers named after the table and their number.

#include <cstdint>

#include "tools/tablewriter/TableWriter.h"

inline constexpr const char kSampleSetName[] = "SampleSet";
inline constexpr const char kSampleSetDisplayName[] = "Sample Set";
inline constexpr const char kSampleSetEffectName[] = "SampleSetLuck";
inline constexpr const char kSampleSetEffectText[] = "Luck +1";
inline constexpr std::uint8_t kSampleSetEffectPieces = 2;
inline constexpr const char kSampleGradedItem[] = "ShortSword";

// BuildSampleSetItemViews
//   "SetItemView.brn": the set's index name at 0 and its display name at 32.
TableWriter BuildSampleSetItemViews(std::uint32_t version, std::uint32_t rows);

// BuildSampleSetItems
//   "SetItem.brn": the set's index name at 0, the pieces an effect needs at 32 and the effect's
//   index name at 33.
TableWriter BuildSampleSetItems(std::uint32_t version, std::uint32_t rows);

// BuildSampleSetItemEffects
//   "SetItemEffect.brn": the effect's index name at 0 and its description at 32.
TableWriter BuildSampleSetItemEffects(std::uint32_t version, std::uint32_t rows);

// BuildSampleGradeItemOptions
//   "GradeItemOption.brn": the item's index name at 0, five u16 statistics at 32 (the sword's
//   first is 10) and the further u16 values to 64, all 0.
TableWriter BuildSampleGradeItemOptions(std::uint32_t version, std::uint32_t rows);

// BuildSampleUpgradeInfo
//   "UpgradeInfo.brn": ids from 1, the name at 2, the u32 kind at 34 (the row number modulo
//   5) and 13 u16 bonuses at 36 (level x 2).
TableWriter BuildSampleUpgradeInfo(std::uint32_t version, std::uint32_t rows);
