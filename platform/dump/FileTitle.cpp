/*
 * Keeps only what follows the last separator of a path, copies it into the caller's buffer and
 * reports a cut through the return value.
 */
#include "platform/dump/FileTitle.h"

#include <cstddef>

short GetFileTitleA(LPCSTR path, LPSTR buffer, WORD size) {
    if (path == nullptr || buffer == nullptr || size == 0) {
        return -1;
    }
    const char* name = path;
    for (const char* c = path; *c != '\0'; c++) {
        if (*c == '\\' || *c == '/') {
            name = c + 1;
        }
    }
    if (*name == '\0') {
        return -1;
    }
    std::size_t length = 0;
    while (name[length] != '\0') {
        length++;
    }
    const std::size_t copied = length + 1 <= size ? length : size - 1u;
    for (std::size_t i = 0; i < copied; i++) {
        buffer[i] = name[i];
    }
    buffer[copied] = '\0';
    if (copied < length) {
        // A 9-character name with size 4 stores 3 characters and returns 10.
        return length + 1 > 0x7FFF ? static_cast<short>(0x7FFF) : static_cast<short>(length + 1);
    }
    return 0;
}
