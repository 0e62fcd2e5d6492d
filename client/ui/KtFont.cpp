#include "client/ui/KtFont.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "client/ui/KtScreenQuad.h"
#include "client/ui/KtTextFit.h"
#include "client/ui/KtTextLayer.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"
#include "platform/d3d9/Texture9.h"
#include "platform/system/CodePage949.h"

bool KtFont::ms_bFlush = false;
NiRefPtr<NiVertexColorProperty> KtFont::ms_spVertexColor;
NiRefPtr<NiAlphaProperty> KtFont::ms_spAlpha;

namespace {

// The scratch cell is the line height plus this margin on each side.
constexpr std::int32_t kCellMargin = 16;

// The scratch cell's fill before an outlined glyph is drawn: blue.
constexpr std::uint32_t kOutlineBackground = 0x000000FFu;

// Texel16
//   A page texel from 4-bit alpha and grey: alpha in the top nibble.
std::uint16_t Texel16(std::uint32_t uiAlpha, std::uint32_t uiGrey) {
    return static_cast<std::uint16_t>((uiAlpha << 12) | (uiGrey << 8) | (uiGrey << 4) | uiGrey);
}

// Texel32
//   The same texel in 8 bits a channel (A8R8G8B8), for a device texture of that format.
std::uint32_t Texel32(std::uint16_t usTexel) {
    const std::uint32_t uiA = ((usTexel >> 12) & 0xF) * 17;
    const std::uint32_t uiR = ((usTexel >> 8) & 0xF) * 17;
    const std::uint32_t uiG = ((usTexel >> 4) & 0xF) * 17;
    const std::uint32_t uiB = (usTexel & 0xF) * 17;
    return (uiA << 24) | (uiR << 16) | (uiG << 8) | uiB;
}

} // namespace

KtFont::KtFont()
    : m_hFont(nullptr), m_hPreviousFont(nullptr), m_hDC(nullptr), m_hDib(nullptr),
      m_hPreviousBitmap(nullptr), m_pucDibPixels(nullptr), m_iCellSize(0), m_iBlankWidth(0),
      m_iLineHeight(0), m_iPageSize(0), m_iPageCount(0), m_iOutline(0), m_acPendingColor{},
      m_uiResetCount(0) {}

KtFont::~KtFont() {
    Release();
    // The shared text-quad properties are made again on their next use.
    ms_spVertexColor = nullptr;
    ms_spAlpha = nullptr;
    m_kTextNodes.clear();
}

