#pragma once

#include "engine/animation/NiFloatController.h"

// Rolls its scene object about its local z axis by the angle of its float keys (radians),
// applied to the rotation the object has at that moment (normally the one a look-at
// controller wrote in the same frame): each update multiplies the rotation by one more roll.
class NiRollController : public NiFloatController {
    NiDeclareTypeRecord(NiRollController, NiFloatController);

public:
    // NiRollController
    //   Plays pkFloatData (referenced; null for none) from key 0.
    explicit NiRollController(NiFloatData* pkFloatData = nullptr);
    ~NiRollController() override;

    // CreateObject
    //   A new controller without data for the loader registry.
    static NiObject* CreateObject();

    // Update
    //   Nothing without a scene-object target, when the time controller skips this time or
    //   without keys; otherwise the target's rotation R becomes R * Rz(-r) for the angle r of
    //   the keys at the scaled time.
    void Update(float fTime) override;

    // TargetIsRequiredType
    //   True for a scene object (NiAVObject).
    bool TargetIsRequiredType(NiObjectNET* pkTarget) const override;

    // MakeClone
    //   A new controller with the float controller's members (keys copied, not shared).
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // GetDebugStrings
    //   The float controller's lines, then the header "--- NiRollController ---".
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

protected:
    // CopyMembers
    //   See MakeClone.
    void CopyMembers(NiRollController* pkClone, NiCloneContext& kCloning);
};

using NiRollControllerPtr = NiRefPtr<NiRollController>;
