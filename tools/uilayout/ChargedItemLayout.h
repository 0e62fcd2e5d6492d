#pragma once

// The layout of the charged items window, "Game\ComItemWin.nif" under the menu folder
// (UiLayoutWriter.h). The frame is 300 x 250: the title along the top with the help and close
// buttons at its right, the inner panel holding four rows (an icon slot on the left, the name
// line and the term line beside it), and the previous and next page buttons at the bottom. A
// button's click and over nodes have the rectangle of its normal node. The theme shows the
// skin; every other node lies on the interface sheet and shows the message window's parts.

#include <cstddef>
#include <string>

#include "tools/uilayout/MessageWinLayout.h"
#include "tools/uilayout/UiLayoutRect.h"
#include "tools/uilayout/UiLayoutWriter.h"

// The layout file under the menu folder.
inline constexpr const char kChargedItemLayoutFile[] = "Game\\ComItemWin.nif";

// The frame, the inner panel, the theme, the title and the title's buttons.
inline constexpr UiLayoutRect kChargedItemFrameRect = {0, 0, 300, 250};
inline constexpr UiLayoutRect kChargedItemPanel02Rect = {8, 28, 284, 184};
inline constexpr UiLayoutRect kChargedItemThemeRect = {4, 4, 292, 242};
inline constexpr UiLayoutRect kChargedItemTitleRect = {8, 4, 240, 20};
inline constexpr UiLayoutRect kChargedItemHelpRect = {254, 6, 16, 16};
inline constexpr UiLayoutRect kChargedItemCloseRect = {276, 6, 16, 16};

// The rows, 44 pixels apart: the slot 38 x 38, the name line and the term line 228 x 18
// beside it, one above the other.
inline constexpr UiLayoutRect kChargedItemSlotRects[4] = {
    {14, 34, 38, 38}, {14, 78, 38, 38}, {14, 122, 38, 38}, {14, 166, 38, 38}};
inline constexpr UiLayoutRect kChargedItemNameRects[4] = {
    {58, 34, 228, 18}, {58, 78, 228, 18}, {58, 122, 228, 18}, {58, 166, 228, 18}};
inline constexpr UiLayoutRect kChargedItemTermRects[4] = {
    {58, 54, 228, 18}, {58, 98, 228, 18}, {58, 142, 228, 18}, {58, 186, 228, 18}};

// The page buttons.
inline constexpr UiLayoutRect kChargedItemPreviousRect = {96, 220, 48, 20};
inline constexpr UiLayoutRect kChargedItemNextRect = {156, 220, 48, 20};

// Every node of the layout, in the order the file holds them.
inline constexpr UiLayoutNode kChargedItemNodes[] = {
    {"Panel01", kChargedItemFrameRect, kMessageWinButtonSlot, kMessageWinPanelPart},
    {"Panel02", kChargedItemPanel02Rect, kMessageWinButtonSlot, kMessageWinPanelPart},
    {"Theme", kChargedItemThemeRect, kMessageWinThemeSlot, kMessageWinThemePart},
    {"WinTitle", kChargedItemTitleRect, kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"ClsNor", kChargedItemCloseRect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"ClsOver", kChargedItemCloseRect, kMessageWinButtonSlot, kMessageWinOverPart},
    {"ClsClick", kChargedItemCloseRect, kMessageWinButtonSlot, kMessageWinClickPart},
    {"HelpLinkNor", kChargedItemHelpRect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"HelpLinkOver", kChargedItemHelpRect, kMessageWinButtonSlot, kMessageWinOverPart},
    {"HelpLinkClick", kChargedItemHelpRect, kMessageWinButtonSlot, kMessageWinClickPart},
    {"Slot01", kChargedItemSlotRects[0], kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"ItemTxt01", kChargedItemNameRects[0], kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"ItemUseTerm01", kChargedItemTermRects[0], kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"Slot02", kChargedItemSlotRects[1], kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"ItemTxt02", kChargedItemNameRects[1], kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"ItemUseTerm02", kChargedItemTermRects[1], kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"Slot03", kChargedItemSlotRects[2], kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"ItemTxt03", kChargedItemNameRects[2], kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"ItemUseTerm03", kChargedItemTermRects[2], kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"Slot04", kChargedItemSlotRects[3], kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"ItemTxt04", kChargedItemNameRects[3], kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"ItemUseTerm04", kChargedItemTermRects[3], kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"PrePageNor", kChargedItemPreviousRect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"PrePageClick", kChargedItemPreviousRect, kMessageWinButtonSlot, kMessageWinClickPart},
    {"PrePageOver", kChargedItemPreviousRect, kMessageWinButtonSlot, kMessageWinOverPart},
    {"NextPageNor", kChargedItemNextRect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"NextPageClick", kChargedItemNextRect, kMessageWinButtonSlot, kMessageWinClickPart},
    {"NextPageOver", kChargedItemNextRect, kMessageWinButtonSlot, kMessageWinOverPart},
};
inline constexpr std::size_t kChargedItemNodeCount =
    sizeof(kChargedItemNodes) / sizeof(kChargedItemNodes[0]);

// FindChargedItemNode
//   The node named name (exact case); null for null and for a name the layout does not hold.
const UiLayoutNode* FindChargedItemNode(const char* name);

// WriteChargedItemLayout
//   Writes the layout to clientRoot + "ResMenu\" + kChargedItemLayoutFile (folders made when
//   missing) and returns true; false with error naming the file that failed.
bool WriteChargedItemLayout(const std::string& clientRoot, std::string& error);
