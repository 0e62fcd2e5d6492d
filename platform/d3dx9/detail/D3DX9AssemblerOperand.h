#pragma once

// The written form of one register operand of an assembler statement:
//   [- | ! | 1-] name[number][ '[' a0.x | aL [+ n]... ']' ][.swizzle][_modifier]
// with the swizzle and the modifier in either order. What the register, swizzle and modifier
// mean is left to the assembler.

#include <string>
#include <string_view>

#include "platform/system/Win32Types.h"

namespace d3dx9 {

struct OperandSyntax {
    std::string Text;        // as written, for error texts
    std::string Name;        // the register's letters in lower case: "r", "opos", "oc"
    bool HasNumber = false;  // a number follows the letters or stands in the brackets
    DWORD Number = 0;        // with the offsets of the brackets added
    bool Relative = false;   // an address register stands in the brackets
    std::string AddressName; // its letters in lower case: "a" or "al"
    DWORD AddressNumber = 0;
    int AddressComponent = -1; // 0 to 3 for a0.x to a0.w; -1 when none is written
    std::string Swizzle;       // the letters after '.', in lower case
    std::string Modifier;      // the letters after '_', in lower case
    bool Negate = false;       // -r0
    bool Complement = false;   // 1-r0
    bool Not = false;          // !b0
};

// The largest register number an operand may be written with.
constexpr DWORD kLargestWrittenRegister = 65535;

// ParseOperand
//   The parts of an operand; false with error saying what is wrong for text that is no
//   register operand.
bool ParseOperand(std::string_view text, OperandSyntax& operand, std::string& error);

// ComponentOf
//   0 to 3 for x, y, z, w and r, g, b, a (any case); -1 for any other letter.
int ComponentOf(char letter);

} // namespace d3dx9
