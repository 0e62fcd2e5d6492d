#pragma once

// The window foundation's font: a GDI font in a memory device context of its own, a 32-bit
// DIB section as the scratch cell its characters are drawn into, and the glyph atlas of 16-bit
// texture pages that keeps every character drawn once. Texts are laid out from the atlas into
// one screen-element polygon per character on the page quads of a text layer, and measured,
// caret-positioned and line-broken by the same rules. The font slots (client/services/Fonts.h)
// make these through KtFont::CreateSlotFont, the factory the start-up wiring installs.
//
// Texts are code-page-949 byte strings: a lead byte and the byte after it are one character
// (code (trail << 8) | lead); a lead byte at the end of a text or of a measured length is a
// character of its own and is never joined with what follows the end.

#include <cstdint>
#include <vector>

#include "client/services/KtSlotFont.h"
#include "client/ui/KtGlyph.h"
#include "client/ui/KtGlyphAtlas.h"
#include "client/ui/KtUiQuad.h"
#include "engine/core/object/NiRefPtr.h"
#include "platform/gdi/WinGdi.h"

class KtTextLayer;
class NiAlphaProperty;
class NiVertexColorProperty;
struct KtTextPageQuad;

class KtFont : public KtSlotFont {
public:
    // The results of LayoutText.
    enum LayoutResult : int {
        LAYOUT_DONE = 0,       // laid out (also for a null text)
        LAYOUT_BAD_RECT = 1,   // no rectangle, narrower than a blank, > 1000 lines, bad format
        LAYOUT_NO_GLYPH = 2,   // a character's glyph could not be had
        LAYOUT_PAGE_BEYOND = 3 // a glyph lies on a page past the page quad count
    };

    // The most lines a layout takes, the most pages an atlas grows to, and the capacity of
    // the pending colour header.
    static constexpr int kMaxLayoutLines = 1000;
    static constexpr std::int32_t kMaxPageCount = 32;
    static constexpr std::uint32_t kPendingColorSize = 128;

    // KtFont
    //   An empty font: no context, no GDI font, no atlas pages.
    KtFont();

    // ~KtFont
    //   Selects the previous font and bitmap back, deletes the GDI font, the DIB and the
    //   device context, releases the shared properties of the text quads (made again on their
    //   next use), empties the text-node list and releases the atlas.
    ~KtFont() override;

    KtFont(const KtFont&) = delete;
    KtFont& operator=(const KtFont&) = delete;

    // Init
    //   Makes a memory device context (mapping mode text), the GDI font of those values
    //   selected into it, measures " " (blank width and line height; the scratch cell's side
    //   is line height + 16), makes the scratch DIB section and the first atlas page of
    //   uiPageSize pixels with a limit of uiPageCount pages. False when the DC, the font, the
    //   DIB or the first page cannot be made (what was made is released); an earlier Init is
    //   undone first. Registered text nodes stay registered.
    bool Init(const char* pcFace, std::int32_t iHeight, std::int32_t iWidth, std::int32_t iWeight,
              std::uint32_t uiItalic, std::uint32_t uiCharset, std::uint32_t uiOutPrecision,
              std::uint32_t uiQuality, std::uint32_t uiPitchAndFamily, std::uint32_t uiOutline,
              std::uint32_t uiPageSize, std::uint32_t uiPageCount) override;

    // GetGlyph
    //   The glyph of a character code, drawn into the atlas on its first request. Null when it
    //   cannot be had. When the atlas is full, the request fails once, the atlas is reset and
    //   every registered text node is rebuilt; a request that fails during that rebuild grows
    //   the page count (at most kMaxPageCount) for the next reset.
    const KtGlyph* GetGlyph(std::uint32_t uiCode);

    // LayoutText
    //   Lays pcText out into the page quads (one KtUiQuad per atlas page, made on first use)
    //   inside piRect (left, top, right, bottom) with the colour, wrapping, markup, the pixel
    //   offset of every polygon, the format word and the line gap. A LayoutResult; a null
    //   text gives LAYOUT_DONE and draws nothing.
    int LayoutText(KtTextPageQuad* pkPageQuads, std::int32_t iPageQuadCount,
                   const std::int32_t* piRect, const char* pcText, float fRed, float fGreen,
                   float fBlue, float fAlpha, bool bWrap, bool bMarkup, std::int32_t iOffsetX,
                   std::int32_t iOffsetY, std::uint32_t uiFormat, std::int32_t iLineGap);

    // MeasureText
    //   The size of at most uiLength bytes of pcText (stopping at its terminator): the widest
    //   line and (line height + line gap) x lines. Wrapping uses piRect's width (read only
    //   when wrapping). False with 0 x 0 when a glyph cannot be had or when wrapping without a
    //   rectangle; a null or empty text measures 0 x 0 and is true.
    bool MeasureText(const char* pcText, std::uint32_t uiLength, std::int32_t& iWidth,
                     std::int32_t& iHeight, std::int32_t iLineGap, bool bWrap, bool bMarkup,
                     const std::int32_t* piRect);

    // MeasureCaret
    //   The caret position after uiBytes bytes of pcText. Right-aligned (format low nibble 3):
    //   x = the rectangle's width - the width of the text after those bytes, y = 0 (false
    //   without a rectangle). Otherwise x = the width of the last line of those bytes, y =
    //   (line height + line gap) x (lines - 1). False with 0, 0 when a glyph cannot be had.
    bool MeasureCaret(const char* pcText, std::uint32_t uiBytes, std::int32_t& iX, std::int32_t& iY,
                      std::int32_t iLineGap, bool bWrap, bool bMarkup, const std::int32_t* piRect,
                      std::uint32_t uiFormat);

