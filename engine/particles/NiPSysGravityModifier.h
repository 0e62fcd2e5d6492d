#pragma once

#include <cstdint>

#include "engine/core/math/NiPoint3.h"
#include "engine/particles/NiPSysModifier.h"

class NiAVObject;

// Pulls particles along an axis (planar) or towards a point (spherical) placed by a scene
// object, the "Gravity Object" (a plain pointer: the scene graph holds it), with an optional
// exponential falloff over the distance and an optional random push per particle. The pull is
// Strength x 1.6 units per second per second. Each update picks one loop for the force type,
// the decay and the turbulence, so that a parameter of 0 costs nothing: no exponential without
// decay and no random draws without turbulence (other modifiers share the sequence).
class NiPSysGravityModifier : public NiPSysModifier {
    NiDeclareTypeRecord(NiPSysGravityModifier, NiPSysModifier);

public:
    enum ForceType : std::uint32_t {
        FORCE_PLANAR = 0,
        FORCE_SPHERICAL = 1,
    };

    // NiPSysGravityModifier
    //   No object, axis (1, 0, 0), no decay, strength 1, planar, no turbulence, turbulence
    //   scale 1.
    NiPSysGravityModifier();
    ~NiPSysGravityModifier() override;

    // CreateObject
    //   A new modifier for the loader registry.
    static NiObject* CreateObject();

    // Update
    //   Nothing without a live particle, an object or a system, or for a force type other than
    //   planar and spherical. Else, with the object's centre C and unit axis A in the system's
    //   space: planar g = A and d = (C - p) . A; spherical g = unit(C - p) and d = |C - p|; e =
    //   exp(-Decay x |d|) with decay, else 1; R = Turbulence x TurbulenceScale x 500 x three
    //   signed draws (x, y, z) with turbulence, else 0; v += (g x Strength x 1.6 x e + R) x
    //   (fTime - last update). Runs the loop made for the parameters.
    void Update(float fTime, NiPSysData* pkData) override;

    // UpdateGeneral
    //   Update's formula in one loop that tests the force type, the decay and the turbulence
    //   per particle: the same velocities and draws as the loop Update picks, for checking
    //   those loops.
    void UpdateGeneral(float fTime, NiPSysData* pkData);

    // Getters and setters of the parameters; the object is not counted.
    NiAVObject* GetGravityObj() const { return m_pkGravityObj; }
    void SetGravityObj(NiAVObject* pkObject) { m_pkGravityObj = pkObject; }
    const NiPoint3& GetGravityAxis() const { return m_kGravityAxis; }
    void SetGravityAxis(const NiPoint3& kAxis) { m_kGravityAxis = kAxis; }
    float GetDecay() const { return m_fDecay; }
    void SetDecay(float f) { m_fDecay = f; }
    float GetStrength() const { return m_fStrength; }
    void SetStrength(float f) { m_fStrength = f; }
    ForceType GetType() const { return m_eType; }
    void SetType(ForceType eType) { m_eType = eType; }
    float GetTurbulence() const { return m_fTurbulence; }
    void SetTurbulence(float f) { m_fTurbulence = f; }
    float GetTurbulenceScale() const { return m_fScale; }
    void SetTurbulenceScale(float f) { m_fScale = f; }

    // NiObject's operations (NiObject.h). The record adds the object's link, the axis, the
    // decay, the strength, the force type, and from 10.0.1.14 on the turbulence and its scale
    // (older files keep 0 and 1). The link resolves to a scene object or to none for any other
    // object; an object that the load does not keep is dropped after linking. Saving writes
    // the link only (the object is not registered for saving). Equality asks for no object on
    // either side or equal objects. The clone points at the object's clone when the run cloned
    // it, else at the same object.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void AfterLink(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;
    void FinishClone(NiCloneContext& kCloning) override;

protected:
    // What an update's loop works with.
    struct Pull {
        NiPoint3 m_kCenter;
        NiPoint3 m_kAxis;
        float m_fStrength;   // Strength x 1.6
        float m_fTurbulence; // TurbulenceScale x Turbulence x 500
    };

    // PrepareUpdate
    //   Whether the update has anything to do; then kPull holds the object's frame and the
    //   scaled factors.
    bool PrepareUpdate(const NiPSysData* pkData, Pull& kPull) const;

    NiAVObject* m_pkGravityObj;
    NiPoint3 m_kGravityAxis;
    float m_fDecay;
    float m_fStrength;
    ForceType m_eType;
    float m_fTurbulence;
    float m_fScale;
};

using NiPSysGravityModifierPtr = NiRefPtr<NiPSysGravityModifier>;
