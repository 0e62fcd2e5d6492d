/*
 * Keeps the text settings of a DC and measures and draws text with the font selected in it.
 * Measuring and drawing both walk the string with ReadTextChar, which tells how many bytes a
 * character takes, so text lengths are counts of bytes, not of characters. The setters store a
 * value in the DC and hand back the old one; ExtTextOutA reads colours, background mode and
 * alignment from there, so they must be set before the text is drawn.
 */
#include <cstddef>

#include "platform/gdi/WinGdi.h"
#include "platform/gdi/detail/GdiObjects.h"
#include "platform/gdi/detail/TextChars.h"

using gdi_detail::BitmapObject;
using gdi_detail::DcObject;
using gdi_detail::FindDc;
using gdi_detail::FontGlyphs;
using gdi_detail::FontObject;
using gdi_detail::PixelBox;
using gdi_detail::TextChar;

namespace {

// The longest text ExtTextOutA draws, as Windows limits it.
constexpr UINT kLongestDrawnText = 8192;

// The alignment bits SetTextAlign takes.
constexpr UINT kHorizontalAlign = TA_CENTER; // TA_LEFT 0, TA_RIGHT 2, TA_CENTER 6
constexpr UINT kVerticalAlign = TA_BASELINE; // TA_TOP 0, TA_BOTTOM 8, TA_BASELINE 24

FontGlyphs* GlyphsOf(const DcObject& kDc) {
    FontObject* pkFont = gdi_detail::FindFont(kDc.Font);
    return pkFont != nullptr ? pkFont->Glyphs.get() : nullptr;
}

// The sum of the characters' advances of the first uiCount bytes.
std::int64_t TextWidth(FontGlyphs& kGlyphs, const char* pcText, std::size_t uiCount) {
    std::int64_t iWidth = 0;
    // The loop moves on by what ReadTextChar reports, so it ends only if each read takes at least
    // one byte.
    for (std::size_t uiAt = 0; uiAt < uiCount;) {
        const TextChar kChar = gdi_detail::ReadTextChar(pcText + uiAt, uiCount - uiAt);
        iWidth += kGlyphs.Advance(kChar);
        uiAt += kChar.Bytes;
    }
    return iWidth;
}

BOOL Extent(HDC hdc, LPCSTR pcText, int c, LPSIZE pkSize) {
    const DcObject* pkDc = FindDc(hdc);
    FontGlyphs* pkGlyphs = pkDc != nullptr ? GlyphsOf(*pkDc) : nullptr;
    if (pkGlyphs == nullptr || pcText == nullptr || pkSize == nullptr || c < 0) {
        return FALSE;
    }
    const std::int64_t iWidth = TextWidth(*pkGlyphs, pcText, static_cast<std::size_t>(c));
    // The sum is kept in 64 bits and capped here, so a very long text cannot come out as a
    // negative width.
    pkSize->cx = static_cast<LONG>(iWidth > 0x7FFFFFFF ? 0x7FFFFFFF : iWidth);
    pkSize->cy = pkGlyphs->CellHeight();
    return TRUE;
}

bool IsValidAlign(UINT uiAlign) {
    // Within the masks, 4 and 16 are the only values that name no alignment. 30 passes as
    // TA_CENTER with TA_BASELINE; 1 lies outside both masks and is refused.
    const UINT uiHorizontal = uiAlign & kHorizontalAlign;
    const UINT uiVertical = uiAlign & kVerticalAlign;
    return (uiAlign & ~(kHorizontalAlign | kVerticalAlign)) == 0 && uiHorizontal != 4 &&
           uiVertical != 16;
}

} // namespace

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
    DcObject* pkDc = FindDc(hdc);
    if (pkDc == nullptr) {
        return CLR_INVALID;
    }
    const COLORREF uiPrevious = pkDc->TextColour;
    // Without its top byte, a colour stored here cannot be mistaken for CLR_INVALID when a later
    // call returns it.
    pkDc->TextColour = color & 0x00FFFFFF;
    return uiPrevious;
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) {
    DcObject* pkDc = FindDc(hdc);
    if (pkDc == nullptr) {
        return CLR_INVALID;
    }
    const COLORREF uiPrevious = pkDc->BkColour;
    pkDc->BkColour = color & 0x00FFFFFF;
    return uiPrevious;
}

int WINAPI SetBkMode(HDC hdc, int iMode) {
    DcObject* pkDc = FindDc(hdc);
    // Both modes are nonzero, which leaves 0 free to mean failure.
    if (pkDc == nullptr || (iMode != OPAQUE && iMode != TRANSPARENT)) {
        return 0;
    }
    const int iPrevious = pkDc->BkMode;
    pkDc->BkMode = iMode;
    return iPrevious;
}

UINT WINAPI SetTextAlign(HDC hdc, UINT uiAlign) {
    DcObject* pkDc = FindDc(hdc);
    if (pkDc == nullptr || !IsValidAlign(uiAlign)) {
        return GDI_ERROR;
    }
    const UINT uiPrevious = pkDc->TextAlign;
    pkDc->TextAlign = uiAlign;
    return uiPrevious;
}

