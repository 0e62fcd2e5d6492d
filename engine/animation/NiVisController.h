#pragma once

#include "engine/animation/NiBoolInterpController.h"

// Switches a scene object on and off from an interpolator of bool values: true shows the
// object (its culled flag clear), false hides it. Files older than 10.1.0.104 link bool key
// data instead, which becomes a bool interpolator collapsed to a pose where the keys do not
// change.
class NiVisController : public NiBoolInterpController {
    NiDeclareTypeRecord(NiVisController, NiBoolInterpController);

public:
    // NiVisController
    //   Drives with pkInterpolator (referenced; null for none), not manager-controlled.
    explicit NiVisController(NiInterpolator* pkInterpolator = nullptr);

    ~NiVisController() override;

    // CreateObject
    //   A new controller without interpolator for the loader registry.
    static NiObject* CreateObject();

    // MakeClone
    //   A new visibility controller with the single-interpolator members copied.
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // LoadBinary / ResolveLinks
    //   The single-interpolator part; files older than 10.1.0.104 then link the bool key data,
    //   which linking turns into a collapsed bool interpolator (a link to anything else fails
    //   the load).
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;

    // GetDebugStrings
    //   The bool controller's lines, then the header.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // Update
    //   When the update is due and there is an interpolator: its bool at the scaled time shows
    //   (true) or hides (false) a scene-object target. A failed update, or another target,
    //   changes nothing.
    void Update(float fTime) override;

    // TargetSuitsInterpolation
    //   Whether pkTarget is a scene object (NiAVObject or derived); false for null.
    bool TargetSuitsInterpolation(NiObjectNET* pkTarget) const override;

    // GetTargetBoolValue
    //   True when the target is shown (culled flag clear); left unchanged without a
    //   scene-object target.
    void GetTargetBoolValue(bool& kValue) const override;
};

using NiVisControllerPtr = NiRefPtr<NiVisController>;
