/*
 * Adds one float to the named extra data; loading, saving, cloning and debug output each run the
 * base part first and then handle the value.
 */
#include "engine/core/object/NiFloatExtraData.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

NiFloatExtraData::NiFloatExtraData() : m_fValue(0.0f) {}

NiFloatExtraData::NiFloatExtraData(float fValue) : m_fValue(fValue) {}

NiFloatExtraData::~NiFloatExtraData() = default;

NiObject* NiFloatExtraData::CreateObject() {
    return new NiFloatExtraData;
}

NiObject* NiFloatExtraData::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiFloatExtraData* pkClone = new NiFloatExtraData;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiFloatExtraData::LoadBinary(NiObjectStream& kStream) {
    NiExtraData::LoadBinary(kStream);
    // The value follows the base part in the stream, so this order must match SaveBinary.
    kStream.LoadBinary(m_fValue);
}

void NiFloatExtraData::SaveBinary(NiObjectStream& kStream) {
    NiExtraData::SaveBinary(kStream);
    kStream.SaveBinary(m_fValue);
}

bool NiFloatExtraData::IsEqual(NiObject* pkObject) {
    // NiObject's comparison is called directly, passing over NiExtraData's, which keeps the name
    // out of the result.
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    NiFloatExtraData* pkOther = NiDynamicCast<NiFloatExtraData>(pkObject);
    // The comparison is exact, with no tolerance: 0.0 equals -0.0, and a NaN is unequal even to
    // itself.
    return pkOther && m_fValue == pkOther->m_fValue;
}

void NiFloatExtraData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiExtraData::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiFloatExtraData"));
    kStrings.Add(NiMakeFloatString("m_fValue", m_fValue));
}

void NiFloatExtraData::CopyMembers(NiFloatExtraData* pkClone, NiCloneContext& kCloning) {
    NiExtraData::CopyMembers(pkClone, kCloning);
    pkClone->m_fValue = m_fValue;
}
