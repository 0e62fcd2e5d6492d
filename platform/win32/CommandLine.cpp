/*
 * Joins the program's arguments into one line and keeps it in a static buffer, so the pointer
 * handed out stays usable between calls.
 */
#include "platform/win32/CommandLine.h"

#include <cstring>
#include <vector>

namespace {

// Starts as a lone NUL, so a caller that asks before any arguments are stored still gets a valid
// empty C string.
std::vector<char>& Text() {
    static std::vector<char> text(1, '\0');
    return text;
}

} // namespace

std::string JoinCommandLine(int argc, const char* const* argv) {
    std::string line;
    if (argv == nullptr) {
        return line;
    }
    for (int i = 0; i < argc; ++i) {
        const char* argument = argv[i] != nullptr ? argv[i] : "";
        if (i > 0) {
            line.push_back(' ');
        }
        const bool quoted = argument[0] == '\0' || std::strpbrk(argument, " \t") != nullptr;
        if (quoted) {
            line.push_back('"');
        }
        line.append(argument);
        if (quoted) {
            line.push_back('"');
        }
    }
    return line;
}

void SetProcessCommandLine(int argc, const char* const* argv) {
    const std::string line = JoinCommandLine(argc, argv);
    std::vector<char>& text = Text();
    text.assign(line.begin(), line.end());
    text.push_back('\0');
}

LPSTR GetCommandLineA() {
    return Text().data();
}
