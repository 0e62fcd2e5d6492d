#pragma once

// The layouts of the hair shop's windows under the menu folder (UiLayoutWriter.h), drawn on the
// interface sheet (slot 4) and the skin (slot 19) (the colour slots' icon atlas is the hair-shop
// scene's, HairShopScene.h):
// - "\shop\ShopPanel.nif", the panel at the bottom right: 400 x 96, the guidance text panel
//   left, the Buy, Restore and Leave buttons right, and the strip "Plane01" along its bottom;
// - "\shop\HairShopWin.nif", the shop window: 300 x 520, its title, four tab places over the
//   choice list (the category buttons, the grade pages and Back share them), the second title,
//   the colour pages' tabs and the 5 x 5 colour slots;
// A button's click and over nodes, and a tab's on node, have the rectangle of its normal node.

#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/uilayout/MessageWinLayout.h"
#include "tools/uilayout/UiLayoutRect.h"
#include "tools/uilayout/UiLayoutWriter.h"
#include "tools/uilayout/UiSlotTextures.h"

// The layout files under the menu folder, and the way from their folder to the sheets'.
inline constexpr const char kShopPanelLayoutFile[] = "shop\\ShopPanel.nif";
inline constexpr const char kHairShopWinLayoutFile[] = "shop\\HairShopWin.nif";
inline constexpr const char kHairShopTextureFolder[] = "..\\Game\\";

// The texture slots the nodes show.
inline constexpr std::uint32_t kHairShopSheetSlot = kMessageWinButtonSlot;
inline constexpr std::uint32_t kHairShopSkinSlot = kMessageWinThemeSlot;

// The parts of the sheet the windows show: the panels, the buttons' three looks (the tabs' off
// and on looks are the normal and the click look), the text and slot backgrounds.
inline constexpr UiLayoutRect kHairShopPanelPart = kMessageWinPanelPart;
inline constexpr UiLayoutRect kHairShopNormalPart = kMessageWinNormalPart;
inline constexpr UiLayoutRect kHairShopClickPart = kMessageWinClickPart;
inline constexpr UiLayoutRect kHairShopOverPart = kMessageWinOverPart;
inline constexpr UiLayoutRect kHairShopTextPart = kMessageWinLotInputPart;
inline constexpr UiLayoutRect kHairShopSlotPart = kMessageWinLotInputPart;
inline constexpr UiLayoutRect kHairShopThemePart = kMessageWinThemePart;

// The panel: its frame, text panel, strip and buttons (96 x 24).
inline constexpr UiLayoutRect kShopPanelFrameRect = {0, 0, 400, 96};
inline constexpr UiLayoutRect kShopPanelTextRect = {10, 10, 260, 48};
inline constexpr UiLayoutRect kShopPanelStripRect = {0, 72, 400, 24};
inline constexpr UiLayoutRect kShopPanelBuyRect = {290, 6, 96, 24};
inline constexpr UiLayoutRect kShopPanelRestoreRect = {290, 36, 96, 24};
inline constexpr UiLayoutRect kShopPanelLeaveRect = {290, 66, 96, 24};

inline constexpr UiLayoutNode kShopPanelNodes[] = {
    {"Frame", kShopPanelFrameRect, kHairShopSheetSlot, kHairShopPanelPart},
    {"TextPanel", kShopPanelTextRect, kHairShopSheetSlot, kHairShopTextPart},
    {"Plane01", kShopPanelStripRect, kHairShopSheetSlot, kHairShopPanelPart},
    {"PrePageNor", kShopPanelBuyRect, kHairShopSheetSlot, kHairShopNormalPart},
    {"PrePageClick", kShopPanelBuyRect, kHairShopSheetSlot, kHairShopClickPart},
    {"PrePageOver", kShopPanelBuyRect, kHairShopSheetSlot, kHairShopOverPart},
    {"CreatCharNor", kShopPanelRestoreRect, kHairShopSheetSlot, kHairShopNormalPart},
    {"CreatCharClick", kShopPanelRestoreRect, kHairShopSheetSlot, kHairShopClickPart},
    {"CreatCharOver", kShopPanelRestoreRect, kHairShopSheetSlot, kHairShopOverPart},
    {"StartNor", kShopPanelLeaveRect, kHairShopSheetSlot, kHairShopNormalPart},
    {"StartClick", kShopPanelLeaveRect, kHairShopSheetSlot, kHairShopClickPart},
    {"StartOver", kShopPanelLeaveRect, kHairShopSheetSlot, kHairShopOverPart},
};
inline constexpr std::size_t kShopPanelNodeCount =
    sizeof(kShopPanelNodes) / sizeof(kShopPanelNodes[0]);

