/*
 * Formats the cause first, then builds one line with the path and sends it to the debugger output.
 */
#include "client/services/TableLoadReport.h"

#include <cstdarg>
#include <cstdio>

#include "platform/system/DebugOutput.h"

void ReportTableLoadFailure(const char* path, const char* format, ...) {
    char cause[kTableLoadCauseSize] = {};
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(cause, sizeof(cause), format, arguments);
    va_end(arguments);
    char line[kTableLoadCauseSize + 512] = {};
    const int length = std::snprintf(line, sizeof(line), "Table not loaded: %s: %s\n",
                                     path != nullptr ? path : "(no path)", cause);
    // snprintf returns the length it wanted, so 672 or more means the 672-byte buffer cut the
    // text; index 671 keeps the terminator and 670 takes the newline.
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof(line)) {
        line[sizeof(line) - 2] = '\n'; // a cut line still ends as a line
    }
    OutputDebugStringA(line);
}
