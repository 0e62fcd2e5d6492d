#pragma once

// The glyph atlas of a font: square 16-bit texture pages (4 bits each of alpha, red, green and
// blue) into which the glyphs are drawn, filled row by row, the index from character code to
// glyph record (37 buckets, code mod 37) and the pool the records come from.

#include <cstdint>
#include <vector>

#include "client/ui/KtGlyph.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiRefPtr.h"

class KtGlyphAtlas {
public:
    // The most pages an atlas has, the largest page side it takes, and the buckets of its
    // glyph index.
    static constexpr std::uint32_t MAX_PAGES = 32;
    static constexpr std::uint32_t MAX_PAGE_SIZE = 4096;
    static constexpr std::uint32_t kIndexBuckets = 37;

    // Why AllocateCell refused a cell.
    enum Refusal {
        REFUSED_NONE,
        REFUSED_SIZE, // the cell can never be placed (height other than the row height, too big)
        REFUSED_FULL  // no page or record is left: the atlas is full
    };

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

    // AllocateCell
    //   A record for a uiWidth x uiHeight cell at the cursor, moving to the next row or page
    //   when the row is full; its page, place, size and texture coordinates filled. The first
    //   cell sets the row height; null with the reason in eRefusal for a cell of another
    //   height or one that cannot fit a page (REFUSED_SIZE), or when the last page is full or
    //   no page or record can be made (REFUSED_FULL).
    KtGlyph* AllocateCell(std::uint32_t uiWidth, std::uint32_t uiHeight, Refusal& eRefusal);

    // Find
    //   The record of a character code; null when it is not in the index.
    const KtGlyph* Find(std::uint16_t usCode) const;

    // Insert
    //   Adds the record of a character code to the index (a code already there is replaced).
    void Insert(std::uint16_t usCode, KtGlyph* pkGlyph);

    // Reset
    //   Releases every page, empties the index and starts a fresh pool (records handed out
    //   before are gone), with the cursor, row height and counts at 0.
    void Reset();

    // GetPage
    //   The texture of page uiPage; null when it is not made or past MAX_PAGES.
    NiSourceTexture* GetPage(std::uint32_t uiPage) const;

    std::uint32_t GetRowHeight() const { return m_uiRowHeight; }
    std::uint32_t GetPageLimit() const { return m_uiPageLimit; }
    std::uint32_t GetPageSize() const { return m_uiPageSize; }
    std::uint32_t GetCursorX() const { return m_uiCursorX; }
    std::uint32_t GetCursorY() const { return m_uiCursorY; }
    std::uint32_t GetCurrentPage() const { return m_uiCurrentPage; }
    std::uint32_t GetGlyphCount() const { return m_uiGlyphCount; }
    const KtGlyphPool& GetPool() const { return m_kPool; }

    // The pixel format of a page: 16 bits, alpha in the top four.
    static NiPixelFormat GetPageFormat();

private:
    struct IndexEntry {
        std::uint16_t usCode;
        KtGlyph* pkGlyph;
    };

    std::uint32_t m_uiRowHeight; // set by the first glyph
    std::uint32_t m_uiPageLimit;
    std::uint32_t m_uiPageSize;
    std::uint32_t m_uiCursorX;
    std::uint32_t m_uiCursorY;
    std::uint32_t m_uiCurrentPage;
    std::uint32_t m_uiGlyphCount;
    NiRefPtr<NiSourceTexture> m_aspPages[MAX_PAGES];
    std::vector<IndexEntry> m_akIndex[kIndexBuckets];
    KtGlyphPool m_kPool;
};
