#pragma once

#include "engine/particles/NiPSysVolumeEmitter.h"

// Emits from a ball centred on the emitter object. The distance from the centre and both
// angles are drawn uniformly (the second angle over the whole circle), so particles crowd
// towards the centre and the poles.
class NiPSysSphereEmitter : public NiPSysVolumeEmitter {
    NiDeclareTypeRecord(NiPSysSphereEmitter, NiPSysVolumeEmitter);

public:
    // NiPSysSphereEmitter
    //   The emitter's defaults and a ball of no size.
    NiPSysSphereEmitter();
    ~NiPSysSphereEmitter() override;

    // CreateObject
    //   A new emitter for the loader registry.
    static NiObject* CreateObject();

    // ComputeVolumeInitialPositionAndVelocity
    //   rho = rand() x radius / 32767, a = rand() x 2pi / 32767, b = rand() x 2pi / 32767; the
    //   point (rho sin b cos a, rho sin b sin a, rho cos b).
    void ComputeVolumeInitialPositionAndVelocity(const NiTransform& kEmitterToSystem,
                                                 NiPoint3* pkPosition,
                                                 NiParticleInfo* pkInfo) override;

    // Getter and setter of the ball's radius.
    float GetEmitterRadius() const { return m_fEmitterRadius; }
    void SetEmitterRadius(float f) { m_fEmitterRadius = f; }

    // NiObject's operations (NiObject.h). The record adds the radius.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

protected:
    float m_fEmitterRadius;
};

using NiPSysSphereEmitterPtr = NiRefPtr<NiPSysSphereEmitter>;
