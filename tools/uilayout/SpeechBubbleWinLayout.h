#pragma once

// The layout of the speech bubble, "Game\SpeechBubbleWin.nif" under the menu folder
// (UiLayoutWriter.h): the 100 x 60 "Frame" and the nine pieces over it (16-pixel corners,
// the edges between them, the centre) with the eight arrow corners at their plain corners'
// places. Every node lies on the interface sheet (slot 4): the frame and the centre show the
// bubble's fill, the edges and plain corners its rim, the arrow corners its arrow part.

#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/uilayout/UiLayoutRect.h"
#include "tools/uilayout/UiLayoutWriter.h"

// The layout file under the menu folder and the sheet slot.
inline constexpr const char kSpeechBubbleLayoutFile[] = "Game\\SpeechBubbleWin.nif";
inline constexpr std::uint32_t kSpeechBubbleSheetSlot = 4;

// The frame and the pieces' rectangles.
inline constexpr std::int32_t kSpeechBubbleCorner = 16;
inline constexpr UiLayoutRect kSpeechBubbleFrameRect = {0, 0, 100, 60};
inline constexpr UiLayoutRect kSpeechBubbleCorner01Rect = {0, 0, 16, 16};
inline constexpr UiLayoutRect kSpeechBubbleCorner02Rect = {84, 0, 16, 16};
inline constexpr UiLayoutRect kSpeechBubbleCorner03Rect = {0, 44, 16, 16};
inline constexpr UiLayoutRect kSpeechBubbleCorner04Rect = {84, 44, 16, 16};
inline constexpr UiLayoutRect kSpeechBubbleMiddleUpRect = {16, 0, 68, 16};
inline constexpr UiLayoutRect kSpeechBubbleMiddleLeftRect = {0, 16, 16, 28};
inline constexpr UiLayoutRect kSpeechBubbleMiddleDownRect = {16, 44, 68, 16};
inline constexpr UiLayoutRect kSpeechBubbleMiddleRightRect = {84, 16, 16, 28};
inline constexpr UiLayoutRect kSpeechBubbleCenterRect = {16, 16, 68, 28};

// The parts of the interface sheet: the fill, the rim and the arrow, right of the message
// window's buttons.
inline constexpr UiLayoutRect kSpeechBubbleFillPart = {384, 0, 16, 16};
inline constexpr UiLayoutRect kSpeechBubbleRimPart = {384, 16, 16, 16};
inline constexpr UiLayoutRect kSpeechBubbleArrowPart = {384, 32, 16, 16};

// Every node of the layout, in the order the file holds them.
inline constexpr UiLayoutNode kSpeechBubbleNodes[] = {
    {"Frame", kSpeechBubbleFrameRect, kSpeechBubbleSheetSlot, kSpeechBubbleFillPart},
    {"Corner01Nor", kSpeechBubbleCorner01Rect, kSpeechBubbleSheetSlot, kSpeechBubbleRimPart},
    {"Corner01ArrowUp", kSpeechBubbleCorner01Rect, kSpeechBubbleSheetSlot, kSpeechBubbleArrowPart},
    {"Corner01ArrowLeft01", kSpeechBubbleCorner01Rect, kSpeechBubbleSheetSlot,
     kSpeechBubbleArrowPart},
    {"Middle_Up", kSpeechBubbleMiddleUpRect, kSpeechBubbleSheetSlot, kSpeechBubbleRimPart},
    {"Corner02Nor", kSpeechBubbleCorner02Rect, kSpeechBubbleSheetSlot, kSpeechBubbleRimPart},
    {"Corner02ArrowUp", kSpeechBubbleCorner02Rect, kSpeechBubbleSheetSlot, kSpeechBubbleArrowPart},
    {"Corner02ArrowRight01", kSpeechBubbleCorner02Rect, kSpeechBubbleSheetSlot,
     kSpeechBubbleArrowPart},
    {"Middle_Left", kSpeechBubbleMiddleLeftRect, kSpeechBubbleSheetSlot, kSpeechBubbleRimPart},
    {"Corner03Nor", kSpeechBubbleCorner03Rect, kSpeechBubbleSheetSlot, kSpeechBubbleRimPart},
    {"Corner03ArrowDown", kSpeechBubbleCorner03Rect, kSpeechBubbleSheetSlot,
     kSpeechBubbleArrowPart},
    {"Corner03ArrowLeft01", kSpeechBubbleCorner03Rect, kSpeechBubbleSheetSlot,
     kSpeechBubbleArrowPart},
    {"Middle_Down", kSpeechBubbleMiddleDownRect, kSpeechBubbleSheetSlot, kSpeechBubbleRimPart},
    {"Corner04Nor", kSpeechBubbleCorner04Rect, kSpeechBubbleSheetSlot, kSpeechBubbleRimPart},
    {"Corner04ArrowDown", kSpeechBubbleCorner04Rect, kSpeechBubbleSheetSlot,
     kSpeechBubbleArrowPart},
    {"Corner04ArrowRight01", kSpeechBubbleCorner04Rect, kSpeechBubbleSheetSlot,
     kSpeechBubbleArrowPart},
    {"Middle_Right", kSpeechBubbleMiddleRightRect, kSpeechBubbleSheetSlot, kSpeechBubbleRimPart},
    {"Center", kSpeechBubbleCenterRect, kSpeechBubbleSheetSlot, kSpeechBubbleFillPart},
};
inline constexpr std::size_t kSpeechBubbleNodeCount =
    sizeof(kSpeechBubbleNodes) / sizeof(kSpeechBubbleNodes[0]);

// FindSpeechBubbleNode
//   The node named name (exact case); null for null and for a name the layout does not hold.
const UiLayoutNode* FindSpeechBubbleNode(const char* name);

// WriteSpeechBubbleWinLayout
//   Writes the layout to clientRoot + "ResMenu\" + kSpeechBubbleLayoutFile (folders made when
//   missing) and returns true; false with error naming the file that failed.
bool WriteSpeechBubbleWinLayout(const std::string& clientRoot, std::string& error);