// The shop window: the panels, the theme, the titles, the four tab places (64 x 24), the list
// and its row and column, the colour tabs and slots (34 x 34, 36 apart).
inline constexpr UiLayoutRect kHairShopWinPanelRect = {0, 0, 300, 520};
inline constexpr UiLayoutRect kHairShopWinListPanelRect = {6, 36, 288, 236};
inline constexpr UiLayoutRect kHairShopWinThemeRect = {4, 4, 292, 26};
inline constexpr UiLayoutRect kHairShopWinTitle1Rect = {10, 6, 280, 20};
inline constexpr UiLayoutRect kHairShopWinTitle2Rect = {10, 278, 280, 20};
inline constexpr UiLayoutRect kHairShopWinTabRects[4] = {
    {10, 40, 64, 24}, {80, 40, 64, 24}, {150, 40, 64, 24}, {220, 40, 64, 24}};
inline constexpr UiLayoutRect kHairShopWinTextBoxRect = {10, 70, 280, 196};
inline constexpr UiLayoutRect kHairShopWinRowRect = {14, 74, 272, 24};
inline constexpr UiLayoutRect kHairShopWinColorTabRects[3] = {
    {10, 304, 64, 24}, {80, 304, 64, 24}, {150, 304, 64, 24}};
inline constexpr std::uint32_t kHairShopWinSlotCount = 25;

