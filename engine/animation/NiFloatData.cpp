/*
 * Wraps a key container fixed to float keys as an object that can be streamed, compared and
 * cloned. Most calls go straight to m_kKeys, and the casts from the general key type to NiFloatKey
 * hold because the constructor sets the content to FLOATKEY. Logic of its own is found in the two
 * key setters, which treat NULLKEY apart, and in CopyForTimeRange.
 */
#include "engine/animation/NiFloatData.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

NiFloatData::NiFloatData() : m_kKeys(NiKeyLibrary::FLOATKEY) {}

NiFloatData::~NiFloatData() = default;

NiObject* NiFloatData::CreateObject() {
    return new NiFloatData;
}

NiFloatKey* NiFloatData::GetKeys(std::uint32_t& uiNumKeys, NiKeyLibrary::KeyType& eType,
                                 std::uint8_t& ucKeySize) const {
    return static_cast<NiFloatKey*>(m_kKeys.GetKeys(uiNumKeys, eType, ucKeySize));
}

void NiFloatData::ReplaceKeys(NiFloatKey* pkKeys, std::uint32_t uiNumKeys,
                              NiKeyLibrary::KeyType eType) {
    // NULLKEY means no keys: pkKeys and uiNumKeys are ignored and the container gets null and 0,
    // so the two cannot contradict the type.
    if (eType == NiKeyLibrary::NULLKEY) {
        m_kKeys.Replace(nullptr, 0, eType);
        return;
    }
    m_kKeys.Replace(pkKeys, uiNumKeys, eType);
}

void NiFloatData::SetKeys(NiFloatKey* pkKeys, std::uint32_t uiNumKeys,
                          NiKeyLibrary::KeyType eType) {
    if (eType == NiKeyLibrary::NULLKEY) {
        m_kKeys.Set(nullptr, 0, eType);
        return;
    }
    m_kKeys.Set(pkKeys, uiNumKeys, eType);
}

void NiFloatData::AddRangeEndKeys(float fBegin, float fEnd) {
    m_kKeys.AddRangeEndKeys(fBegin, fEnd);
}

NiRefPtr<NiFloatData> NiFloatData::CopyForTimeRange(float fBegin, float fEnd) {
    // spCopy keeps the new object alive while pkCopy is only a plain pointer to it. The returned
    // reference is taken before spCopy gives up its own.
    NiRefPtr<NiObject> spCopy = CreateDeepCopy();
    NiFloatData* pkCopy = NiDynamicCast<NiFloatData>(spCopy);
    if (!pkCopy) {
        return nullptr;
    }
    // The deep copy begins with the full set of keys, which the keys for the range then replace
    // under the same type. Without keys there is nothing to cut and the copy is returned as it is.
    if (m_kKeys.HasKeys()) {
        std::uint32_t uiNumKeys = 0;
        NiAnimKey* pkKeys = m_kKeys.CopyInRange(fBegin, fEnd, uiNumKeys);
        pkCopy->ReplaceKeys(static_cast<NiFloatKey*>(pkKeys), uiNumKeys, m_kKeys.GetType());
    }
    return pkCopy;
}

void NiFloatData::LoadBinary(NiObjectStream& kStream) {
    NiObject::LoadBinary(kStream);
    m_kKeys.Load(kStream, true, NiKeyLibrary::NULLKEY, true);
}

void NiFloatData::SaveBinary(NiObjectStream& kStream) {
    NiObject::SaveBinary(kStream);
    m_kKeys.Save(kStream);
}

bool NiFloatData::IsEqual(NiObject* pkObject) {
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    NiFloatData* pkOther = NiDynamicCast<NiFloatData>(pkObject);
    return pkOther && m_kKeys.IsEqual(pkOther->m_kKeys);
}

void NiFloatData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiObject::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiFloatData"));
    kStrings.Add(NiMakeUIntString("m_uiNumKeys", m_kKeys.GetNumKeys()));
}