void KtFont::Release() {
    if (m_hDC != nullptr && m_hPreviousFont != nullptr) {
        SelectObject(m_hDC, m_hPreviousFont);
    }
    m_hPreviousFont = nullptr;
    if (m_hDC != nullptr && m_hPreviousBitmap != nullptr) {
        SelectObject(m_hDC, m_hPreviousBitmap);
    }
    m_hPreviousBitmap = nullptr;
    if (m_hFont != nullptr) {
        DeleteObject(m_hFont);
        m_hFont = nullptr;
    }
    if (m_hDib != nullptr) {
        DeleteObject(m_hDib);
        m_hDib = nullptr;
    }
    m_pucDibPixels = nullptr;
    if (m_hDC != nullptr) {
        DeleteDC(m_hDC);
        m_hDC = nullptr;
    }
    m_kAtlas.Reset();
    m_kTexels.clear();
    m_iCellSize = 0;
    m_iBlankWidth = 0;
    m_iLineHeight = 0;
    m_acPendingColor[0] = '\0';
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
    SetMapMode(m_hDC, MM_TEXT);
    m_hFont = CreateFontA(iHeight, iWidth, 0, 0, iWeight, uiItalic, 0, 0, uiCharset, uiOutPrecision,
                          0, uiQuality, uiPitchAndFamily, pcFace);
    if (m_hFont == nullptr) {
        Release();
        return false;
    }
    m_hPreviousFont = SelectObject(m_hDC, m_hFont);
    SIZE kBlank{};
    if (m_hPreviousFont == nullptr || !GetTextExtentPointA(m_hDC, " ", 1, &kBlank) ||
        kBlank.cy <= 0 || kBlank.cy > 0xFF - kCellMargin) {
        Release();
        return false;
    }
    m_iBlankWidth = kBlank.cx;
    m_iLineHeight = kBlank.cy;
    m_iCellSize = kBlank.cy + kCellMargin;

    BITMAPINFO kInfo{};
    kInfo.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    kInfo.bmiHeader.biWidth = m_iCellSize;
    kInfo.bmiHeader.biHeight = -m_iCellSize; // top-down
    kInfo.bmiHeader.biPlanes = 1;
    kInfo.bmiHeader.biBitCount = 32;
    kInfo.bmiHeader.biCompression = BI_RGB;
    void* pvBits = nullptr;
    m_hDib = CreateDIBSection(m_hDC, &kInfo, DIB_RGB_COLORS, &pvBits, nullptr, 0);
    if (m_hDib == nullptr || pvBits == nullptr) {
        Release();
        return false;
    }
    m_pucDibPixels = static_cast<std::uint8_t*>(pvBits);
    const std::uint32_t uiPages = std::min<std::uint32_t>(uiPageCount, kMaxPageCount);
    if (!m_kAtlas.Init(uiPages, uiPageSize)) {
        Release();
        return false;
    }
    m_hPreviousBitmap = SelectObject(m_hDC, m_hDib);
    if (m_hPreviousBitmap == nullptr) {
        Release();
        return false;
    }
    SetTextColor(m_hDC, RGB(255, 255, 255));
    SetBkColor(m_hDC, RGB(0, 0, 0));
    SetTextAlign(m_hDC, TA_TOP | TA_LEFT);
    const auto uiCell = static_cast<std::size_t>(m_iCellSize);
    m_kTexels.assign(uiCell * uiCell, 0);
    m_iOutline = static_cast<std::int32_t>(uiOutline);
    m_iPageCount = static_cast<std::int32_t>(uiPages);
    m_iPageSize = static_cast<std::int32_t>(uiPageSize);
    return true;
}

