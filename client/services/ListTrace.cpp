/*
 * Formats into a fixed stack buffer, where vsnprintf cuts a longer line and still terminates it,
 * then sends it on.
 */
#include "client/services/ListTrace.h"

#include <cstdarg>
#include <cstdio>

#include "platform/system/DebugOutput.h"

void TraceListCut(const char* pcFormat, ...) {
    char acLine[128];
    va_list kArgs;
    va_start(kArgs, pcFormat);
    std::vsnprintf(acLine, sizeof(acLine), pcFormat, kArgs);
    va_end(kArgs);
    OutputDebugStringA(acLine);
}
