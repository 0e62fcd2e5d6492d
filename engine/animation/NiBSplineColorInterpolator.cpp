/*
 * Samples a four-value B-spline curve into a colour and remembers the result. UpdateColor hands
 * over to UpdateValue with a null range; a derived class can pass its own range and reuse the same
 * caching and fallback. One member, m_kColorValue, serves both as the pose and as the last
 * computed colour, so a successful update replaces the pose that was set or loaded. The channel
 * methods expose a single channel, number 0, which is the curve's handle.
 */
#include "engine/animation/NiBSplineColorInterpolator.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// The values per control point of the colour curve.
constexpr std::int32_t COLOR_DIMENSION = 4;

} // namespace

// Null data and basis pointers are accepted here: CreateObject and MakeClone start from them and
// leave LoadBinary or CopyMembers to fill in the rest.
NiBSplineColorInterpolator::NiBSplineColorInterpolator(NiBSplineData* pkData,
                                                       std::uint32_t uiHandle,
                                                       NiBSplineBasisData* pkBasisData)
    : NiBSplineInterpolator(pkData, pkBasisData), m_kColorValue(0.0f, 0.0f, 0.0f, 0.0f),
      m_kColorACPHandle(uiHandle) {}

NiBSplineColorInterpolator::~NiBSplineColorInterpolator() = default;

NiObject* NiBSplineColorInterpolator::CreateObject() {
    return new NiBSplineColorInterpolator(nullptr, INVALID_HANDLE, nullptr);
}

NiObject* NiBSplineColorInterpolator::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiBSplineColorInterpolator* pkClone =
        new NiBSplineColorInterpolator(nullptr, INVALID_HANDLE, nullptr);
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

bool NiBSplineColorInterpolator::UpdateColor(float fTime, NiObjectNET* /*pkInterpTarget*/,
                                             NiColorRGBA& kValue) {
    return UpdateValue(fTime, kValue, nullptr);
}

// Evaluates only when the time has changed, and copies m_kColorValue out in either case. If
// EvaluateChannel fails, that member keeps what it held: the pose if no update has succeeded yet,
// otherwise the last computed colour. With pose (1, 0, 0, 1) and no usable control points, the
// caller gets (1, 0, 0, 1) and true.
bool NiBSplineColorInterpolator::UpdateValue(float fTime, NiColorRGBA& kValue,
                                             const CompactRange* pkRange) {
    if (TimeHasChanged(fTime)) {
        float afCurve[COLOR_DIMENSION];
        // afCurve is uninitialised until the evaluation succeeds, so it may be read only inside
        // this branch.
        if (EvaluateChannel(GetParameter(fTime), m_kColorACPHandle, COLOR_DIMENSION, afCurve,
                            pkRange)) {
            m_kColorValue = NiColorRGBA(afCurve[0], afCurve[1], afCurve[2], afCurve[3]);
        }
        // The time is recorded after a failed evaluation too, so a repeated call at the same time
        // does not try again.
        m_fLastTime = fTime;
    }
    kValue = m_kColorValue;
    return true;
}

bool NiBSplineColorInterpolator::IsColorValueSupported() const {
    return true;
}

std::uint16_t NiBSplineColorInterpolator::GetChannelCount() const {
    return 1;
}

std::uint32_t NiBSplineColorInterpolator::GetDimension(std::uint16_t usChannel) const {
    return usChannel == 0 ? COLOR_DIMENSION : 0;
}

bool NiBSplineColorInterpolator::GetChannelPosed(std::uint16_t usChannel) const {
    return usChannel == 0 && m_kColorACPHandle == INVALID_HANDLE;
}

// Must agree with the range that UpdateColor passes: null there means float control points.
bool NiBSplineColorInterpolator::IsCompressed() const {
    return false;
}

std::uint32_t NiBSplineColorInterpolator::GetChannelHandle(std::uint16_t usChannel) const {
    return usChannel == 0 ? m_kColorACPHandle : INVALID_HANDLE;
}

void NiBSplineColorInterpolator::SetChannelHandle(std::uint32_t uiHandle, std::uint16_t usChannel) {
    if (usChannel == 0) {
        m_kColorACPHandle = uiHandle;
    }
}

void NiBSplineColorInterpolator::LoadBinary(NiObjectStream& kStream) {
    NiBSplineInterpolator::LoadBinary(kStream);
    // The stream holds bare values, so the colour and then the handle must be read in the order
    // SaveBinary writes them.
    m_kColorValue.LoadBinary(kStream);
    kStream.LoadBinary(m_kColorACPHandle);
}

void NiBSplineColorInterpolator::SaveBinary(NiObjectStream& kStream) {
    NiBSplineInterpolator::SaveBinary(kStream);
    // Writes the member as it stands, which after a successful update is the last computed colour.
    m_kColorValue.SaveBinary(kStream);
    kStream.SaveBinary(m_kColorACPHandle);
}

bool NiBSplineColorInterpolator::IsEqual(NiObject* pkObject) {
    if (!NiBSplineInterpolator::IsEqual(pkObject)) {
        return false;
    }
    NiBSplineColorInterpolator* pkOther = NiDynamicCast<NiBSplineColorInterpolator>(pkObject);
    return pkOther && m_kColorValue == pkOther->m_kColorValue &&
           m_kColorACPHandle == pkOther->m_kColorACPHandle;
}

void NiBSplineColorInterpolator::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiBSplineInterpolator::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiBSplineColorInterpolator"));
    kStrings.Add(NiMakeUIntString("m_kColorACPHandle", m_kColorACPHandle));
}

void NiBSplineColorInterpolator::CopyMembers(NiBSplineColorInterpolator* pkClone,
                                             NiCloneContext& kCloning) {
    NiBSplineInterpolator::CopyMembers(pkClone, kCloning);
    pkClone->m_kColorValue = m_kColorValue;
    pkClone->m_kColorACPHandle = m_kColorACPHandle;
}
