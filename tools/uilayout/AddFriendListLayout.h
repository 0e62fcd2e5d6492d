#pragma once

// The layout of the name-input dialog and the add-friend window, "Game\AddFriendList.nif"
// under the menu folder (UiLayoutWriter.h). The panel is 240 x 130: the prompt line at the
// top, the input field's image below it, the confirm button (02) on the left and the cancel
// button (03) on the right at the bottom. A button's click and over nodes have the rectangle of
// its normal node and show other parts of the same texture. Every node but the backdrop lies
// on the interface sheet, which the nodes' own texturing properties name.

#include <cstddef>
#include <string>

#include "tools/uilayout/MessageWinLayout.h"
#include "tools/uilayout/UiLayoutRect.h"
#include "tools/uilayout/UiLayoutWriter.h"

// The layout file under the menu folder.
inline constexpr const char kAddFriendListLayoutFile[] = "Game\\AddFriendList.nif";

// The panel, the backdrop inside it, the prompt's rectangle and the input field's image.
inline constexpr UiLayoutRect kAddFriendListPanelRect = {0, 0, 240, 130};
inline constexpr UiLayoutRect kAddFriendListThemeRect = {4, 4, 232, 122};
inline constexpr UiLayoutRect kAddFriendListTextBoxRect = {10, 12, 220, 20};
inline constexpr UiLayoutRect kAddFriendListInputBoxRect = {30, 44, 170, 20};

// The confirm (02) and cancel (03) buttons, 80 x 24 at y = 96.
inline constexpr UiLayoutRect kAddFriendListButton02Rect = {30, 96, 80, 24};
inline constexpr UiLayoutRect kAddFriendListButton03Rect = {130, 96, 80, 24};

// The parts of the interface sheet the panel and the input field show, below the message
// window's parts (the buttons show the message window's button parts), and the skin's part
// the backdrop shows.
inline constexpr UiLayoutRect kAddFriendListPanelPart = {0, 256, 240, 130};
inline constexpr UiLayoutRect kAddFriendListInputPart = {20, 160, 170, 20};
inline constexpr UiLayoutRect kAddFriendListThemePart = {0, 256, 232, 122};

// Every node of the layout, in the order the file holds them.
inline constexpr UiLayoutNode kAddFriendListNodes[] = {
    {"Panel01", kAddFriendListPanelRect, kMessageWinButtonSlot, kAddFriendListPanelPart},
    {"Theme", kAddFriendListThemeRect, kMessageWinThemeSlot, kAddFriendListThemePart},
    {"TextBox", kAddFriendListTextBoxRect, kMessageWinButtonSlot, kAddFriendListPanelPart},
    {"BtnNor02", kAddFriendListButton02Rect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"BtnClick02", kAddFriendListButton02Rect, kMessageWinButtonSlot, kMessageWinClickPart},
    {"BtnOver02", kAddFriendListButton02Rect, kMessageWinButtonSlot, kMessageWinOverPart},
    {"BtnNor03", kAddFriendListButton03Rect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"BtnClick03", kAddFriendListButton03Rect, kMessageWinButtonSlot, kMessageWinClickPart},
    {"BtnOver03", kAddFriendListButton03Rect, kMessageWinButtonSlot, kMessageWinOverPart},
    {"InputBox", kAddFriendListInputBoxRect, kMessageWinButtonSlot, kAddFriendListInputPart},
};
inline constexpr std::size_t kAddFriendListNodeCount =
    sizeof(kAddFriendListNodes) / sizeof(kAddFriendListNodes[0]);

// FindAddFriendListNode
//   The node named name (exact case); null for null and for a name the layout does not hold.
const UiLayoutNode* FindAddFriendListNode(const char* name);

// WriteAddFriendListLayout
//   Writes the layout to clientRoot + "ResMenu\" + kAddFriendListLayoutFile (folders made when
//   missing) and returns true; false with error naming the file that failed.
bool WriteAddFriendListLayout(const std::string& clientRoot, std::string& error);
