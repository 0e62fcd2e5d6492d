/*
 * Splits the text into lines, blanks the comments of each and then looks for a quoted include in
 * what is left. One flag lives across the lines, so they have to go through in order from the top:
 * a block comment opened on one line hides the includes on the next ones until it closes.
 */
#include "tools/includeguard/QuotedIncludes.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// The line with its comments blanked out; inComment carries an open /* */ comment from one
// line to the next.
std::string BlankComments(std::string_view line, bool& inComment) {
    std::string code(line);
    std::size_t i = 0;
    while (i < code.size()) {
        const bool pairFollows = i + 1 < code.size();
        if (inComment) {
            if (pairFollows && code[i] == '*' && code[i + 1] == '/') {
                code[i + 1] = ' ';
                inComment = false;
            }
            code[i++] = ' ';
        } else if (pairFollows && code[i] == '/' && code[i + 1] == '/') {
            code.replace(i, std::string::npos, code.size() - i, ' ');
            break;
        } else if (pairFollows && code[i] == '/' && code[i + 1] == '*') {
            code[i++] = ' ';
            code[i++] = ' ';
            inComment = true;
        } else if (code[i] == '"' || code[i] == '\'') {
            // A literal runs to its closing quote, or to the end of the line when it has none.
            const char quote = code[i++];
            while (i < code.size() && code[i] != quote) {
                // An escape takes its next character along, so \" does not end the literal; i may
                // pass the end, which the loop conditions allow for.
                i += code[i] == '\\' ? 2u : 1u;
            }
            i++;
        } else {
            i++;
        }
    }
    return code;
}

// Reads the quoted path of an #include "..." line into path; false for any other line.
bool ReadQuotedInclude(std::string_view code, std::string& path) {
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < code.size() && IsBlank(code[i])) {
            i++;
        }
    };
    skipBlanks();
    if (i == code.size() || code[i] != '#') {
        return false;
    }
    i++;
    skipBlanks();
    constexpr std::string_view kInclude = "include";
    if (code.substr(i, kInclude.size()) != kInclude) {
        return false;
    }
    i += kInclude.size();
    skipBlanks();
    if (i == code.size() || code[i] != '"') {
        return false;
    }
    const std::size_t close = code.find('"', i + 1);
    // An empty path, as in #include "", counts as no include.
    if (close == std::string_view::npos || close == i + 1) {
        return false;
    }
    path = std::string(code.substr(i + 1, close - i - 1));
    return true;
}

} // namespace

std::vector<QuotedInclude> FindQuotedIncludes(std::string_view text) {
    std::vector<QuotedInclude> found;
    bool inComment = false;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        lineNumber++;
        const std::string code = BlankComments(text.substr(start, end - start), inComment);
        start = end + 1;
        QuotedInclude include;
        if (ReadQuotedInclude(code, include.path)) {
            include.line = lineNumber;
            found.push_back(std::move(include));
        }
    }
    return found;
}
