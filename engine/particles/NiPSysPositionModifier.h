#pragma once

#include "engine/particles/NiPSysModifier.h"

// Moves every live particle along its velocity for the time since its last position update.
// It first makes the particles added earlier in the same update live, so new particles move
// in the update that made them.
class NiPSysPositionModifier : public NiPSysModifier {
    NiDeclareTypeRecord(NiPSysPositionModifier, NiPSysModifier);

public:
    NiPSysPositionModifier();
    ~NiPSysPositionModifier() override;

    // CreateObject
    //   A new modifier for the loader registry.
    static NiObject* CreateObject();

    // Update
    //   The pending particles become live; then every live particle's position +=
    //   (fTime - last update) x velocity, and its last update becomes fTime.
    void Update(float fTime, NiPSysData* pkData) override;

    // NiObject's operations (NiObject.h): the modifier's record only.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;
};

using NiPSysPositionModifierPtr = NiRefPtr<NiPSysPositionModifier>;
