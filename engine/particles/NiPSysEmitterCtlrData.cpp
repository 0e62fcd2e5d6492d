/*
 * Holds the birth-rate and emitter-active keys as two NiKeyTriple members and forwards nearly all
 * the work to them. An array comes in through a setter or LoadBinary, is read through a getter,
 * and goes out either freed by a later replacement or handed to a new owner by a release call.
 * LoadBinary and SaveBinary keep the same order, birth rate first, because the record has no
 * markers to tell the arrays apart.
 */
#include "engine/particles/NiPSysEmitterCtlrData.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// The first version whose emitter-active keys carry their key type.
constexpr std::uint32_t ACTIVE_KEY_TYPE_VERSION = NiStreamVersion(10, 1, 0, 104);

} // namespace

// The content types given here are what the getters' casts rely on: float keys in the first
// triple, bool keys in the second.
NiPSysEmitterCtlrData::NiPSysEmitterCtlrData()
    : m_kBirthRateKeys(NiKeyLibrary::FLOATKEY), m_kEmitterActiveKeys(NiKeyLibrary::BOOLKEY) {}

NiPSysEmitterCtlrData::~NiPSysEmitterCtlrData() = default;

NiObject* NiPSysEmitterCtlrData::CreateObject() {
    return new NiPSysEmitterCtlrData;
}

NiFloatKey* NiPSysEmitterCtlrData::GetBirthRateKeys(std::uint32_t& uiNumKeys,
                                                    NiKeyLibrary::KeyType& eType,
                                                    std::uint8_t& ucKeySize) const {
    return static_cast<NiFloatKey*>(m_kBirthRateKeys.GetKeys(uiNumKeys, eType, ucKeySize));
}

NiBoolKey* NiPSysEmitterCtlrData::GetEmitterActiveKeys(std::uint32_t& uiNumKeys,
                                                       NiKeyLibrary::KeyType& eType,
                                                       std::uint8_t& ucKeySize) const {
    return static_cast<NiBoolKey*>(m_kEmitterActiveKeys.GetKeys(uiNumKeys, eType, ucKeySize));
}

void NiPSysEmitterCtlrData::SetBirthRateKeys(NiFloatKey* pkKeys, std::uint32_t uiNumKeys,
                                             NiKeyLibrary::KeyType eType) {
    m_kBirthRateKeys.Replace(pkKeys, uiNumKeys, eType);
}

void NiPSysEmitterCtlrData::SetEmitterActiveKeys(NiBoolKey* pkKeys, std::uint32_t uiNumKeys,
                                                 NiKeyLibrary::KeyType eType) {
    m_kEmitterActiveKeys.Replace(pkKeys, uiNumKeys, eType);
}

void NiPSysEmitterCtlrData::ReleaseBirthRateKeys() {
    // Set drops the pointer where Replace would free it. The caller must have fetched the array
    // with GetBirthRateKeys beforehand, or nothing is left pointing at it.
    m_kBirthRateKeys.Set(nullptr, 0, NiKeyLibrary::NULLKEY);
}

void NiPSysEmitterCtlrData::ReleaseEmitterActiveKeys() {
    m_kEmitterActiveKeys.Set(nullptr, 0, NiKeyLibrary::NULLKEY);
}

void NiPSysEmitterCtlrData::LoadBinary(NiObjectStream& kStream) {
    NiObject::LoadBinary(kStream);
    m_kBirthRateKeys.Load(kStream, true, NiKeyLibrary::NULLKEY, true);
    const bool bActiveType = kStream.GetFileVersion() >= ACTIVE_KEY_TYPE_VERSION;
    m_kEmitterActiveKeys.Load(kStream, bActiveType, NiKeyLibrary::STEPKEY, true);
}

void NiPSysEmitterCtlrData::SaveBinary(NiObjectStream& kStream) {
    NiObject::SaveBinary(kStream);
    // No version test is needed, unlike in LoadBinary, since saving has just one form.
    m_kBirthRateKeys.Save(kStream);
    m_kEmitterActiveKeys.Save(kStream);
}

bool NiPSysEmitterCtlrData::IsEqual(NiObject* pkObject) {
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    NiPSysEmitterCtlrData* pkOther = NiDynamicCast<NiPSysEmitterCtlrData>(pkObject);
    // The null test comes first, so a failed cast ends the comparison before pkOther is used.
    return pkOther && m_kBirthRateKeys.IsEqual(pkOther->m_kBirthRateKeys) &&
           m_kEmitterActiveKeys.IsEqual(pkOther->m_kEmitterActiveKeys);
}

void NiPSysEmitterCtlrData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiObject::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiPSysEmitterCtlrData"));
    kStrings.Add(NiMakeUIntString("Num Birth Rate Keys", m_kBirthRateKeys.GetNumKeys()));
    kStrings.Add(NiMakeTextString("Birth Rate Key Type",
                                  NiKeyLibrary::KeyTypeName(m_kBirthRateKeys.GetType())));
    kStrings.Add(NiMakeUIntString("Num Emitter Active Keys", m_kEmitterActiveKeys.GetNumKeys()));
}
