#pragma once

#include <cstddef>

// The one formatter behind the math types' debug strings: every text is a new array of exactly
// the label's length plus a fixed room, formatted with BoundedSprintf so that an oversized value
// is cut rather than written past the end.

// NiLabelLength
//   Returns the length of pcLabel; 0 for a null label.
std::size_t NiLabelLength(const char* pcLabel);

// NiLabelText
//   Returns pcLabel, or "" for a null label, so a format never sees a null text.
const char* NiLabelText(const char* pcLabel);

// NiMakeSizedString
//   Formats into a new text (new[], the caller's to free) of uiSize bytes, at least 1; the
//   text is cut to uiSize - 1 characters when longer.
char* NiMakeSizedString(std::size_t uiSize, const char* pcFormat, ...)
    __attribute__((format(printf, 2, 3)));
