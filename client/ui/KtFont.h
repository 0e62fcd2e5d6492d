#pragma once

// The window foundation's font: a GDI font in a memory device context of its own, its
// measured line height and the glyph atlas its characters are drawn into. The font slots
// (client/services/Fonts.h) make these through the factory InstallUiFontFactory installs.
// Drawing glyphs into the atlas and measuring texts come with the text rasteriser.

#include <cstdint>

#include "client/services/KtSlotFont.h"
#include "client/ui/KtGlyphAtlas.h"
#include "platform/gdi/WinGdi.h"

class KtFont : public KtSlotFont {
public:
    // KtFont
    //   An empty font: no context, no GDI font, no atlas pages.
    KtFont();

    // ~KtFont
    //   Selects the previous font back, deletes the GDI font and the device context, and
    //   releases the atlas.
    ~KtFont() override;

    KtFont(const KtFont&) = delete;
    KtFont& operator=(const KtFont&) = delete;

    // Init
    //   Makes a memory device context, the GDI font of those values selected into it, measures
    //   the character height (GetTextMetricsA), sizes the glyph cell (height + 2 x outline +
    //   16) and makes the first atlas page of uiPageSize pixels with a limit of uiPageCount
    //   pages. False when any step fails (what was made is released); an earlier Init is
    //   undone first.
    bool Init(const char* pcFace, std::int32_t iHeight, std::int32_t iWidth, std::int32_t iWeight,
              std::uint32_t uiItalic, std::uint32_t uiCharset, std::uint32_t uiOutPrecision,
              std::uint32_t uiQuality, std::uint32_t uiPitchAndFamily, std::uint32_t uiOutline,
              std::uint32_t uiPageSize, std::uint32_t uiPageCount) override;

    HDC GetDC() const { return m_hDC; }
    HFONT GetFont() const { return m_hFont; }
    std::int32_t GetLineHeight() const { return m_iLineHeight; }
    std::int32_t GetCellSize() const { return m_iCellSize; }
    std::int32_t GetOutline() const { return m_iOutline; }
    std::int32_t GetPageSize() const { return m_iPageSize; }
    std::int32_t GetPageCount() const { return m_iPageCount; }
    const KtGlyphAtlas& GetAtlas() const { return m_kAtlas; }

    // CreateSlotFont
    //   A new empty font, for the font slots' factory.
    static KtSlotFont* CreateSlotFont();

    // FromSlotFont
    //   The slot font as a KtFont; null for null or a slot font of another kind.
    static KtFont* FromSlotFont(KtSlotFont* pkFont);

private:
    void Release();

    KtGlyphAtlas m_kAtlas;
    HFONT m_hFont;
    HGDIOBJ m_hPreviousFont;
    HDC m_hDC;
    std::int32_t m_iCellSize;   // line height + 2 x outline + 16
    std::int32_t m_iLineHeight; // the measured character height
    std::int32_t m_iPageSize;
    std::int32_t m_iPageCount;
    std::int32_t m_iOutline;
};

// InstallUiFontFactory
//   Makes the font slots create KtFont objects; the program's start-up calls it.
void InstallUiFontFactory();
