#pragma once

// The layout of the slot highlights, "Game\ItemPick.nif" under the menu folder: a root node
// holding the two 32 x 32 quads the slot buttons clone over a cell, "ItemClick" (pressed) and
// "ItemOver" (hovered). They show the click and over looks of the message box's buttons on the
// interface sheet (slot 4), so a test can tell them apart by colour.

#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/uilayout/MessageWinLayout.h"
#include "tools/uilayout/UiLayoutRect.h"
#include "tools/uilayout/UiLayoutWriter.h"

// The layout file under the menu folder.
inline constexpr const char kItemPickLayoutFile[] = "Game\\ItemPick.nif";

// The node names the slots take.
inline constexpr const char kItemPickClickNode[] = "ItemClick";
inline constexpr const char kItemPickOverNode[] = "ItemOver";

// The texture slot the nodes lie on: the interface sheet.
inline constexpr std::uint32_t kItemPickSlot = 4;

// Both quads cover one 32 x 32 cell.
inline constexpr UiLayoutRect kItemPickCellRect = {0, 0, 32, 32};

// The parts of the sheet they show: the left 32 pixels of the button click and over looks.
inline constexpr UiLayoutRect kItemPickClickPart = {kMessageWinClickPart.x, kMessageWinClickPart.y,
                                                    32, kMessageWinClickPart.height};
inline constexpr UiLayoutRect kItemPickOverPart = {kMessageWinOverPart.x, kMessageWinOverPart.y, 32,
                                                   kMessageWinOverPart.height};

// Every node of the layout, in the order the file holds them.
inline constexpr UiLayoutNode kItemPickNodes[] = {
    {kItemPickClickNode, kItemPickCellRect, kItemPickSlot, kItemPickClickPart},
    {kItemPickOverNode, kItemPickCellRect, kItemPickSlot, kItemPickOverPart},
};
inline constexpr std::size_t kItemPickNodeCount =
    sizeof(kItemPickNodes) / sizeof(kItemPickNodes[0]);

// WriteItemPickLayout
//   Writes the layout with the engine's scene-file writer to clientRoot + "ResMenu\" +
//   kItemPickLayoutFile (folders made when missing) and returns true; false with error naming
//   the file that failed.
bool WriteItemPickLayout(const std::string& clientRoot, std::string& error);
