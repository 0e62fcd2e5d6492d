#pragma once

// The sample data's item-mall and tip tables for the status windows: the charged effects
// ("ChargedEffect.brn": the mall potion's effect and a storage extension), the charged bar's
// icon and the expiry message of the mall potion ("ChargedIconItem.brn",
// "ChargedMessageItem.brn", both under the potion's item name), a few beginner tips with their
// level ranges ("BasicInfoTip.brn") and the tip cycle ("BasicInfoTipCycle.brn").

#include <cstdint>

#include "tools/tablewriter/TableWriter.h"

// The charged effects' ids and names; the potion's name is its "ItemInfo.brn" index name.
inline constexpr std::uint16_t kSamplePotionEffectId = 1;
inline constexpr std::uint16_t kSampleStorageEffectId = 2;
inline constexpr const char kSamplePotionEffectName[] = "MallPotion";
inline constexpr const char kSampleStorageEffectName[] = "StorageExtension";

// The tip cycle in milliseconds.
inline constexpr std::uint32_t kSampleTipCycleMs = 30000;

// One sample tip: its text and the player levels it is shown at.
struct SampleTip {
    const char* text;
    std::uint8_t minLevel;
    std::uint8_t maxLevel;
};
inline constexpr SampleTip kSampleTips[] = {
    {"Right-click a buff icon to end the buff.", 1, 99},
    {"Drag the corner of a buff bar to give it more rows.", 1, 20},
    {"Items bought in the item mall are listed with their terms of use.", 10, 99},
};

// Each table has the rows asked for: the named rows first (as many as fit), then fillers named
// after the table and their id (kind 0, the potion's icon; the tips repeat, the cycle repeats).

// BuildSampleChargedEffects
//   "ChargedEffect.brn": the u16 id at 0, the name at 2, the u32 kind at 36 and the u32 value
//   at 40.
TableWriter BuildSampleChargedEffects(std::uint32_t version, std::uint32_t rows);

// BuildSampleChargedIcons
//   "ChargedIconItem.brn": the potion's row: the u16 id at 0, the name at 2, the u32 icon cell
//   at 34, the icon sheet at 38 and the display name at 70.
TableWriter BuildSampleChargedIcons(std::uint32_t version, std::uint32_t rows);

// BuildSampleChargedMessages
//   "ChargedMessageItem.brn": the potion's row, the u16 id at 0 and the name at 2.
TableWriter BuildSampleChargedMessages(std::uint32_t version, std::uint32_t rows);

// BuildSampleTips
//   "BasicInfoTip.brn": per tip, a u32 number at 0, the text at 32 (256 bytes), the minimum
//   level at 288 and the maximum at 289.
TableWriter BuildSampleTips(std::uint32_t version, std::uint32_t rows);

// BuildSampleTipCycle
//   "BasicInfoTipCycle.brn": one row, the cycle as a u32 at 0.
TableWriter BuildSampleTipCycle(std::uint32_t version, std::uint32_t rows);
