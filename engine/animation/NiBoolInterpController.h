#pragma once

#include <cstdint>

#include "engine/animation/NiSingleInterpController.h"

// The abstract base of the single-interpolator controllers that animate bool values: their pose
// interpolators are NiBoolInterpolators, their blends NiBlendBoolInterpolators. A subclass reads
// its target's current value (GetTargetBoolValue) and applies what its interpolator delivers.
class NiBoolInterpController : public NiSingleInterpController {
    NiDeclareTypeRecord(NiBoolInterpController, NiSingleInterpController);

public:
    ~NiBoolInterpController() override;

    // MakePoseInterpolator
    //   A new NiBoolInterpolator holding the target's current value, holding no reference.
    NiInterpolator* MakePoseInterpolator(std::uint16_t usIndex = 0) override;

    // PoseFromTarget
    //   Sets the target's current value as the pose of pkInterpolator, which must be a
    //   NiBoolInterpolator; anything else (null included) is left alone.
    void PoseFromTarget(NiInterpolator* pkInterpolator, std::uint16_t usIndex = 0) override;

    // MakeBlendInterpolator
    //   A new NiBlendBoolInterpolator with (manager controlled, threshold, size), holding no
    //   reference; the index and the accumulate flag are not used.
    NiBlendInterpolator* MakeBlendInterpolator(std::uint16_t usIndex, bool bManagerControlled,
                                               bool bAccumulate, float fWeightThreshold,
                                               std::uint8_t ucArraySize) override;

    // AcceptsInterpolator
    //   Whether pkInterpolator delivers bool values (IsBoolValueSupported); false for null.
    bool AcceptsInterpolator(NiInterpolator* pkInterpolator,
                             std::uint16_t usIndex = 0) const override;

    // GetTargetBoolValue
    //   The current value of the target's animated property.
    virtual void GetTargetBoolValue(bool& kValue) const = 0;

protected:
    // NiBoolInterpController
    //   Drives with pkInterpolator (referenced; null for none).
    explicit NiBoolInterpController(NiInterpolator* pkInterpolator = nullptr);
};

using NiBoolInterpControllerPtr = NiRefPtr<NiBoolInterpController>;
