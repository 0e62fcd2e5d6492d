#pragma once

// The folder of the running program, which every client directory hangs off. The folder keeps
// its trailing separator, so that a file name joins straight onto it.

#include <cstddef>

// The room of the folder and file name texts, terminator included (Windows' MAX_PATH).
inline constexpr std::size_t kExecutablePathSize = 260;

class ExecutablePath {
public:
    // ExecutablePath
    //   The running program's folder with a backslash after it; the file name stays empty, as
    //   the platform gives the folder only. An unknown folder is empty.
    ExecutablePath();

    // ExecutablePath
    //   Splits a full program path, as GetModuleFileNameA gave it, after its last '\' or '/':
    //   the folder keeps that separator, the file name is the rest. Null reads as empty; a text
    //   too long for its field is cut at the field's end.
    explicit ExecutablePath(const char* modulePath);

    // Join
    //   The folder followed by name (null reads as empty) in the work buffer, overwritten by the
    //   next Join; a text that does not fit is cut at the buffer's end.
    char* Join(const char* name);

    // GetFolder
    //   The folder with its trailing separator; empty when unknown.
    const char* GetFolder() const { return m_folder; }

    // GetFileName
    //   The program's base name with its extension; empty when unknown.
    const char* GetFileName() const { return m_fileName; }

private:
    void Split(const char* modulePath);

    char m_folder[kExecutablePathSize];
    char m_workBuffer[2 * kExecutablePathSize - 4];
    char m_fileName[kExecutablePathSize];
};
