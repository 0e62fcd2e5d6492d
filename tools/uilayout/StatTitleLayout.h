#pragma once

// The layout of the title choice window, "Game\StatTitle.nif" under the menu folder
// (UiLayoutWriter.h). The frame is 360 x 412: the title along the top with the close button
// at its right; under it the selection bar (the chosen title's icon and name); then four title
// rows, each an icon at the left, the name and the rank on its first line, the description on
// the second and the next step's text and description on the third; at the bottom the OK and
// Cancel buttons. A button's click and over nodes have the rectangle of its normal node. Every
// node lies on the interface sheet and shows the message window's pictures.

#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/uilayout/MessageWinLayout.h"
#include "tools/uilayout/UiLayoutRect.h"
#include "tools/uilayout/UiLayoutWriter.h"

// The layout file under the menu folder.
inline constexpr const char kStatTitleLayoutFile[] = "Game\\StatTitle.nif";

// The frame, its inner panel, the title and the close button.
inline constexpr UiLayoutRect kStatTitleFrameRect = {0, 0, 360, 412};
inline constexpr UiLayoutRect kStatTitlePanelRect = {8, 28, 344, 342};
inline constexpr UiLayoutRect kStatTitleTitleRect = {8, 4, 300, 20};
inline constexpr UiLayoutRect kStatTitleCloseRect = {336, 6, 16, 16};

// The selection bar: the icon's picture (room for a 32 x 32 slot 3 pixels inside) and the name.
inline constexpr UiLayoutRect kStatTitleSelectIconRect = {14, 34, 38, 38};
inline constexpr UiLayoutRect kStatTitleSelectionRect = {58, 42, 288, 22};

// The bottom buttons.
inline constexpr UiLayoutRect kStatTitleOkRect = {100, 380, 60, 24};
inline constexpr UiLayoutRect kStatTitleCancelRect = {200, 380, 60, 24};

// One title row's places: the icon, the name, the rank, the description, the next step's text
// and its description.
struct StatTitleRowRects {
    UiLayoutRect icon;
    UiLayoutRect name;
    UiLayoutRect rank;
    UiLayoutRect desc;
    UiLayoutRect nextTxt;
    UiLayoutRect nextDesc;
};

// StatTitleRow
//   The places of the row starting at y: three 16-pixel lines 18 apart beside the icon.
constexpr StatTitleRowRects StatTitleRow(std::int32_t y) {
    return {{14, y, 38, 38},       {58, y, 180, 16},     {242, y, 104, 16},
            {58, y + 18, 288, 16}, {58, y + 36, 80, 16}, {142, y + 36, 204, 16}};
}

// The four rows, 72 pixels apart below the selection bar.
inline constexpr std::size_t kStatTitleRowCount = 4;
inline constexpr StatTitleRowRects kStatTitleRows[kStatTitleRowCount] = {
    StatTitleRow(80), StatTitleRow(152), StatTitleRow(224), StatTitleRow(296)};

// Every node of the layout, in the order the file holds them.
inline constexpr UiLayoutNode kStatTitleNodes[] = {
    {"Plane01", kStatTitleFrameRect, kMessageWinButtonSlot, kMessageWinPanelPart},
    {"Plane02", kStatTitlePanelRect, kMessageWinButtonSlot, kMessageWinPanelPart},
    {"WinTitle", kStatTitleTitleRect, kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"ClsNor", kStatTitleCloseRect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"ClsOver", kStatTitleCloseRect, kMessageWinButtonSlot, kMessageWinOverPart},
    {"ClsClick", kStatTitleCloseRect, kMessageWinButtonSlot, kMessageWinClickPart},
    {"SelectIcon", kStatTitleSelectIconRect, kMessageWinButtonSlot, kMessageWinPanelPart},
    {"SelectionName", kStatTitleSelectionRect, kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"Title1Icon", kStatTitleRows[0].icon, kMessageWinButtonSlot, kMessageWinPanelPart},
    {"Title1Name", kStatTitleRows[0].name, kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"Title1Rank", kStatTitleRows[0].rank, kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"Title1Desc", kStatTitleRows[0].desc, kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"Title1NextTxt", kStatTitleRows[0].nextTxt, kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"Title1NextDesc", kStatTitleRows[0].nextDesc, kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"Title2Icon", kStatTitleRows[1].icon, kMessageWinButtonSlot, kMessageWinPanelPart},
    {"Title2Name01", kStatTitleRows[1].name, kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"Title2Rank01", kStatTitleRows[1].rank, kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"Title2Desc01", kStatTitleRows[1].desc, kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"Title2NextTxt01", kStatTitleRows[1].nextTxt, kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"Title2NextDesc01", kStatTitleRows[1].nextDesc, kMessageWinButtonSlot,
     kMessageWinLotInputPart},
    {"Title3Icon", kStatTitleRows[2].icon, kMessageWinButtonSlot, kMessageWinPanelPart},
    {"Title3Name02", kStatTitleRows[2].name, kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"Title3Rank02", kStatTitleRows[2].rank, kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"Title3Desc02", kStatTitleRows[2].desc, kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"Title3NextTxt02", kStatTitleRows[2].nextTxt, kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"Title3NextDesc02", kStatTitleRows[2].nextDesc, kMessageWinButtonSlot,
     kMessageWinLotInputPart},
    {"Title4Icon", kStatTitleRows[3].icon, kMessageWinButtonSlot, kMessageWinPanelPart},
    {"Title4Name03", kStatTitleRows[3].name, kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"Title4Rank03", kStatTitleRows[3].rank, kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"Title4Desc03", kStatTitleRows[3].desc, kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"Title4NextTxt03", kStatTitleRows[3].nextTxt, kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"Title4NextDesc03", kStatTitleRows[3].nextDesc, kMessageWinButtonSlot,
     kMessageWinLotInputPart},
    {"OkNor", kStatTitleOkRect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"OkOver", kStatTitleOkRect, kMessageWinButtonSlot, kMessageWinOverPart},
    {"OkClick", kStatTitleOkRect, kMessageWinButtonSlot, kMessageWinClickPart},
    {"CancelNor", kStatTitleCancelRect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"CancelOver", kStatTitleCancelRect, kMessageWinButtonSlot, kMessageWinOverPart},
    {"CancelClick", kStatTitleCancelRect, kMessageWinButtonSlot, kMessageWinClickPart},
};
inline constexpr std::size_t kStatTitleNodeCount =
    sizeof(kStatTitleNodes) / sizeof(kStatTitleNodes[0]);

// FindStatTitleNode
//   The node named name (exact case); null for null and for a name the layout does not hold.
const UiLayoutNode* FindStatTitleNode(const char* name);

// WriteStatTitleLayout
//   Writes the layout to clientRoot + "ResMenu\" + kStatTitleLayoutFile (folders made when
//   missing) and returns true; false with error naming the file that failed.
bool WriteStatTitleLayout(const std::string& clientRoot, std::string& error);
