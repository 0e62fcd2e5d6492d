/*
 * Gives the float interpolator a compact form by adding the offset and half range that decode its
 * control points. On each update the current pair goes to the inherited UpdateValue, which does
 * the evaluation. The pair is also carried through load, save, comparison and cloning, after the
 * base class's share of each.
 */
#include "engine/animation/NiBSplineCompFloatInterpolator.h"

#include <cfloat>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

// Both floats start at FLT_MAX, as a mark that no range has been set; the handle and the two
// pointers go straight to the base constructor.
NiBSplineCompFloatInterpolator::NiBSplineCompFloatInterpolator(NiBSplineData* pkData,
                                                               std::uint32_t uiHandle,
                                                               NiBSplineBasisData* pkBasisData)
    : NiBSplineFloatInterpolator(pkData, uiHandle, pkBasisData), m_fOffset(FLT_MAX),
      m_fHalfRange(FLT_MAX) {}

NiBSplineCompFloatInterpolator::~NiBSplineCompFloatInterpolator() = default;

NiObject* NiBSplineCompFloatInterpolator::CreateObject() {
    return new NiBSplineCompFloatInterpolator(nullptr, INVALID_HANDLE, nullptr);
}

// Builds an empty object of this exact class and lets CopyMembers fill it, so the null pointers
// and the invalid handle are only starting values.
NiObject* NiBSplineCompFloatInterpolator::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiBSplineCompFloatInterpolator* pkClone =
        new NiBSplineCompFloatInterpolator(nullptr, INVALID_HANDLE, nullptr);
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

bool NiBSplineCompFloatInterpolator::UpdateFloat(float fTime, NiObjectNET* /*pkInterpTarget*/,
                                                 float& fValue) {
    // Built anew on every call, so it carries whatever LoadBinary or SetOffsetAndHalfRange stored
    // last.
    const CompactRange kRange = {m_fOffset, m_fHalfRange};
    return UpdateValue(fTime, fValue, &kRange);
}

bool NiBSplineCompFloatInterpolator::IsCompressed() const {
    return true;
}

void NiBSplineCompFloatInterpolator::LoadBinary(NiObjectStream& kStream) {
    NiBSplineFloatInterpolator::LoadBinary(kStream);
    kStream.LoadBinary(m_fOffset);
    kStream.LoadBinary(m_fHalfRange);
}

void NiBSplineCompFloatInterpolator::SaveBinary(NiObjectStream& kStream) {
    NiBSplineFloatInterpolator::SaveBinary(kStream);
    // Offset before half range, matching LoadBinary. Both are plain floats, so a swap on one side
    // would load without any error and decode wrongly.
    kStream.SaveBinary(m_fOffset);
    kStream.SaveBinary(m_fHalfRange);
}

bool NiBSplineCompFloatInterpolator::IsEqual(NiObject* pkObject) {
    if (!NiBSplineFloatInterpolator::IsEqual(pkObject)) {
        return false;
    }
    NiBSplineCompFloatInterpolator* pkOther =
        NiDynamicCast<NiBSplineCompFloatInterpolator>(pkObject);
    // pkOther is null when the object is not of this class, and the test then yields false before
    // any field is read.
    return pkOther && m_fOffset == pkOther->m_fOffset && m_fHalfRange == pkOther->m_fHalfRange;
}

void NiBSplineCompFloatInterpolator::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiBSplineFloatInterpolator::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiBSplineCompFloatInterpolator"));
}

void NiBSplineCompFloatInterpolator::SetOffsetAndHalfRange(float fOffset, float fHalfRange) {
    m_fOffset = fOffset;
    m_fHalfRange = fHalfRange;
}

void NiBSplineCompFloatInterpolator::CopyMembers(NiBSplineCompFloatInterpolator* pkClone,
                                                 NiCloneContext& kCloning) {
    // The base copy comes first and handles the inherited state; only the two floats declared by
    // this class remain.
    NiBSplineFloatInterpolator::CopyMembers(pkClone, kCloning);
    pkClone->m_fOffset = m_fOffset;
    pkClone->m_fHalfRange = m_fHalfRange;
}
