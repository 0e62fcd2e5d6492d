#pragma once

// The frame drawn over a dragged item's picture: the layout "Game\ItemCursor.nif" under the
// menu folder with its one node "ItemCurser", a 32 x 32 quad at (0, 0) showing the whole of
// its own texture "Game\ItemCursor.tga": a gold border kItemCursorBorder pixels wide around a
// transparent inside, so that the item's icon shows through.

#include <cstdint>
#include <string>

#include "tools/uilayout/UiLayoutWriter.h"
#include "tools/uilayout/UiSlotTextures.h"

// The layout and texture files under the menu folder.
inline constexpr const char kItemCursorLayoutFile[] = "Game\\ItemCursor.nif";
inline constexpr const char kItemCursorTextureFile[] = "Game\\ItemCursor.tga";

// The frame's texture: not one of the slot textures, so its slot number is one no slot uses.
inline constexpr UiSlotTexture kItemCursorTexture = {100, 32, 32};
inline constexpr std::int32_t kItemCursorBorder = 2;
inline constexpr UiTextureColour kItemCursorBorderColour = {232, 192, 64};

// The one node.
inline constexpr UiLayoutNode kItemCursorNodes[] = {
    {"ItemCurser", {0, 0, 32, 32}, kItemCursorTexture.slot, {0, 0, 32, 32}}};

// ItemCursorTexel
//   Whether pixel (x, y) of the frame's texture is opaque (on the border); false outside it.
bool ItemCursorTexel(std::int32_t x, std::int32_t y);

// WriteItemCursorLayout
//   Writes the layout and its texture (a 32-bit TGA, rows from the top) under clientRoot +
//   "ResMenu\" (folders made when missing) and returns true; false with error naming the file
//   that failed.
bool WriteItemCursorLayout(const std::string& clientRoot, std::string& error);
