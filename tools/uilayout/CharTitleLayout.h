#pragma once

// The layout of the character titles window, "Game\CharTitle.nif" under the menu folder
// (UiLayoutWriter.h). The frame is 420 x 330: the title along the top with the help and close
// buttons at its right; the worn title's column on the left and the picked title's column on
// the right, each 160 high for its seven lines; below them the titles list in its box with the
// scroll bar at its right; at the bottom the apply button between the page buttons. A button's
// click and over nodes have the rectangle of its normal node. The theme shows the skin; every
// other node lies on the interface sheet and shows the message window's parts.

#include <cstddef>
#include <string>

#include "tools/uilayout/MessageWinLayout.h"
#include "tools/uilayout/UiLayoutRect.h"
#include "tools/uilayout/UiLayoutWriter.h"

// The layout file under the menu folder.
inline constexpr const char kCharTitleLayoutFile[] = "Game\\CharTitle.nif";

// The frame, the theme, the title and the title's buttons.
inline constexpr UiLayoutRect kCharTitleFrameRect = {0, 0, 420, 330};
inline constexpr UiLayoutRect kCharTitleThemeRect = {4, 4, 412, 322};
inline constexpr UiLayoutRect kCharTitleTitleRect = {8, 4, 340, 20};
inline constexpr UiLayoutRect kCharTitleHelpRect = {374, 6, 16, 16};
inline constexpr UiLayoutRect kCharTitleCloseRect = {396, 6, 16, 16};

// The inner panel, the two columns and the list's panel.
inline constexpr UiLayoutRect kCharTitlePanel01Rect = {8, 28, 404, 266};
inline constexpr UiLayoutRect kCharTitleLeftRect = {10, 30, 198, 160};
inline constexpr UiLayoutRect kCharTitleRightRect = {212, 30, 198, 160};
inline constexpr UiLayoutRect kCharTitlePanel02Rect = {10, 194, 400, 98};

// The list: its box of six 16-pixel rows, the row background and the text column.
inline constexpr UiLayoutRect kCharTitleColumnBoxRect = {12, 195, 376, 96};
inline constexpr UiLayoutRect kCharTitleColumnBarRect = {12, 195, 376, 16};
inline constexpr UiLayoutRect kCharTitleColumn01Rect = {14, 195, 372, 16};

// The scroll bar beside the list: its step buttons, track and thumb.
inline constexpr UiLayoutRect kCharTitleUpRect = {400, 205, 16, 16};
inline constexpr UiLayoutRect kCharTitleTrackRect = {400, 221, 16, 64};
inline constexpr UiLayoutRect kCharTitleThumbRect = {400, 221, 16, 16};
inline constexpr UiLayoutRect kCharTitleDownRect = {400, 285, 16, 16};

// The bottom buttons.
inline constexpr UiLayoutRect kCharTitlePreviousRect = {110, 302, 48, 20};
inline constexpr UiLayoutRect kCharTitleOkRect = {180, 300, 60, 24};
inline constexpr UiLayoutRect kCharTitleNextRect = {262, 302, 48, 20};

// Every node of the layout, in the order the file holds them.
inline constexpr UiLayoutNode kCharTitleNodes[] = {
    {"Plane01", kCharTitleFrameRect, kMessageWinButtonSlot, kMessageWinPanelPart},
    {"Theme", kCharTitleThemeRect, kMessageWinThemeSlot, kMessageWinThemePart},
    {"WinTitle", kCharTitleTitleRect, kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"ClsNor", kCharTitleCloseRect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"ClsClick", kCharTitleCloseRect, kMessageWinButtonSlot, kMessageWinClickPart},
    {"ClsOver", kCharTitleCloseRect, kMessageWinButtonSlot, kMessageWinOverPart},
    {"HelpLinkNor", kCharTitleHelpRect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"HelpLinkClick", kCharTitleHelpRect, kMessageWinButtonSlot, kMessageWinClickPart},
    {"HelpLinkOver", kCharTitleHelpRect, kMessageWinButtonSlot, kMessageWinOverPart},
    {"Panel01", kCharTitlePanel01Rect, kMessageWinButtonSlot, kMessageWinPanelPart},
    {"Panel02", kCharTitlePanel02Rect, kMessageWinButtonSlot, kMessageWinPanelPart},
    {"Panel03", kCharTitleLeftRect, kMessageWinButtonSlot, kMessageWinPanelPart},
    {"Panel04", kCharTitleRightRect, kMessageWinButtonSlot, kMessageWinPanelPart},
    {"ColumnBox", kCharTitleColumnBoxRect, kMessageWinButtonSlot, kMessageWinPanelPart},
    {"ColumnBarNor", kCharTitleColumnBarRect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"ColumnBarClick", kCharTitleColumnBarRect, kMessageWinButtonSlot, kMessageWinClickPart},
    {"ColumnBarOver", kCharTitleColumnBarRect, kMessageWinButtonSlot, kMessageWinOverPart},
    {"Column01", kCharTitleColumn01Rect, kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"SlideBar", kCharTitleTrackRect, kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"SlideBar_UpBtnNor", kCharTitleUpRect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"SlideBar_UpBtnClick", kCharTitleUpRect, kMessageWinButtonSlot, kMessageWinClickPart},
    {"SlideBar_UpBtnOver", kCharTitleUpRect, kMessageWinButtonSlot, kMessageWinOverPart},
    {"SlideBar_DnBtnNor", kCharTitleDownRect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"SlideBar_DnBtnClick", kCharTitleDownRect, kMessageWinButtonSlot, kMessageWinClickPart},
    {"SlideBar_DnBtnOver", kCharTitleDownRect, kMessageWinButtonSlot, kMessageWinOverPart},
    {"SlideBar_SlideBtnMiddle", kCharTitleThumbRect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"OkNor", kCharTitleOkRect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"OkClick", kCharTitleOkRect, kMessageWinButtonSlot, kMessageWinClickPart},
    {"OkOver", kCharTitleOkRect, kMessageWinButtonSlot, kMessageWinOverPart},
    {"PrePageNor", kCharTitlePreviousRect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"PrePageClick", kCharTitlePreviousRect, kMessageWinButtonSlot, kMessageWinClickPart},
    {"PrePageOver", kCharTitlePreviousRect, kMessageWinButtonSlot, kMessageWinOverPart},
    {"NextPageNor", kCharTitleNextRect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"NextPageClick", kCharTitleNextRect, kMessageWinButtonSlot, kMessageWinClickPart},
    {"NextPageOver", kCharTitleNextRect, kMessageWinButtonSlot, kMessageWinOverPart},
};
inline constexpr std::size_t kCharTitleNodeCount =
    sizeof(kCharTitleNodes) / sizeof(kCharTitleNodes[0]);

// FindCharTitleNode
//   The node named name (exact case); null for null and for a name the layout does not hold.
const UiLayoutNode* FindCharTitleNode(const char* name);

// WriteCharTitleLayout
//   Writes the layout to clientRoot + "ResMenu\" + kCharTitleLayoutFile (folders made when
//   missing) and returns true; false with error naming the file that failed.
bool WriteCharTitleLayout(const std::string& clientRoot, std::string& error);
