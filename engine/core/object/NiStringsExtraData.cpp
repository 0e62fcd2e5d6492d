#include "engine/core/object/NiStringsExtraData.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

NiStringsExtraData::NiStringsExtraData() = default;

NiStringsExtraData::NiStringsExtraData(std::uint32_t uiSize, const char* const* ppcValue) {
    m_kValues.SetArray(uiSize, ppcValue);
}

NiStringsExtraData::~NiStringsExtraData() = default;

NiObject* NiStringsExtraData::CreateObject() {
    return new NiStringsExtraData;
}

NiObject* NiStringsExtraData::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiStringsExtraData* pkClone = new NiStringsExtraData;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiStringsExtraData::LoadBinary(NiObjectStream& kStream) {
    NiExtraData::LoadBinary(kStream);
    m_kValues.LoadBinary(kStream);
}

void NiStringsExtraData::SaveBinary(NiObjectStream& kStream) {
    NiExtraData::SaveBinary(kStream);
    m_kValues.SaveBinary(kStream);
}

bool NiStringsExtraData::IsEqual(NiObject* pkObject) {
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    NiStringsExtraData* pkOther = NiDynamicCast<NiStringsExtraData>(pkObject);
    return pkOther && m_kValues.IsEqual(pkOther->m_kValues);
}

void NiStringsExtraData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiExtraData::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiStringsExtraData"));
    m_kValues.AddDebugStrings(kStrings);
}

const char* NiStringsExtraData::GetValue(std::uint32_t uiIndex) const {
    return m_kValues.GetValue(uiIndex);
}

bool NiStringsExtraData::SetValue(std::uint32_t uiIndex, const char* pcValue) {
    return m_kValues.SetValue(uiIndex, pcValue);
}

void NiStringsExtraData::SetArray(std::uint32_t uiSize, const char* const* ppcValue) {
    m_kValues.SetArray(uiSize, ppcValue);
}

void NiStringsExtraData::CopyMembers(NiStringsExtraData* pkClone, NiCloneContext& kCloning) {
    NiExtraData::CopyMembers(pkClone, kCloning);
    m_kValues.CopyTo(pkClone->m_kValues);
}
