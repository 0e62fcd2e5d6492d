#pragma once

#include "engine/core/object/NiTimeController.h"

// Requests a reset of its particle system whenever its looped scaled time wraps around (is
// below the time of its previous update). Its cycle type is forced to loop on every update.
// Its record is the time controller's.
class NiPSysResetOnLoopCtlr : public NiTimeController {
    NiDeclareTypeRecord(NiPSysResetOnLoopCtlr, NiTimeController);

public:
    // NiPSysResetOnLoopCtlr
    //   The time controller's defaults; no looped time seen yet.
    NiPSysResetOnLoopCtlr();
    ~NiPSysResetOnLoopCtlr() override;

    // CreateObject
    //   A new controller for the loader registry.
    static NiObject* CreateObject();

    // Update
    //   Cycle type loop; then, with a target and unless skipped, the system's RequestReset
    //   when the scaled time is below the previous one (the first update only records it).
    void Update(float fTime) override;

    // TargetIsRequiredType
    //   Whether pkTarget is a particle system.
    bool TargetIsRequiredType(NiObjectNET* pkTarget) const override;

    // NiObject's operations; the clone starts without a looped time seen.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

private:
    // The scaled time of the previous update that was not skipped; -FLT_MAX before the first.
    float m_fLastLoopTime;
};

using NiPSysResetOnLoopCtlrPtr = NiRefPtr<NiPSysResetOnLoopCtlr>;
