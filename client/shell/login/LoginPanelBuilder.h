#pragma once

// The builder of the login road's bottom panels (character select's menu, the creation panel,
// the hair shop's panel): the panel's frame cut from one node of its layout, then images, a
// text over an image and captioned buttons, each at its node's place relative to the frame's
// node, and the panel set at the bottom of the screen. Every part is a registered child window
// of the panel; a part that cannot be made comes back null, and the panel decides whether it
// does without it.

#include <cstdint>

#include "engine/core/scene/NiNode.h"

class KtEventNode;
class KtFont;
class KtWinBut;
class KtWinFrame;
class KtWinImage;
class KtWinText;

// The layout nodes of a button's three frames.
struct CaptionedButtonNodes {
    const char* pcNormal;
    const char* pcClick;
    const char* pcOver;
};

class LoginPanelBuilder {
public:
    // LoginPanelBuilder
    //   A builder of kPanel with no layout loaded.
    explicit LoginPanelBuilder(KtWinFrame& kPanel);

    LoginPanelBuilder(const LoginPanelBuilder&) = delete;
    LoginPanelBuilder& operator=(const LoginPanelBuilder&) = delete;

    // CreateFrame
    //   Loads pcLayoutFile under the menu folder (through the window manager's texture palette)
    //   and creates the panel's frame at (iX, iY) from node pcFrameNode, with pkTarget as its
    //   event target and pcName as its name; that node's position becomes the origin of every
    //   other node. False without the layout, the node or the frame.
    bool CreateFrame(const char* pcLayoutFile, const char* pcFrameNode, std::int32_t iX,
                     std::int32_t iY, KtEventNode* pkTarget, const char* pcName);

    // CreateImage
    //   The image window of node pcNode under the panel at the node's place; null without the
    //   node or the window.
    KtWinImage* CreateImage(const char* pcNode);

    // CreateTextOver
    //   Over the image of node pcNode: a text window of the image's size at (0, iTop) made with
    //   the font of slot iFontSlot, aligned to the left and top (flags 0), not enabled. Null
    //   without the node, the image or the text.
    KtWinText* CreateTextOver(const char* pcNode, std::int32_t iTop, int iFontSlot);

    // CreateCaptionedButton
    //   A button of the three nodes' frames under the panel with the command id, at the normal
    //   node's place; over it a caption text at (0, iCaptionTop) of the button's size made with
    //   pkMadeFont, then given pkShownFont when that is not null, centred both ways, showing
    //   pcText, not enabled, outlined 1. True with both windows; false when the normal node,
    //   the button or the caption cannot be made (a button made is still given in pkButton).
    bool CreateCaptionedButton(const CaptionedButtonNodes& kNodes, std::uint32_t uiCommand,
                               std::int32_t iCaptionTop, KtFont* pkMadeFont, KtFont* pkShownFont,
                               const char* pcText, KtWinBut*& pkButton, KtWinText*& pkCaption);

    // PlaceAtBottom
    //   The panel at x iLeft with its bottom on the screen's bottom edge, not draggable.
    void PlaceAtBottom(std::int32_t iLeft);

private:
    KtWinFrame& m_kPanel;
    NiNodePtr m_spLayout;
    std::int32_t m_iOriginX;
    std::int32_t m_iOriginY;
};
