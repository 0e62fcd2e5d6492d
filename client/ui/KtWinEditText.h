#pragma once

// The mirror text of an edit box: a text window whose node is a caret text node (the end of
// a long text stays in view) and which takes the edit control's text on every change
// (message 3) and passes reported keys (message 4) on to its parent. KtWinEditBox shows the
// text as stars, for password boxes.

#include <cstdint>

#include "client/ui/KtFont.h"
#include "client/ui/KtWin.h"
#include "client/ui/KtWinText.h"

class KtWinEditText : public KtWinText {
public:
    using KtWinText::Create;

    // KtWinEditText
    //   A text window with KtWinText's defaults.
    KtWinEditText() = default;

    // OnEditChanged
    //   Message 3 (0, the edit control): the text becomes the control's GetText; nothing when
    //   the control went away or reports to another window.
    void OnEditChanged(KtWinMsgParam a, KtWinMsgParam b) override;

    // OnEditKey
    //   Message 4: posts message 4 with the same key and control to the parent window.
    void OnEditKey(KtWinMsgParam uiKey, KtWinMsgParam uiSource) override;

    // Create
    //   KtWinText's Create without a font; with a font the text node becomes a caret text
    //   node on it with the rectangle (0, 0, width - 1, height - 1). False when the window
    //   cannot be made.
    bool Create(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth, std::uint32_t uiHeight,
                KtFont* pkFont, KtWin* pkParent, const char* pcName, std::int32_t iId) override;

    // CreateEditText
    //   The factory: a registered mirror text made by Create; null, nothing registered, on
    //   failure.
    static KtWinEditText* CreateEditText(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                                         std::uint32_t uiHeight, KtFont* pkFont, KtWin* pkParent,
                                         const char* pcName, std::uint32_t uiId);

    // SetKeepEndVisible
    //   With a caret text node, whether a text wider than the node keeps its end in view.
    void SetKeepEndVisible(bool bKeep);
};

class KtWinEditBox : public KtWinEditText {
public:
    using KtWinEditText::Create;

    // KtWinEditBox
    //   A mirror text with KtWinEditText's defaults.
    KtWinEditBox() = default;

    // Create
    //   As KtWinEditText's, with a masked text node (a star for every byte).
    bool Create(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth, std::uint32_t uiHeight,
                KtFont* pkFont, KtWin* pkParent, const char* pcName, std::int32_t iId) override;

    // CreateEditBox
    //   The factory: a registered masked mirror text made by Create; null, nothing
    //   registered, on failure.
    static KtWinEditBox* CreateEditBox(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                                       std::uint32_t uiHeight, KtFont* pkFont, KtWin* pkParent,
                                       const char* pcName, std::uint32_t uiId);
};
