#pragma once

// What the status windows share: reading a layout from the menu folder, the frame window and
// the builder of its controls, the "Theme" image cut from the shared skin texture (slot 19)
// behind the window's own controls, and the filling of one line of a panel's text lines.

#include <cstdint>

#include "engine/core/scene/NiNode.h"

class KtEventNode;
class KtLayout;
class KtWin;
class KtWinFrame;
class KtWinText;

// The shared texture of the windows' theme (the skin).
inline constexpr std::uint32_t kWindowThemeTextureSlot = 19;

// LoadMenuLayout
//   The layout file under the menu folder, with the window manager's texture palette; false
//   when it does not load.
bool LoadMenuLayout(const char* pcFile, NiNodePtr& spLayout);

// CreateLayoutFrame
//   The frame window from the layout's frame node (KtWinFrame::Create at (0, 0) under pkParent
//   with the event target and the window name), and the builder set up for its controls: the
//   window as parent, the frame node's position as origin, the layout as scene. False when the
//   node or the window cannot be made.
bool CreateLayoutFrame(KtWinFrame& rkWin, NiNode* pkLayout, const char* pcFrameNode,
                       KtWin* pkParent, KtEventNode* pkTarget, const char* pcName,
                       KtLayout& rkBuilder);

// OpenLayoutFrame
//   LoadMenuLayout of the file into spLayout, then CreateLayoutFrame; false when either fails.
bool OpenLayoutFrame(KtWinFrame& rkWin, const char* pcFile, NiNodePtr& spLayout,
                     const char* pcFrameNode, KtWin* pkParent, KtEventNode* pkTarget,
                     const char* pcName, KtLayout& rkBuilder);

// AddHelpButton
//   The help button from "HelpLinkNor", "HelpLinkClick" and "HelpLinkOver" posting the command,
//   when the builder's layout has the normal node (only its presence is asked: cutting an image
//   from a missing node would fail the window); null otherwise.
KtWin* AddHelpButton(KtLayout& rkBuilder, std::uint32_t uiCommand);

// SetPanelLine
//   The line (nothing for null) shows the text in the colour (opaque) and, when the slot has a
//   font, that slot's font.
void SetPanelLine(KtWinText* pkLine, const char* pcText, std::uint8_t ucRed, std::uint8_t ucGreen,
                  std::uint8_t ucBlue, int iFontSlot);

// AddThemeImage
//   An image of the layout's "Theme" node on the skin texture under pkWin, placed relative to
//   the frame's origin; nothing when the node or the texture is missing.
void AddThemeImage(KtWin* pkWin, NiNode* pkLayout, std::int32_t iOriginX, std::int32_t iOriginY);

// AddNodeText
//   A text window over the node's rectangle (placed relative to the frame's origin) in the font
//   slot, aligned, holding the text and taking no mouse input; null when the node or the window
//   is missing.
KtWinText* AddNodeText(NiNode* pkLayout, const char* pcNode, std::int32_t iOriginX,
                       std::int32_t iOriginY, int iFont, std::uint32_t uiAlign, const char* pcText,
                       KtWin* pkParent);
