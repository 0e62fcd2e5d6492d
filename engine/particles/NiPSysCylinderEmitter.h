#pragma once

#include "engine/particles/NiPSysVolumeEmitter.h"

// Emits from a cylinder standing on the emitter object's z axis, reaching height / 2 above
// and below its origin. The distance from the axis is drawn uniformly (not by area), so
// particles crowd towards the axis.
class NiPSysCylinderEmitter : public NiPSysVolumeEmitter {
    NiDeclareTypeRecord(NiPSysCylinderEmitter, NiPSysVolumeEmitter);

public:
    // NiPSysCylinderEmitter
    //   The emitter's defaults and a cylinder of no size.
    NiPSysCylinderEmitter();
    ~NiPSysCylinderEmitter() override;

    // CreateObject
    //   A new emitter for the loader registry.
    static NiObject* CreateObject();

    // ComputeVolumeInitialPositionAndVelocity
    //   rho = rand() x radius / 32767, theta = rand() x 2pi / 32767, then a unit draw u3; the
    //   point (rho cos theta, rho sin theta, (u3 - 0.5) x height).
    void ComputeVolumeInitialPositionAndVelocity(const NiTransform& kEmitterToSystem,
                                                 NiPoint3* pkPosition,
                                                 NiParticleInfo* pkInfo) override;

    // Getters and setters of the cylinder's size.
    float GetEmitterRadius() const { return m_fEmitterRadius; }
    void SetEmitterRadius(float f) { m_fEmitterRadius = f; }
    float GetEmitterHeight() const { return m_fEmitterHeight; }
    void SetEmitterHeight(float f) { m_fEmitterHeight = f; }

    // NiObject's operations (NiObject.h). The record adds the radius and the height.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

protected:
    float m_fEmitterRadius;
    float m_fEmitterHeight;
};

using NiPSysCylinderEmitterPtr = NiRefPtr<NiPSysCylinderEmitter>;
