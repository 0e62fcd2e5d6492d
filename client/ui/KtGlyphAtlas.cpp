/*
 * Packs equal-height glyph cells left to right, then down, then onto the next page, creating pages
 * as they are needed. Init must come first, since it sets the page size and limit that
 * AllocateCell works with. AllocateCell only reserves the space and fills the record; the caller
 * draws the glyph and calls Insert, after which Find returns the record. Index entries point into
 * the pool, so Reset empties both together.
 */
#include "client/ui/KtGlyphAtlas.h"

#include <cstring>
#include <new>

#include "engine/core/image/NiPixelData.h"

KtGlyphAtlas::KtGlyphAtlas()
    : m_uiRowHeight(0), m_uiPageLimit(0), m_uiPageSize(0), m_uiCursorX(0), m_uiCursorY(0),
      m_uiCurrentPage(0), m_uiGlyphCount(0) {}

KtGlyphAtlas::~KtGlyphAtlas() = default;

NiPixelFormat KtGlyphAtlas::GetPageFormat() {
    return NiPixelFormat::CreateFromRGBAMasks(16, 0x0F00, 0x00F0, 0x000F, 0xF000);
}

bool KtGlyphAtlas::Init(std::uint32_t uiPageLimit, std::uint32_t uiPageSize) {
    // Clamped because m_aspPages has MAX_PAGES entries and later page checks compare only with
    // this limit.
    m_uiPageLimit = uiPageLimit < MAX_PAGES ? uiPageLimit : MAX_PAGES;
    m_uiPageSize = uiPageSize;
    m_uiCursorX = 0;
    m_uiCursorY = 0;
    m_uiCurrentPage = 0;
    m_uiGlyphCount = 0;
    if (m_aspPages[0] == nullptr) {
        CreatePage(0);
    }
    return m_aspPages[0] != nullptr;
}

bool KtGlyphAtlas::CreatePage(std::uint32_t uiPage) {
    if (uiPage >= m_uiPageLimit || m_uiPageSize == 0 || m_uiPageSize > MAX_PAGE_SIZE) {
        return false;
    }
    NiRefPtr<NiPixelData> spPixels =
        new (std::nothrow) NiPixelData(m_uiPageSize, m_uiPageSize, GetPageFormat(), 1, 1);
    if (spPixels == nullptr || spPixels->GetPixels() == nullptr) {
        return false;
    }
    std::memset(spPixels->GetPixels(), 0, spPixels->GetSizeInBytes());
    // Glyphs are written straight into the device texture, so its source pixels need not stay.
    const bool bDestroy = NiSourceTexture::GetDestroyAppDataFlag();
    NiSourceTexture::SetDestroyAppDataFlag(true);
    const NiTexture::FormatPrefs kPrefs(NiTexture::FormatPrefs::PIX_DEFAULT,
                                        NiTexture::FormatPrefs::ALPHA_DEFAULT,
                                        NiTexture::FormatPrefs::MIP_DEFAULT);
    m_aspPages[uiPage] = NiSourceTexture::CreateFromPixelData(spPixels, kPrefs);
    NiSourceTexture::SetDestroyAppDataFlag(bDestroy);
    return m_aspPages[uiPage] != nullptr;
}

