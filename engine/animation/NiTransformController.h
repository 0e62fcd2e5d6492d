#pragma once

#include <cstdint>

#include "engine/animation/NiSingleInterpController.h"

class NiAVObject;
class NiQuatTransform;

// Animates the local transform (translation, rotation, uniform scale) of one scene object from
// an interpolator that delivers transforms. It answers IsTransformController, so that its
// target takes the selective transform update. Bound by a controller sequence it plays a blend
// transform interpolator (an accumulating one for an accumulation root) as a manager-controlled
// controller. Files older than 10.1.0.104 link the transform key data instead, which becomes a
// transform interpolator collapsed to a pose where the keys do not change.
class NiTransformController : public NiSingleInterpController {
    NiDeclareTypeRecord(NiTransformController, NiSingleInterpController);

public:
    // NiTransformController
    //   Drives with pkInterpolator (referenced; null for none), not manager-controlled.
    explicit NiTransformController(NiInterpolator* pkInterpolator = nullptr);

    ~NiTransformController() override;

    // CreateObject
    //   A new controller without interpolator for the loader registry.
    static NiObject* CreateObject();

    // MakeClone
    //   A new transform controller with the single-interpolator members copied.
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // LoadBinary / ResolveLinks
    //   The single-interpolator part; files older than 10.1.0.104 then link the transform key
    //   data, which linking turns into a collapsed transform interpolator (a link to anything
    //   else fails the load).
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;

    // IsEqual
    //   The single-interpolator comparison.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   The single-interpolator lines, then the header.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // Update
    //   When the update is due (UpdateIsDue) and there are an interpolator and a scene-object
    //   target: the interpolator's transform at the scaled time, each valid component applied
    //   to the target's local transform (the scale as its absolute value). A failed update or
    //   an invalid component leaves the target as it is.
    void Update(float fTime) override;

    // IsTransformController
    //   True: the controller moves its target.
    bool IsTransformController() const override;

    // MakePoseInterpolator
    //   A new NiTransformInterpolator whose pose is the target's current local translation,
    //   rotation and scale, holding no reference; null without a scene-object target.
    NiInterpolator* MakePoseInterpolator(std::uint16_t usIndex = 0) override;

    // PoseFromTarget
    //   Makes the target's current local transform the pose of pkInterpolator (its key
    //   channels dropped) when it is an NiTransformInterpolator; anything else, or no
    //   scene-object target, changes nothing. The index is not used.
    void PoseFromTarget(NiInterpolator* pkInterpolator, std::uint16_t usIndex = 0) override;

    // MakeBlendInterpolator
    //   A new NiBlendAccumTransformInterpolator with bAccumulate, else a new
    //   NiBlendTransformInterpolator, each with (manager controlled, threshold, size) and
    //   holding no reference. The index is not used.
    NiBlendInterpolator* MakeBlendInterpolator(std::uint16_t usIndex, bool bManagerControlled,
                                               bool bAccumulate, float fWeightThreshold,
                                               std::uint8_t ucArraySize) override;

    // AcceptsInterpolator
    //   Whether pkInterpolator delivers transforms; false for null.
    bool AcceptsInterpolator(NiInterpolator* pkInterpolator,
                             std::uint16_t usIndex = 0) const override;

    // TargetSuitsInterpolation
    //   Whether pkTarget is a scene object (NiAVObject or derived); false for null.
    bool TargetSuitsInterpolation(NiObjectNET* pkTarget) const override;

    // ApplyTransformValue
    //   Writes the valid components of kValue into kTarget's local transform: the translation,
    //   the rotation as a matrix and the absolute value of the scale. Invalid components leave
    //   the target's as they are.
    static void ApplyTransformValue(const NiQuatTransform& kValue, NiAVObject& kTarget);
};

using NiTransformControllerPtr = NiRefPtr<NiTransformController>;
