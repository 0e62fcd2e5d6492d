#pragma once

// The glyph atlas of a font: square 16-bit texture pages (4 bits each of alpha, red, green and
// blue) into which the glyphs are drawn, filled row by row. This is the atlas's page store;
// the glyphs themselves (their index, records and cells) come with the text rasteriser.

#include <cstdint>

#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiRefPtr.h"

class KtGlyphAtlas {
public:
    // The most pages an atlas has, and the largest page side it takes.
    static constexpr std::uint32_t MAX_PAGES = 32;
    static constexpr std::uint32_t MAX_PAGE_SIZE = 4096;

    // KtGlyphAtlas
    //   An atlas without pages, page limit or page size.
    KtGlyphAtlas();
    ~KtGlyphAtlas();

    KtGlyphAtlas(const KtGlyphAtlas&) = delete;
    KtGlyphAtlas& operator=(const KtGlyphAtlas&) = delete;

    // Init
    //   Keeps the page limit (at most MAX_PAGES) and the page size, starts the cursor, the
    //   current page and the glyph count at 0, and makes page 0 when it does not exist; true
    //   when page 0 exists.
    bool Init(std::uint32_t uiPageLimit, std::uint32_t uiPageSize);

    // CreatePage
    //   Makes the texture of page uiPage: a cleared page-size square made into a source
    //   texture with the format preferences (6, 3, 2), its source pixels released once a
    //   renderer has uploaded them. False for a page at or past the limit, a page size of 0 or
    //   above MAX_PAGE_SIZE, or when the texture cannot be made.
    bool CreatePage(std::uint32_t uiPage);

    // Reset
    //   Releases every page.
    void Reset();

    // GetPage
    //   The texture of page uiPage; null when it is not made or past MAX_PAGES.
    NiSourceTexture* GetPage(std::uint32_t uiPage) const;

    std::uint32_t GetPageLimit() const { return m_uiPageLimit; }
    std::uint32_t GetPageSize() const { return m_uiPageSize; }
    std::uint32_t GetCurrentPage() const { return m_uiCurrentPage; }
    std::uint32_t GetGlyphCount() const { return m_uiGlyphCount; }

    // The pixel format of a page: 16 bits, alpha in the top four.
    static NiPixelFormat GetPageFormat();

private:
    std::uint32_t m_uiRowHeight; // set by the first glyph
    std::uint32_t m_uiPageLimit;
    std::uint32_t m_uiPageSize;
    std::uint32_t m_uiCursorX;
    std::uint32_t m_uiCursorY;
    std::uint32_t m_uiCurrentPage;
    std::uint32_t m_uiGlyphCount;
    NiRefPtr<NiSourceTexture> m_aspPages[MAX_PAGES];
};
