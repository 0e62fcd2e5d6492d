#include "engine/core/object/NiSwitchStringExtraData.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

NiSwitchStringExtraData::NiSwitchStringExtraData() : m_iIndex(-1) {}

NiSwitchStringExtraData::NiSwitchStringExtraData(std::uint32_t uiSize, const char* const* ppcValue)
    : m_iIndex(-1) {
    m_kValues.SetArray(uiSize, ppcValue);
}

NiSwitchStringExtraData::~NiSwitchStringExtraData() = default;

NiObject* NiSwitchStringExtraData::CreateObject() {
    return new NiSwitchStringExtraData;
}

NiObject* NiSwitchStringExtraData::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiSwitchStringExtraData* pkClone = new NiSwitchStringExtraData;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiSwitchStringExtraData::LoadBinary(NiObjectStream& kStream) {
    NiExtraData::LoadBinary(kStream);
    m_kValues.LoadBinary(kStream);
    if (!kStream.HasReadFailed()) {
        kStream.LoadBinary(m_iIndex);
    }
}

void NiSwitchStringExtraData::SaveBinary(NiObjectStream& kStream) {
    NiExtraData::SaveBinary(kStream);
    m_kValues.SaveBinary(kStream);
    kStream.SaveBinary(m_iIndex);
}

bool NiSwitchStringExtraData::IsEqual(NiObject* pkObject) {
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    NiSwitchStringExtraData* pkOther = NiDynamicCast<NiSwitchStringExtraData>(pkObject);
    return pkOther && m_kValues.IsEqual(pkOther->m_kValues) && m_iIndex == pkOther->m_iIndex;
}

void NiSwitchStringExtraData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiExtraData::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiSwitchStringExtraData"));
    m_kValues.AddDebugStrings(kStrings);
    kStrings.Add(NiMakeIntString("m_iIndex", m_iIndex));
}

const char* NiSwitchStringExtraData::GetValue(std::uint32_t uiIndex) const {
    return m_kValues.GetValue(uiIndex);
}

bool NiSwitchStringExtraData::SetValue(std::uint32_t uiIndex, const char* pcValue) {
    return m_kValues.SetValue(uiIndex, pcValue);
}

void NiSwitchStringExtraData::SetArray(std::uint32_t uiSize, const char* const* ppcValue) {
    m_kValues.SetArray(uiSize, ppcValue);
}

void NiSwitchStringExtraData::CopyMembers(NiSwitchStringExtraData* pkClone,
                                          NiCloneContext& kCloning) {
    NiExtraData::CopyMembers(pkClone, kCloning);
    m_kValues.CopyTo(pkClone->m_kValues);
    // An index outside the texts does not survive the copy.
    pkClone->m_iIndex =
        m_iIndex >= 0 && static_cast<std::uint32_t>(m_iIndex) < m_kValues.GetSize() ? m_iIndex : -1;
}
