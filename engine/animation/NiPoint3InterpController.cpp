/*
 * Supplies the point-valued parts of a controller that drives one interpolator: a constant pose
 * read from the target, a blend interpolator, and the test for what may be attached. The target's
 * current value comes from GetTargetPoint3Value, both when a pose is created and when an existing
 * one is refreshed.
 */
#include "engine/animation/NiPoint3InterpController.h"

#include "engine/animation/NiBlendPoint3Interpolator.h"
#include "engine/animation/NiPoint3Interpolator.h"

NiPoint3InterpController::NiPoint3InterpController(NiInterpolator* pkInterpolator)
    : NiSingleInterpController(pkInterpolator) {}

NiPoint3InterpController::~NiPoint3InterpController() = default;

NiInterpolator* NiPoint3InterpController::MakePoseInterpolator(std::uint16_t /*usIndex*/) {
    NiPoint3 kValue{};
    GetTargetPoint3Value(kValue);
    // Each call allocates a new interpolator holding the value at this moment; later changes of
    // the target reach it only through PoseFromTarget.
    return new NiPoint3Interpolator(kValue);
}

void NiPoint3InterpController::PoseFromTarget(NiInterpolator* pkInterpolator,
                                              std::uint16_t /*usIndex*/) {
    NiPoint3Interpolator* pkPose = NiDynamicCast<NiPoint3Interpolator>(pkInterpolator);
    // An interpolator of another class is left unchanged.
    if (!pkPose) {
        return;
    }
    NiPoint3 kValue{};
    GetTargetPoint3Value(kValue);
    pkPose->SetPoseValue(kValue);
}

NiBlendInterpolator* NiPoint3InterpController::MakeBlendInterpolator(std::uint16_t /*usIndex*/,
                                                                     bool bManagerControlled,
                                                                     bool /*bAccumulate*/,
                                                                     float fWeightThreshold,
                                                                     std::uint8_t ucArraySize) {
    return new NiBlendPoint3Interpolator(bManagerControlled, fWeightThreshold, ucArraySize);
}

bool NiPoint3InterpController::AcceptsInterpolator(NiInterpolator* pkInterpolator,
                                                   std::uint16_t /*usIndex*/) const {
    // Null is refused before the call, and acceptance rests on the supported value type, so blend
    // interpolators can qualify too.
    return pkInterpolator && pkInterpolator->IsPoint3ValueSupported();
}
