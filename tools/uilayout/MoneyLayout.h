#pragma once

// The layout of the money icons, "Game\Money.nif" under the menu folder (UiLayoutWriter.h): one
// 14 x 12 quad per money unit, "MyGemBtn", "MyGoldBtn", "MySilverBtn" and "MyCopperBtn", side by
// side. They show the left corners of the message box's button looks on the interface sheet
// (slot 4): normal, click, over, and normal again.

#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/uilayout/MessageWinLayout.h"
#include "tools/uilayout/UiLayoutRect.h"
#include "tools/uilayout/UiLayoutWriter.h"

// The layout file under the menu folder.
inline constexpr const char kMoneyLayoutFile[] = "Game\\Money.nif";

// The size of an icon; wider than high, so that a test tells the two apart.
inline constexpr std::int32_t kMoneyIconWidth = 14;
inline constexpr std::int32_t kMoneyIconHeight = 12;

// Every node of the layout, in the order the file holds them.
inline constexpr UiLayoutNode kMoneyNodes[] = {
    {"MyGemBtn",
     {0, 0, kMoneyIconWidth, kMoneyIconHeight},
     kMessageWinButtonSlot,
     {kMessageWinNormalPart.x, kMessageWinNormalPart.y, kMoneyIconWidth, kMoneyIconHeight}},
    {"MyGoldBtn",
     {16, 0, kMoneyIconWidth, kMoneyIconHeight},
     kMessageWinButtonSlot,
     {kMessageWinClickPart.x, kMessageWinClickPart.y, kMoneyIconWidth, kMoneyIconHeight}},
    {"MySilverBtn",
     {32, 0, kMoneyIconWidth, kMoneyIconHeight},
     kMessageWinButtonSlot,
     {kMessageWinOverPart.x, kMessageWinOverPart.y, kMoneyIconWidth, kMoneyIconHeight}},
    {"MyCopperBtn",
     {48, 0, kMoneyIconWidth, kMoneyIconHeight},
     kMessageWinButtonSlot,
     {kMessageWinNormalPart.x + kMoneyIconWidth, kMessageWinNormalPart.y, kMoneyIconWidth,
      kMoneyIconHeight}},
};
inline constexpr std::size_t kMoneyNodeCount = sizeof(kMoneyNodes) / sizeof(kMoneyNodes[0]);

// WriteMoneyLayout
//   Writes the layout with the engine's scene-file writer to clientRoot + "ResMenu\" +
//   kMoneyLayoutFile (folders made when missing) and returns true; false with error naming the
//   file that failed.
bool WriteMoneyLayout(const std::string& clientRoot, std::string& error);
