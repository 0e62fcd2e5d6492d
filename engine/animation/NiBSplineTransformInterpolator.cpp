/*
 * Builds a transform from up to three curves that share one time range and one basis.
 * UpdateTransform calls UpdatePose, which evaluates translation, rotation and scale independently
 * and writes each success into a stored pose; a component whose curve gives nothing stays as it
 * was. The stored pose is thus both the source of constant components and the cache for repeated
 * times. The channel queries map the channel number to one of three handles, and the base class
 * relies on them for its counts and sizes.
 */
#include "engine/animation/NiBSplineTransformInterpolator.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// The values per control point of the translation, rotation and scale channels.
constexpr std::int32_t TRANSLATION_DIMENSION = 3;
constexpr std::int32_t ROTATION_DIMENSION = 4;
constexpr std::int32_t SCALE_DIMENSION = 1;

} // namespace

NiBSplineTransformInterpolator::NiBSplineTransformInterpolator(NiBSplineData* pkData,
                                                               std::uint32_t uiTransHandle,
                                                               std::uint32_t uiRotHandle,
                                                               std::uint32_t uiScaleHandle,
                                                               NiBSplineBasisData* pkBasisData)
    : NiBSplineInterpolator(pkData, pkBasisData), m_kTransCPHandle(uiTransHandle),
      m_kRotCPHandle(uiRotHandle), m_kScaleCPHandle(uiScaleHandle) {}

NiBSplineTransformInterpolator::~NiBSplineTransformInterpolator() = default;

NiObject* NiBSplineTransformInterpolator::CreateObject() {
    // Without handles or data every channel fails to evaluate, so the object has nothing to
    // deliver until LoadBinary and ResolveLinks have run or the setters have been used.
    return new NiBSplineTransformInterpolator(nullptr, INVALID_HANDLE, INVALID_HANDLE,
                                              INVALID_HANDLE, nullptr);
}

NiObject* NiBSplineTransformInterpolator::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiBSplineTransformInterpolator* pkClone = new NiBSplineTransformInterpolator(
        nullptr, INVALID_HANDLE, INVALID_HANDLE, INVALID_HANDLE, nullptr);
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

bool NiBSplineTransformInterpolator::UpdateTransform(float fTime, NiObjectNET* /*pkInterpTarget*/,
                                                     NiQuatTransform& kValue) {
    return UpdatePose(fTime, kValue, nullptr);
}

bool NiBSplineTransformInterpolator::UpdatePose(float fTime, NiQuatTransform& kValue,
                                                const CompactRange* pakRanges) {
    // Validity is tested again on this path because SetPoseValue can replace the pose without
    // touching the remembered time.
    if (!TimeHasChanged(fTime)) {
        kValue = m_kTransformValue;
        return !m_kTransformValue.IsFullyInvalid();
    }

    // A single parameter serves all three channels, since they share the start and end times.
    const float fParam = GetParameter(fTime);
    float afTranslate[TRANSLATION_DIMENSION];
    // The null test comes before the indexing, so the float path never forms an address from a
    // null array. When ranges are given, the array needs an entry for each of the three channels,
    // in enum order.
    if (EvaluateChannel(fParam, m_kTransCPHandle, TRANSLATION_DIMENSION, afTranslate,
                        pakRanges ? &pakRanges[POSITION] : nullptr)) {
        m_kTransformValue.SetTranslate(NiPoint3(afTranslate[0], afTranslate[1], afTranslate[2]));
    }
    float afRotate[ROTATION_DIMENSION];
    if (EvaluateChannel(fParam, m_kRotCPHandle, ROTATION_DIMENSION, afRotate,
                        pakRanges ? &pakRanges[ROTATION] : nullptr)) {
        NiQuaternion kRotate(afRotate[0], afRotate[1], afRotate[2], afRotate[3]);
        // Blending quaternions component by component does not keep unit length. An equal mix of
        // (1, 0, 0, 0) and (0, 1, 0, 0) is (0.5, 0.5, 0, 0), whose length is about 0.71, so the
        // result is rescaled before it is stored as a rotation.
        kRotate.FastNormalize();
        m_kTransformValue.SetRotate(kRotate);
    }
    // This starting zero never reaches the pose, because SetScale runs only after a successful
    // evaluation.
    float fScale = 0.0f;
    if (EvaluateChannel(fParam, m_kScaleCPHandle, SCALE_DIMENSION, &fScale,
                        pakRanges ? &pakRanges[SCALE] : nullptr)) {
        m_kTransformValue.SetScale(fScale);
    }

    // The output is written before the validity test, so the caller receives the pose even when
    // the answer is false.
    kValue = m_kTransformValue;
    if (m_kTransformValue.IsFullyInvalid()) {
        return false;
    }
    // Recorded only once some component is valid. After a false answer, a repeated call with the
    // same time is evaluated again unless that time was already remembered.
    m_fLastTime = fTime;
    return true;
}

bool NiBSplineTransformInterpolator::IsTransformValueSupported() const {
    return true;
}

