/*
 * Evaluates an integer expression by recursive descent while it parses, without building a tree.
 * Each precedence level is a method that gets its operands from the next tighter level, from
 * Conditional down to Primary, which goes back to Conditional for parentheses. The methods share
 * one cursor into the text, a nesting count and an error string. Once an error is set the operator
 * loops stop and the value no longer means anything.
 */
#include "platform/d3dx9/detail/D3DX9ShaderExpression.h"

#include <cctype>

namespace d3dx9 {
namespace {

// Wrapping arithmetic, as an overflow in a directive is no reason for undefined behaviour.
std::int64_t Wrap(std::uint64_t value) {
    return static_cast<std::int64_t>(value);
}

// Good for one Parse, as the cursor, depth and error are not reset. The text is only viewed and
// must outlive the parser.
class ExpressionParser {
public:
    explicit ExpressionParser(std::string_view text) : m_text(text) {}

    // The value is written even on failure, so use it only when the result is true. Text left
    // after a full expression is an error: "1 2" stops at '2'.
    bool Parse(std::int64_t& value, std::string& error) {
        value = Conditional();
        SkipSpace();
        if (m_error.empty() && m_at != m_text.size()) {
            Fail("unexpected '" + std::string(1, m_text[m_at]) + "' in #if expression");
        }
        error = m_error;
        return m_error.empty();
    }

private:
    // Keeps the first error, because later ones are usually consequences of it.
    void Fail(std::string message) {
        if (m_error.empty()) {
            m_error = std::move(message);
        }
    }

