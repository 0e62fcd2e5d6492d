#pragma once

// The integer expressions of #if and #elif once their macros are expanded: decimal, octal and
// hexadecimal numbers, names (which count 0), parentheses, the unary operators + - ! ~ and
// the binary operators of C from * / % down to && ||, and ?:.

#include <cstdint>
#include <string>
#include <string_view>

namespace d3dx9 {

// The deepest nesting of parentheses and operators an expression may have.
constexpr unsigned kDeepestExpression = 200;

// EvaluateExpression
//   The value of the whole text; false with error saying why for a syntax error, a division
//   by zero, a shift by a negative or too large count or nesting deeper than
//   kDeepestExpression.
bool EvaluateExpression(std::string_view text, std::int64_t& value, std::string& error);

} // namespace d3dx9
