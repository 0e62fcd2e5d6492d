#pragma once

// Code page 949 text services. The client's texts are byte strings in that code page: a byte
// from 0x81 to 0xFE leads a two-byte character, and the byte after it (which may look like an
// ASCII letter) belongs to that character. Case rules touch ASCII letters only, and searches
// start only on character boundaries. Null texts are taken as empty (a null text to search in
// finds nothing).

#include <string>
#include <string_view>

#include "platform/system/Win32Types.h"

// IsDBCSLeadByte
//   TRUE for a byte that leads a two-byte character (0x81 to 0xFE), FALSE otherwise.
BOOL IsDBCSLeadByte(BYTE value);

// CharNextA
//   The character after the one at text (a lead byte before NUL is one); text at NUL or for null.
const char* CharNextA(const char* text);
char* CharNextA(char* text);

// Cp949MakeLower
//   Lowers the ASCII letters of text in place, leaving two-byte characters whole; null is ignored.
void Cp949MakeLower(char* text);

// Cp949CompareNoCase
//   <0, 0 or >0 with ASCII letters lowered and two-byte characters exact; null is the empty text.
int Cp949CompareNoCase(const char* a, const char* b);

// Cp949FindNoCase
//   The first character of text where part matches case-blind; text for an empty part, else null.
const char* Cp949FindNoCase(const char* text, const char* part);

// Cp949ToUtf8
//   Converts code page 949 text to UTF-8 and returns true; false with out cleared on bad input.
bool Cp949ToUtf8(std::string_view text, std::string& out);

// Utf8ToCp949
//   Converts UTF-8 text to code page 949; false with out cleared on bad or unmappable input.
bool Utf8ToCp949(std::string_view text, std::string& out);
