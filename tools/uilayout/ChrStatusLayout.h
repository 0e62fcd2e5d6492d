#pragma once

// The layout of the character status window, "Game\ChrStatus.nif" under the menu folder
// (UiLayoutWriter.h). The frame is 300 x 410: the title with the help and close buttons along
// the top; the identity panel (name, class line, worn title with the titles button, guild,
// experience, honour) with the icon slot at its right; the stats panel holding the five stats
// with their raising and lowering buttons, the detail and collection buttons, the free and
// reload points, HP, SP and the kill points, and the six combat values. Labels sit left of their
// values on one line. The theme shows the skin; every other node lies on the interface sheet and
// shows the message window's parts.

#include <cstddef>
#include <string>

#include "tools/uilayout/MessageWinLayout.h"
#include "tools/uilayout/UiLayoutRect.h"
#include "tools/uilayout/UiLayoutWriter.h"

// The layout file under the menu folder.
inline constexpr const char kChrStatusLayoutFile[] = "Game\\ChrStatus.nif";

inline constexpr UiLayoutRect kChrStatusFrameRect = {0, 0, 300, 410};

// One line of a label and its value: the label 86 pixels wide from x 14, the value from x 104.
constexpr UiLayoutRect ChrStatusLabel(std::int32_t y) {
    return {14, y, 86, 16};
}
constexpr UiLayoutRect ChrStatusValue(std::int32_t y, std::int32_t width) {
    return {104, y, width, 16};
}

inline constexpr std::uint32_t kChrStatusSlot = kMessageWinButtonSlot;

