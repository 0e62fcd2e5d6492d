/*
 * Connects a bool property of a target with bool interpolators. Both pose methods get the value
 * through the subclass's GetTargetBoolValue and turn it into the 0 or 1 byte a NiBoolInterpolator
 * stores; the blend and accept methods settle which interpolators may drive the property.
 */
#include "engine/animation/NiBoolInterpController.h"

#include "engine/animation/NiBlendBoolInterpolator.h"
#include "engine/animation/NiBoolInterpolator.h"

NiBoolInterpController::NiBoolInterpController(NiInterpolator* pkInterpolator)
    : NiSingleInterpController(pkInterpolator) {}

NiBoolInterpController::~NiBoolInterpController() = default;

NiInterpolator* NiBoolInterpController::MakePoseInterpolator(std::uint16_t /*usIndex*/) {
    // Starts as false, so the pose is false if the subclass leaves kValue unwritten.
    bool kValue{};
    GetTargetBoolValue(kValue);
    return new NiBoolInterpolator(static_cast<std::uint8_t>(kValue ? 1 : 0));
}

void NiBoolInterpController::PoseFromTarget(NiInterpolator* pkInterpolator,
                                            std::uint16_t /*usIndex*/) {
    NiBoolInterpolator* pkPose = NiDynamicCast<NiBoolInterpolator>(pkInterpolator);
    if (!pkPose) {
        return;
    }
    bool kValue{};
    GetTargetBoolValue(kValue);
    // SetPoseValue also drops the interpolator's key data, so a keyed interpolator turns into a
    // constant one here.
    pkPose->SetPoseValue(static_cast<std::uint8_t>(kValue ? 1 : 0));
}

NiBlendInterpolator* NiBoolInterpController::MakeBlendInterpolator(std::uint16_t /*usIndex*/,
                                                                   bool bManagerControlled,
                                                                   bool /*bAccumulate*/,
                                                                   float fWeightThreshold,
                                                                   std::uint8_t ucArraySize) {
    return new NiBlendBoolInterpolator(bManagerControlled, fWeightThreshold, ucArraySize);
}

bool NiBoolInterpController::AcceptsInterpolator(NiInterpolator* pkInterpolator,
                                                 std::uint16_t /*usIndex*/) const {
    // The null test comes first because the second operand calls through the pointer.
    return pkInterpolator && pkInterpolator->IsBoolValueSupported();
}