std::uint16_t NiBSplineTransformInterpolator::GetChannelCount() const {
    // The enum's last entry doubles as the count. The base class rejects channel numbers from this
    // value up, so a new channel belongs before it and needs a case in each switch below.
    return CHANNEL_COUNT;
}

std::uint32_t NiBSplineTransformInterpolator::GetDimension(std::uint16_t usChannel) const {
    switch (usChannel) {
    case POSITION:
        return TRANSLATION_DIMENSION;
    case ROTATION:
        return ROTATION_DIMENSION;
    case SCALE:
        return SCALE_DIMENSION;
    default:
        return 0;
    }
}

bool NiBSplineTransformInterpolator::GetChannelPosed(std::uint16_t usChannel) const {
    // Both conditions are needed. A translation with neither a handle nor a valid pose component
    // answers false, as does one with a handle, so false alone does not mean that control points
    // exist.
    switch (usChannel) {
    case POSITION:
        return m_kTransCPHandle == INVALID_HANDLE && m_kTransformValue.IsTranslateValid();
    case ROTATION:
        return m_kRotCPHandle == INVALID_HANDLE && m_kTransformValue.IsRotateValid();
    case SCALE:
        return m_kScaleCPHandle == INVALID_HANDLE && m_kTransformValue.IsScaleValid();
    default:
        return false;
    }
}

bool NiBSplineTransformInterpolator::IsCompressed() const {
    return false;
}

std::uint32_t NiBSplineTransformInterpolator::GetChannelHandle(std::uint16_t usChannel) const {
    switch (usChannel) {
    case POSITION:
        return m_kTransCPHandle;
    case ROTATION:
        return m_kRotCPHandle;
    case SCALE:
        return m_kScaleCPHandle;
    default:
        return INVALID_HANDLE;
    }
}

void NiBSplineTransformInterpolator::SetChannelHandle(std::uint32_t uiHandle,
                                                      std::uint16_t usChannel) {
    switch (usChannel) {
    case POSITION:
        m_kTransCPHandle = uiHandle;
        break;
    case ROTATION:
        m_kRotCPHandle = uiHandle;
        break;
    case SCALE:
        m_kScaleCPHandle = uiHandle;
        break;
    default:
        break;
    }
}

void NiBSplineTransformInterpolator::LoadBinary(NiObjectStream& kStream) {
    NiBSplineInterpolator::LoadBinary(kStream);
    // The pose precedes the handles, which follow in channel order. All three are plain 32-bit
    // values, so swapping two would load without complaint and attach curves to the wrong
    // components.
    m_kTransformValue.LoadBinary(kStream);
    kStream.LoadBinary(m_kTransCPHandle);
    kStream.LoadBinary(m_kRotCPHandle);
    kStream.LoadBinary(m_kScaleCPHandle);
}

void NiBSplineTransformInterpolator::SaveBinary(NiObjectStream& kStream) {
    NiBSplineInterpolator::SaveBinary(kStream);
    m_kTransformValue.SaveBinary(kStream);
    kStream.SaveBinary(m_kTransCPHandle);
    kStream.SaveBinary(m_kRotCPHandle);
    kStream.SaveBinary(m_kScaleCPHandle);
}

bool NiBSplineTransformInterpolator::IsEqual(NiObject* pkObject) {
    if (!NiBSplineInterpolator::IsEqual(pkObject)) {
        return false;
    }
    NiBSplineTransformInterpolator* pkOther =
        NiDynamicCast<NiBSplineTransformInterpolator>(pkObject);
    // The poses compared here include whatever the last update wrote, so equal curves sampled at
    // different times can compare as unequal.
    return pkOther && m_kTransformValue == pkOther->m_kTransformValue &&
           m_kTransCPHandle == pkOther->m_kTransCPHandle &&
           m_kRotCPHandle == pkOther->m_kRotCPHandle &&
           m_kScaleCPHandle == pkOther->m_kScaleCPHandle;
}

void NiBSplineTransformInterpolator::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiBSplineInterpolator::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiBSplineTransformInterpolator"));
    m_kTransformValue.GetDebugStrings(kStrings);
    kStrings.Add(NiMakeUIntString("m_kTransCPHandle", m_kTransCPHandle));
    kStrings.Add(NiMakeUIntString("m_kRotCPHandle", m_kRotCPHandle));
    kStrings.Add(NiMakeUIntString("m_kScaleCPHandle", m_kScaleCPHandle));
}

void NiBSplineTransformInterpolator::CopyMembers(NiBSplineTransformInterpolator* pkClone,
                                                 NiCloneContext& kCloning) {
    // The base call supplies the times, the shared control points and the basis copy; the handles
    // copied below are positions in those shared control points.
    NiBSplineInterpolator::CopyMembers(pkClone, kCloning);
    pkClone->m_kTransformValue = m_kTransformValue;
    pkClone->m_kTransCPHandle = m_kTransCPHandle;
    pkClone->m_kRotCPHandle = m_kRotCPHandle;
    pkClone->m_kScaleCPHandle = m_kScaleCPHandle;
}
