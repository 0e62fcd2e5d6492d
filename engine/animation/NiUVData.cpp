/*
 * Keeps four float key arrays and four plain floats, both picked by the same channel index. The
 * accessors check that index first, so a bad one reads as empty or zero and writes nothing.
 * Loading, saving and comparing walk the arrays in index order, which makes that order part of the
 * stream layout, while the floats take no part in any of the three.
 */
#include "engine/animation/NiUVData.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

NiUVData::NiUVData() = default;

NiUVData::~NiUVData() = default;

NiObject* NiUVData::CreateObject() {
    return new NiUVData;
}

NiFloatKey* NiUVData::GetKeys(std::uint32_t uiIndex, std::uint32_t& uiNumKeys,
                              NiKeyLibrary::KeyType& eType, std::uint8_t& ucKeySize) const {
    if (uiIndex >= NUM_ARRAYS) {
        uiNumKeys = 0;
        eType = NiKeyLibrary::NULLKEY;
        ucKeySize = 0;
        return nullptr;
    }
    // The downcast holds because the header builds all four triples with FLOATKEY content; a
    // triple of another content would break it.
    return static_cast<NiFloatKey*>(m_akKeys[uiIndex].GetKeys(uiNumKeys, eType, ucKeySize));
}

void NiUVData::ReplaceKeys(std::uint32_t uiIndex, NiFloatKey* pkKeys, std::uint32_t uiNumKeys,
                           NiKeyLibrary::KeyType eType) {
    if (uiIndex < NUM_ARRAYS) {
        // With an index of 4 or more this is not reached, so pkKeys still belongs to the caller.
        m_akKeys[uiIndex].Replace(pkKeys, uiNumKeys, eType);
    }
}

float NiUVData::GetAppliedValue(std::uint32_t uiIndex) const {
    return uiIndex < NUM_ARRAYS ? m_afAppliedValues[uiIndex] : 0.0f;
}

void NiUVData::SetAppliedValue(std::uint32_t uiIndex, float fValue) {
    if (uiIndex < NUM_ARRAYS) {
        m_afAppliedValues[uiIndex] = fValue;
    }
}

void NiUVData::LoadBinary(NiObjectStream& kStream) {
    NiObject::LoadBinary(kStream);
    for (NiKeyTriple& kKeys : m_akKeys) {
        kKeys.Load(kStream, true, NiKeyLibrary::NULLKEY, true);
    }
}

void NiUVData::SaveBinary(NiObjectStream& kStream) {
    NiObject::SaveBinary(kStream);
    for (const NiKeyTriple& kKeys : m_akKeys) {
        kKeys.Save(kStream);
    }
}

bool NiUVData::IsEqual(NiObject* pkObject) {
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    NiUVData* pkOther = NiDynamicCast<NiUVData>(pkObject);
    if (!pkOther) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < NUM_ARRAYS; ui++) {
        if (!m_akKeys[ui].IsEqual(pkOther->m_akKeys[ui])) {
            return false;
        }
    }
    return true;
}

void NiUVData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiObject::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiUVData"));
    // The lines go through indices 0, 2, 1, 3, which puts both U counts before the V counts,
    // unlike the storage order.
    kStrings.Add(NiMakeUIntString("m_uiNumUOffsetKeys", m_akKeys[0].GetNumKeys()));
    kStrings.Add(NiMakeUIntString("m_uiNumUTilingKeys", m_akKeys[2].GetNumKeys()));
    kStrings.Add(NiMakeUIntString("m_uiNumVOffsetKeys", m_akKeys[1].GetNumKeys()));
    kStrings.Add(NiMakeUIntString("m_uiNumVTilingKeys", m_akKeys[3].GetNumKeys()));
}
