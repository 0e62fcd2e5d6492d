/*
 * Carries one bool through load, save, clone, comparison and debug output, running the base
 * class's step before its own, so that in the stream the value follows the base fields.
 */
#include "engine/core/object/NiBooleanExtraData.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

NiBooleanExtraData::NiBooleanExtraData() : m_bValue(false) {}

NiBooleanExtraData::NiBooleanExtraData(bool bValue) : m_bValue(bValue) {}

NiBooleanExtraData::~NiBooleanExtraData() = default;

NiObject* NiBooleanExtraData::CreateObject() {
    return new NiBooleanExtraData;
}

NiObject* NiBooleanExtraData::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiBooleanExtraData* pkClone = new NiBooleanExtraData;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiBooleanExtraData::LoadBinary(NiObjectStream& kStream) {
    // For files from before extra data had names, the base call replaces the object only when it
    // is exactly an NiExtraData. This object therefore keeps its place and can read its value
    // next.
    NiExtraData::LoadBinary(kStream);
    kStream.LoadBool(m_bValue);
}

void NiBooleanExtraData::SaveBinary(NiObjectStream& kStream) {
    NiExtraData::SaveBinary(kStream);
    kStream.SaveBool(m_bValue);
}

bool NiBooleanExtraData::IsEqual(NiObject* pkObject) {
    // Calling NiObject's test directly leaves names out of the comparison; NiExtraData's version
    // would include them.
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    NiBooleanExtraData* pkOther = NiDynamicCast<NiBooleanExtraData>(pkObject);
    return pkOther && m_bValue == pkOther->m_bValue;
}

void NiBooleanExtraData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiExtraData::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiBooleanExtraData"));
    kStrings.Add(NiMakeBoolString("m_bValue", m_bValue));
}

void NiBooleanExtraData::CopyMembers(NiBooleanExtraData* pkClone, NiCloneContext& kCloning) {
    NiExtraData::CopyMembers(pkClone, kCloning);
    pkClone->m_bValue = m_bValue;
}
