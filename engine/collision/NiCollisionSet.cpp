#include "engine/collision/NiCollisionSet.h"

NiCollisionSet::NiCollisionSet() : m_kCollidees(1, 1) {}

NiCollisionSet::~NiCollisionSet() {
    RemoveAll();
}

void NiCollisionSet::AddCollidee(NiAVObject* pkObject, std::int32_t iTreeDepth,
                                 std::int32_t iTreeSplit) {
    if (!pkObject) {
        return;
    }
    auto* pkEntry = new NiCollisionGroupEntry;
    pkEntry->m_pkRegistered = pkObject;
    pkEntry->m_pkCurrent = pkObject;
    pkEntry->m_iTreeDepth = iTreeDepth;
    pkEntry->m_iTreeSplit = iTreeSplit;
    m_kCollidees.Add(pkEntry);
}

void NiCollisionSet::RemoveCollidee(NiAVObject* pkObject) {
    const std::uint32_t uiSize = m_kCollidees.GetSize();
    for (std::uint32_t i = 0; i < uiSize; i++) {
        NiCollisionGroupEntry* pkEntry = m_kCollidees.GetAt(i);
        if (pkEntry && pkEntry->m_pkCurrent == pkObject) {
            const std::uint32_t uiLast = uiSize - 1;
            NiCollisionGroupEntry* pkLast = m_kCollidees.RemoveAt(uiLast);
            if (i != uiLast) {
                m_kCollidees.SetAt(i, pkLast);
            }
            delete pkEntry;
            return;
        }
    }
}

void NiCollisionSet::RemoveAll() {
    const std::uint32_t uiSize = m_kCollidees.GetSize();
    for (std::uint32_t i = 0; i < uiSize; i++) {
        delete m_kCollidees.GetAt(i);
    }
    m_kCollidees.RemoveAll();
}
