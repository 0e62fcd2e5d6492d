/*
 * Cuts a program path into a folder that keeps its trailing separator and a file name, and lets
 * Join put other names behind that folder in one reused buffer.
 */
#include "client/services/ExecutablePath.h"

#include <cstring>
#include <string>

#include "engine/core/object/NiBoundedString.h"
#include "platform/system/ClientPath.h"

ExecutablePath::ExecutablePath() : m_folder{}, m_workBuffer{}, m_fileName{} {
    // GetExecutableFolder stands in for GetModuleFileNameA; it gives no file name.
    const std::string folder = GetExecutableFolder();
    if (!folder.empty()) {
        // The added backslash is the text's last separator, so Split finds nothing behind it and
        // leaves the file name empty.
        Split((folder + "\\").c_str());
    }
}

ExecutablePath::ExecutablePath(const char* modulePath) : m_folder{}, m_workBuffer{}, m_fileName{} {
    if (modulePath != nullptr) {
        Split(modulePath);
    }
}

void ExecutablePath::Split(const char* modulePath) {
    const char* lastSeparator = nullptr;
    for (const char* c = modulePath; *c != '\0'; c++) {
        if (*c == '\\' || *c == '/') {
            lastSeparator = c;
        }
    }
    // Without a separator the whole text is the file name and the folder length is 0;
    // "C:\Game\a.exe" gives 8 folder bytes and "a.exe".
    const char* name = lastSeparator != nullptr ? lastSeparator + 1 : modulePath;
    BoundedStrcpy(m_fileName, sizeof(m_fileName), name);
    const auto folderLength = static_cast<std::size_t>(name - modulePath);
    const std::size_t kept = folderLength < sizeof(m_folder) ? folderLength : sizeof(m_folder) - 1;
    std::memcpy(m_folder, modulePath, kept);
    m_folder[kept] = '\0';
}

char* ExecutablePath::Join(const char* name) {
    BoundedStrcpy(m_workBuffer, sizeof(m_workBuffer), m_folder);
    BoundedStrcat(m_workBuffer, sizeof(m_workBuffer), name != nullptr ? name : "");
    return m_workBuffer;
}
