#pragma once

// The text node of an edit box's line: while its caret flag is set, a text wider than its
// rectangle is clipped and aligned right, so that the end of the text, where typing happens,
// stays in view; a text that fits is aligned left without clipping.

#include <cstdint>

#include "client/ui/KtFont.h"
#include "client/ui/KtTextNode.h"

class KtCaretTextNode : public KtTextNode {
public:
    // KtCaretTextNode
    //   KtTextNode's on pkFont (may be null), caret flag set.
    explicit KtCaretTextNode(KtFont* pkFont);

    // ~KtCaretTextNode
    //   KtTextNode's.
    ~KtCaretTextNode() override;

    // SetText
    //   Nothing when pcText equals the stored text. Otherwise KtTextNode's; then, with the
    //   caret flag, the text measured by KtFont::GetTextExtent sets clipping and alignment
    //   (FitToRect). No font or a failed measure count as a text that fits.
    void SetText(const char* pcText) override;

    // SetRect
    //   Nothing for null or a rectangle equal to the current one. Otherwise stores it; then,
    //   with the caret flag, the text measured by KtFont::MeasureText (the node's line gap,
    //   wrap, markup and the new rectangle) sets clipping and alignment (FitToRect).
    void SetRect(const std::int32_t* piRect) override;

    // SetCaretFlag / GetCaretFlag
    //   Whether the node keeps the end of its text in view.
    void SetCaretFlag(bool bCaret) { m_ucCaretFlag = bCaret ? 1 : 0; }
    bool GetCaretFlag() const { return m_ucCaretFlag != 0; }

private:
    // FitToRect
    //   Wider than the rectangle (right - left): clipping on, format low nibble 3 (right);
    //   else clipping off, low nibble 1 (left). A changed format marks the node dirty.
    void FitToRect(std::int32_t iTextWidth);

    std::uint8_t m_ucCaretFlag;
};

using KtCaretTextNodePtr = NiRefPtr<KtCaretTextNode>;
