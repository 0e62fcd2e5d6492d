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

void KtGlyphAtlas::Reset() {
    for (NiRefPtr<NiSourceTexture>& spPage : m_aspPages) {
        spPage = nullptr;
    }
    m_uiRowHeight = 0;
    m_uiCursorX = 0;
    m_uiCursorY = 0;
    m_uiCurrentPage = 0;
    m_uiGlyphCount = 0;
}

NiSourceTexture* KtGlyphAtlas::GetPage(std::uint32_t uiPage) const {
    return uiPage < MAX_PAGES ? static_cast<NiSourceTexture*>(m_aspPages[uiPage]) : nullptr;
}