inline constexpr UiLayoutNode kHairShopWinNodes[] = {
    {"Panel01", kHairShopWinPanelRect, kHairShopSheetSlot, kHairShopPanelPart},
    {"Panel03", kHairShopWinListPanelRect, kHairShopSheetSlot, kHairShopPanelPart},
    {"Theme", kHairShopWinThemeRect, kHairShopSkinSlot, kHairShopThemePart},
    {"WinTitle01", kHairShopWinTitle1Rect, kHairShopSheetSlot, kHairShopTextPart},
    {"WinTitle02", kHairShopWinTitle2Rect, kHairShopSheetSlot, kHairShopTextPart},
    {"Shape_Tab01_Off", kHairShopWinTabRects[0], kHairShopSheetSlot, kHairShopNormalPart},
    {"Shape_Tab01_On", kHairShopWinTabRects[0], kHairShopSheetSlot, kHairShopClickPart},
    {"Shape_Tab02_Off", kHairShopWinTabRects[1], kHairShopSheetSlot, kHairShopNormalPart},
    {"Shape_Tab02_On", kHairShopWinTabRects[1], kHairShopSheetSlot, kHairShopClickPart},
    {"Shape_Tab03_Off", kHairShopWinTabRects[2], kHairShopSheetSlot, kHairShopNormalPart},
    {"Shape_Tab03_On", kHairShopWinTabRects[2], kHairShopSheetSlot, kHairShopClickPart},
    {"Shape_Tab04_Nor", kHairShopWinTabRects[3], kHairShopSheetSlot, kHairShopNormalPart},
    {"Shape_Tab04_Click", kHairShopWinTabRects[3], kHairShopSheetSlot, kHairShopClickPart},
    {"Shape_Tab04_Over", kHairShopWinTabRects[3], kHairShopSheetSlot, kHairShopOverPart},
    {"Shape_Tab04_Off", kHairShopWinTabRects[3], kHairShopSheetSlot, kHairShopNormalPart},
    {"TextBox", kHairShopWinTextBoxRect, kHairShopSheetSlot, kHairShopTextPart},
    {"ColumnBarNor", kHairShopWinRowRect, kHairShopSheetSlot, kHairShopNormalPart},
    {"ColumnBarClick", kHairShopWinRowRect, kHairShopSheetSlot, kHairShopClickPart},
    {"ColumnBarOver", kHairShopWinRowRect, kHairShopSheetSlot, kHairShopOverPart},
    {"Column01", kHairShopWinRowRect, kHairShopSheetSlot, kHairShopTextPart},
    {"Color_Tab01_Off", kHairShopWinColorTabRects[0], kHairShopSheetSlot, kHairShopNormalPart},
    {"Color_Tab01_On", kHairShopWinColorTabRects[0], kHairShopSheetSlot, kHairShopClickPart},
    {"Color_Tab02_Off", kHairShopWinColorTabRects[1], kHairShopSheetSlot, kHairShopNormalPart},
    {"Color_Tab02_On", kHairShopWinColorTabRects[1], kHairShopSheetSlot, kHairShopClickPart},
    {"Color_Tab03_Off", kHairShopWinColorTabRects[2], kHairShopSheetSlot, kHairShopNormalPart},
    {"Color_Tab03_On", kHairShopWinColorTabRects[2], kHairShopSheetSlot, kHairShopClickPart},
    {"IconSlot01", {60, 336, 34, 34}, kHairShopSheetSlot, kHairShopSlotPart},
    {"IconSlot02", {96, 336, 34, 34}, kHairShopSheetSlot, kHairShopSlotPart},
    {"IconSlot03", {132, 336, 34, 34}, kHairShopSheetSlot, kHairShopSlotPart},
    {"IconSlot04", {168, 336, 34, 34}, kHairShopSheetSlot, kHairShopSlotPart},
    {"IconSlot05", {204, 336, 34, 34}, kHairShopSheetSlot, kHairShopSlotPart},
    {"IconSlot06", {60, 372, 34, 34}, kHairShopSheetSlot, kHairShopSlotPart},
    {"IconSlot07", {96, 372, 34, 34}, kHairShopSheetSlot, kHairShopSlotPart},
    {"IconSlot08", {132, 372, 34, 34}, kHairShopSheetSlot, kHairShopSlotPart},
    {"IconSlot09", {168, 372, 34, 34}, kHairShopSheetSlot, kHairShopSlotPart},
    {"IconSlot10", {204, 372, 34, 34}, kHairShopSheetSlot, kHairShopSlotPart},
    {"IconSlot11", {60, 408, 34, 34}, kHairShopSheetSlot, kHairShopSlotPart},
    {"IconSlot12", {96, 408, 34, 34}, kHairShopSheetSlot, kHairShopSlotPart},
    {"IconSlot13", {132, 408, 34, 34}, kHairShopSheetSlot, kHairShopSlotPart},
    {"IconSlot14", {168, 408, 34, 34}, kHairShopSheetSlot, kHairShopSlotPart},
    {"IconSlot15", {204, 408, 34, 34}, kHairShopSheetSlot, kHairShopSlotPart},
    {"IconSlot16", {60, 444, 34, 34}, kHairShopSheetSlot, kHairShopSlotPart},
    {"IconSlot17", {96, 444, 34, 34}, kHairShopSheetSlot, kHairShopSlotPart},
    {"IconSlot18", {132, 444, 34, 34}, kHairShopSheetSlot, kHairShopSlotPart},
    {"IconSlot19", {168, 444, 34, 34}, kHairShopSheetSlot, kHairShopSlotPart},
    {"IconSlot20", {204, 444, 34, 34}, kHairShopSheetSlot, kHairShopSlotPart},
    {"IconSlot21", {60, 480, 34, 34}, kHairShopSheetSlot, kHairShopSlotPart},
    {"IconSlot22", {96, 480, 34, 34}, kHairShopSheetSlot, kHairShopSlotPart},
    {"IconSlot23", {132, 480, 34, 34}, kHairShopSheetSlot, kHairShopSlotPart},
    {"IconSlot24", {168, 480, 34, 34}, kHairShopSheetSlot, kHairShopSlotPart},
    {"IconSlot25", {204, 480, 34, 34}, kHairShopSheetSlot, kHairShopSlotPart},
};
inline constexpr std::size_t kHairShopWinNodeCount =
    sizeof(kHairShopWinNodes) / sizeof(kHairShopWinNodes[0]);

// WriteHairShopLayouts
//   Writes both layouts to clientRoot + "ResMenu\" + their files (their sheets named through
//   kHairShopTextureFolder), folders made when missing, and returns true; false with error
//   naming the file that failed.
bool WriteHairShopLayouts(const std::string& clientRoot, std::string& error);
