/*
 * Turns the three-component point interpolator into one that reads compact control points. The
 * added state is one offset and one half range, shared by all components of the point rather than
 * kept per axis. UpdatePoint3 passes them by address to the inherited UpdateValue, and the other
 * overrides extend the base behaviour with the same two floats.
 */
#include "engine/animation/NiBSplineCompPoint3Interpolator.h"

#include <cfloat>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

// Until LoadBinary or SetOffsetAndHalfRange runs, both range fields hold FLT_MAX, which marks them
// as unset and is no usable scale.
NiBSplineCompPoint3Interpolator::NiBSplineCompPoint3Interpolator(NiBSplineData* pkData,
                                                                 std::uint32_t uiHandle,
                                                                 NiBSplineBasisData* pkBasisData)
    : NiBSplinePoint3Interpolator(pkData, uiHandle, pkBasisData), m_fOffset(FLT_MAX),
      m_fHalfRange(FLT_MAX) {}

NiBSplineCompPoint3Interpolator::~NiBSplineCompPoint3Interpolator() = default;

// Yields an object without data, basis or handle, ready for LoadBinary to fill.
NiObject* NiBSplineCompPoint3Interpolator::CreateObject() {
    return new NiBSplineCompPoint3Interpolator(nullptr, INVALID_HANDLE, nullptr);
}

NiObject* NiBSplineCompPoint3Interpolator::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiBSplineCompPoint3Interpolator* pkClone =
        new NiBSplineCompPoint3Interpolator(nullptr, INVALID_HANDLE, nullptr);
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

bool NiBSplineCompPoint3Interpolator::UpdatePoint3(float fTime, NiObjectNET* /*pkInterpTarget*/,
                                                   NiPoint3& kValue) {
    // Passing a range is what selects compact decoding, so this override and IsCompressed
    // returning true belong together.
    const CompactRange kRange = {m_fOffset, m_fHalfRange};
    return UpdateValue(fTime, kValue, &kRange);
}

bool NiBSplineCompPoint3Interpolator::IsCompressed() const {
    return true;
}

void NiBSplineCompPoint3Interpolator::LoadBinary(NiObjectStream& kStream) {
    NiBSplinePoint3Interpolator::LoadBinary(kStream);
    // These reads replace the constructor's FLT_MAX values and must stay behind the base call,
    // because SaveBinary writes the base part first.
    kStream.LoadBinary(m_fOffset);
    kStream.LoadBinary(m_fHalfRange);
}

void NiBSplineCompPoint3Interpolator::SaveBinary(NiObjectStream& kStream) {
    NiBSplinePoint3Interpolator::SaveBinary(kStream);
    kStream.SaveBinary(m_fOffset);
    kStream.SaveBinary(m_fHalfRange);
}

bool NiBSplineCompPoint3Interpolator::IsEqual(NiObject* pkObject) {
    if (!NiBSplinePoint3Interpolator::IsEqual(pkObject)) {
        return false;
    }
    NiBSplineCompPoint3Interpolator* pkOther =
        NiDynamicCast<NiBSplineCompPoint3Interpolator>(pkObject);
    // Compared with ==, so a NaN in either field makes the object unequal even to itself.
    return pkOther && m_fOffset == pkOther->m_fOffset && m_fHalfRange == pkOther->m_fHalfRange;
}

void NiBSplineCompPoint3Interpolator::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiBSplinePoint3Interpolator::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiBSplineCompPoint3Interpolator"));
}

// Only stores the pair; the next UpdatePoint3 picks it up when it builds its range.
void NiBSplineCompPoint3Interpolator::SetOffsetAndHalfRange(float fOffset, float fHalfRange) {
    m_fOffset = fOffset;
    m_fHalfRange = fHalfRange;
}

void NiBSplineCompPoint3Interpolator::CopyMembers(NiBSplineCompPoint3Interpolator* pkClone,
                                                  NiCloneContext& kCloning) {
    // CopyMembers takes this class's own pointer type, so the base version has to be called by
    // name to copy the inherited part.
    NiBSplinePoint3Interpolator::CopyMembers(pkClone, kCloning);
    pkClone->m_fOffset = m_fOffset;
    pkClone->m_fHalfRange = m_fHalfRange;
}