bool KtFont::RasterizeGlyph(std::uint32_t uiCode, KtGlyph*& pkGlyph, bool& bAtlasFull) {
    pkGlyph = nullptr;
    bAtlasFull = false;
    if (m_hDC == nullptr || m_pucDibPixels == nullptr) {
        return false;
    }
    // A code above 0xFF holds a lead byte and its trail byte; a lone lead byte is one byte.
    const char acChar[2] = {static_cast<char>(uiCode & 0xFF), static_cast<char>(uiCode >> 8)};
    const int iBytes = uiCode > 0xFF ? 2 : 1;
    SIZE kSize{};
    if (!GetTextExtentPoint32A(m_hDC, acChar, iBytes, &kSize) || kSize.cx < 0 || kSize.cy <= 0) {
        return false;
    }
    const std::int32_t iOutline = m_iOutline > 0 ? m_iOutline : 0;
    const std::int64_t iWidth = static_cast<std::int64_t>(kSize.cx) + 2 * iOutline;
    const std::int64_t iHeight = static_cast<std::int64_t>(kSize.cy) + 2 * iOutline;
    // The outlined glyph is read back from the whole cell: it must fit the scratch cell.
    if (iWidth > 0xFF || iHeight > 0xFF ||
        (iOutline > 0 && (iWidth > m_iCellSize || iHeight > m_iCellSize))) {
        return false;
    }
    KtGlyphAtlas::Refusal eRefusal = KtGlyphAtlas::REFUSED_NONE;
    KtGlyph* pkCell = m_kAtlas.AllocateCell(static_cast<std::uint32_t>(iWidth),
                                            static_cast<std::uint32_t>(iHeight), eRefusal);
    if (pkCell == nullptr) {
        bAtlasFull = eRefusal == KtGlyphAtlas::REFUSED_FULL;
        return false;
    }
    const std::uint32_t uiW = pkCell->ucWidth;
    const std::uint32_t uiH = pkCell->ucHeight;
    const auto uiCell = static_cast<std::uint32_t>(m_iCellSize);
    const std::uint32_t uiStride = uiCell * 4;
    const std::uint32_t uiPage = m_kAtlas.GetPageSize();
    if (iOutline == 0) {
        // Drawn only when it fits the scratch cell and the page.
        if (uiW <= uiCell && uiH <= uiCell && pkCell->usX + uiW < uiPage &&
            pkCell->usY + uiH < uiPage) {
            SetBkMode(m_hDC, OPAQUE);
            SetTextColor(m_hDC, RGB(255, 255, 255));
            const RECT kCell{0, 0, m_iCellSize, m_iCellSize};
            ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, &kCell, acChar, static_cast<UINT>(iBytes),
                        nullptr);
            for (std::uint32_t y = 0; y < uiH; y++) {
                const std::uint8_t* pucRow = m_pucDibPixels + y * uiStride;
                for (std::uint32_t x = 0; x < uiW; x++) {
                    const std::uint32_t uiA = pucRow[x * 4] >> 4; // blue byte
                    m_kTexels[y * uiW + x] = uiA > 0 ? Texel16(uiA, 0xF) : 0;
                }
            }
            WriteTexels(*pkCell, m_kTexels.data());
        }
    } else {
        const std::uint32_t uiPixels = uiCell * uiCell;
        for (std::uint32_t ui = 0; ui < uiPixels; ui++) {
            std::memcpy(m_pucDibPixels + ui * 4, &kOutlineBackground, 4);
        }
        SetBkMode(m_hDC, TRANSPARENT);
        SetTextColor(m_hDC, RGB(0, 0, 0));
        const std::int32_t o = iOutline;
        const std::int32_t aiOffsets[8][2] = {{0, 0},     {o, 0},     {2 * o, 0}, {0, o},
                                              {2 * o, o}, {0, 2 * o}, {o, 2 * o}, {2 * o, 2 * o}};
        for (const auto& aiOffset : aiOffsets) {
            ExtTextOutA(m_hDC, aiOffset[0], aiOffset[1], 0, nullptr, acChar,
                        static_cast<UINT>(iBytes), nullptr);
        }
        SetTextColor(m_hDC, RGB(255, 0, 0));
        ExtTextOutA(m_hDC, o, o, 0, nullptr, acChar, static_cast<UINT>(iBytes), nullptr);
        for (std::uint32_t y = 0; y < uiH; y++) {
            const std::uint8_t* pucRow = m_pucDibPixels + y * uiStride;
            for (std::uint32_t x = 0; x < uiW; x++) {
                const std::uint32_t uiA = static_cast<std::uint8_t>(~pucRow[x * 4]) >> 4;
                const std::uint32_t uiGrey = pucRow[x * 4 + 2] >> 4; // red byte
                m_kTexels[y * uiW + x] = uiA > 0 ? Texel16(uiA, uiGrey) : 0;
            }
        }
        WriteTexels(*pkCell, m_kTexels.data());
    }
    pkGlyph = pkCell;
    return true;
}

