#pragma once

// Fitting texts into fixed-width lines with the GDI font of a device context, for windows
// that split a long text over several one-line windows; and skipping blanks.

#include <cstdint>

#include "platform/gdi/WinGdi.h"

// FitTextToWidth
//   Copies into pcDest (uiDestSize bytes, always terminated) the bytes of pcSource that fit
//   iWidth pixels and returns their count: the whole source when its extent is at most the
//   width; otherwise characters while the running extent stays below the width, the cut
//   moved back to a blank within the last 20 bytes (the next line starts at that blank).
//   Never splits a lead byte from its trail byte and keeps at least one whole character of a
//   non-empty source that the destination can hold. 0 for a null or empty source, no
//   destination or a destination of fewer than 2 bytes.
std::uint32_t FitTextToWidth(char* pcDest, std::uint32_t uiDestSize, const char* pcSource, HDC hDC,
                             std::int32_t iWidth);

// SkipBlanks
//   Moves pcText past blanks (0x20) and tabs (0x09); a null pointer stays null.
void SkipBlanks(const char*& pcText);
