#pragma once

// The layout of the message box and the message window, "Game\MessageWin.nif" under the menu
// folder: a root node holding one textured quad per named node, in pixel space (x right, y
// down), each quad's texture coordinates the node's part of its texture divided by the
// texture's size. The panel is 280 x 150: six 16-pixel text lines at y = 8 + i * 17 end at
// y = 110 and the buttons sit below them. A button's click and over nodes have the rectangle
// of its normal node and show other parts of the same texture.

#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/uilayout/UiLayoutRect.h"
#include "tools/uilayout/UiLayoutWriter.h"

// One node of the layout (UiLayoutWriter.h).
using MessageWinNode = UiLayoutNode;

// The layout file under the menu folder.
inline constexpr const char kMessageWinLayoutFile[] = "Game\\MessageWin.nif";

// The texture slots the nodes lie on: the panel and the buttons on the interface sheet, the
// backdrop on the skin.
inline constexpr std::uint32_t kMessageWinButtonSlot = 4;
inline constexpr std::uint32_t kMessageWinThemeSlot = 19;

// The panel and the backdrop inside it.
inline constexpr UiLayoutRect kMessageWinPanelRect = {0, 0, 280, 150};
inline constexpr UiLayoutRect kMessageWinThemeRect = {4, 4, 272, 142};

// The buttons (80 x 24, at y = 116): 01 centred, 02 and 03 the left and right of two,
// 05, 01 and 04 the left, middle and right of three.
inline constexpr std::int32_t kMessageWinButtonWidth = 80;
inline constexpr std::int32_t kMessageWinButtonHeight = 24;
inline constexpr std::int32_t kMessageWinButtonTop = 116;
inline constexpr UiLayoutRect kMessageWinButton01Rect = {100, 116, 80, 24};
inline constexpr UiLayoutRect kMessageWinButton02Rect = {50, 116, 80, 24};
inline constexpr UiLayoutRect kMessageWinButton03Rect = {150, 116, 80, 24};
inline constexpr UiLayoutRect kMessageWinButton04Rect = {190, 116, 80, 24};
inline constexpr UiLayoutRect kMessageWinButton05Rect = {10, 116, 80, 24};

// The parts of the interface sheet (slot 4) the nodes show: the panel, and one picture each
// for a button's normal, click and over looks.
inline constexpr UiLayoutRect kMessageWinPanelPart = {0, 0, 280, 150};
inline constexpr UiLayoutRect kMessageWinNormalPart = {288, 0, 80, 24};
inline constexpr UiLayoutRect kMessageWinClickPart = {288, 32, 80, 24};
inline constexpr UiLayoutRect kMessageWinOverPart = {288, 64, 80, 24};

// The name field of character select's name dialog, below the dialog's two text lines, and
// the part of the interface sheet it shows (the name-input dialog's field).
inline constexpr UiLayoutRect kMessageWinLotInputRect = {40, 60, 200, 20};
inline constexpr UiLayoutRect kMessageWinLotInputPart = {20, 160, 170, 20};

// The part of the skin (slot 19) the backdrop shows.
inline constexpr UiLayoutRect kMessageWinThemePart = {0, 0, 272, 142};

// Every node of the layout, in the order the file holds them.
inline constexpr MessageWinNode kMessageWinNodes[] = {
    {"Panel01", kMessageWinPanelRect, kMessageWinButtonSlot, kMessageWinPanelPart},
    {"Theme", kMessageWinThemeRect, kMessageWinThemeSlot, kMessageWinThemePart},
    {"BtnNor01", kMessageWinButton01Rect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"BtnNor02", kMessageWinButton02Rect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"BtnNor03", kMessageWinButton03Rect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"BtnNor04", kMessageWinButton04Rect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"BtnNor05", kMessageWinButton05Rect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"BtnClick01", kMessageWinButton01Rect, kMessageWinButtonSlot, kMessageWinClickPart},
    {"BtnClick02", kMessageWinButton02Rect, kMessageWinButtonSlot, kMessageWinClickPart},
    {"BtnClick03", kMessageWinButton03Rect, kMessageWinButtonSlot, kMessageWinClickPart},
    {"BtnClick04", kMessageWinButton04Rect, kMessageWinButtonSlot, kMessageWinClickPart},
    {"BtnOver01", kMessageWinButton01Rect, kMessageWinButtonSlot, kMessageWinOverPart},
    {"BtnOver02", kMessageWinButton02Rect, kMessageWinButtonSlot, kMessageWinOverPart},
    {"BtnOver03", kMessageWinButton03Rect, kMessageWinButtonSlot, kMessageWinOverPart},
    {"BtnOver04", kMessageWinButton04Rect, kMessageWinButtonSlot, kMessageWinOverPart},
    {"LotInput", kMessageWinLotInputRect, kMessageWinButtonSlot, kMessageWinLotInputPart},
};
inline constexpr std::size_t kMessageWinNodeCount =
    sizeof(kMessageWinNodes) / sizeof(kMessageWinNodes[0]);

// FindMessageWinNode
//   The node named name (exact case); null for null and for a name the layout does not hold.
const MessageWinNode* FindMessageWinNode(const char* name);

// WriteMessageWinLayout
//   Writes the layout with the engine's scene-file writer to clientRoot + "ResMenu\" +
//   kMessageWinLayoutFile (folders made when missing) and returns true; false with error
//   naming the file that failed.
bool WriteMessageWinLayout(const std::string& clientRoot, std::string& error);
