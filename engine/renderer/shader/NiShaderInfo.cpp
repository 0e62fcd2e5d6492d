/*
 * Keeps a shader's implementation records in an array that grows on demand and its attributes in a
 * list searched by name. The implementation count is stored on its own and does not follow the
 * array.
 */
#include "engine/renderer/shader/NiShaderInfo.h"

#include <cstring>

NiShaderInfo::NiShaderInfo()
    : m_uiImplementationCount(0), m_kImplementations(0, 1), m_kAttributePos(nullptr) {}

NiShaderInfo::~NiShaderInfo() {
    m_kAttributePos = nullptr;
    m_kAttributes.RemoveAll();
    m_kImplementations.SetSize(0);
}

void NiShaderInfo::SetImplementationCount(std::uint32_t uiCount) {
    m_uiImplementationCount = uiCount;
}

NiShaderRequirementInfo* NiShaderInfo::GetImplementationInfo(std::uint32_t uiIndex) const {
    return m_kImplementations.GetAt(uiIndex);
}

void NiShaderInfo::SetImplementationInfo(std::uint32_t uiIndex, NiShaderRequirementInfo* pkInfo) {
    if (uiIndex >= m_kImplementations.GetAllocatedSize()) {
        // An index near UINT32_MAX cannot be grown to; the table keeps what it has.
        if (uiIndex > UINT32_MAX - m_kImplementations.GetGrowBy()) {
            return;
        }
        // With a grow-by of 1, index 3 on a capacity of 2 resizes the array to 4, just enough for
        // slot 3.
        m_kImplementations.SetSize(m_kImplementations.GetGrowBy() + uiIndex);
    }
    m_kImplementations.SetAt(uiIndex, pkInfo);
}

void NiShaderInfo::AddAttribute(NiShaderAttributeInfo* pkAttribute) {
    if (pkAttribute) {
        m_kAttributes.AddTail(pkAttribute);
    }
}

NiShaderAttributeInfo* NiShaderInfo::FindAttribute(const char* pcName) {
    if (!pcName) {
        return nullptr;
    }
    // The walk's position is a member, so each search restarts it; after a match it already stands
    // past the attribute returned.
    m_kAttributePos = m_kAttributes.GetHeadPos();
    while (m_kAttributePos) {
        NiShaderAttributeInfo* pkAttribute = m_kAttributes.GetNext(m_kAttributePos);
        const char* pcAttributeName = pkAttribute->GetName();
        if (pcAttributeName && std::strcmp(pcAttributeName, pcName) == 0) {
            return pkAttribute;
        }
    }
    return nullptr;
}