    // FindLineBreak
    //   Where the next line of pcText starts when lines are iWidth pixels wide: after a blank
    //   or "\n", or at a blank found walking back from a character that overflows; a word
    //   wider than the line is broken inside it, never before its second character. The
    //   terminator when the rest fits; null for a null or empty text or when a glyph cannot
    //   be had. With bSkipMarkup a "{" and everything up to its second comma take no width.
    const char* FindLineBreak(const char* pcText, std::int32_t iWidth, bool bSkipMarkup);

    // WordFits
    //   Whether the word at pcText (after one leading blank, up to the next blank, "\n" or the
    //   end) fits iWidth pixels; a negative width always fits, a glyph that cannot be had
    //   does not. Markup is not recognised.
    bool WordFits(const char* pcText, std::int32_t iWidth);

    // GetTextExtent
    //   The size of uiLength bytes of pcText: measured from the atlas (no gap, wrap or
    //   markup); when a glyph cannot be had, measured with the device context, grown by twice
    //   the outline in height and per character that is not a blank in width. False (0 x 0)
    //   when neither works.
    bool GetTextExtent(const char* pcText, std::uint32_t uiLength, SIZE& kSize);

    // CountFittingBytes
    //   How many bytes of pcText fit iWidth pixels, measured character by character with the
    //   glyph widths: the whole length when the text fits; otherwise the cut moves back to a
    //   blank within the last 20 bytes. Never splits a character and keeps at least one whole
    //   character of a non-empty text; 0 for a null or empty text.
    std::uint32_t CountFittingBytes(const char* pcText, std::int32_t iWidth);

    // RegisterTextNode / UnregisterTextNode
    //   Appends the node to / removes it from the nodes rebuilt when the atlas is reset.
    //   Null is ignored; a node is listed once.
    void RegisterTextNode(KtTextLayer* pkNode);
    void UnregisterTextNode(KtTextLayer* pkNode);

    // GetTextNodeCount
    //   How many text nodes are registered.
    std::uint32_t GetTextNodeCount() const {
        return static_cast<std::uint32_t>(m_kTextNodes.size());
    }

    // GetPendingColor
    //   The colour header left open by the last layout ("{color,name,"), empty otherwise.
    const char* GetPendingColor() const { return m_acPendingColor; }

    HDC GetDC() const { return m_hDC; }
    HFONT GetFont() const { return m_hFont; }
    std::int32_t GetCellSize() const { return m_iCellSize; }
    std::int32_t GetBlankWidth() const { return m_iBlankWidth; }
    std::int32_t GetLineHeight() const { return m_iLineHeight; }
    std::int32_t GetPageSize() const { return m_iPageSize; }
    std::int32_t GetPageCount() const { return m_iPageCount; }
    std::int32_t GetOutline() const { return m_iOutline; }
    const KtGlyphAtlas& GetAtlas() const { return m_kAtlas; }

    // GetResetCount
    //   How many times the atlas was reset and its text nodes rebuilt; a walk that sees it
    //   change knows the page quads it was given are gone.
    std::uint32_t GetResetCount() const { return m_uiResetCount; }

    // GetFlushFlag
    //   Whether an atlas reset is rebuilding its text nodes (shared by all fonts).
    static bool GetFlushFlag() { return ms_bFlush; }

    // CreateSlotFont
    //   A new empty font, for the font slots' factory.
    static KtSlotFont* CreateSlotFont();

    // FromSlotFont
    //   The slot font as a KtFont; null for null or a slot font of another kind.
    static KtFont* FromSlotFont(KtSlotFont* pkFont);

private:
    struct QuadSink;

    // The most bytes FindLineBreak steps back looking for a blank.
    static constexpr int kLineBreakSteps = 25;

    void Release();
    bool RasterizeGlyph(std::uint32_t uiCode, KtGlyph*& pkGlyph, bool& bAtlasFull);
    bool WriteTexels(const KtGlyph& kGlyph, const std::uint16_t* pusTexels);
    void ResetAndRebuild();
    void StorePendingColor(const char* pcName);
    KtUiQuadPtr CreatePageQuad(std::uint32_t uiPage, const std::int32_t* piRect);
    static NiVertexColorProperty* GetSharedVertexColor();
    static NiAlphaProperty* GetSharedAlpha();

    KtGlyphAtlas m_kAtlas;
    HFONT m_hFont;
    HGDIOBJ m_hPreviousFont;
    HDC m_hDC;
    HBITMAP m_hDib;
    HGDIOBJ m_hPreviousBitmap;
    std::uint8_t* m_pucDibPixels;
    std::int32_t m_iCellSize;   // line height + 16
    std::int32_t m_iBlankWidth; // extent width of " "
    std::int32_t m_iLineHeight; // extent height of " "
    std::int32_t m_iPageSize;
    std::int32_t m_iPageCount; // pages at the next (re)initialisation, at most kMaxPageCount
    std::vector<KtTextLayer*> m_kTextNodes;
    std::int32_t m_iOutline;
    char m_acPendingColor[kPendingColorSize];
    std::vector<std::uint16_t> m_kTexels; // one glyph's texels, cell size squared
    std::uint32_t m_uiResetCount;         // atlas resets so far

    static bool ms_bFlush;
    static NiRefPtr<NiVertexColorProperty> ms_spVertexColor;
    static NiRefPtr<NiAlphaProperty> ms_spAlpha;
};

using KtFontPtr = NiRefPtr<KtFont>;