// Every node of the layout, in the order the file holds them.
inline constexpr UiLayoutNode kChrStatusNodes[] = {
    {"Frame", kChrStatusFrameRect, kChrStatusSlot, kMessageWinPanelPart},
    {"Theme", {4, 4, 292, 402}, kMessageWinThemeSlot, kMessageWinThemePart},
    {"WinTitle", {8, 4, 240, 20}, kChrStatusSlot, kMessageWinLotInputPart},
    {"HelpLinkNor", {254, 6, 16, 16}, kChrStatusSlot, kMessageWinNormalPart},
    {"HelpLinkOver", {254, 6, 16, 16}, kChrStatusSlot, kMessageWinOverPart},
    {"HelpLinkClick", {254, 6, 16, 16}, kChrStatusSlot, kMessageWinClickPart},
    {"ClsNor", {276, 6, 16, 16}, kChrStatusSlot, kMessageWinNormalPart},
    {"ClsOver", {276, 6, 16, 16}, kChrStatusSlot, kMessageWinOverPart},
    {"ClsClick", {276, 6, 16, 16}, kChrStatusSlot, kMessageWinClickPart},
    {"Panel01", {8, 28, 284, 120}, kChrStatusSlot, kMessageWinPanelPart},
    {"Panel02", {8, 152, 284, 250}, kChrStatusSlot, kMessageWinPanelPart},
    {"IconSlot", {250, 30, 36, 36}, kChrStatusSlot, kMessageWinLotInputPart},
    // The identity lines.
    {"sID", ChrStatusLabel(32), kChrStatusSlot, kMessageWinLotInputPart},
    {"sIDTxt", ChrStatusValue(32, 140), kChrStatusSlot, kMessageWinLotInputPart},
    {"Job", ChrStatusLabel(50), kChrStatusSlot, kMessageWinLotInputPart},
    {"JobTxt", ChrStatusValue(50, 140), kChrStatusSlot, kMessageWinLotInputPart},
    {"SubName", ChrStatusLabel(68), kChrStatusSlot, kMessageWinLotInputPart},
    {"SubNameTxt", ChrStatusValue(68, 126), kChrStatusSlot, kMessageWinLotInputPart},
    {"SubNameBtnNor", {236, 68, 50, 16}, kChrStatusSlot, kMessageWinNormalPart},
    {"SubNameBtnClick", {236, 68, 50, 16}, kChrStatusSlot, kMessageWinClickPart},
    {"SubNameBtnOver", {236, 68, 50, 16}, kChrStatusSlot, kMessageWinOverPart},
    {"Guild", ChrStatusLabel(86), kChrStatusSlot, kMessageWinLotInputPart},
    {"GuildTxt", ChrStatusValue(86, 182), kChrStatusSlot, kMessageWinLotInputPart},
    {"nExp", ChrStatusLabel(104), kChrStatusSlot, kMessageWinLotInputPart},
    {"nExpVal", ChrStatusValue(104, 182), kChrStatusSlot, kMessageWinLotInputPart},
    {"honor", ChrStatusLabel(122), kChrStatusSlot, kMessageWinLotInputPart},
    {"honorVal", ChrStatusValue(122, 182), kChrStatusSlot, kMessageWinLotInputPart},
    // The stats with their buttons.
    {"Strength", ChrStatusLabel(158), kChrStatusSlot, kMessageWinLotInputPart},
    {"StrNum", ChrStatusValue(158, 60), kChrStatusSlot, kMessageWinLotInputPart},
    {"Dexterity", ChrStatusLabel(176), kChrStatusSlot, kMessageWinLotInputPart},
    {"DexNum", ChrStatusValue(176, 60), kChrStatusSlot, kMessageWinLotInputPart},
    {"Constitution", ChrStatusLabel(194), kChrStatusSlot, kMessageWinLotInputPart},
    {"ConNum", ChrStatusValue(194, 60), kChrStatusSlot, kMessageWinLotInputPart},
    {"Intelligence", ChrStatusLabel(212), kChrStatusSlot, kMessageWinLotInputPart},
    {"IntNum", ChrStatusValue(212, 60), kChrStatusSlot, kMessageWinLotInputPart},
    {"MentalPower", ChrStatusLabel(230), kChrStatusSlot, kMessageWinLotInputPart},
    {"MenNum", ChrStatusValue(230, 60), kChrStatusSlot, kMessageWinLotInputPart},
    {"StrUpNor", {168, 158, 16, 16}, kChrStatusSlot, kMessageWinNormalPart},
    {"StrUpClick", {168, 158, 16, 16}, kChrStatusSlot, kMessageWinClickPart},
    {"StrUpOver", {168, 158, 16, 16}, kChrStatusSlot, kMessageWinOverPart},
    {"DexUpNor", {168, 176, 16, 16}, kChrStatusSlot, kMessageWinNormalPart},
    {"DexUpClick", {168, 176, 16, 16}, kChrStatusSlot, kMessageWinClickPart},
    {"DexUpOver", {168, 176, 16, 16}, kChrStatusSlot, kMessageWinOverPart},
    {"ConUpNor", {168, 194, 16, 16}, kChrStatusSlot, kMessageWinNormalPart},
    {"ConUpClick", {168, 194, 16, 16}, kChrStatusSlot, kMessageWinClickPart},
    {"ConUpOver", {168, 194, 16, 16}, kChrStatusSlot, kMessageWinOverPart},
    {"IntUpNor", {168, 212, 16, 16}, kChrStatusSlot, kMessageWinNormalPart},
    {"IntUpClick", {168, 212, 16, 16}, kChrStatusSlot, kMessageWinClickPart},
    {"IntUpOver", {168, 212, 16, 16}, kChrStatusSlot, kMessageWinOverPart},
    {"MenUpNor", {168, 230, 16, 16}, kChrStatusSlot, kMessageWinNormalPart},
    {"MenUpClick", {168, 230, 16, 16}, kChrStatusSlot, kMessageWinClickPart},
    {"MenUpOver", {168, 230, 16, 16}, kChrStatusSlot, kMessageWinOverPart},
    {"StrDnNor", {188, 158, 16, 16}, kChrStatusSlot, kMessageWinNormalPart},
    {"StrDnClick", {188, 158, 16, 16}, kChrStatusSlot, kMessageWinClickPart},
    {"StrDnOver", {188, 158, 16, 16}, kChrStatusSlot, kMessageWinOverPart},
    {"DexDnNor", {188, 176, 16, 16}, kChrStatusSlot, kMessageWinNormalPart},
    {"DexDnClick", {188, 176, 16, 16}, kChrStatusSlot, kMessageWinClickPart},
    {"DexDnOver", {188, 176, 16, 16}, kChrStatusSlot, kMessageWinOverPart},
    {"ConDnNor", {188, 194, 16, 16}, kChrStatusSlot, kMessageWinNormalPart},
    {"ConDnClick", {188, 194, 16, 16}, kChrStatusSlot, kMessageWinClickPart},
    {"ConDnOver", {188, 194, 16, 16}, kChrStatusSlot, kMessageWinOverPart},
    {"IntDnNor", {188, 212, 16, 16}, kChrStatusSlot, kMessageWinNormalPart},
    {"IntDnClick", {188, 212, 16, 16}, kChrStatusSlot, kMessageWinClickPart},
    {"IntDnOver", {188, 212, 16, 16}, kChrStatusSlot, kMessageWinOverPart},
    {"MenDnNor", {188, 230, 16, 16}, kChrStatusSlot, kMessageWinNormalPart},
    {"MenDnClick", {188, 230, 16, 16}, kChrStatusSlot, kMessageWinClickPart},
    {"MenDnOver", {188, 230, 16, 16}, kChrStatusSlot, kMessageWinOverPart},
    {"FreeStatNor", {214, 158, 72, 20}, kChrStatusSlot, kMessageWinNormalPart},
    {"FreeStatClick", {214, 158, 72, 20}, kChrStatusSlot, kMessageWinClickPart},
    {"FreeStatOver", {214, 158, 72, 20}, kChrStatusSlot, kMessageWinOverPart},
    {"Btn04Nor", {214, 182, 72, 20}, kChrStatusSlot, kMessageWinNormalPart},
    {"Btn04Click", {214, 182, 72, 20}, kChrStatusSlot, kMessageWinClickPart},
    {"Btn04Over", {214, 182, 72, 20}, kChrStatusSlot, kMessageWinOverPart},
    {"Btn04Disable", {214, 182, 72, 20}, kChrStatusSlot, kMessageWinPanelPart},
    // The points, HP, SP and kill points.
    {"Point", ChrStatusLabel(250), kChrStatusSlot, kMessageWinLotInputPart},
    {"PointNum", ChrStatusValue(250, 40), kChrStatusSlot, kMessageWinLotInputPart},
    {"Point01", ChrStatusLabel(268), kChrStatusSlot, kMessageWinLotInputPart},
    {"PointNum01", ChrStatusValue(268, 40), kChrStatusSlot, kMessageWinLotInputPart},
    {"HP", {160, 250, 28, 16}, kChrStatusSlot, kMessageWinLotInputPart},
    {"HPNum", {190, 250, 96, 16}, kChrStatusSlot, kMessageWinLotInputPart},
    {"SP", {160, 268, 28, 16}, kChrStatusSlot, kMessageWinLotInputPart},
    {"SPNum", {190, 268, 96, 16}, kChrStatusSlot, kMessageWinLotInputPart},
    {"KillPoint", {160, 290, 60, 16}, kChrStatusSlot, kMessageWinLotInputPart},
    {"KillPointVal", {222, 290, 64, 16}, kChrStatusSlot, kMessageWinLotInputPart},
    // The combat values.
    {"WeaponClass", ChrStatusLabel(290), kChrStatusSlot, kMessageWinLotInputPart},
    {"WPNum", ChrStatusValue(290, 52), kChrStatusSlot, kMessageWinLotInputPart},
    {"ArmorClass", ChrStatusLabel(308), kChrStatusSlot, kMessageWinLotInputPart},
    {"ACNum", ChrStatusValue(308, 52), kChrStatusSlot, kMessageWinLotInputPart},
    {"ToHit", ChrStatusLabel(326), kChrStatusSlot, kMessageWinLotInputPart},
    {"THNum", ChrStatusValue(326, 52), kChrStatusSlot, kMessageWinLotInputPart},
    {"ToBlock", ChrStatusLabel(344), kChrStatusSlot, kMessageWinLotInputPart},
    {"TBNum", ChrStatusValue(344, 52), kChrStatusSlot, kMessageWinLotInputPart},
    {"MagicAtt", ChrStatusLabel(362), kChrStatusSlot, kMessageWinLotInputPart},
    {"MANum", ChrStatusValue(362, 52), kChrStatusSlot, kMessageWinLotInputPart},
    {"MagicRes", ChrStatusLabel(380), kChrStatusSlot, kMessageWinLotInputPart},
    {"MRNum", ChrStatusValue(380, 52), kChrStatusSlot, kMessageWinLotInputPart},
};
inline constexpr std::size_t kChrStatusNodeCount =
    sizeof(kChrStatusNodes) / sizeof(kChrStatusNodes[0]);

// FindChrStatusNode
//   The node named name (exact case); null for null and for a name the layout does not hold.
const UiLayoutNode* FindChrStatusNode(const char* name);

// WriteChrStatusLayout
//   Writes the layout to clientRoot + "ResMenu\" + kChrStatusLayoutFile (folders made when
//   missing) and returns true; false with error naming the file that failed.
bool WriteChrStatusLayout(const std::string& clientRoot, std::string& error);
