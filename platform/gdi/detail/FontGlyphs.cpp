/*
 * Turns characters into advances and coverage images for one logical font, using FreeType.
 * Creation opens and scales the font's own face; measuring and rendering then both go through one
 * lookup that picks a face and glyph index, trying the font's face first and the Hangul face
 * second. Both faces share one scale, so mixed text keeps one size and baseline. Advances are
 * cached per code point for the object's life, while only the last rendered image is kept.
 * Measuring and rendering both change this state, so one object must not be used from two threads
 * at once.
 */
#include "platform/gdi/detail/FontGlyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H

#include <cmath>
#include <cstring>

namespace gdi_detail {

namespace {

// The slant of a made-up italic, x += y / 4, and the weight from which a face counts as bold.
constexpr FT_Fixed kSlant = 0x4000;
constexpr int kBoldWeight = 600;

// Unhinted outlines, so that a glyph's edges stay where its design puts them.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

} // namespace

// The object is handed out only once its primary face is open and scaled, which is why the other
// methods use that face without a null check.
std::unique_ptr<FontGlyphs> FontGlyphs::Create(const FaceInfo& kFace, const LOGFONTA& kLogFont) {
    std::unique_ptr<FontGlyphs> spGlyphs(new FontGlyphs);
    spGlyphs->m_kLogFont = kLogFont;
    spGlyphs->m_kPrimary.Face = OpenFace(kFace);
    if (spGlyphs->m_kPrimary.Face == nullptr ||
        !ScaleFace(spGlyphs->m_kPrimary.Face.get(), kLogFont, spGlyphs->m_kScale)) {
        return nullptr;
    }
    // A style is made up only when it is asked for and the face lacks it. A request of weight 700
    // on a face of 400 is emboldened; the same request on a face of 700 is left alone, or it would
    // be thickened twice.
    spGlyphs->m_kPrimary.Bold = kLogFont.lfWeight >= kBoldWeight && kFace.Weight < kBoldWeight;
    spGlyphs->m_kPrimary.Italic = kLogFont.lfItalic != 0 && !kFace.Italic;
    return spGlyphs;
}

FontGlyphs::~FontGlyphs() = default;

FT_FaceRec_* FontGlyphs::Face() const {
    return m_kPrimary.Face.get();
}

LONG FontGlyphs::Ascent() const {
    return m_kScale.Ascent;
}

LONG FontGlyphs::CellHeight() const {
    return m_kScale.Cell;
}

bool FontGlyphs::OpenSource(const FaceInfo& kFace, Source& kSource) const {
    kSource.Face = OpenFace(kFace);
    if (kSource.Face == nullptr ||
        !SizeFace(kSource.Face.get(), m_kScale.Em, m_kScale.WidthScale)) {
        // A face that opened but could not be scaled is dropped, so that Resolve sees no fallback
        // instead of one of the wrong size.
        kSource.Face = nullptr;
        return false;
    }
    kSource.Bold = m_kLogFont.lfWeight >= kBoldWeight && kFace.Weight < kBoldWeight;
    kSource.Italic = m_kLogFont.lfItalic != 0 && !kFace.Italic;
    return true;
}

FontGlyphs::Source* FontGlyphs::Resolve(std::uint32_t uiCodePoint, unsigned& uiGlyph) {
    uiGlyph = 0;
    // Code 0 stands for an invalid character. It takes glyph 0 of the primary face at once and
    // never causes the Hangul face to be opened.
    if (uiCodePoint == 0) {
        return &m_kPrimary;
    }
    uiGlyph = FT_Get_Char_Index(m_kPrimary.Face.get(), uiCodePoint);
    if (uiGlyph != 0) {
        return &m_kPrimary;
    }
    if (!m_bFallbackTried) {
        // Set before the search, so that a failed search is not repeated for each missing
        // character.
        m_bFallbackTried = true;
        FaceInfo kHangul;
        if (FindHangulFace(m_kLogFont.lfWeight, m_kLogFont.lfItalic != 0, kHangul)) {
            OpenSource(kHangul, m_kFallback);
        }
    }
    if (m_kFallback.Face != nullptr) {
        uiGlyph = FT_Get_Char_Index(m_kFallback.Face.get(), uiCodePoint);
        if (uiGlyph != 0) {
            return &m_kFallback;
        }
    }
    // Neither face has it: the font's own missing-glyph shape.
    return &m_kPrimary;
}

int FontGlyphs::Advance(const TextChar& kChar) {
    const std::uint32_t uiCode = kChar.Valid ? kChar.CodePoint : 0;
    const auto it = m_kAdvances.find(uiCode);
    if (it != m_kAdvances.end()) {
        return it->second;
    }
    unsigned uiGlyph = 0;
    Source* pkSource = Resolve(uiCode, uiGlyph);
    FT_Fixed lAdvance = 0; // 16.16 pixels
    int iAdvance = 0;
    if (FT_Get_Advance(pkSource->Face.get(), uiGlyph, kLoadFlags, &lAdvance) == 0) {
        // Rounds to the nearest pixel: 0x78000 is 7.5 and gives 8. The extra pixel for made-up
        // bold matches the widening in Render.
        iAdvance = static_cast<int>(std::lround(static_cast<double>(lAdvance) / 65536.0));
        iAdvance += pkSource->Bold ? 1 : 0;
    }
    // A failed lookup is cached too, as 0, and is not tried again.
    m_kAdvances.emplace(uiCode, iAdvance);
    return iAdvance;
}

const GlyphImage* FontGlyphs::Render(const TextChar& kChar) {
    const std::uint32_t uiCode = kChar.Valid ? kChar.CodePoint : 0;
    if (m_bImageValid && m_uiImageCode == uiCode) {
        return &m_kImage;
    }
    // Cleared before the work starts, so an early return leaves no image marked as current.
    m_bImageValid = false;
    unsigned uiGlyph = 0;
    Source* pkSource = Resolve(uiCode, uiGlyph);
    FT_Face pkFace = pkSource->Face.get();
    const bool bMono = m_kLogFont.lfQuality == NONANTIALIASED_QUALITY;
    if (FT_Load_Glyph(pkFace, uiGlyph, kLoadFlags | (bMono ? FT_LOAD_TARGET_MONO : 0)) != 0) {
        return nullptr;
    }
    FT_GlyphSlot pkSlot = pkFace->glyph;
    if (pkSlot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (pkSource->Italic) {
            // A point 8 pixels above the baseline moves 2 pixels right, one below it moves left,
            // and the baseline stays put.
            FT_Matrix kShear = {0x10000, kSlant, 0, 0x10000};
            FT_Outline_Transform(&pkSlot->outline, &kShear);
        }
        if (pkSource->Bold) {
            // Outline units are 1/64 pixel, so 64 widens by one pixel across and 0 leaves the
            // height alone.
            FT_Outline_EmboldenXY(&pkSlot->outline, 64, 0);
        }
    }
    if (FT_Render_Glyph(pkSlot, bMono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) {
        return nullptr;
    }
    const FT_Bitmap& kBitmap = pkSlot->bitmap;
    const bool bGrey = kBitmap.pixel_mode == FT_PIXEL_MODE_GRAY && kBitmap.num_grays == 256;
    const bool bTwoLevels = kBitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    // The format is checked only when there are pixels; a blank such as a space passes and becomes
    // an empty image. A negative pitch means rows stored bottom first, which the copy below does
    // not handle.
    if ((kBitmap.rows > 0 && kBitmap.width > 0) && (!(bGrey || bTwoLevels) || kBitmap.pitch < 0)) {
        return nullptr;
    }
    m_kImage.Left = pkSlot->bitmap_left;
    m_kImage.Top = pkSlot->bitmap_top;
    m_kImage.Width = static_cast<int>(kBitmap.width);
    m_kImage.Rows = static_cast<int>(kBitmap.rows);
    m_kImage.Coverage.assign(static_cast<std::size_t>(kBitmap.width) * kBitmap.rows, 0);
    for (int iRow = 0; iRow < m_kImage.Rows; iRow++) {
        const unsigned char* pucRow =
            kBitmap.buffer + static_cast<std::ptrdiff_t>(iRow) * kBitmap.pitch;
        std::uint8_t* pucOut =
            m_kImage.Coverage.data() + static_cast<std::size_t>(iRow) * kBitmap.width;
        if (bGrey) {
            std::memcpy(pucOut, pucRow, static_cast<std::size_t>(m_kImage.Width));
            continue;
        }
        for (int iColumn = 0; iColumn < m_kImage.Width; iColumn++) {
            // The leftmost pixel is the top bit of a byte: column 10 is bit 0x20 of byte 1.
            const bool bSet = (pucRow[iColumn >> 3] & (0x80 >> (iColumn & 7))) != 0;
            pucOut[iColumn] = bSet ? 255 : 0;
        }
    }
    m_uiImageCode = uiCode;
    m_bImageValid = true;
    return &m_kImage;
}

} // namespace gdi_detail
