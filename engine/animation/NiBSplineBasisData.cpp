/*
 * Wraps one NiBSplineBasis as an engine object that can be streamed, cloned and compared.
 * Construction and loading pass the count through SetNumControlPoints, which also empties the
 * cache, while cloning copies the basis whole. Saving and comparing use the count alone, because
 * the basis values can be computed again from it and a parameter.
 */
#include "engine/animation/NiBSplineBasisData.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

NiBSplineBasisData::NiBSplineBasisData(std::int32_t iPointCount) {
    m_kBasis.SetNumControlPoints(iPointCount);
}

NiBSplineBasisData::~NiBSplineBasisData() = default;

NiObject* NiBSplineBasisData::CreateObject() {
    return new NiBSplineBasisData;
}

NiObject* NiBSplineBasisData::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiBSplineBasisData* pkClone = new NiBSplineBasisData;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiBSplineBasisData::LoadBinary(NiObjectStream& kStream) {
    NiObject::LoadBinary(kStream);
    std::uint32_t uiPointCount = 0;
    kStream.LoadBinary(uiPointCount);
    // A count past the i32 range reads as negative: a basis below 4 points evaluates nothing.
    m_kBasis.SetNumControlPoints(static_cast<std::int32_t>(uiPointCount));
}

void NiBSplineBasisData::SaveBinary(NiObjectStream& kStream) {
    NiObject::SaveBinary(kStream);
    // A negative count survives the round trip: -1 is written as 4294967295, which LoadBinary
    // casts back to -1.
    kStream.SaveBinary(static_cast<std::uint32_t>(m_kBasis.GetNumControlPoints()));
}

bool NiBSplineBasisData::IsEqual(NiObject* pkObject) {
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    NiBSplineBasisData* pkOther = NiDynamicCast<NiBSplineBasisData>(pkObject);
    // The cache is left out, so objects last evaluated at different parameters still compare
    // equal.
    return pkOther && m_kBasis.GetNumControlPoints() == pkOther->m_kBasis.GetNumControlPoints();
}

void NiBSplineBasisData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiObject::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiBSplineBasisData"));
}

void NiBSplineBasisData::CopyMembers(NiBSplineBasisData* pkClone, NiCloneContext& kCloning) {
    NiObject::CopyMembers(pkClone, kCloning);
    // Count and cache are copied together, so the cached indices still fit the clone's count.
    pkClone->m_kBasis = m_kBasis;
}
