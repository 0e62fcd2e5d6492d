#pragma once

// The text node of message windows, text windows and carets: a text layer that keeps its own
// font reference, the measured size of its text and the alignment flags its text window last
// gave it.

#include <cstdint>

#include "client/ui/KtFont.h"
#include "client/ui/KtTextLayer.h"

class KtTextNode : public KtTextLayer {
    NiDeclareTypeRecord(KtTextNode, KtTextLayer);

public:
    // The alignment flags at construction, a value no operation interprets.
    static constexpr std::int32_t kInitialAlignFlags = 64;

    // KtTextNode
    //   A text layer without text on pkFont (may be null), format 0x11, measured size 0 x 0,
    //   alignment flags 64, flag false.
    explicit KtTextNode(KtFont* pkFont);
    ~KtTextNode() override;

    // SetText
    //   Nothing when pcText equals the stored text; otherwise stores it, marks the node dirty
    //   and measures it with the font (its length, the layout option as line gap, wrap,
    //   markup and the rectangle). A null or empty text, no font or a failed measure give
    //   0 x 0.
    void SetText(const char* pcText) override;

    // GetTextLayoutCount
    //   How many times SetText here has changed a node's text in the program: each change
    //   measures the text and lays it out again at the next draw. Setting the same text adds
    //   nothing; the caret node's own SetText is not counted.
    static std::uint64_t GetTextLayoutCount() { return ms_uiTextLayoutCount; }

    // GetTextWidth / GetTextHeight
    //   The measured size of the text.
    std::int32_t GetTextWidth() const { return m_iTextWidth; }
    std::int32_t GetTextHeight() const { return m_iTextHeight; }

    // SetAlignFlags / GetAlignFlags
    //   The alignment flags of the owning text window (stored only).
    void SetAlignFlags(std::int32_t iFlags) { m_iAlignFlags = iFlags; }
    std::int32_t GetAlignFlags() const { return m_iAlignFlags; }

    // SetOutline
    //   The outline width of the black copy (0 none); marks the node dirty when it changes.
    void SetOutline(std::int32_t iOutline);

    // SetLayoutOption
    //   The line gap added to the font's line height (the node is not marked dirty).
    void SetLayoutOption(std::int32_t iLineGap) { m_iLayoutOption = iLineGap; }

    // GetNodeFont
    //   The font the node was made with.
    KtFont* GetNodeFont() const { return m_spNodeFont; }

    // SetFlag / GetFlag
    //   The node's one-byte flag (false at construction).
    void SetFlag(bool bFlag) { m_ucFlag = bFlag ? 1 : 0; }
    bool GetFlag() const { return m_ucFlag != 0; }

private:
    std::int32_t m_iAlignFlags;
    KtFontPtr m_spNodeFont;
    std::int32_t m_iTextWidth;
    std::int32_t m_iTextHeight;
    std::uint8_t m_ucFlag;

    static std::uint64_t ms_uiTextLayoutCount;
};

using KtTextNodePtr = NiRefPtr<KtTextNode>;