bool KtFont::WriteTexels(const KtGlyph& kGlyph, const std::uint16_t* pusTexels) {
    NiSourceTexture* pkPage = m_kAtlas.GetPage(kGlyph.ucPage);
    if (pkPage == nullptr) {
        return false;
    }
    const std::uint32_t uiX = kGlyph.usX;
    const std::uint32_t uiY = kGlyph.usY;
    const std::uint32_t uiW = kGlyph.ucWidth;
    const std::uint32_t uiH = kGlyph.ucHeight;
    const std::uint32_t uiSize = m_kAtlas.GetPageSize();
    if (uiX + uiW > uiSize || uiY + uiH > uiSize) {
        return false;
    }
    bool bWritten = false;
    // The uploaded page: level 0 of its device texture, through a locked rectangle.
    IDirect3DBaseTexture9* pkBase = KtScreenQuad::GetDeviceTexture(pkPage);
    if (pkBase != nullptr && pkBase->GetType() == D3DRTYPE_TEXTURE) {
        auto* pkTexture = static_cast<IDirect3DTexture9*>(pkBase);
        D3DSURFACE_DESC kDesc{};
        const bool bKnown = SUCCEEDED(pkTexture->GetLevelDesc(0, &kDesc)) &&
                            (kDesc.Format == D3DFMT_A4R4G4B4 || kDesc.Format == D3DFMT_A8R8G8B8) &&
                            uiX + uiW <= kDesc.Width && uiY + uiH <= kDesc.Height;
        const RECT kRect{static_cast<LONG>(uiX), static_cast<LONG>(uiY),
                         static_cast<LONG>(uiX + uiW), static_cast<LONG>(uiY + uiH)};
        D3DLOCKED_RECT kLocked{};
        if (bKnown && SUCCEEDED(pkTexture->LockRect(0, &kLocked, &kRect, 0))) {
            auto* pucRow = static_cast<std::uint8_t*>(kLocked.pBits);
            for (std::uint32_t y = 0; y < uiH; y++, pucRow += kLocked.Pitch) {
                for (std::uint32_t x = 0; x < uiW; x++) {
                    const std::uint16_t usTexel = pusTexels[y * uiW + x];
                    if (kDesc.Format == D3DFMT_A4R4G4B4) {
                        std::memcpy(pucRow + x * 2, &usTexel, 2);
                    } else {
                        const std::uint32_t uiTexel = Texel32(usTexel);
                        std::memcpy(pucRow + x * 4, &uiTexel, 4);
                    }
                }
            }
            pkTexture->UnlockRect(0);
            bWritten = true;
        }
    }
    // Before the upload (or without a renderer) the page still has its source pixels: the
    // glyph goes there, and the upload carries it. Pixels a renderer kept are written too, but
    // marked changed (a new upload of the page) only when the device texture was not.
    NiPixelData* pkPixels = pkPage->GetSourcePixelData();
    if (pkPixels != nullptr && pkPixels->GetPixels() != nullptr &&
        pkPixels->GetPixelFormat() == KtGlyphAtlas::GetPageFormat() &&
        pkPixels->GetWidth() == uiSize && pkPixels->GetHeight() == uiSize) {
        std::uint8_t* pucPixels = pkPixels->GetPixels();
        for (std::uint32_t y = 0; y < uiH; y++) {
            std::memcpy(pucPixels + (static_cast<std::size_t>(uiY + y) * uiSize + uiX) * 2,
                        pusTexels + y * uiW, static_cast<std::size_t>(uiW) * 2);
        }
        if (!bWritten) {
            pkPixels->MarkAsChanged();
        }
        bWritten = true;
    }
    return bWritten;
}

const KtGlyph* KtFont::GetGlyph(std::uint32_t uiCode) {
    const auto usCode = static_cast<std::uint16_t>(uiCode & 0xFFFF);
    if (const KtGlyph* pkFound = m_kAtlas.Find(usCode)) {
        return pkFound;
    }
    KtGlyph* pkGlyph = nullptr;
    bool bAtlasFull = false;
    if (RasterizeGlyph(usCode, pkGlyph, bAtlasFull)) {
        m_kAtlas.Insert(usCode, pkGlyph);
        return pkGlyph;
    }
    // Only a full atlas is reset: a glyph that can never be had would reset it on every
    // request.
    if (!bAtlasFull) {
        return nullptr;
    }
    if (!ms_bFlush) {
        ResetAndRebuild();
    } else if (m_iPageCount < kMaxPageCount) {
        m_iPageCount++; // takes effect at the next reset
    }
    return nullptr;
}

void KtFont::ResetAndRebuild() {
    m_uiResetCount++;
    m_kAtlas.Reset();
    m_kAtlas.Init(static_cast<std::uint32_t>(m_iPageCount),
                  static_cast<std::uint32_t>(m_iPageSize));
    ms_bFlush = true;
    // A copy: the list must not change under the rebuilds.
    const std::vector<KtTextLayer*> kNodes = m_kTextNodes;
    for (KtTextLayer* pkNode : kNodes) {
        pkNode->ResizePageQuads(static_cast<std::int32_t>(m_kAtlas.GetPageLimit()));
        pkNode->Rebuild();
    }
    ms_bFlush = false;
}

