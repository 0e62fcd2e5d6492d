/*
 * Streams, clones, compares and lists an extra-data object whose own state is a single 32-bit
 * integer. Loading, saving, listing and copying run the NiExtraData step first and then handle the
 * integer, so the base data comes first in the stream and in the debug list.
 */
#include "engine/core/object/NiIntegerExtraData.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

NiIntegerExtraData::NiIntegerExtraData() : m_iValue(0) {}

NiIntegerExtraData::NiIntegerExtraData(std::int32_t iValue) : m_iValue(iValue) {}

NiIntegerExtraData::~NiIntegerExtraData() = default;

NiObject* NiIntegerExtraData::CreateObject() {
    return new NiIntegerExtraData;
}

NiObject* NiIntegerExtraData::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiIntegerExtraData* pkClone = new NiIntegerExtraData;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiIntegerExtraData::LoadBinary(NiObjectStream& kStream) {
    NiExtraData::LoadBinary(kStream);
    kStream.LoadBinary(m_iValue);
}

// The order here must mirror LoadBinary, base data and then the value; changing one side alone
// would make the load read the wrong bytes.
void NiIntegerExtraData::SaveBinary(NiObjectStream& kStream) {
    NiExtraData::SaveBinary(kStream);
    kStream.SaveBinary(m_iValue);
}

bool NiIntegerExtraData::IsEqual(NiObject* pkObject) {
    // This calls NiObject's test directly and bypasses NiExtraData, so two objects with different
    // names that both hold 5 can be equal.
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    NiIntegerExtraData* pkOther = NiDynamicCast<NiIntegerExtraData>(pkObject);
    return pkOther && m_iValue == pkOther->m_iValue;
}

void NiIntegerExtraData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiExtraData::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiIntegerExtraData"));
    kStrings.Add(NiMakeIntString("m_iValue", m_iValue));
}

void NiIntegerExtraData::CopyMembers(NiIntegerExtraData* pkClone, NiCloneContext& kCloning) {
    NiExtraData::CopyMembers(pkClone, kCloning);
    pkClone->m_iValue = m_iValue;
}
