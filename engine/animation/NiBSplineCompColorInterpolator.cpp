/*
 * Adapts the colour interpolator to compact control points by adding an offset and a half range.
 * UpdateColor packs the two into a CompactRange and calls the inherited UpdateValue, so time
 * caching, the pose fallback and the channel handle work as in the base class. Streaming,
 * comparing and cloning each run the base step first and then treat the two added floats.
 */
#include "engine/animation/NiBSplineCompColorInterpolator.h"

#include <cfloat>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

// FLT_MAX stands for a range not given yet. LoadBinary or SetOffsetAndHalfRange has to supply a
// real one before an update decodes control points.
NiBSplineCompColorInterpolator::NiBSplineCompColorInterpolator(NiBSplineData* pkData,
                                                               std::uint32_t uiHandle,
                                                               NiBSplineBasisData* pkBasisData)
    : NiBSplineColorInterpolator(pkData, uiHandle, pkBasisData), m_fOffset(FLT_MAX),
      m_fHalfRange(FLT_MAX) {}

NiBSplineCompColorInterpolator::~NiBSplineCompColorInterpolator() = default;

NiObject* NiBSplineCompColorInterpolator::CreateObject() {
    return new NiBSplineCompColorInterpolator(nullptr, INVALID_HANDLE, nullptr);
}

// Needs its own override: the inherited one would create a plain NiBSplineColorInterpolator and
// lose the range.
NiObject* NiBSplineCompColorInterpolator::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiBSplineCompColorInterpolator* pkClone =
        new NiBSplineCompColorInterpolator(nullptr, INVALID_HANDLE, nullptr);
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

bool NiBSplineCompColorInterpolator::UpdateColor(float fTime, NiObjectNET* /*pkInterpTarget*/,
                                                 NiColorRGBA& kValue) {
    // The order is offset, then half range. The struct is a local, so its address is good only
    // during this call.
    const CompactRange kRange = {m_fOffset, m_fHalfRange};
    return UpdateValue(fTime, kValue, &kRange);
}

bool NiBSplineCompColorInterpolator::IsCompressed() const {
    return true;
}

void NiBSplineCompColorInterpolator::LoadBinary(NiObjectStream& kStream) {
    NiBSplineColorInterpolator::LoadBinary(kStream);
    // The range follows the complete base part, pose and handle included; reading it earlier would
    // shift every later field.
    kStream.LoadBinary(m_fOffset);
    kStream.LoadBinary(m_fHalfRange);
}

void NiBSplineCompColorInterpolator::SaveBinary(NiObjectStream& kStream) {
    NiBSplineColorInterpolator::SaveBinary(kStream);
    kStream.SaveBinary(m_fOffset);
    kStream.SaveBinary(m_fHalfRange);
}

bool NiBSplineCompColorInterpolator::IsEqual(NiObject* pkObject) {
    if (!NiBSplineColorInterpolator::IsEqual(pkObject)) {
        return false;
    }
    NiBSplineCompColorInterpolator* pkOther =
        NiDynamicCast<NiBSplineCompColorInterpolator>(pkObject);
    // The comparison is exact. Two objects whose ranges are both still FLT_MAX match on this
    // point.
    return pkOther && m_fOffset == pkOther->m_fOffset && m_fHalfRange == pkOther->m_fHalfRange;
}

void NiBSplineCompColorInterpolator::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiBSplineColorInterpolator::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiBSplineCompColorInterpolator"));
}

void NiBSplineCompColorInterpolator::SetOffsetAndHalfRange(float fOffset, float fHalfRange) {
    m_fOffset = fOffset;
    m_fHalfRange = fHalfRange;
}

void NiBSplineCompColorInterpolator::CopyMembers(NiBSplineCompColorInterpolator* pkClone,
                                                 NiCloneContext& kCloning) {
    NiBSplineColorInterpolator::CopyMembers(pkClone, kCloning);
    pkClone->m_fOffset = m_fOffset;
    pkClone->m_fHalfRange = m_fHalfRange;
}
