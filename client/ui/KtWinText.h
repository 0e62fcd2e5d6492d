#pragma once

// The text window: a window holding one text node, which lays its text out with a font's
// glyph atlas and understands its colour markup. Captions, labels, numbers, list cells and the
// mirror text of edit boxes are text windows or derive from them. The text, font, colour,
// alignment and text rectangle live in the node; the window's alpha is the text colour's
// alpha. A text window made without a font has no node, and every text operation on it does
// nothing.
//
// Also here: the auto-sized label, which takes the size of its text, and the measuring and
// flowing functions text windows and their users call. Texts are code-page-949 byte strings:
// a lead byte (0x81 to 0xFE) and the byte after it are one character and are never split.

#include <cstdint>

#include "client/ui/KtFont.h"
#include "client/ui/KtTextNode.h"
#include "client/ui/KtWin.h"
#include "engine/core/math/NiColor.h"
#include "platform/gdi/WinGdi.h"

class KtWinText : public KtWin {
    NiDeclareTypeRecord(KtWinText, KtWin);

public:
    using KtWin::Create;

    // The size of SetTextF's buffer: a formatted text keeps at most kFormatBufferSize - 1
    // bytes.
    static constexpr std::uint32_t kFormatBufferSize = 256;

    // Alignment flags of SetAlign: bit 0 wins over bit 1, bit 2 over bit 3.
    enum AlignFlag : std::uint32_t {
        ALIGN_CENTRE = 1,
        ALIGN_RIGHT = 2,
        ALIGN_MIDDLE = 4,
        ALIGN_BOTTOM = 8,
    };

    // KtWinText
    //   A window with KtWin's defaults and no text node.
    KtWinText();

    // ~KtWinText
    //   Releases the text node.
    ~KtWinText() override;

    // SetWidth / SetHeight
    //   Store the size; with a text node its rectangle becomes GetLocalRect.
    void SetWidth(std::uint32_t uiWidth) override;
    void SetHeight(std::uint32_t uiHeight) override;

    // SetAlpha
    //   The text colour's alpha, clamped to 0..1; nothing without a text node.
    void SetAlpha(float fAlpha) override;

    // GetAlpha
    //   The text colour's alpha; 0 without a text node.
    float GetAlpha() override;

    // ---- Virtual operations added, in slot order ----

    // SetFont
    //   The text node's font (the node's colour becomes white, alpha 1, outline 0).
    virtual void SetFont(KtFont* pkFont);

    // GetFont
    //   The text node's font; null without a node.
    virtual KtFont* GetFont() const;

    // SetTextRect
    //   The rectangle (left, top, right, bottom) the node lays its text out in.
    virtual void SetTextRect(const KtWinRect& kRect);

    // SetColor
    //   SetColorF with each byte component divided by 255.
    virtual void SetColor(std::uint8_t ucRed, std::uint8_t ucGreen, std::uint8_t ucBlue,
                          std::uint8_t ucAlpha);

    // SetColorF
    //   The node's text colour and alpha (components 0 to 1).
    virtual void SetColorF(const NiColorRGBA& kColor);

    // SetText
    //   The node's text (null empties it); the node re-measures and is rebuilt only when the
    //   text changed.
    virtual void SetText(const char* pcText);

    // SetTextF
    //   Formats into a buffer of kFormatBufferSize bytes and calls SetText: a longer result is
    //   cut to 255 bytes, and a lead byte the cut parted from its trail byte is dropped.
    //   Nothing for a null format.
    virtual void SetTextF(const char* pcFormat, ...) __attribute__((format(printf, 2, 3)));

    // GetText
    //   The node's text; null without a node or when the text is empty.
    virtual const char* GetText() const;

    // SetAlign
    //   Keeps the flags in the node and sets its format word: low nibble 2 centre (bit 0),
    //   3 right (bit 1), else 1 left; high nibble 0x20 middle (bit 2), 0x30 bottom (bit 3),
    //   else 0x10 top. The node is rebuilt only when the format word changes.
    virtual void SetAlign(std::uint32_t uiFlags);

