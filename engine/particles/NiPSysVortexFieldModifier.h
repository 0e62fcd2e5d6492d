#pragma once

#include "engine/core/math/NiPoint3.h"
#include "engine/particles/NiPSysFieldModifier.h"

// Swirls particles about the axis "Direction" through the field object: each is pushed at
// right angles to both the axis and its offset from the axis, Magnitude per second divided by
// r^Attenuation when Attenuation is set.
class NiPSysVortexFieldModifier : public NiPSysFieldModifier {
    NiDeclareTypeRecord(NiPSysVortexFieldModifier, NiPSysFieldModifier);

public:
    // NiPSysVortexFieldModifier
    //   The field base's defaults, Direction (0, 0, 0) (no swirl).
    NiPSysVortexFieldModifier();
    ~NiPSysVortexFieldModifier() override;

    // CreateObject
    //   A new modifier for the loader registry.
    static NiObject* CreateObject();

    // Update
    //   With g the unit axis in the system's space, for every live particle with dt > 0
    //   inside the cut-off and away from the centre (r > 0): P = D - g (D . g), s = g x P at
    //   unit length (0 when tiny), v += s x (Magnitude x dt / r^Attenuation), or
    //   s x (Magnitude x dt) without Attenuation. Nothing without particles, a field object,
    //   a Magnitude or a Direction.
    void Update(float fTime, NiPSysData* pkData) override;

    // GetDirection / SetDirection
    //   The swirl's axis.
    const NiPoint3& GetDirection() const { return m_kDirection; }
    void SetDirection(const NiPoint3& kDirection) { m_kDirection = kDirection; }

    // NiObject's operations (NiObject.h). The record adds Direction.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

protected:
    // UpdateLeanLoop / UpdateGeneralLoop
    //   The two loops of Update: the lean one for Attenuation 0, the general one for every
    //   setting. Each checks Update's preconditions itself.
    void UpdateLeanLoop(float fTime, NiPSysData* pkData);
    void UpdateGeneralLoop(float fTime, NiPSysData* pkData);

    // CanSwirl
    //   Update's preconditions.
    bool CanSwirl(const NiPSysData* pkData) const;

    NiPoint3 m_kDirection;
};

using NiPSysVortexFieldModifierPtr = NiRefPtr<NiPSysVortexFieldModifier>;
