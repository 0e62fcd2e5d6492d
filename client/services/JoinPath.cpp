#include "client/services/JoinPath.h"

#include <cstring>

namespace {

char g_joinBuffer[kJoinPathBufferSize];

// Appends what fits of text to the length characters of target; false when some did not.
bool Append(char* target, std::size_t& length, const char* text) {
    const std::size_t room = kJoinPathBufferSize - 1 - length;
    const std::size_t wanted = strnlen(text, room + 1);
    const std::size_t taken = wanted < room ? wanted : room;
    std::memcpy(target + length, text, taken);
    length += taken;
    return taken == wanted;
}

} // namespace

char* JoinPath(const char* directory, const char* name, bool* cut) {
    // Built apart first, so that an earlier result passed back in stays readable.
    char joined[kJoinPathBufferSize];
    std::size_t length = 0;
    bool whole = Append(joined, length, directory != nullptr ? directory : "");
    whole = Append(joined, length, name != nullptr ? name : "") && whole;
    joined[length] = '\0';
    std::memcpy(g_joinBuffer, joined, length + 1);
    if (cut != nullptr) {
        *cut = !whole;
    }
    return g_joinBuffer;
}
