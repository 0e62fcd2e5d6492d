/*
 * Turns a text description into calls on a TableWriter, one line at a time. ReadTableDescription
 * cuts out each line, Tokenise splits it into tokens and ReadStatement chooses the action by the
 * first token; the values of a row go through AddValue into a TableRecord. The first failure ends
 * the reading: its reason travels up in why, and the line number is put in front at the top. The
 * columns live in the writer, so rows are checked against what earlier lines have already added
 * there.
 */
#include "tools/tablewriter/ReadTableDescription.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tools/tablewriter/TableWriter.h"

namespace {

struct Token {
    std::string text;
    // Tokenise strips the quotes, so this flag is what lets AddValue refuse a quoted token for a
    // numeric column.
    bool quoted = false;
};

// Gives -1 for any other character, which callers test as a negative result. ParseInteger uses it
// for decimal numbers too, by comparing the digit with its base.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The carriage return counts as blank so that a line ending in \r\n reads like one ending in \n.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Splits a line into tokens, dropping a comment; false with why for a broken quote.
bool Tokenise(std::string_view line, std::vector<Token>& tokens, std::string& why) {
    std::size_t i = 0;
    while (i < line.size()) {
        if (IsBlank(line[i])) {
            i++;
            continue;
        }
        if (line[i] == '#') {
            break;
        }
        Token token;
        if (line[i] != '"') {
            // A bare word runs to the next blank or #, so a quote inside it is an ordinary
            // character, and a#b gives the token a followed by a comment.
            while (i < line.size() && !IsBlank(line[i]) && line[i] != '#') {
                token.text += line[i++];
            }
            tokens.push_back(token);
            continue;
        }
        token.quoted = true;
        i++;
        bool closed = false;
        while (i < line.size()) {
            const char c = line[i++];
            if (c == '"') {
                closed = true;
                break;
            }
            if (c != '\\') {
                token.text += c;
                continue;
            }
            // A backslash at the very end of the line leaves closed false, so the line is reported
            // as lacking its closing quote.
            if (i >= line.size()) {
                break;
            }
            const char escaped = line[i++];
            if (escaped == '"' || escaped == '\\') {
                token.text += escaped;
            } else if (escaped == 'x' && i + 1 < line.size() && HexDigit(line[i]) >= 0 &&
                       HexDigit(line[i + 1]) >= 0) {
                // Both digits are known to exist and to be valid here: \xB0 gives 11 * 16 + 0 =
                // 176, stored as one byte.
                token.text += static_cast<char>(HexDigit(line[i]) * 16 + HexDigit(line[i + 1]));
                i += 2;
            } else {
                why = "unknown escape in a text";
                return false;
            }
        }
        if (!closed) {
            why = "text without its closing quote";
            return false;
        }
        // An empty quoted text is still added as a token, so it counts as a value of a row. No
        // blank is needed after the closing quote: "a"b gives two tokens.
        tokens.push_back(token);
    }
    return true;
}

// Reads a whole token as a number in [low, high]; false otherwise.
bool ParseInteger(const std::string& text, long long low, long long high, long long& value) {
    if (text.empty()) {
        return false;
    }
    const bool negative = text[0] == '-';
    std::string_view digits(text);
    digits.remove_prefix(negative ? 1 : 0);
    int base = 10;
    // The sign is already gone, so -0x10 reads as -16. A bare 0x is too short for this branch,
    // stays decimal and fails at the x.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    }
    if (digits.empty() || digits.size() > 20) {
        return false;
    }
    unsigned long long magnitude = 0;
    for (const char c : digits) {
        const int digit = HexDigit(c);
        if (digit < 0 || digit >= base) {
            return false;
        }
        magnitude = magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        // Testing after each digit keeps magnitude below 2^32 before the next multiplication, so
        // the 64-bit arithmetic cannot overflow and the negation below fits a long long.
        if (magnitude > 0xFFFFFFFFull) {
            return false;
        }
    }
    const auto signedValue =
        negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    if (signedValue < low || signedValue > high) {
        return false;
    }
    // value is written only on success; AddValue relies on its own 0 staying in place after a
    // failure.
    value = signedValue;
    return true;
}

bool ParseFloat(const std::string& text, float& value) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it, so an old value would make a good
    // number fail.
    errno = 0;
    const float parsed = std::strtof(text.c_str(), &end);
    // Each test stops a different input: the end pointer refuses 1.5x, errno refuses 1e99, and
    // isfinite refuses the words inf and nan, which strtof accepts.
    if (end != text.c_str() + text.size() || errno != 0 || !std::isfinite(parsed)) {
        return false;
    }
    value = parsed;
    return true;
}

bool ParseType(const std::string& text, TableColumnType& type, std::uint32_t& width) {
    struct Fixed {
        const char* name;
        TableColumnType type;
        std::uint32_t width;
    };
    static constexpr Fixed kFixed[] = {
        {"u8", TableColumnType::U8, 1},   {"u16", TableColumnType::U16, 2},
        {"u32", TableColumnType::U32, 4}, {"i8", TableColumnType::I8, 1},
        {"i16", TableColumnType::I16, 2}, {"i32", TableColumnType::I32, 4},
        {"f32", TableColumnType::F32, 4},
    };
    for (const Fixed& fixed : kFixed) {
        if (text == fixed.name) {
            type = fixed.type;
            width = fixed.width;
            return true;
        }
    }
    const std::string prefix = "text:";
    long long textWidth = 0;
    // The prefix is compared first because substr throws when the text is shorter than the prefix.
    // The width must lie in 1 to 65533, so text:0 and a bare text: both fail.
    if (text.compare(0, prefix.size(), prefix) != 0 ||
        !ParseInteger(text.substr(prefix.size()), 1,
                      static_cast<long long>(TableWriter::kMaxRecordDataSize), textWidth)) {
        return false;
    }
    type = TableColumnType::Text;
    width = static_cast<std::uint32_t>(textWidth);
    return true;
}

