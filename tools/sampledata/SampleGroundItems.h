#pragma once

// The ground items of the sample data: the ground model every dropped item is,
// "GroundItem\GrdNIFLarge.nif" (a node "GrdNIFLarge" holding one textured, lit square lying on
// the ground, seen from above and below), the two effects of large items,
// "GroundItem\GrdNIFLargeEffect_Loop.nif" and "GroundItem\GrdNIFLargeEffect_Noloop.nif" (each a
// node of its name holding a small glow box), and an icon sheet "Icon\<kSampleIconSheet>.dds"
// of 8 x 8 cells, each of one colour (SampleIconCellColour), which the ground items' plates read
// under the data root and the item windows' slots under the menu folder
// ("ResMenu\Icon\<kSampleIconSheet>.dds"). Every file lies under the data root (the folder
// itself).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/scene/NiNode.h"

// The icon sheet's name, its cells per side and each cell's size in pixels.
inline constexpr const char kSampleIconSheet[] = "ItemIcon01";
inline constexpr std::uint32_t kSampleIconSheetCells = 8;
inline constexpr std::uint32_t kSampleIconCellPixels = 8;

// The ground model's half size: its square spans -h to h along x and y at scale 1.
inline constexpr float kSampleGroundItemHalfSize = 10.0f;

// The names of the effects' root nodes.
inline constexpr const char kSampleLoopEffectName[] = "GrdNIFLargeEffect_Loop";
inline constexpr const char kSampleOnceEffectName[] = "GrdNIFLargeEffect_Noloop";

struct SampleIconColour {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

// SampleIconCellColour
//   The colour of a cell of the sheet (0 top left, left to right, then top to bottom): red
//   grows with the column, green with the row; blue stays 128.
SampleIconColour SampleIconCellColour(std::uint32_t cell);

// BuildSampleGroundItemModel
//   The ground model described above.
NiNodePtr BuildSampleGroundItemModel();

// BuildSampleGroundItemEffect
//   The loop effect's node (loop) or the one-shot effect's.
NiNodePtr BuildSampleGroundItemEffect(bool loop);

// SampleIconSheetBytes
//   The icon sheet as an uncompressed 32-bit DDS.
std::string SampleIconSheetBytes();

// The ground scale of every item of the sample data folder's "ItemViewInfo.brn": full size.
inline constexpr float kSampleGroundItemScale = 1.0f;

// SampleGroundItemViewRow
//   An "ItemViewInfo.brn" row of a ground item, 246 bytes: the id at 0, "Item <id>" at 2, the
//   icon cell (u32) at 34, the icon sheet's name (32 bytes) at 38 and the ground scale (f32)
//   at 242.
std::vector<std::uint8_t> SampleGroundItemViewRow(std::uint16_t id, std::uint32_t cell,
                                                  const std::string& sheet, float scale);

// WriteSampleGroundItems
//   The files listed above under folder; with effects false the two effect files are left
//   out. False with error naming the file that failed.
bool WriteSampleGroundItems(const std::string& folder, std::string& error, bool effects = true);
