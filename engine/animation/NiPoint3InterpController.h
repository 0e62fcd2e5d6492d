#pragma once

#include <cstdint>

#include "engine/animation/NiSingleInterpController.h"

// The abstract base of the single-interpolator controllers that animate points: their pose
// interpolators are NiPoint3Interpolators, their blends NiBlendPoint3Interpolators. A subclass
// reads its target's current value (GetTargetPoint3Value) and applies what its interpolator
// delivers.
class NiPoint3InterpController : public NiSingleInterpController {
    NiDeclareTypeRecord(NiPoint3InterpController, NiSingleInterpController);

public:
    ~NiPoint3InterpController() override;

    // MakePoseInterpolator
    //   A new NiPoint3Interpolator holding the target's current value, holding no reference.
    NiInterpolator* MakePoseInterpolator(std::uint16_t usIndex = 0) override;

    // PoseFromTarget
    //   Sets the target's current value as the pose of pkInterpolator, which must be a
    //   NiPoint3Interpolator; anything else (null included) is left alone.
    void PoseFromTarget(NiInterpolator* pkInterpolator, std::uint16_t usIndex = 0) override;

    // MakeBlendInterpolator
    //   A new NiBlendPoint3Interpolator with (manager controlled, threshold, size), holding no
    //   reference; the index and the accumulate flag are not used.
    NiBlendInterpolator* MakeBlendInterpolator(std::uint16_t usIndex, bool bManagerControlled,
                                               bool bAccumulate, float fWeightThreshold,
                                               std::uint8_t ucArraySize) override;

    // AcceptsInterpolator
    //   Whether pkInterpolator delivers points (IsPoint3ValueSupported); false for null.
    bool AcceptsInterpolator(NiInterpolator* pkInterpolator,
                             std::uint16_t usIndex = 0) const override;

    // GetTargetPoint3Value
    //   The current value of the target's animated property.
    virtual void GetTargetPoint3Value(NiPoint3& kValue) const = 0;

protected:
    // NiPoint3InterpController
    //   Drives with pkInterpolator (referenced; null for none).
    explicit NiPoint3InterpController(NiInterpolator* pkInterpolator = nullptr);
};

using NiPoint3InterpControllerPtr = NiRefPtr<NiPoint3InterpController>;
