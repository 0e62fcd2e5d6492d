/*
 * Supplies the float-specific half of a single-interpolator controller: it makes and refreshes
 * pose interpolators from the target's current value and picks the matching blend class. The value
 * comes from GetTargetFloatValue, which a concrete subclass implements; evaluating the
 * interpolator and applying its result is also left to the subclass.
 */
#include "engine/animation/NiFloatInterpController.h"

#include "engine/animation/NiBlendFloatInterpolator.h"
#include "engine/animation/NiFloatInterpolator.h"

NiFloatInterpController::NiFloatInterpController(NiInterpolator* pkInterpolator)
    : NiSingleInterpController(pkInterpolator) {}

NiFloatInterpController::~NiFloatInterpController() = default;

NiInterpolator* NiFloatInterpController::MakePoseInterpolator(std::uint16_t /*usIndex*/) {
    // Starts at 0, so the pose is defined even if a subclass's GetTargetFloatValue leaves its
    // argument unwritten.
    float kValue{};
    GetTargetFloatValue(kValue);
    return new NiFloatInterpolator(kValue);
}

void NiFloatInterpController::PoseFromTarget(NiInterpolator* pkInterpolator,
                                             std::uint16_t /*usIndex*/) {
    NiFloatInterpolator* pkPose = NiDynamicCast<NiFloatInterpolator>(pkInterpolator);
    // The cast is checked before the target is read, so an interpolator of another class costs no
    // call to the subclass.
    if (!pkPose) {
        return;
    }
    float kValue{};
    GetTargetFloatValue(kValue);
    pkPose->SetPoseValue(kValue);
}

NiBlendInterpolator* NiFloatInterpController::MakeBlendInterpolator(std::uint16_t /*usIndex*/,
                                                                    bool bManagerControlled,
                                                                    bool /*bAccumulate*/,
                                                                    float fWeightThreshold,
                                                                    std::uint8_t ucArraySize) {
    return new NiBlendFloatInterpolator(bManagerControlled, fWeightThreshold, ucArraySize);
}

bool NiFloatInterpController::AcceptsInterpolator(NiInterpolator* pkInterpolator,
                                                  std::uint16_t /*usIndex*/) const {
    return pkInterpolator && pkInterpolator->IsFloatValueSupported();
}
