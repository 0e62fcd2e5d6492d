/*
 * Takes the text of one assembler operand apart into an OperandSyntax, without consulting any
 * shader model. ParseOperand works from left to right: prefix, register name, number, bracketed
 * address, then swizzle and modifier. The helpers share a position that they advance past what
 * they consumed, so each step starts where the last one stopped.
 */
#include "platform/d3dx9/detail/D3DX9AssemblerOperand.h"

#include <cctype>
#include <cstdint>

namespace d3dx9 {
namespace {

bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool IsLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Shortens the view without copying, so the result points into the caller's text; text of nothing
// but spaces becomes empty.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Stops at the first character that is not a letter: "r10.x" gives "r" and leaves the position at
// 1. With no letter there, the result is empty and the position unchanged, which callers treat as
// an error.
std::string LowerLetters(std::string_view text, std::size_t& at) {
    std::string letters;
    while (at < text.size() && IsLetter(text[at])) {
        letters += static_cast<char>(std::tolower(static_cast<unsigned char>(text[at])));
        ++at;
    }
    return letters;
}

// ReadNumber
//   The decimal number at 'at'; false when there is none or it is larger than
//   kLargestWrittenRegister.
bool ReadNumber(std::string_view text, std::size_t& at, DWORD& number) {
    if (at >= text.size() || !IsDigit(text[at])) {
        return false;
    }
    std::uint64_t value = 0;
    while (at < text.size() && IsDigit(text[at])) {
        value = value * 10 + static_cast<std::uint64_t>(text[at] - '0');
        // Tested after every digit, so a long run of digits is refused early instead of growing
        // until it wraps. The output number is then left untouched.
        if (value > kLargestWrittenRegister) {
            return false;
        }
        ++at;
    }
    number = static_cast<DWORD>(value);
    return true;
}

// ReadAddress
//   The inside of the brackets: terms joined by + and -, at most one of them an address
//   register (a0 with a component, or aL), the others numbers.
bool ReadAddress(std::string_view inside, OperandSyntax& operand, std::int64_t& offset) {
    // The offset arrives holding the number written before the bracket and the terms are added to
    // it: c5[a0.x + 3] ends with 8.
    std::size_t at = 0;
    bool negative = false;
    bool first = true;
    while (true) {
        while (at < inside.size() && IsSpace(inside[at])) {
            ++at;
        }
        if (at >= inside.size()) {
            // Empty brackets are refused. A trailing sign never gets this far, because the code
            // after the sign demands a term.
            return !first;
        }
        // The first term may go without a sign; each later one needs it.
        if (!first || inside[at] == '-' || inside[at] == '+') {
            if (inside[at] != '+' && inside[at] != '-') {
                return false;
            }
            negative = inside[at] == '-';
            ++at;
            while (at < inside.size() && IsSpace(inside[at])) {
                ++at;
            }
        }
        first = false;
        if (at < inside.size() && IsDigit(inside[at])) {
            DWORD number = 0;
            if (!ReadNumber(inside, at, number)) {
                return false;
            }
            // Signed, since a partial sum may drop below zero and recover, as in c[-3 + 5].
            offset += negative ? -std::int64_t{number} : std::int64_t{number};
            operand.HasNumber = true;
            continue;
        }
        if (operand.Relative || negative) {
            return false; // one address register, and never subtracted
        }
        operand.AddressName = LowerLetters(inside, at);
        if (operand.AddressName.empty()) {
            return false;
        }
        // The number is optional, so aL passes without one.
        if (at < inside.size() && IsDigit(inside[at]) &&
            !ReadNumber(inside, at, operand.AddressNumber)) {
            return false;
        }
        if (at < inside.size() && inside[at] == '.') {
            ++at;
            // Exactly one component letter is accepted, so a0.xy fails.
            if (at >= inside.size() || ComponentOf(inside[at]) < 0 ||
                (at + 1 < inside.size() && IsLetter(inside[at + 1]))) {
                return false;
            }
            operand.AddressComponent = ComponentOf(inside[at]);
            ++at;
        }
        operand.Relative = true;
    }
}

} // namespace

// Both letter sets share the indices 0 to 3 in either case; -1 marks any other character.
int ComponentOf(char letter) {
    switch (std::tolower(static_cast<unsigned char>(letter))) {
    case 'x':
    case 'r':
        return 0;
    case 'y':
    case 'g':
        return 1;
    case 'z':
    case 'b':
        return 2;
    case 'w':
    case 'a':
        return 3;
    default:
        return -1;
    }
}

bool ParseOperand(std::string_view text, OperandSyntax& operand, std::string& error) {
    // Clears what an earlier operand left behind; the modifier below is appended to, so it must
    // start empty. After a failure the operand may be partly filled.
    operand = OperandSyntax();
    const std::string_view written = Trim(text);
    operand.Text = std::string(written);
    const std::string invalid = "invalid operand '" + operand.Text + "'";
    std::string_view rest = written;
    // At most one prefix is taken. In "-1-r0" the minus is consumed, then the name would start at
    // "1", and the operand is refused.
    if (!rest.empty() && rest.front() == '-') {
        operand.Negate = true;
        rest = Trim(rest.substr(1));
    } else if (!rest.empty() && rest.front() == '!') {
        operand.Not = true;
        rest = Trim(rest.substr(1));
    } else if (!rest.empty() && rest.front() == '1') {
        rest = Trim(rest.substr(1));
        if (rest.empty() || rest.front() != '-') {
            error = invalid;
            return false;
        }
        operand.Complement = true;
        rest = Trim(rest.substr(1));
    }

    std::size_t at = 0;
    operand.Name = LowerLetters(rest, at);
    if (operand.Name.empty()) {
        error = invalid;
        return false;
    }
    std::int64_t number = 0;
    if (at < rest.size() && IsDigit(rest[at])) {
        DWORD written_number = 0;
        if (!ReadNumber(rest, at, written_number)) {
            error = "invalid register number in '" + operand.Text + "'";
            return false;
        }
        number = written_number;
        operand.HasNumber = true;
    }
    if (at < rest.size() && rest[at] == '[') {
        const std::size_t close = rest.find(']', at);
        if (close == std::string_view::npos ||
            !ReadAddress(rest.substr(at + 1, close - at - 1), operand, number)) {
            error = "invalid relative address in '" + operand.Text + "'";
            return false;
        }
        at = close + 1;
    }
    // Checked once the bracket is summed, while the value is still signed: c2[a0.x - 5] comes to
    // -3 and is refused rather than wrapping in the cast to DWORD.
    if (number < 0 || number > kLargestWrittenRegister) {
        error = "invalid register number in '" + operand.Text + "'";
        return false;
    }
    operand.Number = static_cast<DWORD>(number);

    // Swizzle and modifier may come in either order, but each only once; a second one, or a space
    // between them, falls to the error branch.
    bool swizzle = false;
    bool modifier = false;
    while (at < rest.size()) {
        const char mark = rest[at++];
        if (mark == '.' && !swizzle) {
            swizzle = true;
            // Any letters are taken here; whether they name components is not tested.
            operand.Swizzle = LowerLetters(rest, at);
            if (operand.Swizzle.empty()) {
                error = invalid;
                return false;
            }
        } else if (mark == '_' && !modifier) {
            modifier = true;
            // Unlike the swizzle, a modifier may contain digits, so "_bx2" is read whole.
            while (at < rest.size() && (IsLetter(rest[at]) || IsDigit(rest[at]))) {
                operand.Modifier +=
                    static_cast<char>(std::tolower(static_cast<unsigned char>(rest[at])));
                ++at;
            }
            if (operand.Modifier.empty()) {
                error = invalid;
                return false;
            }
        } else {
            error = invalid;
            return false;
        }
    }
    return true;
}

} // namespace d3dx9
