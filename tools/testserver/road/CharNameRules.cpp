/*
 * Checks a fixed-size name field: 4 or more letters, digits or underscores, then only zeros to the
 * end.
 */
#include "tools/testserver/road/CharNameRules.h"

namespace {

constexpr std::size_t kMinNameLength = 4;

bool IsNameByte(std::uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

bool IsValidCharName(const CharName& name) {
    std::size_t length = 0;
    while (length < name.size() && name[length] != 0) {
        if (!IsNameByte(name[length])) {
            return false;
        }
        length++;
    }
    // Anything after the first zero makes the name invalid; a name that fills the field skips this
    // loop.
    for (std::size_t i = length; i < name.size(); i++) {
        if (name[i] != 0) {
            return false;
        }
    }
    return length >= kMinNameLength;
}