    // GetTextSize
    //   kSize = (0, 0), then the size of the text (MeasureText). False without a node or a
    //   font, true otherwise.
    virtual bool GetTextSize(SIZE& kSize) const;

    // Create
    //   KtWin's Create; false when it fails. With a font, a new text node for it is kept,
    //   given GetLocalRect as its rectangle and attached as a child, and the window's property
    //   state is rebuilt; without a font the window has no text node. True.
    virtual bool Create(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                        std::uint32_t uiHeight, KtFont* pkFont, KtWin* pkParent, const char* pcName,
                        std::int32_t iId);

    // CreateText
    //   The factory: a registered text window made by Create with the same arguments; null,
    //   nothing registered, when Create fails.
    static KtWinText* CreateText(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                                 std::uint32_t uiHeight, KtFont* pkFont, KtWin* pkParent,
                                 const char* pcName, std::int32_t iId);

    // ---- Non-virtual operations ----

    // GetTextNode
    //   The text node, or null for a window made without a font.
    KtTextNode* GetTextNode() const { return m_spTextNode; }

    // AlignFormat
    //   The format word of alignment flags (see SetAlign).
    static std::uint32_t AlignFormat(std::uint32_t uiFlags);

protected:
    // ReplaceTextNode
    //   The text node becomes pkNode (a node of a kind of the deriving window's): the old one
    //   is detached, the new one attached and the property state rebuilt. Nothing for null.
    void ReplaceTextNode(KtTextNode* pkNode);

private:
    // ApplyLocalRect
    //   The node's rectangle becomes GetLocalRect; nothing without a node.
    void ApplyLocalRect();

    KtTextNodePtr m_spTextNode;
};

using KtWinTextPtr = NiRefPtr<KtWinText>;

// The auto-sized label: a text window that takes the size of its text. It reports
// KtWinText's type record.
class KtWinLabel : public KtWinText {
public:
    using KtWinText::Create;

    // KtWinLabel
    //   A text window with KtWinText's defaults.
    KtWinLabel() = default;

    // ---- Virtual operations added after KtWinText's, in slot order ----

    // SetTextFit
    //   Gives the node the text, then takes the text's size: 0 x 0 for a null or empty text
    //   or without a font; otherwise the font's GetTextExtent of the text, and the node's
    //   rectangle becomes (0, 0, cx, cy). Nothing without a text node.
    virtual void SetTextFit(const char* pcText);

    // Create
    //   KtWinText's Create(x, y, 0, 0, font, parent, no name, id 0).
    virtual bool Create(std::int32_t iX, std::int32_t iY, KtFont* pkFont, KtWin* pkParent);

    // CreateLabel
    //   The factory: a registered label made by Create with the same arguments; null, nothing
    //   registered, when Create fails.
    static KtWinLabel* CreateLabel(std::int32_t iX, std::int32_t iY, KtFont* pkFont,
                                   KtWin* pkParent);
};

// MeasureText
//   kSize = the size of pcText with the font (KtFont::GetTextExtent of its byte length); 0 x 0
//   and true for a null or empty text. False (0 x 0) without a font or when the text cannot
//   be measured.
bool MeasureText(KtFont* pkFont, const char* pcText, SIZE& kSize);

// FlowTextIntoWindows
//   Splits pcText over uiCount one-line text windows with the width and font of the first:
//   each window in turn gets the bytes that fit (FitTextToWidth, at most 255), except that
//   the last window gets all the rest when it does not fit (it may overflow). Stops when
//   nothing more fits or the text is used up; a window that is not a text window ends the
//   flow before it. Windows after the last filled one keep their texts. The number of lines
//   filled; 0 for no text, no windows, a count of 0 or a first window without a font.
std::uint32_t FlowTextIntoWindows(KtWin* const* ppkLines, std::uint32_t uiCount,
                                  const char* pcText);

// DbcsByteLength
//   The byte length of pcText walked character by character (a lead byte takes its trail
//   byte with it; one before the terminator counts alone); 0 for null or an empty text.
std::uint32_t DbcsByteLength(const char* pcText);