    void SkipSpace() {
        // The cast matters: isspace is undefined for a negative char.
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at]))) {
            ++m_at;
        }
    }

    // Accept
    //   Takes the operator when it comes next (and is not the start of a longer one).
    bool Accept(std::string_view op, std::string_view notFollowedBy = {}) {
        // Spaces stay skipped even when the operator is refused; otherwise the cursor does not
        // move.
        SkipSpace();
        if (m_text.substr(m_at, op.size()) != op) {
            return false;
        }
        const std::size_t after = m_at + op.size();
        // notFollowedBy is a set of characters, not a string to match. Accept("|", "|") refuses
        // "||", which is then left for LogicalOr.
        if (after < m_text.size() && notFollowedBy.find(m_text[after]) != std::string_view::npos) {
            return false;
        }
        m_at = after;
        return true;
    }

    // Nest, Unnest
    //   Keep count of the recursion, which a deeply nested text could otherwise run too deep.
    bool Nest() {
        // Conditional and Unary both count, so each parenthesis costs two levels: "((1))" reaches
        // depth 6. A refused Nest needs no Unnest, since the error it sets ends the parse.
        if (++m_depth > kDeepestExpression) {
            Fail("#if expression nested too deeply");
        }
        return m_error.empty();
    }
    void Unnest() { --m_depth; }

    // Calls itself for both branches, which makes ?: group to the right: "0 ? 1 : 0 ? 2 : 3" gives
    // 3. Both branches are parsed whatever the condition, as the cursor must get past them.
    std::int64_t Conditional() {
        if (!Nest()) {
            return 0;
        }
        std::int64_t value = LogicalOr();
        if (Accept("?")) {
            const std::int64_t whenTrue = Conditional();
            if (!Accept(":")) {
                Fail("missing ':' in #if expression");
            }
            // After a missing ':' this returns 0 at once, because Nest refuses when an error is
            // set.
            const std::int64_t whenFalse = Conditional();
            value = value != 0 ? whenTrue : whenFalse;
        }
        Unnest();
        return value;
    }

    std::int64_t LogicalOr() {
        std::int64_t value = LogicalAnd();
        while (m_error.empty() && Accept("||")) {
            // The right side is called before the values are combined; folding the call into the
            // || below would skip its text whenever the left side is already true.
            const std::int64_t right = LogicalAnd();
            value = (value != 0 || right != 0) ? 1 : 0;
        }
        return value;
    }

    std::int64_t LogicalAnd() {
        std::int64_t value = BitOr();
        while (m_error.empty() && Accept("&&")) {
            // Read ahead of the && for the same reason as in LogicalOr.
            const std::int64_t right = BitOr();
            value = (value != 0 && right != 0) ? 1 : 0;
        }
        return value;
    }

    std::int64_t BitOr() {
        std::int64_t value = BitXor();
        while (m_error.empty() && Accept("|", "|")) {
            value |= BitXor();
        }
        return value;
    }

    std::int64_t BitXor() {
        std::int64_t value = BitAnd();
        while (m_error.empty() && Accept("^")) {
            value ^= BitAnd();
        }
        return value;
    }

    // Binds looser than the comparisons, as in C: "6 & 3 == 3" is 6 & 1, which is 0.
    std::int64_t BitAnd() {
        std::int64_t value = Equality();
        while (m_error.empty() && Accept("&", "&")) {
            value &= Equality();
        }
        return value;
    }

    std::int64_t Equality() {
        std::int64_t value = Relational();
        while (m_error.empty()) {
            if (Accept("==")) {
                value = value == Relational() ? 1 : 0;
            } else if (Accept("!=")) {
                value = value != Relational() ? 1 : 0;
            } else {
                break;
            }
        }
        return value;
    }

    // Groups to the left with results of 0 or 1, so "3 > 2 > 1" is 1 > 1, which is 0.
    std::int64_t Relational() {
        std::int64_t value = Shift();
        while (m_error.empty()) {
            // The two-character forms come first; otherwise "<" would take the start of "<=" and
            // leave '=' as a stray operand.
            if (Accept("<=")) {
                value = value <= Shift() ? 1 : 0;
            } else if (Accept(">=")) {
                value = value >= Shift() ? 1 : 0;
            } else if (Accept("<", "<")) {
                value = value < Shift() ? 1 : 0;
            } else if (Accept(">", ">")) {
                value = value > Shift() ? 1 : 0;
            } else {
                break;
            }
        }
        return value;
    }

    std::int64_t Shift() {
        std::int64_t value = Additive();
        while (m_error.empty()) {
            const bool left = Accept("<<");
            if (!left && !Accept(">>")) {
                break;
            }
            const std::int64_t count = Additive();
            // Shifting a 64-bit value by a negative count or by 64 or more is undefined in C++.
            if (count < 0 || count > 63) {
                Fail("shift count out of range in #if expression");
                return 0;
            }
            // The left shift goes through unsigned so that bits may reach the sign: "1 << 63"
            // gives the smallest value.
            value = left ? Wrap(static_cast<std::uint64_t>(value) << count) : value >> count;
        }
        return value;
    }

    // The loop groups to the left: "10 - 4 - 3" is 3, not 9. Sums are formed unsigned, where
    // overflow wraps.
    std::int64_t Additive() {
        std::int64_t value = Multiplicative();
        while (m_error.empty()) {
            if (Accept("+")) {
                value = Wrap(static_cast<std::uint64_t>(value) +
                             static_cast<std::uint64_t>(Multiplicative()));
            } else if (Accept("-")) {
                value = Wrap(static_cast<std::uint64_t>(value) -
                             static_cast<std::uint64_t>(Multiplicative()));
            } else {
                break;
            }
        }
        return value;
    }

    std::int64_t Multiplicative() {
        std::int64_t value = Unary();
        while (m_error.empty()) {
            const bool multiply = Accept("*");
            const bool divide = !multiply && Accept("/");
            const bool remainder = !multiply && !divide && Accept("%");
            if (!multiply && !divide && !remainder) {
                break;
            }
            const std::int64_t right = Unary();
            if (multiply) {
                value = Wrap(static_cast<std::uint64_t>(value) * static_cast<std::uint64_t>(right));
            } else if (right == 0) {
                // A failed operand also arrives here as 0, but Fail keeps the earlier message.
                Fail("division by zero in #if expression");
                return 0;
            } else if (right == -1) {
                // The one quotient that overflows: the negation wraps instead.
                value = divide ? Wrap(0 - static_cast<std::uint64_t>(value)) : 0;
            } else {
                // Rounds toward zero: -7 / 2 is -3 and -7 % 2 is -1.
                value = divide ? value / right : value % right;
            }
        }
        return value;
    }

    // Recurses for stacked prefix operators, so "- -5" is 5 and each operator adds a nesting
    // level.
    std::int64_t Unary() {
        if (!Nest()) {
            return 0;
        }
        std::int64_t value = 0;
        if (Accept("!", "=")) {
            value = Unary() == 0 ? 1 : 0;
        } else if (Accept("~")) {
            value = ~Unary();
        } else if (Accept("-")) {
            // Negating in unsigned arithmetic keeps the smallest value defined; it maps to itself.
            value = Wrap(0 - static_cast<std::uint64_t>(Unary()));
        } else if (Accept("+")) {
            value = Unary();
        } else {
            value = Primary();
        }
        Unnest();
        return value;
    }

    std::int64_t Primary() {
        SkipSpace();
        if (Accept("(")) {
            // Starts again at the loosest level, so any operator may stand inside parentheses.
            const std::int64_t value = Conditional();
            if (!Accept(")")) {
                Fail("missing ')' in #if expression");
            }
            return value;
        }
        if (m_at >= m_text.size()) {
            Fail("missing operand in #if expression");
            return 0;
        }
        const char first = m_text[m_at];
        if (std::isdigit(static_cast<unsigned char>(first))) {
            return Number();
        }
        if (std::isalpha(static_cast<unsigned char>(first)) || first == '_') {
            // A name that no macro replaced counts 0.
            while (
                m_at < m_text.size() &&
                (std::isalnum(static_cast<unsigned char>(m_text[m_at])) || m_text[m_at] == '_')) {
                ++m_at;
            }
            return 0;
        }
        Fail("unexpected '" + std::string(1, first) + "' in #if expression");
        return 0;
    }

    // The prefix picks the base: "10" is 10, "010" is 8 and "0x10" is 16. The caller has checked
    // that a digit is at the cursor.
    std::int64_t Number() {
        std::uint64_t base = 10;
        if (m_text[m_at] == '0') {
            base = 8;
            // The leading 0 may be the whole number; the digit loop then takes nothing and the
            // value stays 0.
            ++m_at;
            if (m_at < m_text.size() && (m_text[m_at] == 'x' || m_text[m_at] == 'X')) {
                base = 16;
                ++m_at;
            }
        }
        std::uint64_t value = 0;
        while (m_at < m_text.size()) {
            const char c =
                static_cast<char>(std::tolower(static_cast<unsigned char>(m_text[m_at])));
            std::uint64_t digit = 0;
            if (c >= '0' && c <= '9') {
                digit = static_cast<std::uint64_t>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                digit = static_cast<std::uint64_t>(c - 'a' + 10);
            } else {
                break;
            }
            // Letters a to f count as digits in each base, so both "09" and "12a" fail here.
            if (digit >= base) {
                if (base == 16 || c > 'f') {
                    break;
                }
                Fail("invalid digit in #if expression");
                return 0;
            }
            // Unsigned, so a number beyond 64 bits wraps.
            value = value * base + digit;
            ++m_at;
        }
        // Suffixes are skipped and do not affect the value.
        while (m_at < m_text.size() && (m_text[m_at] == 'u' || m_text[m_at] == 'U' ||
                                        m_text[m_at] == 'l' || m_text[m_at] == 'L')) {
            ++m_at;
        }
        // Catches what is glued to the number, such as the 'g' in "12g".
        if (m_at < m_text.size() &&
            (std::isalnum(static_cast<unsigned char>(m_text[m_at])) || m_text[m_at] == '_')) {
            Fail("invalid number in #if expression");
            return 0;
        }
        // Values above the signed maximum turn negative: 0xFFFFFFFFFFFFFFFF becomes -1.
        return Wrap(value);
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    unsigned m_depth = 0;
    std::string m_error;
};

} // namespace

bool EvaluateExpression(std::string_view text, std::int64_t& value, std::string& error) {
    ExpressionParser parser(text);
    return parser.Parse(value, error);
}

} // namespace d3dx9
