#include "client/services/TempFormat.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

namespace {

char g_ring[kTempFormatBufferCount][kTempFormatBufferSize];
std::uint32_t g_calls = 0;

} // namespace

char* TempFormat(const char* format, ...) {
    const std::uint32_t call = g_calls++;
    if (format == nullptr) {
        return g_ring[call % 2];
    }
    char* buffer = g_ring[call % kTempFormatBufferCount];
    va_list arguments;
    va_start(arguments, format);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // vsnprintf cuts at the buffer's end and always terminates.
    std::vsnprintf(buffer, kTempFormatBufferSize, format, arguments);
#pragma GCC diagnostic pop
    va_end(arguments);
    return buffer;
}
