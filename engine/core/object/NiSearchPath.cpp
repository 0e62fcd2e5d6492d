#include "engine/core/object/NiSearchPath.h"

#include "engine/core/object/NiBoundedString.h"
#include "engine/core/object/NiPathParts.h"

char NiSearchPath::ms_acDefPath[NiSearchPath::MAX_PATH_LENGTH] = "";

NiSearchPath::NiSearchPath() : m_uiNextPath(0) {
    m_acFilePath[0] = '\0';
    m_acReferencePath[0] = '\0';
}

void NiSearchPath::SetFilePath(const char* pcFilePath) {
    BoundedStrcpy(m_acFilePath, sizeof(m_acFilePath), pcFilePath ? pcFilePath : "");
}

void NiSearchPath::SetReferencePath(const char* pcReferencePath) {
    if (!pcReferencePath || !pcReferencePath[0]) {
        m_acReferencePath[0] = '\0';
        return;
    }
    NiPathParts kParts(pcReferencePath);
    kParts.SetFilename("");
    kParts.SetExtension("");
    kParts.GetFullPath(m_acReferencePath, sizeof(m_acReferencePath));
}

void NiSearchPath::Reset() {
    m_uiNextPath = 0;
}

bool NiSearchPath::GetNextSearchPath(char* pcPath, std::size_t uiSize) {
    if (!pcPath || !uiSize || !m_acFilePath[0]) {
        return false;
    }
    NiPathParts kParts(m_acFilePath);
    const std::uint32_t uiCandidate = m_uiNextPath++;
    switch (uiCandidate) {
    case 0:
        BoundedStrcpy(pcPath, uiSize, m_acFilePath);
        return true;
    case 1:
        kParts.SetDrive("");
        kParts.SetDirectory("");
        break;
    case 2:
        kParts.SetDrive("");
        kParts.SetPlatformSubDir(kParts.GetDirectory());
        kParts.SetDirectory(m_acReferencePath);
        break;
    case 3:
        kParts.SetDrive("");
        kParts.SetDirectory(m_acReferencePath);
        break;
    case 4:
        if (!ms_acDefPath[0]) {
            return false;
        }
        kParts.SetDrive("");
        kParts.SetDirectory(ms_acDefPath);
        break;
    default:
        // Stays past the end however often it is asked.
        m_uiNextPath = 5;
        return false;
    }
    kParts.GetFullPath(pcPath, uiSize);
    return true;
}

void NiSearchPath::SetDefaultPath(const char* pcPath) {
    BoundedStrcpy(ms_acDefPath, sizeof(ms_acDefPath), pcPath ? pcPath : "");
}

const char* NiSearchPath::GetDefaultPath() {
    return ms_acDefPath;
}
