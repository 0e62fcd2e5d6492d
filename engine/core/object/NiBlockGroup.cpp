#include "engine/core/object/NiBlockGroup.h"

#include <new>

#include "platform/system/LargePages.h"

// The block is not cleared: every array carved from it is constructed by the one who carves it
// and then filled from the file, so clearing would only be one more pass over all of it.
NiBlockGroup::NiBlockGroup(std::uint32_t uiSize)
    : m_uiSize(uiSize), m_pucBase(uiSize ? new (std::nothrow) std::uint8_t[uiSize] : nullptr),
      m_uiUsed(0), m_uiUseCount(1), m_uiSaveSize(uiSize) {
    if (uiSize && !m_pucBase) {
        m_uiSize = 0;
    }
    // A large block is all written by the loads that carve it: large pages make that cheaper.
    if (m_pucBase && uiSize >= kLargeBufferBytes) {
        AdviseLargePages(m_pucBase.get(), uiSize);
    }
}

NiBlockGroup* NiBlockGroup::Create(std::uint32_t uiSize) {
    // Ownership is the use count: the group deletes itself in ReleaseUse.
    return new (std::nothrow) NiBlockGroup(uiSize);
}

void* NiBlockGroup::Carve(std::uint32_t uiBytes) {
    if (!m_pucBase || uiBytes > m_uiSize - m_uiUsed) {
        return nullptr;
    }
    void* pvArray = m_pucBase.get() + m_uiUsed;
    m_uiUsed += uiBytes;
    m_uiUseCount++;
    return pvArray;
}

void NiBlockGroup::ReleaseUse(NiBlockGroup* pkGroup) {
    if (pkGroup && --pkGroup->m_uiUseCount == 0) {
        delete pkGroup;
    }
}
