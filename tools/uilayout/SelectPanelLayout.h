#pragma once

// The layout of character select's menu panel, "\CharSelect\SelectPanel.nif" under the menu
// folder (UiLayoutWriter.h). The panel is 1280 x 128, made for a screen of 1280 pixels (the
// client moves it left on narrower screens): the text panel describing the selected character
// left of the middle, the Create and Delete buttons above each other right of it, then Start
// and Back. A button's click and over nodes have the rectangle of its normal node and show
// other parts of the interface sheet.

#include <cstddef>
#include <string>

#include "tools/uilayout/MessageWinLayout.h"
#include "tools/uilayout/UiLayoutRect.h"
#include "tools/uilayout/UiLayoutWriter.h"

// The layout file under the menu folder, and the way from its folder to the sheets'.
inline constexpr const char kSelectPanelLayoutFile[] = "CharSelect\\SelectPanel.nif";
inline constexpr const char kSelectPanelTextureFolder[] = "..\\Game\\";

// The panel and the text panel inside it.
inline constexpr UiLayoutRect kSelectPanelRect = {0, 0, 1280, 128};
inline constexpr UiLayoutRect kSelectPanelTextRect = {340, 20, 360, 88};

// The buttons, 96 x 32: Create and Delete at x = 740, Start and Back at x = 860.
inline constexpr UiLayoutRect kSelectPanelCreateRect = {740, 24, 96, 32};
inline constexpr UiLayoutRect kSelectPanelDeleteRect = {740, 72, 96, 32};
inline constexpr UiLayoutRect kSelectPanelStartRect = {860, 24, 96, 32};
inline constexpr UiLayoutRect kSelectPanelBackRect = {860, 72, 96, 32};

// The parts of the interface sheet the panel and the text panel show.
inline constexpr UiLayoutRect kSelectPanelPart = {0, 0, 280, 150};
inline constexpr UiLayoutRect kSelectPanelTextPart = {20, 160, 170, 20};

// Every node of the layout, in the order the file holds them.
inline constexpr UiLayoutNode kSelectPanelNodes[] = {
    {"Plane01", kSelectPanelRect, kMessageWinButtonSlot, kSelectPanelPart},
    {"TextPanel", kSelectPanelTextRect, kMessageWinButtonSlot, kSelectPanelTextPart},
    {"CreatCharNor", kSelectPanelCreateRect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"CreatCharClick", kSelectPanelCreateRect, kMessageWinButtonSlot, kMessageWinClickPart},
    {"CreatCharOver", kSelectPanelCreateRect, kMessageWinButtonSlot, kMessageWinOverPart},
    {"DelCharNor", kSelectPanelDeleteRect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"DelCharClick", kSelectPanelDeleteRect, kMessageWinButtonSlot, kMessageWinClickPart},
    {"DelCharOver", kSelectPanelDeleteRect, kMessageWinButtonSlot, kMessageWinOverPart},
    {"StartNor", kSelectPanelStartRect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"StartClick", kSelectPanelStartRect, kMessageWinButtonSlot, kMessageWinClickPart},
    {"StartOver", kSelectPanelStartRect, kMessageWinButtonSlot, kMessageWinOverPart},
    {"PrePageNor", kSelectPanelBackRect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"PrePageClick", kSelectPanelBackRect, kMessageWinButtonSlot, kMessageWinClickPart},
    {"PrePageOver", kSelectPanelBackRect, kMessageWinButtonSlot, kMessageWinOverPart},
};
inline constexpr std::size_t kSelectPanelNodeCount =
    sizeof(kSelectPanelNodes) / sizeof(kSelectPanelNodes[0]);

// FindSelectPanelNode
//   The node named name (exact case); null for null and for a name the layout does not hold.
const UiLayoutNode* FindSelectPanelNode(const char* name);

// WriteSelectPanelLayout
//   Writes the layout to clientRoot + "ResMenu\" + kSelectPanelLayoutFile (folders made when
//   missing), its sheets named through kSelectPanelTextureFolder, and returns true; false
//   with error naming the file that failed.
bool WriteSelectPanelLayout(const std::string& clientRoot, std::string& error);