void KtFont::RegisterTextNode(KtTextLayer* pkNode) {
    if (pkNode == nullptr ||
        std::find(m_kTextNodes.begin(), m_kTextNodes.end(), pkNode) != m_kTextNodes.end()) {
        return;
    }
    m_kTextNodes.push_back(pkNode);
}

void KtFont::UnregisterTextNode(KtTextLayer* pkNode) {
    const auto itNode = std::find(m_kTextNodes.begin(), m_kTextNodes.end(), pkNode);
    if (itNode != m_kTextNodes.end()) {
        m_kTextNodes.erase(itNode);
    }
}

NiVertexColorProperty* KtFont::GetSharedVertexColor() {
    if (ms_spVertexColor == nullptr) {
        ms_spVertexColor = new NiVertexColorProperty;
        ms_spVertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
        ms_spVertexColor->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    }
    return ms_spVertexColor;
}

NiAlphaProperty* KtFont::GetSharedAlpha() {
    if (ms_spAlpha == nullptr) {
        ms_spAlpha = new NiAlphaProperty;
        ms_spAlpha->SetAlphaBlending(true);
        ms_spAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
        ms_spAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
        ms_spAlpha->SetAlphaTesting(false);
    }
    return ms_spAlpha;
}

bool KtFont::GetTextExtent(const char* pcText, std::uint32_t uiLength, SIZE& kSize) {
    kSize = SIZE{0, 0};
    std::int32_t iWidth = 0;
    std::int32_t iHeight = 0;
    if (MeasureText(pcText, uiLength, iWidth, iHeight, 0, false, false, nullptr)) {
        kSize.cx = iWidth;
        kSize.cy = iHeight;
        return true;
    }
    // A glyph could not be had: the device context measures, with the outline added.
    const std::uint32_t uiBytes =
        pcText == nullptr ? 0 : static_cast<std::uint32_t>(strnlen(pcText, uiLength));
    if (m_hDC == nullptr ||
        !GetTextExtentPoint32A(m_hDC, pcText, static_cast<int>(uiBytes), &kSize)) {
        kSize = SIZE{0, 0};
        return false;
    }
    if (m_iOutline > 0) {
        kSize.cy += 2 * m_iOutline;
        for (std::uint32_t ui = 0; ui < uiBytes; ui++) {
            if (pcText[ui] != ' ') {
                kSize.cx += 2 * m_iOutline;
            }
            if (IsDBCSLeadByte(static_cast<BYTE>(pcText[ui])) && ui + 1 < uiBytes) {
                ui++; // a double-byte character counts once
            }
        }
    }
    return true;
}

namespace {

// The font and what CountFittingBytes measures one character with.
bool MeasureWithFont(void* pvContext, const char* pcChar, std::uint32_t uiBytes,
                     std::int32_t& iWidth) {
    SIZE kSize{};
    if (!static_cast<KtFont*>(pvContext)->GetTextExtent(pcChar, uiBytes, kSize)) {
        return false;
    }
    iWidth = kSize.cx;
    return true;
}

} // namespace

std::uint32_t KtFont::CountFittingBytes(const char* pcText, std::int32_t iWidth) {
    if (pcText == nullptr || pcText[0] == '\0') {
        return 0;
    }
    const std::size_t uiLength = std::strlen(pcText);
    if (uiLength > 0xFFFFFFFEu) {
        return 0;
    }
    SIZE kSize{};
    if (GetTextExtent(pcText, static_cast<std::uint32_t>(uiLength), kSize) && kSize.cx <= iWidth) {
        return static_cast<std::uint32_t>(uiLength);
    }
    bool bBlankCut = false;
    return FitCharacters(pcText, static_cast<std::uint32_t>(uiLength), iWidth, &MeasureWithFont,
                         this, bBlankCut);
}

KtSlotFont* KtFont::CreateSlotFont() {
    return new (std::nothrow) KtFont;
}

KtFont* KtFont::FromSlotFont(KtSlotFont* pkFont) {
    return dynamic_cast<KtFont*>(pkFont);
}
