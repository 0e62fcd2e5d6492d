#pragma once

#include <cstdint>

#include "engine/animation/NiSingleInterpController.h"

// The abstract base of the single-interpolator controllers that animate float values: their pose
// interpolators are NiFloatInterpolators, their blends NiBlendFloatInterpolators. A subclass reads
// its target's current value (GetTargetFloatValue) and applies what its interpolator delivers.
class NiFloatInterpController : public NiSingleInterpController {
    NiDeclareTypeRecord(NiFloatInterpController, NiSingleInterpController);

public:
    ~NiFloatInterpController() override;

    // MakePoseInterpolator
    //   A new NiFloatInterpolator holding the target's current value, holding no reference.
    NiInterpolator* MakePoseInterpolator(std::uint16_t usIndex = 0) override;

    // PoseFromTarget
    //   Sets the target's current value as the pose of pkInterpolator, which must be a
    //   NiFloatInterpolator; anything else (null included) is left alone.
    void PoseFromTarget(NiInterpolator* pkInterpolator, std::uint16_t usIndex = 0) override;

    // MakeBlendInterpolator
    //   A new NiBlendFloatInterpolator with (manager controlled, threshold, size), holding no
    //   reference; the index and the accumulate flag are not used.
    NiBlendInterpolator* MakeBlendInterpolator(std::uint16_t usIndex, bool bManagerControlled,
                                               bool bAccumulate, float fWeightThreshold,
                                               std::uint8_t ucArraySize) override;

    // AcceptsInterpolator
    //   Whether pkInterpolator delivers float values (IsFloatValueSupported); false for null.
    bool AcceptsInterpolator(NiInterpolator* pkInterpolator,
                             std::uint16_t usIndex = 0) const override;

    // GetTargetFloatValue
    //   The current value of the target's animated property.
    virtual void GetTargetFloatValue(float& kValue) const = 0;

protected:
    // NiFloatInterpController
    //   Drives with pkInterpolator (referenced; null for none).
    explicit NiFloatInterpController(NiInterpolator* pkInterpolator = nullptr);
};

using NiFloatInterpControllerPtr = NiRefPtr<NiFloatInterpController>;
