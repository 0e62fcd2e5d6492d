#pragma once

// Shortening texts to a byte count with a trailing "...", for labels whose text may be longer
// than their room: plain texts, and texts with colour groups ("{color,name,text}") whose
// colours the shortened form keeps. Every function writes a terminated text of at most the
// destination's size and never parts a lead byte (0x81 to 0xFE, code page 949) from its trail
// byte. A lead byte before the terminator is left out wherever something would follow it
// (it would take that as its trail byte).
//
// A colour group is read field by field: the keyword and the colour name as the text
// rasteriser reads a colour header (ParseColorHeader: each up to its comma within 64 bytes,
// blanks ignored; keyword "color", name "red", "blue", "yellow" or "lightblue"), then the text
// up to the closing "}", keeping at most kMarkupFieldMax bytes and none of its blanks. Any
// other "{" (and one followed by "{") is an ordinary character. Once a group was read, a
// later "}" outside a group is markup that nothing draws. Carriage returns and line feeds
// are dropped.

#include <cstdint>

#include "client/ui/KtColorMarkup.h"

// The size of the shortened-text buffer of a fitted label.
constexpr std::uint32_t kEllipsisBufferSize = 128;

// The most bytes a colour group's text keeps; the rest of it is skipped.
constexpr std::uint32_t kMarkupFieldMax = kColorFieldMax;

// EllipsizeText
//   When pcSource's byte length (DbcsByteLength) is at least uiLimit, copies its whole
//   characters while their bytes fit in uiLimit and appends "..."; otherwise copies it
//   unchanged. The limit shrinks to leave room for "..." and the terminator in uiDestSize
//   bytes, and a text that does not fit the destination is shortened the same way. An empty
//   text for a null source or a destination of fewer than 4 bytes that must be shortened;
//   nothing without a destination.
void EllipsizeText(char* pcDest, std::uint32_t uiDestSize, const char* pcSource,
                   std::uint32_t uiLimit);

// MarkupEllipsize
//   The same for a text with colour groups: visible characters are counted in bytes (a
//   double-byte character as 2); the output keeps the headers of the groups that remain and
//   the visible characters up to and including the first that takes the count past uiLimit;
//   a group cut in its text is closed with "}"; "..." follows when the visible length
//   exceeds uiLimit. Room for the closing "}", "..." and the terminator is always kept: a
//   text whose shortened form does not fit uiDestSize bytes is cut where it stops fitting
//   and ends in "...". An empty text for a null source or a destination of fewer than 4
//   bytes; nothing without a destination.
void MarkupEllipsize(char* pcDest, std::uint32_t uiDestSize, const char* pcSource,
                     std::uint32_t uiLimit);

// HasMarkupGroups
//   Whether pcText holds at least one colour group; false for null.
bool HasMarkupGroups(const char* pcText);

// StripMarkupGroups
//   Copies the visible characters of pcSource (what MarkupEllipsize counts: no group
//   headers, closing braces, group blanks or line breaks) into pcDest, whole characters
//   while they fit uiDestSize bytes with the terminator, and returns the bytes written. 0
//   (an empty text when there is a destination) for a null source or no destination.
std::uint32_t StripMarkupGroups(char* pcDest, std::uint32_t uiDestSize, const char* pcSource);
