#include "engine/animation/NiBoolData.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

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
