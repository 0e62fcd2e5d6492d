#pragma once

#include "engine/core/math/NiPoint3.h"
#include "engine/particles/NiPSysFieldModifier.h"

// A uniform pull along "Direction" (in the field object's frame), of strength Magnitude per
// second, divided by r^Attenuation beyond a distance of 1 from the object when Attenuation is
// set.
class NiPSysGravityFieldModifier : public NiPSysFieldModifier {
    NiDeclareTypeRecord(NiPSysGravityFieldModifier, NiPSysFieldModifier);

public:
    // NiPSysGravityFieldModifier
    //   The field base's defaults, pulling along (0, -1, 0).
    NiPSysGravityFieldModifier();
    ~NiPSysGravityFieldModifier() override;

    // CreateObject
    //   A new modifier for the loader registry.
    static NiObject* CreateObject();

    // Update
    //   For every live particle with time to move (fTime - last update = dt > 0) inside the
    //   cut-off: v += g x (Magnitude x dt / a), g the unit direction in the system's space and
    //   a = max(r^Attenuation, 1) (1 without Attenuation or at the centre). Nothing without
    //   particles, a field object or a Magnitude.
    void Update(float fTime, NiPSysData* pkData) override;

    // GetDirection / SetDirection
    //   The pull's direction as set; the field uses it at unit length.
    const NiPoint3& GetDirection() const { return m_kDirection; }
    void SetDirection(const NiPoint3& kDirection);

    // NiObject's operations (NiObject.h). The record adds Direction.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

protected:
    // UpdateLeanLoop / UpdateGeneralLoop
    //   The two loops of Update: the lean one for Attenuation 0 without a cut-off, the general
    //   one for every setting. Each checks Update's preconditions itself.
    void UpdateLeanLoop(float fTime, NiPSysData* pkData);
    void UpdateGeneralLoop(float fTime, NiPSysData* pkData);

    NiPoint3 m_kDirection;
    NiPoint3 m_kUnitDirection;
};

using NiPSysGravityFieldModifierPtr = NiRefPtr<NiPSysGravityFieldModifier>;
