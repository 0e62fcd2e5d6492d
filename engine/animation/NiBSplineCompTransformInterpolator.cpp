/*
 * Extends the plain transform interpolator so that its curves can be read from 16-bit control
 * points, by keeping one offset and half range for each of translation, rotation and scale. The
 * base class does the evaluation: an update packs the six floats into a small table and hands it
 * to UpdatePose. Loading, saving, comparing and cloning run the base step first and then treat the
 * same six floats. These floats start at FLT_MAX and get real values from LoadBinary,
 * SetOffsetAndHalfRange or CopyMembers.
 */
#include "engine/animation/NiBSplineCompTransformInterpolator.h"

#include <cfloat>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

NiBSplineCompTransformInterpolator::NiBSplineCompTransformInterpolator(
    NiBSplineData* pkData, std::uint32_t uiTransHandle, std::uint32_t uiRotHandle,
    std::uint32_t uiScaleHandle, NiBSplineBasisData* pkBasisData)
    : NiBSplineTransformInterpolator(pkData, uiTransHandle, uiRotHandle, uiScaleHandle,
                                     pkBasisData),
      m_fTransOffset(FLT_MAX), m_fTransHalfRange(FLT_MAX), m_fRotOffset(FLT_MAX),
      m_fRotHalfRange(FLT_MAX), m_fScaleOffset(FLT_MAX), m_fScaleHalfRange(FLT_MAX) {}

NiBSplineCompTransformInterpolator::~NiBSplineCompTransformInterpolator() = default;

NiObject* NiBSplineCompTransformInterpolator::CreateObject() {
    return new NiBSplineCompTransformInterpolator(nullptr, INVALID_HANDLE, INVALID_HANDLE,
                                                  INVALID_HANDLE, nullptr);
}

NiObject* NiBSplineCompTransformInterpolator::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiBSplineCompTransformInterpolator* pkClone = new NiBSplineCompTransformInterpolator(
        nullptr, INVALID_HANDLE, INVALID_HANDLE, INVALID_HANDLE, nullptr);
    // The clone is built without data or handles because CopyMembers fills them in, including the
    // six decoding floats, which the constructor left at FLT_MAX.
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

bool NiBSplineCompTransformInterpolator::UpdateTransform(float fTime,
                                                         NiObjectNET* /*pkInterpTarget*/,
                                                         NiQuatTransform& kValue) {
    // The rows run translation, rotation, scale, one per channel, each as offset then half range.
    // Swapping two rows would decode one channel with the range of another. The table is rebuilt
    // from the members on each call and lives on the stack only until UpdatePose returns.
    const CompactRange akRanges[CHANNEL_COUNT] = {{m_fTransOffset, m_fTransHalfRange},
                                                  {m_fRotOffset, m_fRotHalfRange},
                                                  {m_fScaleOffset, m_fScaleHalfRange}};
    return UpdatePose(fTime, kValue, akRanges);
}

bool NiBSplineCompTransformInterpolator::IsCompressed() const {
    return true;
}

void NiBSplineCompTransformInterpolator::LoadBinary(NiObjectStream& kStream) {
    // The base part must be read first, and the six floats in exactly the order SaveBinary writes
    // them, since the stream carries no names that could reveal a mismatch.
    NiBSplineTransformInterpolator::LoadBinary(kStream);
    kStream.LoadBinary(m_fTransOffset);
    kStream.LoadBinary(m_fTransHalfRange);
    kStream.LoadBinary(m_fRotOffset);
    kStream.LoadBinary(m_fRotHalfRange);
    kStream.LoadBinary(m_fScaleOffset);
    kStream.LoadBinary(m_fScaleHalfRange);
}

