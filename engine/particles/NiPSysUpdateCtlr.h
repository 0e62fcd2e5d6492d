#pragma once

#include "engine/core/object/NiTimeController.h"

// Runs its particle system's simulation step with its own scaled time (frequency and phase,
// never looped or clamped) and keeps itself last in the system's controller chain, so that the
// emitter and parameter controllers of the system have run before the step. Its key-time range
// stays [0, 0] between updates, so that it adds nothing to a sequence's time range. Its record
// is the time controller's.
class NiPSysUpdateCtlr : public NiTimeController {
    NiDeclareTypeRecord(NiPSysUpdateCtlr, NiTimeController);

public:
    // NiPSysUpdateCtlr
    //   The time controller's defaults with the key-time range [0, 0].
    NiPSysUpdateCtlr();
    ~NiPSysUpdateCtlr() override;

    // CreateObject
    //   A new controller for the loader registry.
    static NiObject* CreateObject();

    // Update
    //   The skip test over the unbounded clamped range, the range back to [0, 0], then the
    //   target system's UpdateSystem at the scaled time unless the update was skipped.
    void Update(float fTime) override;

    // SetTarget
    //   Moves to pkTarget's chain, then to its end when it is not last already.
    void SetTarget(NiObjectNET* pkTarget) override;

    // TargetIsRequiredType
    //   Whether pkTarget is a particle system.
    bool TargetIsRequiredType(NiObjectNET* pkTarget) const override;

    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;
};

using NiPSysUpdateCtlrPtr = NiRefPtr<NiPSysUpdateCtlr>;
