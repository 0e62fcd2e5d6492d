#pragma once

// The layout of the item repair window, "Game\MyHomeRepairKit.nif" under the menu folder
// (UiLayoutWriter.h). The frame is 240 x 150: the title strip and the close button at the top,
// the item's icon slot on the left, the plane with the two label and value rows on its right
// (the kit's amount, then the item's value), and the panel at the bottom under the repair (01)
// and cancel (02) buttons. The window makes its parts in the order icon slot, title, panel,
// plane, so none of those covers one made before it. The title and the two labels are pictures; the
// values are the window's texts. A button's click and over nodes have the rectangle of its normal
// node. Every node but the backdrop lies on the interface sheet and shows the message window's
// parts.

#include <cstddef>
#include <string>

#include "tools/uilayout/MessageWinLayout.h"
#include "tools/uilayout/UiLayoutRect.h"
#include "tools/uilayout/UiLayoutWriter.h"

// The layout file under the menu folder.
inline constexpr const char kMyHomeRepairKitLayoutFile[] = "Game\\MyHomeRepairKit.nif";

// The frame, the backdrop inside it, the title strip and the close button.
inline constexpr UiLayoutRect kMyHomeRepairKitFrameRect = {0, 0, 240, 150};
inline constexpr UiLayoutRect kMyHomeRepairKitThemeRect = {4, 4, 232, 142};
inline constexpr UiLayoutRect kMyHomeRepairKitTitleRect = {10, 6, 196, 18};
inline constexpr UiLayoutRect kMyHomeRepairKitCloseRect = {214, 6, 18, 18};

// The icon slot's picture and the item slot one pixel inside it, the plane behind the rows,
// the labels and the values, and the panel under the buttons.
inline constexpr UiLayoutRect kMyHomeRepairKitIconSlotRect = {16, 40, 34, 34};
inline constexpr UiLayoutRect kMyHomeRepairKitItemSlotRect = {17, 41, 32, 32};
inline constexpr UiLayoutRect kMyHomeRepairKitPlaneRect = {58, 34, 174, 72};
inline constexpr UiLayoutRect kMyHomeRepairKitText02Rect = {62, 42, 60, 18};
inline constexpr UiLayoutRect kMyHomeRepairKitText03Rect = {62, 74, 60, 18};
inline constexpr UiLayoutRect kMyHomeRepairKitValue02Rect = {126, 42, 100, 18};
inline constexpr UiLayoutRect kMyHomeRepairKitValue03Rect = {126, 74, 100, 18};
inline constexpr UiLayoutRect kMyHomeRepairKitPanelRect = {8, 112, 224, 34};

// The repair (01) and cancel (02) buttons, 80 x 24 at y = 117, on the panel.
inline constexpr UiLayoutRect kMyHomeRepairKitButton01Rect = {30, 117, 80, 24};
inline constexpr UiLayoutRect kMyHomeRepairKitButton02Rect = {130, 117, 80, 24};

// The parts of the interface sheet the frame and the panel show (the message window's panel),
// and of the skin the backdrop shows.
inline constexpr UiLayoutRect kMyHomeRepairKitFramePart = {0, 0, 240, 150};
inline constexpr UiLayoutRect kMyHomeRepairKitPanelPart = {0, 0, 224, 34};
inline constexpr UiLayoutRect kMyHomeRepairKitPlanePart = {0, 40, 174, 72};
inline constexpr UiLayoutRect kMyHomeRepairKitThemePart = {0, 0, 232, 142};

// Every node of the layout, in the order the file holds them.
inline constexpr UiLayoutNode kMyHomeRepairKitNodes[] = {
    {"Frame", kMyHomeRepairKitFrameRect, kMessageWinButtonSlot, kMyHomeRepairKitFramePart},
    {"Theme", kMyHomeRepairKitThemeRect, kMessageWinThemeSlot, kMyHomeRepairKitThemePart},
    {"WinTitle", kMyHomeRepairKitTitleRect, kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"Panel01", kMyHomeRepairKitPanelRect, kMessageWinButtonSlot, kMyHomeRepairKitPanelPart},
    {"IconSlot", kMyHomeRepairKitIconSlotRect, kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"Plane", kMyHomeRepairKitPlaneRect, kMessageWinButtonSlot, kMyHomeRepairKitPlanePart},
    {"ClsNor", kMyHomeRepairKitCloseRect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"ClsClick", kMyHomeRepairKitCloseRect, kMessageWinButtonSlot, kMessageWinClickPart},
    {"ClsOver", kMyHomeRepairKitCloseRect, kMessageWinButtonSlot, kMessageWinOverPart},
    {"Btn01Nor", kMyHomeRepairKitButton01Rect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"Btn01Click", kMyHomeRepairKitButton01Rect, kMessageWinButtonSlot, kMessageWinClickPart},
    {"Btn01Over", kMyHomeRepairKitButton01Rect, kMessageWinButtonSlot, kMessageWinOverPart},
    {"Btn02Nor", kMyHomeRepairKitButton02Rect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"Btn02Click", kMyHomeRepairKitButton02Rect, kMessageWinButtonSlot, kMessageWinClickPart},
    {"Btn02Over", kMyHomeRepairKitButton02Rect, kMessageWinButtonSlot, kMessageWinOverPart},
    {"Text02", kMyHomeRepairKitText02Rect, kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"Text03", kMyHomeRepairKitText03Rect, kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"TextVal02", kMyHomeRepairKitValue02Rect, kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"TextVal03", kMyHomeRepairKitValue03Rect, kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"InvItemSlot001", kMyHomeRepairKitItemSlotRect, kMessageWinButtonSlot,
     kMessageWinLotInputPart},
};
inline constexpr std::size_t kMyHomeRepairKitNodeCount =
    sizeof(kMyHomeRepairKitNodes) / sizeof(kMyHomeRepairKitNodes[0]);

// FindMyHomeRepairKitNode
//   The node named name (exact case); null for null and for a name the layout does not hold.
const UiLayoutNode* FindMyHomeRepairKitNode(const char* name);

// WriteMyHomeRepairKitLayout
//   Writes the layout to clientRoot + "ResMenu\" + kMyHomeRepairKitLayoutFile (folders made
//   when missing) and returns true; false with error naming the file that failed.
bool WriteMyHomeRepairKitLayout(const std::string& clientRoot, std::string& error);
