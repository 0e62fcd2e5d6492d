/*
 * Wraps an array of colour keys as a streamable object, with m_kKeys doing the key work and the
 * methods here casting to NiColorKey. A range copy starts as a deep copy and then has its keys
 * replaced.
 */
#include "engine/animation/NiColorData.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

// COLORKEY is the content kind the casts to NiColorKey depend on.
NiColorData::NiColorData() : m_kKeys(NiKeyLibrary::COLORKEY) {}

NiColorData::~NiColorData() = default;

NiObject* NiColorData::CreateObject() {
    return new NiColorData;
}

NiColorKey* NiColorData::GetKeys(std::uint32_t& uiNumKeys, NiKeyLibrary::KeyType& eType,
                                 std::uint8_t& ucKeySize) const {
    return static_cast<NiColorKey*>(m_kKeys.GetKeys(uiNumKeys, eType, ucKeySize));
}

void NiColorData::ReplaceKeys(NiColorKey* pkKeys, std::uint32_t uiNumKeys,
                              NiKeyLibrary::KeyType eType) {
    m_kKeys.Replace(pkKeys, uiNumKeys, eType);
}

void NiColorData::AddRangeEndKeys(float fBegin, float fEnd) {
    m_kKeys.AddRangeEndKeys(fBegin, fEnd);
}

NiRefPtr<NiColorData> NiColorData::CopyForTimeRange(float fBegin, float fEnd) {
    NiRefPtr<NiObject> spCopy = CreateDeepCopy();
    NiColorData* pkCopy = NiDynamicCast<NiColorData>(spCopy);
    if (!pkCopy) {
        return nullptr;
    }
    // Data without keys skips the cut, and the plain deep copy is the result.
    if (m_kKeys.HasKeys()) {
        std::uint32_t uiNumKeys = 0;
        NiAnimKey* pkKeys = m_kKeys.CopyInRange(fBegin, fEnd, uiNumKeys);
        pkCopy->ReplaceKeys(static_cast<NiColorKey*>(pkKeys), uiNumKeys, m_kKeys.GetType());
    }
    // The returned pointer takes its reference before spCopy releases its own, so the copy
    // outlives this function.
    return pkCopy;
}

void NiColorData::LoadBinary(NiObjectStream& kStream) {
    NiObject::LoadBinary(kStream);
    // The key type is read from the stream for every file version, so no real fallback type is
    // named.
    m_kKeys.Load(kStream, true, NiKeyLibrary::NULLKEY, false);
}

void NiColorData::SaveBinary(NiObjectStream& kStream) {
    NiObject::SaveBinary(kStream);
    m_kKeys.Save(kStream);
}

bool NiColorData::IsEqual(NiObject* pkObject) {
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    NiColorData* pkOther = NiDynamicCast<NiColorData>(pkObject);
    return pkOther && m_kKeys.IsEqual(pkOther->m_kKeys);
}

void NiColorData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiObject::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiColorData"));
    kStrings.Add(NiMakeUIntString("m_uiNumKeys", m_kKeys.GetNumKeys()));
}
