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
    return static_cast<NiPosKey*>(m_kKeys.GetKeys(uiNumKeys, eType, ucKeySize));
}

void NiPosData::ReplaceKeys(NiPosKey* pkKeys, std::uint32_t uiNumKeys,
                            NiKeyLibrary::KeyType eType) {
    m_kKeys.Replace(pkKeys, uiNumKeys, eType);
}

void NiPosData::SetKeys(NiPosKey* pkKeys, std::uint32_t uiNumKeys, NiKeyLibrary::KeyType eType) {
    m_kKeys.Set(pkKeys, uiNumKeys, eType);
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
