#pragma once

#include "engine/animation/NiFloatInterpController.h"

// Drives a light's dimmer from an interpolator of float values, unclamped. Files of every
// version stream only the single-interpolator part: older files carry no key data for it.
class NiLightDimmerController : public NiFloatInterpController {
    NiDeclareTypeRecord(NiLightDimmerController, NiFloatInterpController);

public:
    // NiLightDimmerController
    //   Drives with pkInterpolator (referenced; null for none), not manager-controlled.
    explicit NiLightDimmerController(NiInterpolator* pkInterpolator = nullptr);

    ~NiLightDimmerController() override;

    // CreateObject
    //   A new controller without interpolator for the loader registry.
    static NiObject* CreateObject();

    // MakeClone
    //   A new dimmer controller with the single-interpolator members copied.
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // IsEqual
    //   The single-interpolator comparison.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   The float controller's lines, then the header.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // Update
    //   When the update is due and there is an interpolator: its float at the scaled time
    //   becomes a light target's dimmer as it is, and the light counts one change. A failed
    //   update, or another target, changes nothing.
    void Update(float fTime) override;

    // TargetSuitsInterpolation
    //   Whether pkTarget is a light (NiLight or derived); false for null.
    bool TargetSuitsInterpolation(NiObjectNET* pkTarget) const override;

    // GetTargetFloatValue
    //   The light's dimmer; left unchanged without a light target.
    void GetTargetFloatValue(float& kValue) const override;
};

using NiLightDimmerControllerPtr = NiRefPtr<NiLightDimmerController>;
