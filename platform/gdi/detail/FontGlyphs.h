#pragma once

// The glyphs of one font object: its face scaled to the logical font, with synthetic bold and
// slant where the face has neither, and fontconfig's face for Hangul, opened on first need at
// the same scale, for every character the font's face has no glyph for. Advances are whole
// pixels, rounded per glyph as GDI does; glyphs are rendered unhinted, so that outline edges
// on whole pixels stay there, in grey levels or in two levels (NONANTIALIASED_QUALITY).

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gdi/WinGdi.h"
#include "platform/gdi/detail/FontFaces.h"
#include "platform/gdi/detail/TextChars.h"

namespace gdi_detail {

// A rendered glyph: coverage (0 to 255) of Width x Rows pixels, row by row, whose first column
// lies Left pixels right of the pen and whose first row lies Top pixels above the baseline.
struct GlyphImage {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Rows = 0;
    std::vector<std::uint8_t> Coverage;
};

class FontGlyphs {
public:
    // Create
    //   The glyphs of kFace for kLogFont; null when the face cannot be opened or scaled.
    static std::unique_ptr<FontGlyphs> Create(const FaceInfo& kFace, const LOGFONTA& kLogFont);

    FontGlyphs(const FontGlyphs&) = delete;
    FontGlyphs& operator=(const FontGlyphs&) = delete;
    ~FontGlyphs();

    // Face
    //   The font's own face, scaled; never null.
    FT_FaceRec_* Face() const;

    // Ascent
    //   Pixels from the top of the cell to the baseline.
    LONG Ascent() const;

    // CellHeight
    //   The cell height in pixels, ascent + descent: the height of every text extent.
    LONG CellHeight() const;

    // Advance
    //   The character's advance in whole pixels (0 when it has no glyph at all).
    int Advance(const TextChar& kChar);

    // Render
    //   The character's glyph image, valid until the next call; null when nothing can be
    //   rendered (an image of no pixels is returned for a blank).
    const GlyphImage* Render(const TextChar& kChar);

private:
    // A face the glyphs come from, with the styles it lacks made up.
    struct Source {
        FacePtr Face;
        bool Bold = false;   // embolden: one pixel wider, one pixel more advance
        bool Italic = false; // slant
    };

    FontGlyphs() = default;
    bool OpenSource(const FaceInfo& kFace, Source& kSource) const;
    Source* Resolve(std::uint32_t uiCodePoint, unsigned& uiGlyph);

    LOGFONTA m_kLogFont{};
    FaceScale m_kScale;
    Source m_kPrimary;
    Source m_kFallback;
    bool m_bFallbackTried = false;
    std::unordered_map<std::uint32_t, int> m_kAdvances;
    // The last glyph rendered: an outline is drawn nine times in a row.
    GlyphImage m_kImage;
    std::uint32_t m_uiImageCode = 0;
    bool m_bImageValid = false;
};

} // namespace gdi_detail