// Appends one value of column to record; false with why when it does not suit the column.
bool AddValue(const TableColumn& column, const Token& token, TableRecord& record,
              std::string& why) {
    // A value that fails its check is still appended, as 0 or as an empty text; the false result
    // makes ReadStatement drop the whole record.
    long long value = 0;
    bool ok = true;
    switch (column.type) {
    case TableColumnType::U8:
        ok = !token.quoted && ParseInteger(token.text, 0, 0xFF, value);
        record.U8(static_cast<std::uint8_t>(value));
        break;
    case TableColumnType::U16:
        ok = !token.quoted && ParseInteger(token.text, 0, 0xFFFF, value);
        record.U16(static_cast<std::uint16_t>(value));
        break;
    case TableColumnType::U32:
        ok = !token.quoted && ParseInteger(token.text, 0, 0xFFFFFFFFll, value);
        record.U32(static_cast<std::uint32_t>(value));
        break;
    case TableColumnType::I8:
        ok = !token.quoted && ParseInteger(token.text, INT8_MIN, INT8_MAX, value);
        record.I8(static_cast<std::int8_t>(value));
        break;
    case TableColumnType::I16:
        ok = !token.quoted && ParseInteger(token.text, INT16_MIN, INT16_MAX, value);
        record.I16(static_cast<std::int16_t>(value));
        break;
    case TableColumnType::I32:
        ok = !token.quoted && ParseInteger(token.text, INT32_MIN, INT32_MAX, value);
        record.I32(static_cast<std::int32_t>(value));
        break;
    case TableColumnType::F32: {
        float number = 0.0f;
        ok = !token.quoted && ParseFloat(token.text, number);
        record.Float(number);
        break;
    }
    case TableColumnType::Text:
        // The length is counted in bytes after the escapes are resolved, and a text of exactly the
        // column's width fits. Bare and quoted tokens are both accepted.
        ok = token.text.size() <= column.width;
        record.Text(ok ? token.text : std::string(), column.width);
        break;
    }
    if (!ok) {
        why = "value \"" + token.text + "\" does not suit column " + column.name;
    }
    return ok;
}

// tokens must hold at least the keyword; the caller passes over blank and comment lines.
bool ReadStatement(const std::vector<Token>& tokens, TableWriter& writer, std::string& why) {
    const std::string& keyword = tokens[0].text;
    const std::size_t values = tokens.size() - 1;
    long long number = 0;
    if (keyword == "version" || keyword == "recordsize") {
        if (values != 1 || !ParseInteger(tokens[1].text, 0, 0xFFFFFFFFll, number)) {
            why = keyword + " takes one number";
            return false;
        }
        if (keyword == "version") {
            writer.SetVersion(static_cast<std::uint32_t>(number));
        } else {
            writer.SetRecordSize(static_cast<std::uint32_t>(number));
        }
        return true;
    }
    if (keyword == "scrambled") {
        // The keyword alone means yes. Two or more values also leave setting at yes, so the test
        // of values below is what refuses them.
        const std::string setting = values == 1 ? tokens[1].text : "yes";
        if (values > 1 ||
            (setting != "yes" && setting != "no" && setting != "1" && setting != "0")) {
            why = "scrambled takes yes, no, 1 or 0";
            return false;
        }
        writer.SetScrambled(setting == "yes" || setting == "1");
        return true;
    }
    if (keyword == "column") {
        TableColumnType type = TableColumnType::U8;
        std::uint32_t width = 0;
        if (values != 2 || !ParseType(tokens[2].text, type, width)) {
            why = "column takes a name and a type";
            return false;
        }
        // Rows already stored were checked against the columns of that time, and a later column
        // would describe a field they do not have.
        if (writer.GetRecordCount() > 0) {
            why = "columns come before the rows";
            return false;
        }
        if (!writer.AddColumn(tokens[1].text, type, width)) {
            why = "column name longer than 47 bytes";
            return false;
        }
        return true;
    }
    if (keyword == "row") {
        const std::vector<TableColumn>& columns = writer.GetColumns();
        // With no column declared, a row without values passes and adds an empty record.
        if (values != columns.size()) {
            why = "row has " + std::to_string(values) + " values for " +
                  std::to_string(columns.size()) + " columns";
            return false;
        }
        TableRecord record;
        for (std::size_t i = 0; i < columns.size(); i++) {
            // tokens[0] is the keyword, so the value of column i is token i + 1.
            if (!AddValue(columns[i], tokens[i + 1], record, why)) {
                return false;
            }
        }
        // The limit is on the row as a whole: a text of 65533 bytes and a u8 each suit their
        // columns but make 65534 bytes together.
        if (!writer.AddRecord(record)) {
            why = "row longer than a record can be";
            return false;
        }
        return true;
    }
    why = "unknown statement \"" + keyword + "\"";
    return false;
}

} // namespace

bool ReadTableDescription(std::string_view text, TableWriter& writer, std::string& error) {
    error.clear();
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // A last line without a newline takes all that is left, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counted before parsing, so numbers start at 1 and blank or comment lines are included.
        lineNumber++;

        std::vector<Token> tokens;
        std::string why;
        if (!Tokenise(line, tokens, why) ||
            (!tokens.empty() && !ReadStatement(tokens, writer, why))) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return false;
        }
    }
    return true;
}
