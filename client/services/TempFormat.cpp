#include "client/services/TempFormat.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

char g_ring[kTempFormatBufferCount][kTempFormatBufferSize];
std::uint32_t g_calls = 0;

// TranslateI64
//   The format with the 64-bit length "I64" of the game's texts ("%I64d", "%-10I64u") written
//   as the C library's "ll"; false (kOut untouched) when the format has none. "%%" stays a
//   literal percent sign.
bool TranslateI64(const char* pcFormat, std::string& kOut) {
    if (std::strstr(pcFormat, "I64") == nullptr) {
        return false;
    }
    std::string kText;
    bool bTranslated = false;
    for (const char* pc = pcFormat; *pc != '\0';) {
        if (*pc != '%') {
            kText += *pc++;
            continue;
        }
        kText += *pc++;
        if (*pc == '%') {
            kText += *pc++;
            continue;
        }
        while (*pc != '\0' && std::strchr("-+ #0123456789.*", *pc) != nullptr) {
            kText += *pc++;
        }
        if (std::strncmp(pc, "I64", 3) == 0) {
            kText += "ll";
            pc += 3;
            bTranslated = true;
        }
    }
    if (!bTranslated) {
        return false;
    }
    kOut = kText;
    return true;
}

} // namespace

char* TempFormat(const char* format, ...) {
    const std::uint32_t call = g_calls++;
    if (format == nullptr) {
        return g_ring[call % 2];
    }
    char* buffer = g_ring[call % kTempFormatBufferCount];
    // The game's texts write 64-bit arguments as "%I64d", which the C library reads as a
    // flag and a width: those take the C library's length instead.
    std::string translated;
    if (TranslateI64(format, translated)) {
        format = translated.c_str();
    }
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