BOOL WINAPI GetTextExtentPointA(HDC hdc, LPCSTR lpString, int c, LPSIZE lpsz) {
    return Extent(hdc, lpString, c, lpsz);
}

BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl) {
    return Extent(hdc, lpString, c, psizl);
}

BOOL WINAPI ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString,
                        UINT c, const INT* lpDx) {
    const DcObject* pkDc = FindDc(hdc);
    FontGlyphs* pkGlyphs = pkDc != nullptr ? GlyphsOf(*pkDc) : nullptr;
    const BitmapObject* pkBitmap = pkDc != nullptr ? gdi_detail::FindBitmap(pkDc->Bitmap) : nullptr;
    // A null string is accepted when c is 0, so a call can merely fill the rectangle; a font and a
    // bitmap are needed even then.
    if (pkGlyphs == nullptr || pkBitmap == nullptr || (lpString == nullptr && c > 0) ||
        c > kLongestDrawnText) {
        return FALSE;
    }
    const gdi_detail::DibSurface& kSurface = pkBitmap->Surface;
    PixelBox kClip{0, 0, kSurface.Width, kSurface.Height};
    if (lprect != nullptr) {
        const PixelBox kRect{lprect->left, lprect->top, lprect->right, lprect->bottom};
        // This fill depends on the option alone, not on BkMode, and happens even when there is no
        // text.
        if ((options & ETO_OPAQUE) != 0) {
            gdi_detail::FillBox(kSurface, kRect, pkDc->BkColour);
        }
        if ((options & ETO_CLIPPED) != 0) {
            kClip = gdi_detail::Intersect(kClip, kRect);
        }
    }
    if (c == 0) {
        return TRUE;
    }

    // The advances first: the alignment and the opaque cell need the whole width.
    std::int64_t iWidth = 0;
    for (std::size_t uiAt = 0; uiAt < c;) {
        const TextChar kChar = gdi_detail::ReadTextChar(lpString + uiAt, c - uiAt);
        if (lpDx != nullptr) {
            // lpDx holds one entry per byte, not per character: a two-byte character with entries
            // 5 and 7 advances by 12.
            for (std::size_t i = 0; i < kChar.Bytes; i++) {
                iWidth += lpDx[uiAt + i];
            }
        } else {
            iWidth += pkGlyphs->Advance(kChar);
        }
        uiAt += kChar.Bytes;
    }
    const std::int64_t iCell = pkGlyphs->CellHeight();
    std::int64_t iLeft = x;
    switch (pkDc->TextAlign & kHorizontalAlign) {
    case TA_RIGHT:
        iLeft -= iWidth;
        break;
    case TA_CENTER:
        iLeft -= iWidth / 2;
        break;
    default:
        break;
    }
    std::int64_t iTop = y;
    switch (pkDc->TextAlign & kVerticalAlign) {
    case TA_BOTTOM:
        iTop -= iCell;
        break;
    case TA_BASELINE:
        // Here y names the baseline, so the cell starts one ascent higher: y = 20 with an ascent
        // of 12 gives a top of 8, and iBaseline below comes back to 20.
        iTop -= pkGlyphs->Ascent();
        break;
    default:
        break;
    }
    // Painted once for the whole string and before the glyphs; a box per character would cover any
    // part of the previous glyph that reaches past its advance.
    if (pkDc->BkMode == OPAQUE) {
        gdi_detail::FillBox(
            kSurface, gdi_detail::Intersect(kClip, {iLeft, iTop, iLeft + iWidth, iTop + iCell}),
            pkDc->BkColour);
    }
    const std::int64_t iBaseline = iTop + pkGlyphs->Ascent();
    std::int64_t iPen = iLeft;
    for (std::size_t uiAt = 0; uiAt < c;) {
        const TextChar kChar = gdi_detail::ReadTextChar(lpString + uiAt, c - uiAt);
        const gdi_detail::GlyphImage* pkImage = pkGlyphs->Render(kChar);
        // A character without an image is skipped, but still moves the pen.
        if (pkImage != nullptr) {
            gdi_detail::BlendGlyph(kSurface, *pkImage, iPen, iBaseline, pkDc->TextColour, kClip);
        }
        // These steps must match the measuring loop above, or the glyphs drift out of the aligned
        // cell.
        if (lpDx != nullptr) {
            for (std::size_t i = 0; i < kChar.Bytes; i++) {
                iPen += lpDx[uiAt + i];
            }
        } else {
            iPen += pkGlyphs->Advance(kChar);
        }
        uiAt += kChar.Bytes;
    }
    return TRUE;
}

BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c) {
    if (c < 0) {
        return FALSE;
    }
    // With no rectangle and no spacing array, the clip is the whole surface and the font's own
    // advances apply.
    return ExtTextOutA(hdc, x, y, 0, nullptr, lpString, static_cast<UINT>(c), nullptr);
}
