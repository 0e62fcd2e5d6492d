#pragma once

// Fitting texts into fixed-width lines, for windows that split a long text over several
// one-line windows (with the GDI font of a device context) and for labels that shorten their
// text (with a font's glyph widths); and skipping blanks.

#include <cstdint>

#include "platform/gdi/WinGdi.h"

// The most bytes a cut moves back looking for a blank.
constexpr std::uint32_t kFitBackOffBytes = 20;

// Measures one character of uiBytes bytes at pcChar into iWidth; false when it cannot be
// measured (the character then does not fit).
using KtCharWidthFn = bool (*)(void* pvContext, const char* pcChar, std::uint32_t uiBytes,
                               std::int32_t& iWidth);

// FitCharacters
//   The shared cut of a text that does not fit whole: characters of pcSource (at most uiLimit
//   bytes) are taken while the running width plus the next character's width stays below
//   iWidth. At the first one that does not fit: when it is a blank, the count so far
//   (bBlankCut true: the next line starts at that blank); otherwise the cut moves back by
//   whole characters to a blank, at most kFitBackOffBytes, and the count kept is returned.
//   A cut that would keep nothing keeps what was taken, and a first character that does not
//   fit is kept alone (when uiLimit holds it): never splits a character, never 0 for a
//   non-empty source unless uiLimit cannot hold its first character.
std::uint32_t FitCharacters(const char* pcSource, std::uint32_t uiLimit, std::int32_t iWidth,
                            KtCharWidthFn pfnWidth, void* pvContext, bool& bBlankCut);

// FitTextToWidth
//   Copies into pcDest (uiDestSize bytes, always terminated) the bytes of pcSource that fit
//   iWidth pixels with the font of hDC and returns their count: the whole source when its
//   extent is at most the width and it fits the destination; otherwise the FitCharacters
//   cut (a blank cut also writes the blank after the count). Callers end the line at the
//   count and continue the source after it. 0 for a null or empty source, no destination or
//   a destination of fewer than 2 bytes.
std::uint32_t FitTextToWidth(char* pcDest, std::uint32_t uiDestSize, const char* pcSource, HDC hDC,
                             std::int32_t iWidth);

// SkipBlanks
//   Moves pcText past blanks (0x20) and tabs (0x09); a null pointer stays null.
void SkipBlanks(const char*& pcText);
