#pragma once

// The rules a new character name must pass, shared by the rename dialog of character select
// and by character creation. The check only classifies the text; each caller picks the text
// it shows for a failure.

#include <cstdint>

// The verdict on a proposed character name.
enum class CharNameCheck : std::uint8_t {
    Empty,    // nothing typed
    TooShort, // fewer than 4 bytes
    Refused,  // a character or word the rules refuse
    Accepted  // usable as a name
};

// The shortest name in bytes.
inline constexpr std::uint32_t kCharNameMinLength = 4;

// CheckNewCharacterName
//   Classifies pcText (null reads as empty): Empty for an empty text; TooShort below 4 bytes;
//   Refused when the text holds a double-byte character outside the 2,350 common Hangul
//   syllables (a lead byte at the end included), a space, one of the punctuation characters
//   ' \ / : * ? < > | ~ ! @ % & ; . , ( ) + - # $ [ ] " `, any other character that is not an
//   ASCII letter, digit or '_' (so the common syllables too), or when the word filter refuses
//   the name (IsBadName); otherwise Accepted. Every byte of the text is read.
CharNameCheck CheckNewCharacterName(const char* pcText);

// IsCommonHangulSyllable
//   True when the double-byte character (lead, trail) is one of the 2,350 common Hangul
//   syllables of the Korean standard code (lead x 94 + trail - 16705 within 0 to 2349).
bool IsCommonHangulSyllable(std::uint8_t ucLead, std::uint8_t ucTrail);