KtGlyph* KtGlyphAtlas::AllocateCell(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                    Refusal& eRefusal) {
    // The reason is set ahead of each group of checks, so every early return below already carries
    // the right one.
    eRefusal = REFUSED_SIZE;
    // A record holds 8-bit sizes, and a cell must fit a page's row.
    if (uiWidth > 0xFF || uiHeight == 0 || uiHeight > 0xFF || uiWidth >= m_uiPageSize ||
        uiHeight >= m_uiPageSize) {
        return nullptr;
    }
    // One height for all cells lets the cursor drop by exactly that height without overlapping the
    // row above.
    if (m_uiRowHeight == 0) {
        m_uiRowHeight = uiHeight;
    } else if (uiHeight != m_uiRowHeight) {
        return nullptr;
    }
    eRefusal = REFUSED_FULL;
    // The comparison is strict, so a cell never reaches the page's last column. With a 256 page
    // and 16-wide cells, the cell at x 224 is the last in its row, because 240 + 16 is not below
    // 256.
    if (m_uiCursorX + uiWidth >= m_uiPageSize) {
        // The factor 2 covers the current row and the one to be started. With height 16 on a 256
        // page, y 208 moves to 224 (240 < 256), but y 224 goes on to the next page.
        if (m_uiCursorY + 2 * uiHeight < m_uiPageSize) {
            m_uiCursorY += uiHeight;
            m_uiCursorX = 0;
        } else {
            const std::uint32_t uiNext = m_uiCurrentPage + 1;
            if (uiNext >= m_uiPageLimit) {
                return nullptr;
            }
            // The cursor and current page move only once the next page exists, so a failed
            // creation leaves them as they were and a later call can try again.
            if (m_aspPages[uiNext] == nullptr && !CreatePage(uiNext)) {
                return nullptr;
            }
            m_uiCurrentPage = uiNext;
            m_uiCursorX = 0;
            m_uiCursorY = 0;
        }
    }
    KtGlyph* pkGlyph = m_kPool.Allocate();
    if (pkGlyph == nullptr) {
        return nullptr;
    }
    const float fSize = static_cast<float>(m_uiPageSize);
    pkGlyph->ucPage = static_cast<std::uint8_t>(m_uiCurrentPage);
    pkGlyph->usX = static_cast<std::uint16_t>(m_uiCursorX);
    pkGlyph->usY = static_cast<std::uint16_t>(m_uiCursorY);
    pkGlyph->ucWidth = static_cast<std::uint8_t>(uiWidth);
    pkGlyph->ucHeight = static_cast<std::uint8_t>(uiHeight);
    // Dividing by the page size gives coordinates from 0 to 1: a 16-wide cell at x 32 on a 256
    // page spans 0.125 to 0.1875.
    pkGlyph->fLeftU = static_cast<float>(m_uiCursorX) / fSize;
    pkGlyph->fTopV = static_cast<float>(m_uiCursorY) / fSize;
    pkGlyph->fRightU = static_cast<float>(m_uiCursorX + uiWidth) / fSize;
    pkGlyph->fBottomV = static_cast<float>(m_uiCursorY + uiHeight) / fSize;
    m_uiGlyphCount++;
    m_uiCursorX += uiWidth;
    eRefusal = REFUSED_NONE;
    return pkGlyph;
}

const KtGlyph* KtGlyphAtlas::Find(std::uint16_t usCode) const {
    // Different codes can share a bucket (65 and 102 both give 28), so the full code is compared.
    for (const IndexEntry& kEntry : m_akIndex[usCode % kIndexBuckets]) {
        if (kEntry.usCode == usCode) {
            return kEntry.pkGlyph;
        }
    }
    return nullptr;
}

void KtGlyphAtlas::Insert(std::uint16_t usCode, KtGlyph* pkGlyph) {
    std::vector<IndexEntry>& kBucket = m_akIndex[usCode % kIndexBuckets];
    for (IndexEntry& kEntry : kBucket) {
        if (kEntry.usCode == usCode) {
            kEntry.pkGlyph = pkGlyph;
            return;
        }
    }
    kBucket.push_back({usCode, pkGlyph});
}

// The page limit and size are kept but page 0 is released, so Init has to run again before new
// cells have a texture to be drawn into.
void KtGlyphAtlas::Reset() {
    for (NiRefPtr<NiSourceTexture>& spPage : m_aspPages) {
        spPage = nullptr;
    }
    for (std::vector<IndexEntry>& kBucket : m_akIndex) {
        kBucket.clear();
    }
    m_kPool.Reset();
    m_uiRowHeight = 0;
    m_uiCursorX = 0;
    m_uiCursorY = 0;
    m_uiCurrentPage = 0;
    m_uiGlyphCount = 0;
}

NiSourceTexture* KtGlyphAtlas::GetPage(std::uint32_t uiPage) const {
    return uiPage < MAX_PAGES ? static_cast<NiSourceTexture*>(m_aspPages[uiPage]) : nullptr;
}
