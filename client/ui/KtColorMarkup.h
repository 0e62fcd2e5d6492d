#pragma once

// Colour markup of UI texts: "{color,name,text}" draws text in the named colour. Blanks inside
// the keyword and the name are ignored; each is read up to its comma, at most 64 bytes. The
// names are "red", "blue", "yellow" and "lightblue". A "{" followed by "{", or one whose
// keyword or name is not recognised, is an ordinary character.

#include <cstdint>

// The longest keyword or name read, in bytes.
constexpr std::uint32_t kColorFieldMax = 64;

// A recognised colour header: its length in bytes (brace to second comma), the name's index
// in the colour table, and the name.
struct KtColorHeader {
    std::uint32_t uiLength;
    int iColor;
    char acName[kColorFieldMax + 1];
};

// A span colour: red, green, blue, alpha.
struct KtSpanColor {
    float fRed;
    float fGreen;
    float fBlue;
    float fAlpha;
};

// ParseColorHeader
//   Whether the text at pcText (a "{", before pcEnd) opens a colour span; kHeader gets its
//   length, colour and name. False for anything else, never reading at or past pcEnd or a
//   terminator.
bool ParseColorHeader(const char* pcText, const char* pcEnd, KtColorHeader& kHeader);

// GetSpanColor
//   The colour of table entry iColor (0 red, 1 blue, 2 yellow, 3 lightblue); red for others.
KtSpanColor GetSpanColor(int iColor);

// FindSpanColor
//   The table entry of a colour name; -1 when it is none of the four.
int FindSpanColor(const char* pcName);
