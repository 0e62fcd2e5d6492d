#pragma once

#include "engine/animation/NiFloatController.h"
#include "engine/animation/NiFloatInterpController.h"

// Animates the alpha-test reference (the byte at which the alpha test cuts) of an alpha
// property from a float interpolator; the fade node drives its alpha property's reference with
// one. Its operations and fields are the interpolator float controller's, but, like the
// studio's class, its type record names NiFloatController as its parent: kind-of tests against
// the interpolator controllers fail for it, and it must never be cast to NiFloatController.
class NiAlphaRefController : public NiFloatInterpController {
    NiDeclareNamedTypeRecord("NiAlphaRefController", NiFloatController);

public:
    // NiAlphaRefController
    //   Drives with pkInterpolator (referenced; null for none), not manager-controlled.
    explicit NiAlphaRefController(NiInterpolator* pkInterpolator = nullptr);

    ~NiAlphaRefController() override;

    // MakeClone
    //   A new alpha-reference controller with the single-interpolator members copied.
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // IsEqual
    //   The time controller's comparison, then both of this class with both interpolators null
    //   or both equal.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   The float controller's lines, then the header.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // Update
    //   When the update is due (a manager-controlled controller always, at the lowest float
    //   time) and the interpolator delivers a float at the scaled time, the value truncated to
    //   an integer becomes the target's alpha-test reference byte. Nothing without a target,
    //   without an interpolator, or for a target that is no alpha property.
    void Update(float fTime) override;

    // GetTargetFloatValue
    //   The target's reference byte as a float; without an alpha-property target fValue is left
    //   as it is.
    void GetTargetFloatValue(float& fValue) const override;

    // TargetSuitsInterpolation
    //   Whether pkTarget is an alpha property (or derived); false for null.
    bool TargetSuitsInterpolation(NiObjectNET* pkTarget) const override;
};

using NiAlphaRefControllerPtr = NiRefPtr<NiAlphaRefController>;
