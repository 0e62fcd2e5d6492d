/*
 * Collects shader files by extension and splits their paths into title and directory.
 * FindShaderFiles lists one folder and hands each entry to WalkEntry, which either adds a file
 * through AddShaderFileIfMatching or passes a folder to WalkDirectoryEntry, which calls
 * FindShaderFiles again. The caller's list is shared down the recursion and only appended to,
 * while the counts are summed on the way back up.
 */
#include "engine/shaders/nsb/ShaderFileSearch.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/renderer/shader/NiD3DUtility.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/FileSystem.h"

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// FileNameStart
//   The offset of the file name in kPath: just after the last separator or drive colon.
std::size_t FileNameStart(const std::string& kPath) {
    // In "shader\Water.NSB" the separator is at 6, so the name starts at 7; in "C:Water.NSB" the
    // colon puts it at 2. A path that ends in a separator gives its own length, an empty name.
    const std::size_t uiCut = kPath.find_last_of("\\/:");
    return uiCut == std::string::npos ? 0 : uiCut + 1;
}

bool EqualsIgnoringCase(const char* pcA, const char* pcB) {
    for (; *pcA != '\0' && *pcB != '\0'; pcA++, pcB++) {
        char cA = *pcA;
        char cB = *pcB;
        cA = (cA >= 'a' && cA <= 'z') ? static_cast<char>(cA - 'a' + 'A') : cA;
        cB = (cB >= 'a' && cB <= 'z') ? static_cast<char>(cB - 'a' + 'A') : cB;
        if (cA != cB) {
            return false;
        }
    }
    // The loop stops when either string ends, so this is true only if both ended together: ".NS"
    // against ".NSB" compares a terminator with 'B' and fails.
    return *pcA == *pcB;
}

// HasExtension
//   Whether the file name of kPath has pcExtension (from its last dot, dot included), letter
//   case aside.
bool HasExtension(const std::string& kPath, const char* pcExtension) {
    const std::size_t uiDot = kPath.find_last_of('.');
    // The dot must lie in the file name. "shader.old\Water" has its last dot at 6 but its name at
    // 11, so it has no extension.
    return uiDot != std::string::npos && uiDot >= FileNameStart(kPath) &&
           EqualsIgnoringCase(kPath.c_str() + uiDot, pcExtension);
}

bool IsDotEntry(const char* pcName) {
    return std::strcmp(pcName, ".") == 0 || std::strcmp(pcName, "..") == 0;
}

