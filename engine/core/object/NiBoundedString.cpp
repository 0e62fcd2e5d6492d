/*
 * Formats, copies and appends text within a target size given by the caller, and copies memory
 * under the same kind of limit. The text functions return early for size 0, because their last
 * step writes index size - 1, which would wrap around. BoundedSprintf only packs its arguments for
 * BoundedVsprintf, and BoundedMemcpy checks the size before it calls NiMemcpy.
 */
#include "engine/core/object/NiBoundedString.h"

#include <cstdio>
#include <cstring>

int BoundedSprintf(char* pcDest, std::size_t uiDestSize, const char* pcFormat, ...) {
    va_list kArgs;
    va_start(kArgs, pcFormat);
    const int iResult = BoundedVsprintf(pcDest, uiDestSize, pcFormat, kArgs);
    va_end(kArgs);
    return iResult;
}

int BoundedVsprintf(char* pcDest, std::size_t uiDestSize, const char* pcFormat, va_list kArgs) {
    if (uiDestSize == 0) {
        return 1;
    }
    const int iLength = std::vsnprintf(pcDest, uiDestSize, pcFormat, kArgs);
    pcDest[uiDestSize - 1] = '\0';
    if (iLength < 0) {
        return -1;
    }
    // vsnprintf returns the full length the text needs, even when it cuts it. With a size of 4,
    // "abc" returns 3, "abcd" returns 4 and "abcde" returns -1; the last two both leave "abc".
    const auto uiLength = static_cast<std::size_t>(iLength);
    if (uiLength < uiDestSize) {
        return iLength;
    }
    // The platform formatter this replaces filled the buffer without a NUL and said so by
    // returning the size for an exact fit and -1 beyond.
    return uiLength == uiDestSize ? iLength : -1;
}

char* BoundedStrcpy(char* pcDest, std::size_t uiDestSize, const char* pcSrc) {
    if (uiDestSize == 0) {
        return pcDest;
    }
    // The scan stops at uiDestSize, so a longer source is never read beyond the bytes that can be
    // copied.
    const std::size_t uiLength = strnlen(pcSrc, uiDestSize);
    std::memcpy(pcDest, pcSrc, uiLength < uiDestSize ? uiLength + 1 : uiDestSize);
    pcDest[uiDestSize - 1] = '\0';
    return pcDest;
}

char* BoundedStrncpy(char* pcDest, std::size_t uiDestSize, const char* pcSrc, std::size_t uiCount) {
    if (uiDestSize == 0) {
        return pcDest;
    }
    const std::size_t uiMax = uiCount < uiDestSize ? uiCount : uiDestSize;
    const std::size_t uiLength = strnlen(pcSrc, uiMax);
    std::memcpy(pcDest, pcSrc, uiLength);
    // With size 8, uiCount 5 and "ab", this clears bytes 2 to 4; bytes 5 and 6 keep their old
    // content.
    std::memset(pcDest + uiLength, 0, uiMax - uiLength);
    pcDest[uiDestSize - 1] = '\0';
    return pcDest;
}

char* BoundedStrcat(char* pcDest, std::size_t uiDestSize, const char* pcSrc) {
    if (uiDestSize == 0) {
        return pcDest;
    }
    // Bounded scan: the text in pcDest may already have no NUL within the size.
    const std::size_t uiLength = strnlen(pcDest, uiDestSize);
    if (uiLength + 1 < uiDestSize) {
        // One byte is held back for the NUL: with size 8 and "abcde" in place, the room is 2, so
        // appending "xyz" gives "abcdexy".
        const std::size_t uiRoom = uiDestSize - uiLength - 1;
        const std::size_t uiAppend = strnlen(pcSrc, uiRoom);
        std::memcpy(pcDest + uiLength, pcSrc, uiAppend);
        pcDest[uiLength + uiAppend] = '\0';
    }
    pcDest[uiDestSize - 1] = '\0';
    return pcDest;
}

int BoundedMemcpy(void* pvDest, std::size_t uiDestSize, const void* pvSrc, std::size_t uiCount) {
    if (uiDestSize < uiCount) {
        return -1;
    }
    return NiMemcpy(pvDest, pvSrc, uiCount);
}

int NiMemcpy(void* pvDest, const void* pvSrc, std::size_t uiCount) {
    // memcpy with null pointers is undefined even for 0 bytes.
    if (uiCount) {
        std::memcpy(pvDest, pvSrc, uiCount);
    }
    return 0;
}
