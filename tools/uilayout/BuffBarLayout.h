#pragma once

// The layout of the buff bars, "Game\BuffDeBuffWin.nif" under the menu folder
// (UiLayoutWriter.h). The three bars' handles ("BuffBox", "DeBuffBox", "ChargedBuff") and
// template cells ("CharBuffBox00", "CharDeBuffBox00", "ChargedBuffBox") are 20 x 20 at the
// origin; each bar lays its 20 cells out from the handle's right edge. The frame box
// ("ReSizeBox") covers the default grid of ten cells right of the handle and shows the frame
// box texture of slot 1 (its 9-slice skin); the handles show the interface sheet's button look,
// the cells a corner of its panel.

#include <cstddef>
#include <string>

#include "tools/uilayout/MessageWinLayout.h"
#include "tools/uilayout/UiLayoutRect.h"
#include "tools/uilayout/UiLayoutWriter.h"
#include "tools/uilayout/UiSlotTextures.h"

// The layout file under the menu folder.
inline constexpr const char kBuffBarLayoutFile[] = "Game\\BuffDeBuffWin.nif";

// The handle, the template cell and the frame box.
inline constexpr UiLayoutRect kBuffBarHandleRect = {0, 0, 20, 20};
inline constexpr UiLayoutRect kBuffBarCellRect = {0, 0, 20, 20};
inline constexpr UiLayoutRect kBuffBarBoxRect = {20, 0, 200, 20};

// The parts of the textures they show.
inline constexpr UiLayoutRect kBuffBarHandlePart = {kMessageWinNormalPart.x,
                                                    kMessageWinNormalPart.y, 20, 20};
inline constexpr UiLayoutRect kBuffBarCellPart = {kMessageWinPanelPart.x, kMessageWinPanelPart.y,
                                                  20, 20};
inline constexpr UiLayoutRect kBuffBarBoxPart = {0, 0, kFrameBoxTexture.width,
                                                 kFrameBoxTexture.height};

inline constexpr UiLayoutNode kBuffBarNodes[] = {
    {"BuffBox", kBuffBarHandleRect, kMessageWinButtonSlot, kBuffBarHandlePart},
    {"DeBuffBox", kBuffBarHandleRect, kMessageWinButtonSlot, kBuffBarHandlePart},
    {"ChargedBuff", kBuffBarHandleRect, kMessageWinButtonSlot, kBuffBarHandlePart},
    {"ReSizeBox", kBuffBarBoxRect, kFrameBoxTexture.slot, kBuffBarBoxPart},
    {"CharBuffBox00", kBuffBarCellRect, kMessageWinButtonSlot, kBuffBarCellPart},
    {"CharDeBuffBox00", kBuffBarCellRect, kMessageWinButtonSlot, kBuffBarCellPart},
    {"ChargedBuffBox", kBuffBarCellRect, kMessageWinButtonSlot, kBuffBarCellPart},
};
inline constexpr std::size_t kBuffBarNodeCount = sizeof(kBuffBarNodes) / sizeof(kBuffBarNodes[0]);

// FindBuffBarNode
//   The node named name (exact case); null for null and for a name the layout does not hold.
const UiLayoutNode* FindBuffBarNode(const char* name);

// WriteBuffBarLayout
//   Writes the layout to clientRoot + "ResMenu\" + kBuffBarLayoutFile (folders made when
//   missing) and returns true; false with error naming the file that failed.
bool WriteBuffBarLayout(const std::string& clientRoot, std::string& error);
