#pragma once

#include "engine/core/math/NiPoint3.h"
#include "engine/particles/NiPSysModifier.h"

// Spins particles: each new particle gets a rotation axis (random over the sphere, or
// "Initial Axis"), an angle and a spin speed varied about their initial values, and every
// update turns it by its speed, wrapping the angle below 2 pi (and back to 0 from above
// 10 pi). Negative angles are left as they are.
class NiPSysRotationModifier : public NiPSysModifier {
    NiDeclareTypeRecord(NiPSysRotationModifier, NiPSysModifier);

public:
    // NiPSysRotationModifier
    //   Speed and angle 0 without variation, a random axis (Initial Axis (1, 0, 0)), no
    //   random sign.
    NiPSysRotationModifier();
    ~NiPSysRotationModifier() override;

    // CreateObject
    //   A new modifier for the loader registry.
    static NiObject* CreateObject();

    // Update
    //   For every live particle, when the data keeps angles and speeds: angle += (fTime - last
    //   update) x speed; then 0 when above 10 pi, else less 2 pi while above 2 pi.
    void Update(float fTime, NiPSysData* pkData) override;

    // Initialize
    //   The new particle in slot usParticle: with rotation axes, with a random axis z =
    //   cos(pi x unit draw), phi = 2 pi x unit draw, axis (rho cos phi, rho sin phi, z),
    //   rho = sqrt(1 - z^2), else Initial Axis; with angles, angle = Initial Angle + signed
    //   draw x its variation, speed = Initial Speed + signed draw x its variation, negated when
    //   a unit draw is at most one half with Random Rot Speed Sign, stored where the data
    //   keeps speeds. Nothing for a slot past the capacity.
    void Initialize(NiPSysData* pkData, std::uint16_t usParticle) override;

    // Getters and setters of the parameters.
    float GetInitialRotSpeed() const { return m_fInitialRotSpeed; }
    void SetInitialRotSpeed(float f) { m_fInitialRotSpeed = f; }
    float GetInitialRotSpeedVar() const { return m_fInitialRotSpeedVar; }
    void SetInitialRotSpeedVar(float f) { m_fInitialRotSpeedVar = f; }
    float GetInitialRotAngle() const { return m_fInitialRotAngle; }
    void SetInitialRotAngle(float f) { m_fInitialRotAngle = f; }
    float GetInitialRotAngleVar() const { return m_fInitialRotAngleVar; }
    void SetInitialRotAngleVar(float f) { m_fInitialRotAngleVar = f; }
    const NiPoint3& GetInitialAxis() const { return m_kInitialAxis; }
    void SetInitialAxis(const NiPoint3& kAxis) { m_kInitialAxis = kAxis; }
    bool GetRandomInitialAxis() const { return m_bRandomInitialAxis; }
    void SetRandomInitialAxis(bool b) { m_bRandomInitialAxis = b; }
    bool GetRandomRotSpeedSign() const { return m_bRandomRotSpeedSign; }
    void SetRandomRotSpeedSign(bool b) { m_bRandomRotSpeedSign = b; }

    // NiObject's operations (NiObject.h). The record adds the speed, from 20.0.0.2 the speed
    // variation, the angle, the angle variation and the random-sign byte, then the
    // random-axis byte and the axis; older files keep the defaults, and after linking their
    // particles spin at the initial speed (their data had no speeds of its own).
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;
    void AfterLink(NiObjectStream& kStream) override;

protected:
    float m_fInitialRotSpeed;
    float m_fInitialRotSpeedVar;
    float m_fInitialRotAngle;
    float m_fInitialRotAngleVar;
    NiPoint3 m_kInitialAxis;
    bool m_bRandomInitialAxis;
    bool m_bRandomRotSpeedSign;
};

using NiPSysRotationModifierPtr = NiRefPtr<NiPSysRotationModifier>;
