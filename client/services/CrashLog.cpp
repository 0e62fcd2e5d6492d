#include "client/services/CrashLog.h"

#include <cstdarg>
#include <cstring>

#include "platform/dump/DumpFile.h"
#include "platform/dump/SafeFormat.h"

namespace {

char g_crashLogFile[kCrashLogPathSize];
CrashLogListener* g_logListener = nullptr;
char g_logLine[kCrashLogLineSize];

} // namespace

void SetCrashLogFile(const char* path) {
    std::size_t length = 0;
    if (path != nullptr) {
        while (path[length] != '\0' && length + 1 < sizeof(g_crashLogFile)) {
            g_crashLogFile[length] = path[length];
            length++;
        }
    }
    g_crashLogFile[length] = '\0';
}

const char* GetCrashLogFile() {
    return g_crashLogFile;
}

void SetCrashLogListener(CrashLogListener* listener) {
    g_logListener = listener;
}

void CrashLog(const char* format, ...) {
    if (g_crashLogFile[0] == '\0') {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    std::size_t length = dump::FormatTextV(g_logLine, sizeof(g_logLine), format, arguments);
    va_end(arguments);
    if (length == 0 || g_logLine[length - 1] != '\n') {
        if (length + 1 >= sizeof(g_logLine)) {
            length--;
        }
        g_logLine[length++] = '\n';
        g_logLine[length] = '\0';
    }
    HANDLE file = dump::CreateFileA(g_crashLogFile, dump::FILE_APPEND_DATA,
                                    dump::FILE_SHARE_READ | dump::FILE_SHARE_WRITE, nullptr,
                                    dump::OPEN_ALWAYS, dump::FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != dump::INVALID_HANDLE_VALUE) {
        dump::WriteFile(file, g_logLine, static_cast<DWORD>(length), nullptr, nullptr);
        dump::CloseHandle(file);
    }
    if (g_logListener != nullptr) {
        g_logListener->OnCrashLogLine(g_logLine);
    }
}
