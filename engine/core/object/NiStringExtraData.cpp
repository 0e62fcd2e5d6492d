#include "engine/core/object/NiStringExtraData.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiHeapText.h"
#include "engine/core/object/NiObjectStream.h"

NiStringExtraData::NiStringExtraData() = default;

NiStringExtraData::NiStringExtraData(const char* pcString) : m_pString(NiCopyText(pcString)) {}

NiStringExtraData::~NiStringExtraData() = default;

NiObject* NiStringExtraData::CreateObject() {
    return new NiStringExtraData;
}

NiObject* NiStringExtraData::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiStringExtraData* pkClone = new NiStringExtraData;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiStringExtraData::LoadBinary(NiObjectStream& kStream) {
    NiExtraData::LoadBinary(kStream);
    char* pcString = nullptr;
    kStream.LoadCString(pcString);
    m_pString.reset(pcString);
}

void NiStringExtraData::SaveBinary(NiObjectStream& kStream) {
    NiExtraData::SaveBinary(kStream);
    kStream.SaveCString(m_pString.get());
}

bool NiStringExtraData::IsEqual(NiObject* pkObject) {
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    NiStringExtraData* pkOther = NiDynamicCast<NiStringExtraData>(pkObject);
    return pkOther && NiIsTextEqual(GetValue(), pkOther->GetValue());
}

void NiStringExtraData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiExtraData::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiStringExtraData"));
    kStrings.Add(NiMakeTextString("m_pString", GetValue()));
}

void NiStringExtraData::SetValue(const char* pcString) {
    m_pString = NiCopyText(pcString);
}

void NiStringExtraData::CopyMembers(NiStringExtraData* pkClone, NiCloneContext& kCloning) {
    NiExtraData::CopyMembers(pkClone, kCloning);
    pkClone->SetValue(GetValue());
}
