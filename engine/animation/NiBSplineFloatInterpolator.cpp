/*
 * Delivers a single float over time from a one-dimensional B-spline channel, or a stored pose
 * value when the curve cannot be evaluated. UpdateFloat passes a null range to UpdateValue, which
 * selects the float control points, while a caller that supplies a range gets the compact ones.
 * One member serves as both pose value and cache: a successful evaluation overwrites it, and
 * updates at an unchanged time return it. Saving, comparing and cloning therefore work with the
 * latest computed value.
 */
#include "engine/animation/NiBSplineFloatInterpolator.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// The values per control point of the float curve.
constexpr std::int32_t FLOAT_DIMENSION = 1;

} // namespace

NiBSplineFloatInterpolator::NiBSplineFloatInterpolator(NiBSplineData* pkData,
                                                       std::uint32_t uiHandle,
                                                       NiBSplineBasisData* pkBasisData)
    : NiBSplineInterpolator(pkData, pkBasisData), m_fFloatValue(INVALID_FLOAT),
      m_kFloatCPHandle(uiHandle) {}

NiBSplineFloatInterpolator::~NiBSplineFloatInterpolator() = default;

NiObject* NiBSplineFloatInterpolator::CreateObject() {
    return new NiBSplineFloatInterpolator(nullptr, INVALID_HANDLE, nullptr);
}

NiObject* NiBSplineFloatInterpolator::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiBSplineFloatInterpolator* pkClone =
        new NiBSplineFloatInterpolator(nullptr, INVALID_HANDLE, nullptr);
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

bool NiBSplineFloatInterpolator::UpdateFloat(float fTime, NiObjectNET* /*pkInterpTarget*/,
                                             float& fValue) {
    return UpdateValue(fTime, fValue, nullptr);
}

bool NiBSplineFloatInterpolator::UpdateValue(float fTime, float& fValue,
                                             const CompactRange* pkRange) {
    // A repeated update at the same time skips the evaluation and returns the value remembered
    // below.
    if (TimeHasChanged(fTime)) {
        // The result goes into a local first, so a failed evaluation leaves the pose value intact.
        // If the pose is 5 and the channel has no usable points, fValue becomes 5.
        float fCurve = 0.0f;
        if (EvaluateChannel(GetParameter(fTime), m_kFloatCPHandle, FLOAT_DIMENSION, &fCurve,
                            pkRange)) {
            m_fFloatValue = fCurve;
        }
        // The time is remembered even when the evaluation failed, so the attempt is not repeated
        // until the time changes.
        m_fLastTime = fTime;
    }
    fValue = m_fFloatValue;
    // True does not promise a usable number: with no pose set and no curve evaluated, fValue is
    // INVALID_FLOAT.
    return true;
}

bool NiBSplineFloatInterpolator::IsFloatValueSupported() const {
    return true;
}

std::uint16_t NiBSplineFloatInterpolator::GetChannelCount() const {
    return 1;
}

std::uint32_t NiBSplineFloatInterpolator::GetDimension(std::uint16_t usChannel) const {
    return usChannel == 0 ? FLOAT_DIMENSION : 0;
}

bool NiBSplineFloatInterpolator::GetChannelPosed(std::uint16_t usChannel) const {
    // Only the handle decides. A channel whose handle is set but whose points do not fit the data
    // still reports false here, although UpdateValue falls back to the stored value for it.
    return usChannel == 0 && m_kFloatCPHandle == INVALID_HANDLE;
}

bool NiBSplineFloatInterpolator::IsCompressed() const {
    return false;
}

std::uint32_t NiBSplineFloatInterpolator::GetChannelHandle(std::uint16_t usChannel) const {
    return usChannel == 0 ? m_kFloatCPHandle : INVALID_HANDLE;
}

void NiBSplineFloatInterpolator::SetChannelHandle(std::uint32_t uiHandle, std::uint16_t usChannel) {
    if (usChannel == 0) {
        m_kFloatCPHandle = uiHandle;
    }
}

void NiBSplineFloatInterpolator::LoadBinary(NiObjectStream& kStream) {
    NiBSplineInterpolator::LoadBinary(kStream);
    // The value comes before the handle, matching SaveBinary; both are four bytes wide, so
    // swapping them would go unnoticed by the stream.
    kStream.LoadBinary(m_fFloatValue);
    kStream.LoadBinary(m_kFloatCPHandle);
}

void NiBSplineFloatInterpolator::SaveBinary(NiObjectStream& kStream) {
    NiBSplineInterpolator::SaveBinary(kStream);
    kStream.SaveBinary(m_fFloatValue);
    kStream.SaveBinary(m_kFloatCPHandle);
}

bool NiBSplineFloatInterpolator::IsEqual(NiObject* pkObject) {
    if (!NiBSplineInterpolator::IsEqual(pkObject)) {
        return false;
    }
    NiBSplineFloatInterpolator* pkOther = NiDynamicCast<NiBSplineFloatInterpolator>(pkObject);
    // Because updates overwrite the value, two interpolators on the same curve can compare unequal
    // merely because they were last evaluated at different times.
    return pkOther && m_fFloatValue == pkOther->m_fFloatValue &&
           m_kFloatCPHandle == pkOther->m_kFloatCPHandle;
}

void NiBSplineFloatInterpolator::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiBSplineInterpolator::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiBSplineFloatInterpolator"));
    kStrings.Add(NiMakeFloatString("m_fFloatValue", m_fFloatValue));
    kStrings.Add(NiMakeUIntString("m_kFloatCPHandle", m_kFloatCPHandle));
}

void NiBSplineFloatInterpolator::CopyMembers(NiBSplineFloatInterpolator* pkClone,
                                             NiCloneContext& kCloning) {
    NiBSplineInterpolator::CopyMembers(pkClone, kCloning);
    // The clone takes over the last computed value, not the pose originally set, if an update has
    // already evaluated the curve.
    pkClone->m_fFloatValue = m_fFloatValue;
    pkClone->m_kFloatCPHandle = m_kFloatCPHandle;
}
