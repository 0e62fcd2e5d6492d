#pragma once

// The layout of the calculator window, "Game\Calculator.nif" under the menu folder
// (UiLayoutWriter.h). The frame is 180 x 260: the upper panel holds the two caption lines and
// the amount's field with the plus and minus buttons on its right, the lower panel the keypad
// (7 8 9 C / 4 5 6 M / 1 2 3 00 / a wide 0), and the OK and cancel buttons sit at the bottom.
// A button's click and over nodes have the rectangle of its normal node. Every node lies on
// the interface sheet and shows the message window's parts.

#include <cstddef>
#include <string>

#include "tools/uilayout/MessageWinLayout.h"
#include "tools/uilayout/UiLayoutRect.h"
#include "tools/uilayout/UiLayoutWriter.h"

// The layout file under the menu folder.
inline constexpr const char kCalculatorLayoutFile[] = "Game\\Calculator.nif";

// The frame and its two panels.
inline constexpr UiLayoutRect kCalculatorFrameRect = {0, 0, 180, 260};
inline constexpr UiLayoutRect kCalculatorPanel01Rect = {8, 8, 164, 64};
inline constexpr UiLayoutRect kCalculatorPanel02Rect = {8, 76, 164, 140};

// The caption lines' area, the amount's field, and the plus and minus buttons beside it.
inline constexpr UiLayoutRect kCalculatorTextRect = {12, 12, 156, 36};
inline constexpr UiLayoutRect kCalculatorInputRect = {12, 50, 124, 20};
inline constexpr UiLayoutRect kCalculatorPlusRect = {140, 50, 28, 10};
inline constexpr UiLayoutRect kCalculatorMinusRect = {140, 60, 28, 10};

// The keys, 36 x 28 at a pitch of 40 x 34 (the 0 key two keys wide), and the OK and cancel
// buttons.
inline constexpr UiLayoutRect kCalculatorDigitRects[10] = {
    {12, 182, 76, 28}, {12, 148, 36, 28}, {52, 148, 36, 28}, {92, 148, 36, 28}, {12, 114, 36, 28},
    {52, 114, 36, 28}, {92, 114, 36, 28}, {12, 80, 36, 28},  {52, 80, 36, 28},  {92, 80, 36, 28},
};
inline constexpr UiLayoutRect kCalculatorClearRect = {132, 80, 36, 28};
inline constexpr UiLayoutRect kCalculatorMaxRect = {132, 114, 36, 28};
inline constexpr UiLayoutRect kCalculatorZerosRect = {132, 148, 36, 28};
inline constexpr UiLayoutRect kCalculatorOkRect = {10, 226, 76, 24};
inline constexpr UiLayoutRect kCalculatorCancelRect = {94, 226, 76, 24};

// Every node of the layout, in the order the file holds them.
inline constexpr UiLayoutNode kCalculatorNodes[] = {
    {"Frame", kCalculatorFrameRect, kMessageWinButtonSlot, kMessageWinPanelPart},
    {"Panel01", kCalculatorPanel01Rect, kMessageWinButtonSlot, kMessageWinPanelPart},
    {"Panel02", kCalculatorPanel02Rect, kMessageWinButtonSlot, kMessageWinPanelPart},
    {"CalTex", kCalculatorTextRect, kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"CalNumInput", kCalculatorInputRect, kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"OkNor", kCalculatorOkRect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"OkClick", kCalculatorOkRect, kMessageWinButtonSlot, kMessageWinClickPart},
    {"OkOver", kCalculatorOkRect, kMessageWinButtonSlot, kMessageWinOverPart},
    {"CancelNor", kCalculatorCancelRect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"CancelClick", kCalculatorCancelRect, kMessageWinButtonSlot, kMessageWinClickPart},
    {"CancelOver", kCalculatorCancelRect, kMessageWinButtonSlot, kMessageWinOverPart},
    {"CalNum00", kCalculatorDigitRects[0], kMessageWinButtonSlot, kMessageWinNormalPart},
    {"CalNum01", kCalculatorDigitRects[1], kMessageWinButtonSlot, kMessageWinNormalPart},
    {"CalNum02", kCalculatorDigitRects[2], kMessageWinButtonSlot, kMessageWinNormalPart},
    {"CalNum03", kCalculatorDigitRects[3], kMessageWinButtonSlot, kMessageWinNormalPart},
    {"CalNum04", kCalculatorDigitRects[4], kMessageWinButtonSlot, kMessageWinNormalPart},
    {"CalNum05", kCalculatorDigitRects[5], kMessageWinButtonSlot, kMessageWinNormalPart},
    {"CalNum06", kCalculatorDigitRects[6], kMessageWinButtonSlot, kMessageWinNormalPart},
    {"CalNum07", kCalculatorDigitRects[7], kMessageWinButtonSlot, kMessageWinNormalPart},
    {"CalNum08", kCalculatorDigitRects[8], kMessageWinButtonSlot, kMessageWinNormalPart},
    {"CalNum09", kCalculatorDigitRects[9], kMessageWinButtonSlot, kMessageWinNormalPart},
    {"CalNum000", kCalculatorZerosRect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"CalMax", kCalculatorMaxRect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"CalClear", kCalculatorClearRect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"PlusNor", kCalculatorPlusRect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"PlusClick", kCalculatorPlusRect, kMessageWinButtonSlot, kMessageWinClickPart},
    {"PlusOver", kCalculatorPlusRect, kMessageWinButtonSlot, kMessageWinOverPart},
    {"MinusNor", kCalculatorMinusRect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"MinusClick", kCalculatorMinusRect, kMessageWinButtonSlot, kMessageWinClickPart},
    {"MinusOver", kCalculatorMinusRect, kMessageWinButtonSlot, kMessageWinOverPart},
};
inline constexpr std::size_t kCalculatorNodeCount =
    sizeof(kCalculatorNodes) / sizeof(kCalculatorNodes[0]);

// FindCalculatorNode
//   The node named name (exact case); null for null and for a name the layout does not hold.
const UiLayoutNode* FindCalculatorNode(const char* name);

// WriteCalculatorLayout
//   Writes the layout to clientRoot + "ResMenu\" + kCalculatorLayoutFile (folders made when
//   missing) and returns true; false with error naming the file that failed.
bool WriteCalculatorLayout(const std::string& clientRoot, std::string& error);
