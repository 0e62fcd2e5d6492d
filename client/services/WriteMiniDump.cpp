/*
 * Loads the debug-help library at run time, creates the dump file, lets MiniDumpWriteDump fill it
 * and logs one line on the outcome. Each step runs only when the one before it succeeded, and
 * message carries the outcome to the log call at the end. Only a library that does not load logs
 * and returns early, as nothing is held by then.
 */
#include "client/services/WriteMiniDump.h"

#include "client/services/CrashLog.h"
#include "platform/dump/DbgHelp.h"
#include "platform/dump/DumpFile.h"
#include "platform/dump/ModuleInfo.h"
#include "platform/dump/ProcessMemory.h"
#include "platform/dump/SafeFormat.h"
#include "platform/system/CriticalSection.h"
#include "platform/system/DynamicLibrary.h"

namespace {

// Replaces the file name of path (after its last '\' or '/') with name, cut to the room.
void ReplaceFileName(char* path, DWORD size, const char* name) {
    // end becomes the index after the last separator, 8 for "C:\game\a.exe"; without a separator
    // it stays 0 and the whole text is replaced.
    DWORD end = 0;
    for (DWORD i = 0; path[i] != '\0'; i++) {
        if (path[i] == '\\' || path[i] == '/') {
            end = i + 1;
        }
    }
    // The test end + 1 < size keeps one byte for the terminator, so a long directory cuts the name
    // short instead of overrunning path.
    for (const char* c = name; *c != '\0' && end + 1 < size; c++) {
        path[end++] = *c;
    }
    path[end] = '\0';
}

} // namespace

bool WriteMiniDump(const char* path, EXCEPTION_POINTERS* pointers) {
    char libraryPath[MAX_PATH];
    HMODULE library = nullptr;
    if (GetModuleFileNameA(nullptr, libraryPath, MAX_PATH) != 0) {
        ReplaceFileName(libraryPath, MAX_PATH, "DBGHELP.DLL");
        library = LoadLibraryA(libraryPath);
    }
    if (library == nullptr) {
        library = LoadLibraryA("DBGHELP.DLL");
    }
    if (library == nullptr) {
        CrashLog("%s\n", "DBGHELP.DLL not found");
        return false;
    }
    char message[MAX_PATH + 64];
    bool result = false;
    const auto writeDump =
        reinterpret_cast<MINIDUMPWRITEDUMP>(GetProcAddress(library, "MiniDumpWriteDump"));
    if (writeDump == nullptr) {
        dump::FormatText(message, sizeof(message), "DBGHELP.DLL too old");
    } else {
        HANDLE file = dump::CreateFileA(path, dump::GENERIC_WRITE, dump::FILE_SHARE_WRITE, nullptr,
                                        dump::CREATE_ALWAYS, dump::FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == dump::INVALID_HANDLE_VALUE) {
            dump::FormatText(message, sizeof(message), "Failed to create dump file '%s' (error %d)",
                             path, static_cast<int>(dump::GetLastError()));
        } else {
            // FALSE tells the library that pointers is an address in this process, the one being
            // dumped.
            MINIDUMP_EXCEPTION_INFORMATION information{GetCurrentThreadId(), pointers, FALSE};
            if (writeDump(GetCurrentProcess(), GetCurrentProcessId(), file, MiniDumpNormal,
                          &information, nullptr, nullptr) != FALSE) {
                dump::FormatText(message, sizeof(message), "Saved dump file to '%s'", path);
                result = true;
            } else {
                // The error code is read before CloseHandle, FreeLibrary and the log call, which
                // may replace it.
                dump::FormatText(message, sizeof(message),
                                 "Failed to save dump file to '%s' (error %d)", path,
                                 static_cast<int>(dump::GetLastError()));
            }
            dump::CloseHandle(file);
        }
    }
    FreeLibrary(library);
    CrashLog("%s\n", message);
    return result;
}
