#pragma once

#include <cstdint>

#include "engine/core/math/NiColor.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/particles/NiPSysModifier.h"

struct NiParticleInfo;

// The base of the modifiers that create particles. Its update does nothing: the emitter
// controller decides how many particles are due and calls EmitParticles, which draws each
// one's life span, speed and direction from the base values and their variations, lets the
// shape place it (ComputeInitialPositionAndVelocity), gives it the initial colour, radius and
// size, and hands it to every modifier of the system. Each draw is one call of the shared
// generator, in a fixed order per particle; the speed and life span vary by half their
// variation either way, the angles and the radius by the whole.
class NiPSysEmitter : public NiPSysModifier {
    NiDeclareTypeRecord(NiPSysEmitter, NiPSysModifier);

public:
    ~NiPSysEmitter() override;

    // Update
    //   Nothing: particles are made only when EmitParticles is called.
    void Update(float fTime, NiPSysData* pkData) override;

    // EmitParticles
    //   Makes usCount particles in the system's data at fTime, particle k born pfAges[k] before
    //   it. Per particle: the life span draw; a particle older than its life span is not made
    //   (an equal age is); a slot (the call ends at the first full answer); the speed,
    //   declination and planar angle draws; generation 0, the velocity along the drawn
    //   direction, the age and the life span; the shape's position; the initial colour, a
    //   radius draw and size 1 where the data keeps them; last update fTime - age; the
    //   system's InitializeNewParticle. Nothing without a system, data, records or positions.
    virtual void EmitParticles(float fTime, std::uint16_t usCount, const float* pfAges);

    // ComputeInitialPositionAndVelocity
    //   Writes the new particle's position and turns its velocity into the system's space.
    virtual void ComputeInitialPositionAndVelocity(NiPoint3* pkPosition,
                                                   NiParticleInfo* pkInfo) = 0;

    // Getters and setters of the parameters; angles are radians, the declination from +z and
    // the planar angle about z from +x.
    float GetSpeed() const { return m_fSpeed; }
    void SetSpeed(float f) { m_fSpeed = f; }
    float GetSpeedVar() const { return m_fSpeedVar; }
    void SetSpeedVar(float f) { m_fSpeedVar = f; }
    float GetDeclination() const { return m_fDeclination; }
    void SetDeclination(float f) { m_fDeclination = f; }
    float GetDeclinationVar() const { return m_fDeclinationVar; }
    void SetDeclinationVar(float f) { m_fDeclinationVar = f; }
    float GetPlanarAngle() const { return m_fPlanarAngle; }
    void SetPlanarAngle(float f) { m_fPlanarAngle = f; }
    float GetPlanarAngleVar() const { return m_fPlanarAngleVar; }
    void SetPlanarAngleVar(float f) { m_fPlanarAngleVar = f; }
    const NiColorRGBA& GetInitialColor() const { return m_kInitialColor; }
    void SetInitialColor(const NiColorRGBA& kColor) { m_kInitialColor = kColor; }
    float GetInitialRadius() const { return m_fInitialRadius; }
    void SetInitialRadius(float f) { m_fInitialRadius = f; }
    float GetRadiusVar() const { return m_fRadiusVar; }
    void SetRadiusVar(float f) { m_fRadiusVar = f; }
    float GetLifeSpan() const { return m_fLifeSpan; }
    void SetLifeSpan(float f) { m_fLifeSpan = f; }
    float GetLifeSpanVar() const { return m_fLifeSpanVar; }
    void SetLifeSpanVar(float f) { m_fLifeSpanVar = f; }

    // NiObject's operations (NiObject.h). The record adds the six speed and angle floats, the
    // initial colour, the initial radius, the radius variation (from 10.3.0.2 on; older files
    // leave it 0) and the life span with its variation.
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

protected:
    // NiPSysEmitter
    //   No speed, angles or life span, all without variation; white, radius 1.
    NiPSysEmitter();

    // CopyMembers
    //   The modifier's part, then every emitter parameter.
    void CopyMembers(NiPSysEmitter* pkClone, NiCloneContext& kCloning);

    float m_fSpeed;
    float m_fSpeedVar;
    float m_fDeclination;
    float m_fDeclinationVar;
    float m_fPlanarAngle;
    float m_fPlanarAngleVar;
    NiColorRGBA m_kInitialColor;
    float m_fInitialRadius;
    float m_fRadiusVar;
    float m_fLifeSpan;
    float m_fLifeSpanVar;
};

using NiPSysEmitterPtr = NiRefPtr<NiPSysEmitter>;
