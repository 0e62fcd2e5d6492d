/*
 * Holds a shader library's records in a counted-reference array, placing each added record in the
 * first empty slot.
 */
#include "engine/renderer/shader/NiShaderLibraryInfo.h"

NiShaderLibraryInfo::NiShaderLibraryInfo() : m_kShaderInfos(0, 1) {}

NiShaderLibraryInfo::~NiShaderLibraryInfo() {
    m_kShaderInfos.RemoveAll();
    m_kShaderInfos.SetSize(0);
}

bool NiShaderLibraryInfo::AddShaderInfo(NiShaderInfo* pkInfo) {
    if (!pkInfo) {
        return false;
    }
    m_kShaderInfos.AddFirstEmpty(pkInfo);
    return true;
}
