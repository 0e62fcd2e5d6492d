/*
 * Builds label-prefixed or plain debug texts in heap arrays of a size the caller picks, with null
 * labels treated as empty.
 */
#include "engine/core/math/NiMathStrings.h"

#include <cstdarg>
#include <cstring>
#include <memory>

#include "engine/core/object/NiBoundedString.h"

std::size_t NiLabelLength(const char* pcLabel) {
    return pcLabel ? std::strlen(pcLabel) : 0;
}

const char* NiLabelText(const char* pcLabel) {
    return pcLabel ? pcLabel : "";
}

char* NiMakeSizedString(std::size_t uiSize, const char* pcFormat, ...) {
    if (uiSize == 0) {
        // Even an empty text needs one byte for its terminator.
        uiSize = 1;
    }
    // Owned here until release, so an exception while formatting cannot leak the array.
    std::unique_ptr<char[]> spText = std::make_unique<char[]>(uiSize);
    va_list kArgs;
    va_start(kArgs, pcFormat);
    BoundedVsprintf(spText.get(), uiSize, pcFormat, kArgs);
    va_end(kArgs);
    // Handed over whole: debug-string arrays hold plain new[] texts.
    return spText.release();
}
