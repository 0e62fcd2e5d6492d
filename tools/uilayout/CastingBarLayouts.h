#pragma once

// The layouts of the casting bar, "Game\CastingBar.nif", and of the production bar (also the
// gathering bar's), "Game\ProductBar.nif", under the menu folder (UiLayoutWriter.h). Both are a
// 200 x 24 frame ("Panel01") with the gauge's groove ("Panel02") inside it, the fill
// ("Fill_HP", 184 x 8) in the groove and its two lit caps at its ends; the production bar also
// holds the gathering's success zone ("PickPoint", as tall as the fill). Every node lies on the
// interface sheet (slot 4).

#include <cstddef>
#include <string>

#include "tools/uilayout/MessageWinLayout.h"
#include "tools/uilayout/UiLayoutRect.h"
#include "tools/uilayout/UiLayoutWriter.h"

// The layout files under the menu folder.
inline constexpr const char kCastingBarLayoutFile[] = "Game\\CastingBar.nif";
inline constexpr const char kProductBarLayoutFile[] = "Game\\ProductBar.nif";

// The sheet slot every node shows.
inline constexpr std::uint32_t kCastingBarSlot = 4;

inline constexpr UiLayoutRect kCastingBarFrameRect = {0, 0, 200, 24};
inline constexpr UiLayoutRect kCastingBarGrooveRect = {6, 6, 188, 12};
inline constexpr UiLayoutRect kCastingBarFillRect = {8, 8, 184, 8};
inline constexpr UiLayoutRect kCastingBarStartCapRect = {8, 8, 4, 8};
inline constexpr UiLayoutRect kCastingBarEndCapRect = {188, 8, 4, 8};
inline constexpr UiLayoutRect kProductBarZoneRect = {8, 8, 5, 8};

// The parts of the sheet (the message window's, MessageWinLayout.h): the frame shows the
// panel, the groove the input field, the fill the button's over look, the caps its click look
// and the zone its normal look.
inline constexpr UiLayoutRect kCastingBarFramePart = {0, 0, 200, 24};
inline constexpr UiLayoutRect kCastingBarGroovePart = kMessageWinLotInputPart;
inline constexpr UiLayoutRect kCastingBarFillPart = kMessageWinOverPart;
inline constexpr UiLayoutRect kCastingBarCapPart = kMessageWinClickPart;
inline constexpr UiLayoutRect kProductBarZonePart = kMessageWinNormalPart;

inline constexpr UiLayoutNode kCastingBarNodes[] = {
    {"Panel01", kCastingBarFrameRect, kCastingBarSlot, kCastingBarFramePart},
    {"Panel02", kCastingBarGrooveRect, kCastingBarSlot, kCastingBarGroovePart},
    {"Fill_HP", kCastingBarFillRect, kCastingBarSlot, kCastingBarFillPart},
    {"Fill_HP_Start", kCastingBarStartCapRect, kCastingBarSlot, kCastingBarCapPart},
    {"Fill_HP_End", kCastingBarEndCapRect, kCastingBarSlot, kCastingBarCapPart},
};
inline constexpr std::size_t kCastingBarNodeCount =
    sizeof(kCastingBarNodes) / sizeof(kCastingBarNodes[0]);

inline constexpr UiLayoutNode kProductBarNodes[] = {
    {"Panel01", kCastingBarFrameRect, kCastingBarSlot, kCastingBarFramePart},
    {"Panel02", kCastingBarGrooveRect, kCastingBarSlot, kCastingBarGroovePart},
    {"Fill_HP", kCastingBarFillRect, kCastingBarSlot, kCastingBarFillPart},
    {"Fill_HP_Start", kCastingBarStartCapRect, kCastingBarSlot, kCastingBarCapPart},
    {"Fill_HP_End", kCastingBarEndCapRect, kCastingBarSlot, kCastingBarCapPart},
    {"PickPoint", kProductBarZoneRect, kCastingBarSlot, kProductBarZonePart},
};
inline constexpr std::size_t kProductBarNodeCount =
    sizeof(kProductBarNodes) / sizeof(kProductBarNodes[0]);

// WriteCastingBarLayouts
//   Writes both layouts to clientRoot + "ResMenu\" + their files (folders made when missing)
//   and returns true; false with error naming the file that failed.
bool WriteCastingBarLayouts(const std::string& clientRoot, std::string& error);
