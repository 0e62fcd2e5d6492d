/*
 * Wraps one container of position keys as a streamable object that interpolators can share by
 * reference. Access, replacement, range keys, streaming and comparison are passed on to m_kKeys,
 * which is fixed to POSKEY content at construction. CopyForTimeRange builds an independent object
 * from a deep copy and then swaps in the trimmed keys.
 */
#include "engine/animation/NiPosData.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

NiPosData::NiPosData() : m_kKeys(NiKeyLibrary::POSKEY) {}

NiPosData::~NiPosData() = default;

NiObject* NiPosData::CreateObject() {
    return new NiPosData;
}

NiPosKey* NiPosData::GetKeys(std::uint32_t& uiNumKeys, NiKeyLibrary::KeyType& eType,
                             std::uint8_t& ucKeySize) const {
    // The downcast holds because the container was constructed for POSKEY content.
    return static_cast<NiPosKey*>(m_kKeys.GetKeys(uiNumKeys, eType, ucKeySize));
}

void NiPosData::ReplaceKeys(NiPosKey* pkKeys, std::uint32_t uiNumKeys,
                            NiKeyLibrary::KeyType eType) {
    m_kKeys.Replace(pkKeys, uiNumKeys, eType);
}

void NiPosData::SetKeys(NiPosKey* pkKeys, std::uint32_t uiNumKeys, NiKeyLibrary::KeyType eType) {
    m_kKeys.Set(pkKeys, uiNumKeys, eType);
}

void NiPosData::AddRangeEndKeys(float fBegin, float fEnd) {
    m_kKeys.AddRangeEndKeys(fBegin, fEnd);
}

NiRefPtr<NiPosData> NiPosData::CopyForTimeRange(float fBegin, float fEnd) {
    // The smart pointer keeps the deep copy alive until the returned reference has been made from
    // pkCopy.
    NiRefPtr<NiObject> spCopy = CreateDeepCopy();
    NiPosData* pkCopy = NiDynamicCast<NiPosData>(spCopy);
    if (!pkCopy) {
        return nullptr;
    }
    // Without keys there is nothing to trim, and the deep copy is returned as it is.
    if (m_kKeys.HasKeys()) {
        std::uint32_t uiNumKeys = 0;
        NiAnimKey* pkKeys = m_kKeys.CopyInRange(fBegin, fEnd, uiNumKeys);
        // The deep copy arrives with the full set of keys. SetKeys would leave that array unfreed,
        // so the trimmed one goes in through ReplaceKeys, with the key type unchanged.
        pkCopy->ReplaceKeys(static_cast<NiPosKey*>(pkKeys), uiNumKeys, m_kKeys.GetType());
    }
    return pkCopy;
}

void NiPosData::LoadBinary(NiObjectStream& kStream) {
    NiObject::LoadBinary(kStream);
    m_kKeys.Load(kStream, true, NiKeyLibrary::NULLKEY, true);
}

void NiPosData::SaveBinary(NiObjectStream& kStream) {
    NiObject::SaveBinary(kStream);
    m_kKeys.Save(kStream);
}

bool NiPosData::IsEqual(NiObject* pkObject) {
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    NiPosData* pkOther = NiDynamicCast<NiPosData>(pkObject);
    return pkOther && m_kKeys.IsEqual(pkOther->m_kKeys);
}

void NiPosData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiObject::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiPosData"));
    kStrings.Add(NiMakeUIntString("m_uiNumKeys", m_kKeys.GetNumKeys()));
}
