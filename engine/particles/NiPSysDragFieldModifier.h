#pragma once

#include "engine/core/math/NiPoint3.h"
#include "engine/particles/NiPSysFieldModifier.h"

// Slows particles down: each update removes the share dt x Magnitude / (1 + r x Attenuation)
// of a particle's velocity, all of it when the share reaches 1. With "Use Direction" the share
// is scaled by how far the particle moves along "Direction" (negative against it, 0 across).
class NiPSysDragFieldModifier : public NiPSysFieldModifier {
    NiDeclareTypeRecord(NiPSysDragFieldModifier, NiPSysFieldModifier);

public:
    // NiPSysDragFieldModifier
    //   The field base's defaults, without direction, Direction (0, 0, 0).
    NiPSysDragFieldModifier();
    ~NiPSysDragFieldModifier() override;

    // CreateObject
    //   A new modifier for the loader registry.
    static NiObject* CreateObject();

    // Update
    //   For every live particle with dt > 0 inside the cut-off: k = f x dt x Magnitude /
    //   (1 + r x Attenuation), f = 1, or with Use Direction and a non-zero Direction the unit
    //   direction (in the system's space) dotted with the unit velocity; v becomes 0 when
    //   k >= 1, else v - v x k. Nothing without particles, a field object or a Magnitude.
    void Update(float fTime, NiPSysData* pkData) override;

    // GetUseDirection / SetUseDirection, GetDirection / SetDirection
    //   Whether the drag depends on the direction of motion, and that direction.
    bool GetUseDirection() const { return m_bUseDirection; }
    void SetUseDirection(bool bUseDirection) { m_bUseDirection = bUseDirection; }
    const NiPoint3& GetDirection() const { return m_kDirection; }
    void SetDirection(const NiPoint3& kDirection) { m_kDirection = kDirection; }

    // NiObject's operations (NiObject.h). The record adds the Use Direction byte and
    // Direction.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

protected:
    // UpdateLeanLoop / UpdateGeneralLoop
    //   The two loops of Update: the lean one for Attenuation 0 without Use Direction, the
    //   general one for every setting. Each checks Update's preconditions itself.
    void UpdateLeanLoop(float fTime, NiPSysData* pkData);
    void UpdateGeneralLoop(float fTime, NiPSysData* pkData);

    bool m_bUseDirection;
    NiPoint3 m_kDirection;
};

using NiPSysDragFieldModifierPtr = NiRefPtr<NiPSysDragFieldModifier>;
