/*
 * Keeps rotation keys in one container, m_kKeys, and leaves lookup, replacement, streaming and
 * comparison of keys to it. The casts to NiRotKey rely on the constructor setting the container up
 * for ROTKEY content. CopyForTimeRange edits a deep copy, so the source keeps its own keys.
 */
#include "engine/animation/NiRotData.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

NiRotData::NiRotData() : m_kKeys(NiKeyLibrary::ROTKEY) {}

NiRotData::~NiRotData() = default;

NiObject* NiRotData::CreateObject() {
    return new NiRotData;
}

NiRotKey* NiRotData::GetKeys(std::uint32_t& uiNumKeys, NiKeyLibrary::KeyType& eType,
                             std::uint8_t& ucKeySize) const {
    return static_cast<NiRotKey*>(m_kKeys.GetKeys(uiNumKeys, eType, ucKeySize));
}

void NiRotData::ReplaceKeys(NiRotKey* pkKeys, std::uint32_t uiNumKeys,
                            NiKeyLibrary::KeyType eType) {
    m_kKeys.Replace(pkKeys, uiNumKeys, eType);
}

void NiRotData::AddRangeEndKeys(float fBegin, float fEnd) {
    m_kKeys.AddRangeEndKeys(fBegin, fEnd);
}

NiRefPtr<NiRotData> NiRotData::CopyForTimeRange(float fBegin, float fEnd) {
    // spCopy owns the new object while the function works on the raw pointer; the returned
    // reference is taken before spCopy lets go.
    NiRefPtr<NiObject> spCopy = CreateDeepCopy();
    NiRotData* pkCopy = NiDynamicCast<NiRotData>(spCopy);
    if (!pkCopy) {
        return nullptr;
    }
    // The deep copy starts with the full key list, which is replaced by the range's keys under the
    // same key type. Without keys the copy is returned as it is.
    if (m_kKeys.HasKeys()) {
        std::uint32_t uiNumKeys = 0;
        NiAnimKey* pkKeys = m_kKeys.CopyInRange(fBegin, fEnd, uiNumKeys);
        pkCopy->ReplaceKeys(static_cast<NiRotKey*>(pkKeys), uiNumKeys, m_kKeys.GetType());
    }
    return pkCopy;
}

void NiRotData::LoadBinary(NiObjectStream& kStream) {
    NiObject::LoadBinary(kStream);
    m_kKeys.Load(kStream, true, NiKeyLibrary::NULLKEY, true);
}

void NiRotData::SaveBinary(NiObjectStream& kStream) {
    NiObject::SaveBinary(kStream);
    m_kKeys.Save(kStream);
}

bool NiRotData::IsEqual(NiObject* pkObject) {
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    NiRotData* pkOther = NiDynamicCast<NiRotData>(pkObject);
    return pkOther && m_kKeys.IsEqual(pkOther->m_kKeys);
}

void NiRotData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiObject::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiRotData"));
    kStrings.Add(NiMakeUIntString("m_uiNumKeys", m_kKeys.GetNumKeys()));
}
