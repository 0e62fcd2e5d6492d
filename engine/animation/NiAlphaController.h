#pragma once

#include "engine/animation/NiFloatInterpController.h"

// Animates the alpha of a material property from an interpolator that delivers floats; the
// value is applied as it comes, unclamped. Files older than 10.1.0.104 link float key data
// instead of the interpolator.
class NiAlphaController : public NiFloatInterpController {
    NiDeclareTypeRecord(NiAlphaController, NiFloatInterpController);

public:
    // NiAlphaController
    //   Drives with pkInterpolator (referenced; null for none), not manager-controlled.
    explicit NiAlphaController(NiInterpolator* pkInterpolator = nullptr);

    ~NiAlphaController() override;

    // CreateObject
    //   A new controller without interpolator for the loader registry.
    static NiObject* CreateObject();

    // MakeClone
    //   A new alpha controller with the single-interpolator members copied.
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // LoadBinary / ResolveLinks
    //   The single-interpolator part; files older than 10.1.0.104 then link float key data,
    //   which linking turns into a collapsed float interpolator (a link to anything else fails
    //   the load).
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;

    // IsEqual
    //   The single-interpolator comparison.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   The float controller's lines, then the header.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // Update
    //   When the update is due and the interpolator delivers a float at the scaled time, it
    //   becomes the target material's alpha (adding one to its revision). A failed update or a
    //   target that is no material changes nothing.
    void Update(float fTime) override;

    // GetTargetFloatValue
    //   The target material's alpha; without a material target fValue is left as it is.
    void GetTargetFloatValue(float& fValue) const override;

    // TargetSuitsInterpolation
    //   Whether pkTarget is a material property (or derived); false for null.
    bool TargetSuitsInterpolation(NiObjectNET* pkTarget) const override;
};

using NiAlphaControllerPtr = NiRefPtr<NiAlphaController>;
