#include "client/ui/KtFont.h"

#include <new>

KtFont::KtFont()
    : m_hFont(nullptr), m_hPreviousFont(nullptr), m_hDC(nullptr), m_iCellSize(0), m_iLineHeight(0),
      m_iPageSize(0), m_iPageCount(0), m_iOutline(0) {}

KtFont::~KtFont() {
    Release();
}

void KtFont::Release() {
    if (m_hDC != nullptr && m_hPreviousFont != nullptr) {
        SelectObject(m_hDC, m_hPreviousFont);
    }
    m_hPreviousFont = nullptr;
    if (m_hFont != nullptr) {
        DeleteObject(m_hFont);
        m_hFont = nullptr;
    }
    if (m_hDC != nullptr) {
        DeleteDC(m_hDC);
        m_hDC = nullptr;
    }
    m_kAtlas.Reset();
    m_iCellSize = 0;
    m_iLineHeight = 0;
}

bool KtFont::Init(const char* pcFace, std::int32_t iHeight, std::int32_t iWidth,
                  std::int32_t iWeight, std::uint32_t uiItalic, std::uint32_t uiCharset,
                  std::uint32_t uiOutPrecision, std::uint32_t uiQuality,
                  std::uint32_t uiPitchAndFamily, std::uint32_t uiOutline, std::uint32_t uiPageSize,
                  std::uint32_t uiPageCount) {
    Release();
    m_iPageSize = static_cast<std::int32_t>(uiPageSize);
    m_hDC = CreateCompatibleDC(nullptr);
    if (m_hDC == nullptr) {
        return false;
    }
    m_hFont = CreateFontA(iHeight, iWidth, 0, 0, iWeight, uiItalic, 0, 0, uiCharset, uiOutPrecision,
                          0, uiQuality, uiPitchAndFamily, pcFace);
    if (m_hFont == nullptr) {
        Release();
        return false;
    }
    m_hPreviousFont = SelectObject(m_hDC, m_hFont);
    TEXTMETRICA kMetrics{};
    if (m_hPreviousFont == nullptr || !GetTextMetricsA(m_hDC, &kMetrics)) {
        Release();
        return false;
    }
    const auto iOutline = static_cast<std::int32_t>(uiOutline);
    m_iLineHeight = kMetrics.tmHeight;
    m_iCellSize = kMetrics.tmHeight + 2 * iOutline + 16;
    if (!m_kAtlas.Init(uiPageCount, uiPageSize)) {
        Release();
        return false;
    }
    m_iOutline = iOutline;
    m_iPageCount = static_cast<std::int32_t>(uiPageCount);
    m_iPageSize = static_cast<std::int32_t>(uiPageSize);
    return true;
}

KtSlotFont* KtFont::CreateSlotFont() {
    return new (std::nothrow) KtFont;
}

KtFont* KtFont::FromSlotFont(KtSlotFont* pkFont) {
    return dynamic_cast<KtFont*>(pkFont);
}

void InstallUiFontFactory() {
    SetSlotFontFactory(&KtFont::CreateSlotFont);
}
