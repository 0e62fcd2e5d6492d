#pragma once

// A panel's captioned button: a button cut from a layout's normal, click and over nodes, with
// a caption text over it, as the creation and hair-shop panels make theirs.

#include <cstdint>

#include "engine/core/scene/NiNode.h"

class KtFont;
class KtWin;
class KtWinBut;
class KtWinText;

// The layout nodes of a button's three frames.
struct CaptionedButtonNodes {
    const char* pcNormal;
    const char* pcClick;
    const char* pcOver;
};

// CreateCaptionedButton
//   A button of the three nodes' frames under pkParent with the command id, at the normal
//   node's layout position less (iOriginX, iOriginY); over it a caption text at (0, iCaptionTop)
//   of the button's size made with pkMadeFont, then given pkShownFont when that is not null,
//   centred both ways, showing pcText, not enabled, outlined 1. True with both windows; false
//   when the normal node, the button or the caption cannot be made (a button made stays a
//   registered child of pkParent).
bool CreateCaptionedButton(NiNode* pkLayout, const CaptionedButtonNodes& kNodes,
                           std::int32_t iOriginX, std::int32_t iOriginY, KtWin* pkParent,
                           std::uint32_t uiCommand, std::int32_t iCaptionTop, KtFont* pkMadeFont,
                           KtFont* pkShownFont, const char* pcText, KtWinBut*& pkButton,
                           KtWinText*& pkCaption);