// WalkDirectoryEntry
//   A subdirectory kPath of a listing: walked when recursing, unless it is "." or ".." or a
//   link. The number of files added.
std::uint32_t WalkDirectoryEntry(const std::string& kPath, const WIN32_FIND_DATAA& kData,
                                 const char* pcExtension, bool bRecurse, ShaderFileList& kList) {
    // Entering "." would list the same folder again without end, and ".." would climb out of the
    // tree.
    if (IsDotEntry(kData.cFileName) || !bRecurse) {
        return 0;
    }
    if ((kData.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        NiD3DUtility::Log("    Linked directory %s not entered\n", kPath.c_str());
        return 0;
    }
    const std::string kSubFolder = kPath + "\\";
    NiD3DUtility::Log("    Recurse directory %s\n", kSubFolder.c_str());
    return FindShaderFiles(kSubFolder.c_str(), pcExtension, bRecurse, kList);
}

// WalkEntry
//   One entry of a listing of kFolder (which ends in a separator). The number of files added.
std::uint32_t WalkEntry(const std::string& kFolder, const WIN32_FIND_DATAA& kData,
                        const char* pcExtension, bool bRecurse, ShaderFileList& kList) {
    const std::string kPath = kFolder + kData.cFileName;
    // Folders branch off before the length test, because FindShaderFiles measures and reports them
    // itself.
    if ((kData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return WalkDirectoryEntry(kPath, kData, pcExtension, bRecurse, kList);
    }
    if (kPath.size() > MAX_SHADER_PATH) {
        // Only a file the walk would take is worth the report.
        if (HasExtension(kPath, pcExtension)) {
            ReportShaderFileWarning("* WARNING: path too long, skipped: %s\n", kPath.c_str());
        }
        return 0;
    }
    return AddShaderFileIfMatching(kPath.c_str(), pcExtension, kList) ? 1 : 0;
}

} // namespace

std::uint32_t FindShaderFiles(const char* pcDirectory, const char* pcExtension, bool bRecurse,
                              ShaderFileList& kList) {
    // Rejecting an empty directory also protects back() below, which needs at least one character.
    if (!pcDirectory || pcDirectory[0] == '\0' || !pcExtension || pcExtension[0] == '\0') {
        return 0;
    }
    std::string kFolder = pcDirectory;
    if (!IsSeparator(kFolder.back())) {
        kFolder += '\\';
    }
    const std::string kPattern = kFolder + "*";
    // The added separator and "*" count too: a folder of 258 characters without a closing
    // separator gives a pattern of 260 and is skipped.
    if (kPattern.size() > MAX_SHADER_PATH) {
        ReportShaderFileWarning("* WARNING: path too long, not searched: %s\n", kPattern.c_str());
        return 0;
    }
    WIN32_FIND_DATAA kData;
    HANDLE hFind = FindFirstFileA(kPattern.c_str(), &kData);
    if (hFind == INVALID_HANDLE_VALUE) {
        return 0;
    }
    std::uint32_t uiCount = 0;
    // FindFirstFileA has already filled kData with the first entry, so the body runs before
    // FindNextFileA. Each level of recursion has its own kData and handle, and keeps that handle
    // open while its subfolders are walked.
    do {
        uiCount += WalkEntry(kFolder, kData, pcExtension, bRecurse, kList);
    } while (FindNextFileA(hFind, &kData));
    FindClose(hFind);
    return uiCount;
}

bool AddShaderFileIfMatching(const char* pcPath, const char* pcExtension, ShaderFileList& kList) {
    if (!pcPath || pcPath[0] == '\0' || !pcExtension) {
        return false;
    }
    const std::string kPath = pcPath;
    if (!HasExtension(kPath, pcExtension)) {
        return false;
    }
    NiD3DUtility::Log("        Found %s File %s\n", pcExtension, pcPath);
    kList.push_back(kPath);
    return true;
}

std::string GetShaderFileTitle(const char* pcPath) {
    if (!pcPath) {
        return std::string();
    }
    const std::string kPath = pcPath;
    const std::size_t uiStart = FileNameStart(kPath);
    const std::size_t uiDot = kPath.find_last_of('.');
    // For "shader\Water.NSB" the start is 7 and the dot 12, giving the five characters "Water". A
    // dot inside the directory part is ignored; using it would make the length below wrap.
    // "Water.low.NSB" keeps "Water.low".
    const std::size_t uiEnd =
        (uiDot == std::string::npos || uiDot < uiStart) ? kPath.size() : uiDot;
    return kPath.substr(uiStart, uiEnd - uiStart);
}

std::string GetShaderFileDirectory(const char* pcPath) {
    if (!pcPath) {
        return std::string();
    }
    const std::string kPath = pcPath;
    return kPath.substr(0, FileNameStart(kPath));
}

void ReportShaderFileWarning(const char* pcFormat, ...) {
    char acText[NiShaderFactory::ERROR_TEXT_SIZE];
    va_list kArgs;
    va_start(kArgs, pcFormat);
    std::vsnprintf(acText, sizeof(acText), pcFormat, kArgs);
    va_end(kArgs);
    OutputDebugStringA(acText);
    // The finished text goes through "%s" so that a percent sign in a path is not read as a
    // format. Text longer than the buffer was already cut by vsnprintf.
    NiShaderFactory::ReportError(1, true, "%s", acText);
}
