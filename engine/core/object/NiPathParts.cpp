#include "engine/core/object/NiPathParts.h"

#include <algorithm>
#include <cstring>

#include "engine/core/object/NiBoundedString.h"

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// Copies uiLength characters of pcSource, or as many as the target holds, and terminates.
void CopyPart(char* pcDest, std::size_t uiDestSize, const char* pcSource, std::size_t uiLength) {
    const std::size_t uiCopied = std::min(uiLength, uiDestSize - 1);
    std::memcpy(pcDest, pcSource, uiCopied);
    pcDest[uiCopied] = '\0';
}

void SetPart(char* pcDest, std::size_t uiDestSize, const char* pcSource) {
    BoundedStrcpy(pcDest, uiDestSize, pcSource ? pcSource : "");
}

void AppendChar(char* pcDest, std::size_t uiDestSize, char c) {
    const char acText[2] = {c, '\0'};
    BoundedStrcat(pcDest, uiDestSize, acText);
}

} // namespace

NiPathParts::NiPathParts() {
    m_acDir[0] = '\0';
    m_acDrive[0] = '\0';
    m_acExt[0] = '\0';
    m_acFname[0] = '\0';
    m_acPlatformSubDir[0] = '\0';
}

NiPathParts::NiPathParts(const char* pcPath) : NiPathParts() {
    Split(pcPath);
}

void NiPathParts::Split(const char* pcPath) {
    m_acDir[0] = '\0';
    m_acDrive[0] = '\0';
    m_acExt[0] = '\0';
    m_acFname[0] = '\0';
    if (!pcPath) {
        return;
    }
    const char* pcRest = pcPath;
    if (pcRest[0] && pcRest[1] == ':') {
        CopyPart(m_acDrive, sizeof(m_acDrive), pcRest, 2);
        pcRest += 2;
    }
    const char* pcName = pcRest;
    for (const char* pc = pcRest; *pc; pc++) {
        if (IsSeparator(*pc)) {
            pcName = pc + 1;
        }
    }
    CopyPart(m_acDir, sizeof(m_acDir), pcRest, static_cast<std::size_t>(pcName - pcRest));
    const char* pcDot = std::strrchr(pcName, '.');
    if (pcDot) {
        CopyPart(m_acFname, sizeof(m_acFname), pcName, static_cast<std::size_t>(pcDot - pcName));
        SetPart(m_acExt, sizeof(m_acExt), pcDot);
    } else {
        SetPart(m_acFname, sizeof(m_acFname), pcName);
    }
}

void NiPathParts::SetDirectory(const char* pcDir) {
    SetPart(m_acDir, sizeof(m_acDir), pcDir);
}

void NiPathParts::SetDrive(const char* pcDrive) {
    SetPart(m_acDrive, sizeof(m_acDrive), pcDrive);
}

void NiPathParts::SetExtension(const char* pcExt) {
    SetPart(m_acExt, sizeof(m_acExt), pcExt);
}

void NiPathParts::SetFilename(const char* pcFname) {
    SetPart(m_acFname, sizeof(m_acFname), pcFname);
}

void NiPathParts::SetPlatformSubDir(const char* pcSubDir) {
    SetPart(m_acPlatformSubDir, sizeof(m_acPlatformSubDir), pcSubDir);
}

void NiPathParts::GetFullPath(char* pcPath, std::size_t uiSize) const {
    if (!pcPath || !uiSize) {
        return;
    }
    // Room for every part at its longest and the separators the join adds.
    char acJoined[MAX_DRIVE + 2 * MAX_DIR + MAX_FNAME + MAX_EXT + 4];
    acJoined[0] = '\0';
    if (m_acDrive[0]) {
        AppendChar(acJoined, sizeof(acJoined), m_acDrive[0]);
        AppendChar(acJoined, sizeof(acJoined), ':');
    }
    BoundedStrcat(acJoined, sizeof(acJoined), m_acDir);
    if (m_acPlatformSubDir[0]) {
        // No separator before it when there is no directory: that would make the path absolute.
        if (m_acDir[0] && !IsSeparator(m_acDir[std::strlen(m_acDir) - 1])) {
            AppendChar(acJoined, sizeof(acJoined), '\\');
        }
        BoundedStrcat(acJoined, sizeof(acJoined), m_acPlatformSubDir);
    }
    const std::size_t uiDirEnd = std::strlen(acJoined);
    const std::size_t uiDirStart = m_acDrive[0] ? 2 : 0;
    if (uiDirEnd > uiDirStart && !IsSeparator(acJoined[uiDirEnd - 1])) {
        AppendChar(acJoined, sizeof(acJoined), '\\');
    }
    BoundedStrcat(acJoined, sizeof(acJoined), m_acFname);
    if (m_acExt[0]) {
        if (m_acExt[0] != '.') {
            AppendChar(acJoined, sizeof(acJoined), '.');
        }
        BoundedStrcat(acJoined, sizeof(acJoined), m_acExt);
    }
    BoundedStrcpy(pcPath, uiSize, acJoined);
}
