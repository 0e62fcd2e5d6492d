/*
 * Samples one three-value curve and delivers it as a point. UpdatePoint3 goes through UpdateValue,
 * which evaluates the curve only when the time has changed and otherwise repeats the stored point.
 * That one member is both the pose fallback and the cache of the last result, so a successful
 * evaluation replaces the pose that was loaded or set. Saving, comparing and cloning all work on
 * its current content.
 */
#include "engine/animation/NiBSplinePoint3Interpolator.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// The values per control point of the point curve.
constexpr std::int32_t POINT3_DIMENSION = 3;

} // namespace

NiBSplinePoint3Interpolator::NiBSplinePoint3Interpolator(NiBSplineData* pkData,
                                                         std::uint32_t uiHandle,
                                                         NiBSplineBasisData* pkBasisData)
    : NiBSplineInterpolator(pkData, pkBasisData), m_kPoint3Value(INVALID_POINT3),
      m_kPoint3CPHandle(uiHandle) {}

NiBSplinePoint3Interpolator::~NiBSplinePoint3Interpolator() = default;

NiObject* NiBSplinePoint3Interpolator::CreateObject() {
    return new NiBSplinePoint3Interpolator(nullptr, INVALID_HANDLE, nullptr);
}

NiObject* NiBSplinePoint3Interpolator::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiBSplinePoint3Interpolator* pkClone =
        new NiBSplinePoint3Interpolator(nullptr, INVALID_HANDLE, nullptr);
    // The clone starts without data or handle, and this call fills in everything, base members
    // included. A member added to the class has to be added to CopyMembers too, or clones will
    // lose it.
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

bool NiBSplinePoint3Interpolator::UpdatePoint3(float fTime, NiObjectNET* /*pkInterpTarget*/,
                                               NiPoint3& kValue) {
    return UpdateValue(fTime, kValue, nullptr);
}

bool NiBSplinePoint3Interpolator::UpdateValue(float fTime, NiPoint3& kValue,
                                              const CompactRange* pkRange) {
    if (TimeHasChanged(fTime)) {
        // The curve is written to a scratch buffer, and the stored point changes only on success.
        // A failed evaluation therefore leaves the previous point to be delivered.
        float afCurve[POINT3_DIMENSION];
        if (EvaluateChannel(GetParameter(fTime), m_kPoint3CPHandle, POINT3_DIMENSION, afCurve,
                            pkRange)) {
            m_kPoint3Value = NiPoint3(afCurve[0], afCurve[1], afCurve[2]);
        }
        // The time is recorded even when nothing was evaluated, so an interpolator that only has a
        // pose also takes the short path on the next call with the same time.
        m_fLastTime = fTime;
    }
    kValue = m_kPoint3Value;
    return true;
}

bool NiBSplinePoint3Interpolator::IsPoint3ValueSupported() const {
    return true;
}

std::uint16_t NiBSplinePoint3Interpolator::GetChannelCount() const {
    return 1;
}

std::uint32_t NiBSplinePoint3Interpolator::GetDimension(std::uint16_t usChannel) const {
    return usChannel == 0 ? POINT3_DIMENSION : 0;
}

bool NiBSplinePoint3Interpolator::GetChannelPosed(std::uint16_t usChannel) const {
    // Only the handle decides. A channel with a handle whose data is absent answers false here,
    // although UpdateValue then delivers the stored point.
    return usChannel == 0 && m_kPoint3CPHandle == INVALID_HANDLE;
}

bool NiBSplinePoint3Interpolator::IsCompressed() const {
    return false;
}

std::uint32_t NiBSplinePoint3Interpolator::GetChannelHandle(std::uint16_t usChannel) const {
    return usChannel == 0 ? m_kPoint3CPHandle : INVALID_HANDLE;
}

void NiBSplinePoint3Interpolator::SetChannelHandle(std::uint32_t uiHandle,
                                                   std::uint16_t usChannel) {
    if (usChannel == 0) {
        m_kPoint3CPHandle = uiHandle;
    }
}

void NiBSplinePoint3Interpolator::LoadBinary(NiObjectStream& kStream) {
    NiBSplineInterpolator::LoadBinary(kStream);
    // The point comes before the handle, after the base's times and links. SaveBinary writes the
    // same sequence, and the two must change together.
    m_kPoint3Value.LoadBinary(kStream);
    kStream.LoadBinary(m_kPoint3CPHandle);
}

void NiBSplinePoint3Interpolator::SaveBinary(NiObjectStream& kStream) {
    NiBSplineInterpolator::SaveBinary(kStream);
    m_kPoint3Value.SaveBinary(kStream);
    kStream.SaveBinary(m_kPoint3CPHandle);
}

bool NiBSplinePoint3Interpolator::IsEqual(NiObject* pkObject) {
    if (!NiBSplineInterpolator::IsEqual(pkObject)) {
        return false;
    }
    NiBSplinePoint3Interpolator* pkOther = NiDynamicCast<NiBSplinePoint3Interpolator>(pkObject);
    // The null test must come first, as it guards the member reads. The compared point may be the
    // last computed one, so two interpolators with equal curves can differ after updates at
    // different times.
    return pkOther && m_kPoint3Value == pkOther->m_kPoint3Value &&
           m_kPoint3CPHandle == pkOther->m_kPoint3CPHandle;
}

void NiBSplinePoint3Interpolator::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiBSplineInterpolator::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiBSplinePoint3Interpolator"));
    kStrings.Add(NiMakeUIntString("m_kPoint3CPHandle", m_kPoint3CPHandle));
}

void NiBSplinePoint3Interpolator::CopyMembers(NiBSplinePoint3Interpolator* pkClone,
                                              NiCloneContext& kCloning) {
    NiBSplineInterpolator::CopyMembers(pkClone, kCloning);
    pkClone->m_kPoint3Value = m_kPoint3Value;
    pkClone->m_kPoint3CPHandle = m_kPoint3CPHandle;
}
