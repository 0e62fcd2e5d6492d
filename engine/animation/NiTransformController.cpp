/*
 * Moves a scene object by asking an interpolator for a transform and writing the result into the
 * object's local translation, rotation and scale. Update carries the data one way, from m_spSource
 * through ApplyTransformValue to the target. The pose methods carry it back, reading the target's
 * current transform through TargetTransform into an NiTransformInterpolator. Both directions
 * convert the rotation, because the scene object keeps a matrix and the interpolators a
 * quaternion. The remaining methods tell sequence code which interpolators and targets fit, and
 * build the blend interpolator for it.
 */
#include "engine/animation/NiTransformController.h"

#include <cmath>

#include "engine/animation/NiBlendAccumTransformInterpolator.h"
#include "engine/animation/NiBlendTransformInterpolator.h"
#include "engine/animation/NiQuatTransform.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/core/math/NiMatrix3.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/scene/NiAVObject.h"

namespace {

// TargetTransform
//   pkTarget's local translation, rotation (as a quaternion) and scale.
NiQuatTransform TargetTransform(const NiAVObject& kTarget) {
    // The object stores its rotation as a matrix, so it is converted here; ApplyTransformValue
    // makes the opposite conversion.
    NiQuaternion kRotate;
    kRotate.FromRotation(kTarget.GetRotate());
    return NiQuatTransform(kTarget.GetTranslate(), kRotate, kTarget.GetScale());
}

} // namespace

NiTransformController::NiTransformController(NiInterpolator* pkInterpolator)
    : NiSingleInterpController(pkInterpolator) {}

NiTransformController::~NiTransformController() = default;

NiObject* NiTransformController::CreateObject() {
    return new NiTransformController;
}

NiObject* NiTransformController::MakeClone(NiCloneContext& kCloning) {
    NiTransformController* pkClone = new NiTransformController;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiTransformController::LoadBinary(NiObjectStream& kStream) {
    NiSingleInterpController::LoadBinary(kStream);
    // The link follows the base part in the stream, so the two reads cannot change places.
    // ResolveLinks keeps the same order.
    LoadKeyDataLink(kStream);
}

void NiTransformController::ResolveLinks(NiObjectStream& kStream) {
    NiSingleInterpController::ResolveLinks(kStream);
    ResolveKeyDataLink(kStream);
}

bool NiTransformController::IsEqual(NiObject* pkObject) {
    return NiSingleInterpController::IsEqual(pkObject);
}

void NiTransformController::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiSingleInterpController::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(GetTypeRecord()->GetName()));
}

void NiTransformController::Update(float fTime) {
    if (!UpdateIsDue(fTime) || !m_spSource) {
        return;
    }
    NiAVObject* pkTarget = NiDynamicCast<NiAVObject>(m_pTarget);
    if (!pkTarget) {
        return;
    }
    // The interpolator may succeed with only some components valid, so the value goes through
    // ApplyTransformValue and is not copied to the target as a whole.
    NiQuatTransform kValue;
    if (!m_spSource->UpdateTransform(m_fLastScaledTime, pkTarget, kValue)) {
        return;
    }
    ApplyTransformValue(kValue, *pkTarget);
}

// Each component is tested by itself: a value with a valid rotation alone turns the object and
// leaves its place and size. Being static, it serves callers that hold a transform but no
// controller.
void NiTransformController::ApplyTransformValue(const NiQuatTransform& kValue,
                                                NiAVObject& kTarget) {
    if (kValue.IsTranslateValid()) {
        kTarget.SetTranslate(kValue.GetTranslate());
    }
    if (kValue.IsRotateValid()) {
        NiMatrix3 kRotate;
        kValue.GetRotate().ToRotation(kRotate);
        kTarget.SetRotate(kRotate);
    }
    if (kValue.IsScaleValid()) {
        // A mirrored scale cannot be kept in a uniform scale: it applies as its size.
        kTarget.SetScale(std::fabs(kValue.GetScale()));
    }
}

bool NiTransformController::IsTransformController() const {
    return true;
}

// The caller takes ownership of the result, which has a pose and no key data, and must check for
// null.
NiInterpolator* NiTransformController::MakePoseInterpolator(std::uint16_t /*usIndex*/) {
    NiAVObject* pkTarget = NiDynamicCast<NiAVObject>(m_pTarget);
    if (!pkTarget) {
        return nullptr;
    }
    return new NiTransformInterpolator(TargetTransform(*pkTarget));
}

void NiTransformController::PoseFromTarget(NiInterpolator* pkInterpolator,
                                           std::uint16_t /*usIndex*/) {
    NiTransformInterpolator* pkPose = NiDynamicCast<NiTransformInterpolator>(pkInterpolator);
    NiAVObject* pkTarget = NiDynamicCast<NiAVObject>(m_pTarget);
    if (!pkPose || !pkTarget) {
        return;
    }
    // SetPoseValue also empties the key channels of the valid components, so later updates deliver
    // this pose and no longer the keys.
    pkPose->SetPoseValue(TargetTransform(*pkTarget));
}

NiBlendInterpolator* NiTransformController::MakeBlendInterpolator(std::uint16_t /*usIndex*/,
                                                                  bool bManagerControlled,
                                                                  bool bAccumulate,
                                                                  float fWeightThreshold,
                                                                  std::uint8_t ucArraySize) {
    if (bAccumulate) {
        return new NiBlendAccumTransformInterpolator(bManagerControlled, fWeightThreshold,
                                                     ucArraySize);
    }
    return new NiBlendTransformInterpolator(bManagerControlled, fWeightThreshold, ucArraySize);
}

bool NiTransformController::AcceptsInterpolator(NiInterpolator* pkInterpolator,
                                                std::uint16_t /*usIndex*/) const {
    // The test asks for the capability and not for a class, so blend and keyed interpolators can
    // both pass.
    return pkInterpolator && pkInterpolator->IsTransformValueSupported();
}

bool NiTransformController::TargetSuitsInterpolation(NiObjectNET* pkTarget) const {
    return NiIsKindOf(NiAVObject::GetStaticTypeRecord(), pkTarget) != nullptr;
}
