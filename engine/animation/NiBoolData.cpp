/*
 * Wraps an array of bool keys in an object that can be streamed, compared and copied. Key storage,
 * loading and saving are done by m_kKeys; the methods here add the cast to NiBoolKey and the
 * file-version rule for the key type. CopyForTimeRange makes a deep copy and then replaces its
 * keys, so the result is a separate object.
 */
#include "engine/animation/NiBoolData.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

// The BOOLKEY content kind given here is what the casts to NiBoolKey in GetKeys and
// CopyForTimeRange rely on.
NiBoolData::NiBoolData() : m_kKeys(NiKeyLibrary::BOOLKEY) {}

NiBoolData::~NiBoolData() = default;

NiObject* NiBoolData::CreateObject() {
    return new NiBoolData;
}

NiBoolKey* NiBoolData::GetKeys(std::uint32_t& uiNumKeys, NiKeyLibrary::KeyType& eType,
                               std::uint8_t& ucKeySize) const {
    return static_cast<NiBoolKey*>(m_kKeys.GetKeys(uiNumKeys, eType, ucKeySize));
}

void NiBoolData::ReplaceKeys(NiBoolKey* pkKeys, std::uint32_t uiNumKeys,
                             NiKeyLibrary::KeyType eType) {
    m_kKeys.Replace(pkKeys, uiNumKeys, eType);
}

void NiBoolData::AddRangeEndKeys(float fBegin, float fEnd) {
    m_kKeys.AddRangeEndKeys(fBegin, fEnd);
}

NiRefPtr<NiBoolData> NiBoolData::CopyForTimeRange(float fBegin, float fEnd) {
    NiRefPtr<NiObject> spCopy = CreateDeepCopy();
    NiBoolData* pkCopy = NiDynamicCast<NiBoolData>(spCopy);
    if (!pkCopy) {
        return nullptr;
    }
    // Without keys there is nothing to cut, and the deep copy is returned as it is.
    if (m_kKeys.HasKeys()) {
        std::uint32_t uiNumKeys = 0;
        NiAnimKey* pkKeys = m_kKeys.CopyInRange(fBegin, fEnd, uiNumKeys);
        pkCopy->ReplaceKeys(static_cast<NiBoolKey*>(pkKeys), uiNumKeys, m_kKeys.GetType());
    }
    return pkCopy;
}

void NiBoolData::LoadBinary(NiObjectStream& kStream) {
    NiObject::LoadBinary(kStream);
    // Files before 10.1.0.104 hold step keys without a key-type word.
    const bool bReadType = kStream.GetFileVersion() >= NiStreamVersion(10, 1, 0, 104);
    m_kKeys.Load(kStream, bReadType, NiKeyLibrary::STEPKEY, true);
}

void NiBoolData::SaveBinary(NiObjectStream& kStream) {
    NiObject::SaveBinary(kStream);
    m_kKeys.Save(kStream);
}

bool NiBoolData::IsEqual(NiObject* pkObject) {
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    NiBoolData* pkOther = NiDynamicCast<NiBoolData>(pkObject);
    return pkOther && m_kKeys.IsEqual(pkOther->m_kKeys);
}

void NiBoolData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiObject::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiBoolData"));
    kStrings.Add(NiMakeUIntString("m_uiNumKeys", m_kKeys.GetNumKeys()));
}
