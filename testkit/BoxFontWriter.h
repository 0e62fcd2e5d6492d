#pragma once

// A TrueType font whose glyphs are filled boxes, for tests that need exact text metrics. At its
// one pixel size P (CreateFontA(-P, ...) or CreateFontA(P, ...): the em and the cell are both P
// pixels) every metric is a whole number of pixels: ascent P, descent 0 (line height P), each
// glyph's advance and box as given, the box standing on the baseline from the pen position
// (left side bearing 0), so it covers the rows P - height to P - 1 of a text cell drawn at y 0
// and its pixels are fully covered. The font has one unit per 1/64 pixel (P * 64 units an em).
// Glyph 0 (for characters that convert to nothing) is empty with an advance of P / 2.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

class TempFolder;

// One glyph of a box font, in pixels at the font's pixel size.
struct BoxGlyph {
    int Advance = 0; // pen advance, 0 to 255
    int Width = 0;   // box width from the pen position; 0 with Height 0: no outline (a blank)
    int Height = 0;  // box height from the baseline up, at most the pixel size
};

// What a box font holds.
struct BoxFontDesc {
    std::string Family;                       // ASCII family name
    int PixelSize = 16;                       // 1 to 255
    std::map<std::uint32_t, BoxGlyph> Glyphs; // by Unicode code point up to U+FFFF
};

// The default test font, family "Zorvik Box", 16 pixels:
//   U+0020 blank: advance 4, no outline
//   U+0021 to U+007E (printable ASCII) except 'W': advance 8, box 6 x 10
//   'W' (the wide character): advance 12, box 10 x 10
//   Hangul syllables U+AC00, U+AE00, U+B098, U+B2E4, U+D55C:
//     advance 16, box 14 x 14
constexpr const char* kDefaultBoxFamily = "Zorvik Box";
constexpr int kDefaultBoxPixelSize = 16;

// DefaultBoxFont
//   The description of the default test font above.
BoxFontDesc DefaultBoxFont();

// MakeBoxFont
//   The bytes of the TrueType file of kDesc; empty when a value is out of range (pixel size,
//   an advance or box above 255, a box taller than the pixel size, a code point above U+FFFF,
//   an empty or non-ASCII family).
std::string MakeBoxFont(const BoxFontDesc& kDesc);

// WriteBoxFont
//   Writes the font of kDesc as the file relative inside kFolder; false when the description
//   is refused or the file cannot be written.
bool WriteBoxFont(const TempFolder& kFolder, std::string_view relative, const BoxFontDesc& kDesc);

// WriteDefaultBoxFont
//   Writes the default test font as the file relative inside kFolder; false on failure.
bool WriteDefaultBoxFont(const TempFolder& kFolder, std::string_view relative);
