/*
 * Expands the arguments into a stack buffer, cutting longer text, and returns without output.
 */
#include "engine/app/NiInputTrace.h"

#include <cstdarg>
#include <cstdio>

void NiInputTrace(const char* pcFormat, ...) {
    char acLine[2048];
    va_list kArgs;
    va_start(kArgs, pcFormat);
    std::vsnprintf(acLine, sizeof(acLine), pcFormat, kArgs);
    va_end(kArgs);
}
