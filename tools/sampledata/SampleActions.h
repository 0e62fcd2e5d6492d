#pragma once

// The actions of the sample data: the "ActionViewInfo.brn" rows the action window and the
// emotion words read (the five emotes the emotion words name first, with their ids 1 to 5, then
// a command, an emote with a linked row completing it and two premium actions), the
// "MHEmotion.brn" rows that seat emotes on the sample's MiniHouse furniture, and the action icon
// sheet "ResMenu\Icon\<kSampleActionIconSheet>.dds" of 8 x 8 cells of 32 pixels.

#include <cstdint>
#include <string>

#include "tools/sampledata/CharSelectTexts.h"
#include "tools/tablewriter/TableWriter.h"

// The icon sheet's name, its cells per side and each cell's size in pixels.
inline constexpr const char kSampleActionIconSheet[] = "Action000";
inline constexpr std::uint32_t kSampleActionSheetCells = 8;
inline constexpr std::uint32_t kSampleActionCellPixels = 32;

// One full action row: id, command word, tooltip text, linked id (0xFFFF none), icon cell and
// page (0 command, 1 emote, 2 premium).
struct SampleActionRow {
    std::uint8_t id;
    const char* command;
    const char* toolTip;
    std::uint16_t linkedId;
    std::uint16_t iconCell;
    std::uint32_t page;
};

inline constexpr std::uint16_t kSampleNoActionLink = 0xFFFF;
inline constexpr std::uint8_t kSampleSitAction = 7;
inline constexpr std::uint8_t kSampleDanceAction = 3;

inline constexpr SampleActionRow kSampleActionRows[] = {
    {1, "Wave", "Wave", kSampleNoActionLink, 0, 1},
    {2, "Bow", "Bow", kSampleNoActionLink, 1, 1},
    {3, "Dance", "Dance", kSampleNoActionLink, 2, 1},
    {4, "Laugh", "Laugh", kSampleNoActionLink, 3, 1},
    {5, "Cry", "Cry", kSampleNoActionLink, 4, 1},
    {6, "attack", "Attack the target", kSampleNoActionLink, 5, 0},
    {kSampleSitAction, "Sit", "Sit down", kSampleNoActionLink, 6, 1},
    {8, "SitStay", "Stay seated", kSampleSitAction, 7, 1},
    {9, "HeartBalloon", "Heart balloon", kSampleNoActionLink, 8, 2},
    {10, "Firework", "Firework", kSampleNoActionLink, 9, 2},
};

// The action window's texts: its title and page titles (table 1), its tabs' tooltips and the
// premium page's title (table 2).
inline constexpr SampleDisplayText kActionWinTexts[] = {
    {1, 2426969573, "Actions"},        {1, 3644402749, "Commands"},
    {1, 2394154736, "Emotes"},         {2, 659783809, "Actions"},
    {2, 660568215, "Premium actions"}, {2, 2064830684, "Premium actions"},
};

// BuildSampleActionViewInfo
//   The action table: the rows above, then short rows (id, "Action<n>") up to rows rows; never
//   fewer rows than the table above holds. Scrambled.
TableWriter BuildSampleActionViewInfo(std::uint32_t version, std::uint32_t rows);

// BuildSampleMHEmotion
//   rows emotion rows: row i seats the sit emote (even i) or the dance emote (odd i) on the
//   furniture of id 1 + i / 2 at action position i % 4. Scrambled.
TableWriter BuildSampleMHEmotion(std::uint32_t version, std::uint32_t rows);

// SampleActionIconSheetBytes
//   The action icon sheet as an uncompressed 32-bit DDS: each cell its own colour with a lighter
//   two-pixel frame and a white diamond in the middle.
std::string SampleActionIconSheetBytes();

// WriteSampleActionIcons
//   Writes the icon sheet under folder's menu folder; false with error naming the file that
//   failed.
bool WriteSampleActionIcons(const std::string& folder, std::string& error);
