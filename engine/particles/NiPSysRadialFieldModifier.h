#pragma once

#include "engine/particles/NiPSysFieldModifier.h"

// Pushes particles away from the field object (towards it for a negative Magnitude) in
// proportion to their offset from it; with Attenuation the push is divided by
// r^Attenuation x "RadialType" where that exceeds 1.
class NiPSysRadialFieldModifier : public NiPSysFieldModifier {
    NiDeclareTypeRecord(NiPSysRadialFieldModifier, NiPSysFieldModifier);

public:
    // NiPSysRadialFieldModifier
    //   The field base's defaults, RadialType 0.
    NiPSysRadialFieldModifier();
    ~NiPSysRadialFieldModifier() override;

    // CreateObject
    //   A new modifier for the loader registry.
    static NiObject* CreateObject();

    // Update
    //   For every live particle with dt > 0 inside the cut-off, D its offset from the centre:
    //   v += D x (Magnitude x dt / b), b = max(r^Attenuation x RadialType, 1) (1 without
    //   Attenuation or at the centre). Nothing without particles, a field object or a
    //   Magnitude.
    void Update(float fTime, NiPSysData* pkData) override;

    // GetRadialType / SetRadialType
    //   The factor of the attenuated divisor.
    float GetRadialType() const { return m_fRadialType; }
    void SetRadialType(float fRadialType) { m_fRadialType = fRadialType; }

    // NiObject's operations (NiObject.h). The record adds RadialType.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

protected:
    // UpdateLeanLoop / UpdateGeneralLoop
    //   The two loops of Update: the lean one without a cut-off when Attenuation or RadialType
    //   is 0, the general one for every setting. Each checks Update's preconditions itself.
    void UpdateLeanLoop(float fTime, NiPSysData* pkData);
    void UpdateGeneralLoop(float fTime, NiPSysData* pkData);

    float m_fRadialType;
};

using NiPSysRadialFieldModifierPtr = NiRefPtr<NiPSysRadialFieldModifier>;