void NiBSplineCompTransformInterpolator::SaveBinary(NiObjectStream& kStream) {
    NiBSplineTransformInterpolator::SaveBinary(kStream);
    kStream.SaveBinary(m_fTransOffset);
    kStream.SaveBinary(m_fTransHalfRange);
    kStream.SaveBinary(m_fRotOffset);
    kStream.SaveBinary(m_fRotHalfRange);
    kStream.SaveBinary(m_fScaleOffset);
    kStream.SaveBinary(m_fScaleHalfRange);
}

bool NiBSplineCompTransformInterpolator::IsEqual(NiObject* pkObject) {
    if (!NiBSplineTransformInterpolator::IsEqual(pkObject)) {
        return false;
    }
    NiBSplineCompTransformInterpolator* pkOther =
        NiDynamicCast<NiBSplineCompTransformInterpolator>(pkObject);
    // The floats are compared exactly, without a tolerance. Two channels that were never set still
    // match, because both hold FLT_MAX, while a NaN in any of the six makes an object unequal even
    // to itself.
    return pkOther && m_fTransOffset == pkOther->m_fTransOffset &&
           m_fTransHalfRange == pkOther->m_fTransHalfRange &&
           m_fRotOffset == pkOther->m_fRotOffset && m_fRotHalfRange == pkOther->m_fRotHalfRange &&
           m_fScaleOffset == pkOther->m_fScaleOffset &&
           m_fScaleHalfRange == pkOther->m_fScaleHalfRange;
}

void NiBSplineCompTransformInterpolator::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiBSplineTransformInterpolator::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiBSplineCompTransformInterpolator"));
}

float NiBSplineCompTransformInterpolator::GetOffset(std::uint16_t usChannel) const {
    switch (usChannel) {
    case POSITION:
        return m_fTransOffset;
    case ROTATION:
        return m_fRotOffset;
    case SCALE:
        return m_fScaleOffset;
    default:
        // An unknown channel gives the same FLT_MAX as a channel that was never set, so the result
        // alone cannot tell the two apart.
        return FLT_MAX;
    }
}

float NiBSplineCompTransformInterpolator::GetHalfRange(std::uint16_t usChannel) const {
    switch (usChannel) {
    case POSITION:
        return m_fTransHalfRange;
    case ROTATION:
        return m_fRotHalfRange;
    case SCALE:
        return m_fScaleHalfRange;
    default:
        return FLT_MAX;
    }
}

void NiBSplineCompTransformInterpolator::SetOffsetAndHalfRange(float fOffset, float fHalfRange,
                                                               std::uint16_t usChannel) {
    // Offset and half range are replaced as a pair because a stored value decodes correctly only
    // with both. With offset 2 and half range 0.5, the value 32767 decodes to 2.5, 0 to 2 and
    // -32767 to 1.5. The control points themselves are not re-encoded here.
    switch (usChannel) {
    case POSITION:
        m_fTransOffset = fOffset;
        m_fTransHalfRange = fHalfRange;
        break;
    case ROTATION:
        m_fRotOffset = fOffset;
        m_fRotHalfRange = fHalfRange;
        break;
    case SCALE:
        m_fScaleOffset = fOffset;
        m_fScaleHalfRange = fHalfRange;
        break;
    default:
        break;
    }
}

void NiBSplineCompTransformInterpolator::CopyMembers(NiBSplineCompTransformInterpolator* pkClone,
                                                     NiCloneContext& kCloning) {
    // The base copies its own members first, and the lines below add only what this class
    // declares. A new member has to be added here as well as to the load, save and compare
    // methods.
    NiBSplineTransformInterpolator::CopyMembers(pkClone, kCloning);
    pkClone->m_fTransOffset = m_fTransOffset;
    pkClone->m_fTransHalfRange = m_fTransHalfRange;
    pkClone->m_fRotOffset = m_fRotOffset;
    pkClone->m_fRotHalfRange = m_fRotHalfRange;
    pkClone->m_fScaleOffset = m_fScaleOffset;
    pkClone->m_fScaleHalfRange = m_fScaleHalfRange;
}
