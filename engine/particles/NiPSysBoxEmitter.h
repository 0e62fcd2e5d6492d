#pragma once

#include "engine/particles/NiPSysVolumeEmitter.h"

// Emits from a box centred on the emitter object: width along its x axis, height along y,
// depth along z, each point uniform in the box.
class NiPSysBoxEmitter : public NiPSysVolumeEmitter {
    NiDeclareTypeRecord(NiPSysBoxEmitter, NiPSysVolumeEmitter);

public:
    // NiPSysBoxEmitter
    //   The emitter's defaults and a box of no size.
    NiPSysBoxEmitter();
    ~NiPSysBoxEmitter() override;

    // CreateObject
    //   A new emitter for the loader registry.
    static NiObject* CreateObject();

    // ComputeVolumeInitialPositionAndVelocity
    //   Three unit draws u1, u2, u3 in that order; the point ((u2 - 0.5) x width, (u1 - 0.5) x
    //   height, (u3 - 0.5) x depth).
    void ComputeVolumeInitialPositionAndVelocity(const NiTransform& kEmitterToSystem,
                                                 NiPoint3* pkPosition,
                                                 NiParticleInfo* pkInfo) override;

    // Getters and setters of the box's extents.
    float GetEmitterWidth() const { return m_fEmitterWidth; }
    void SetEmitterWidth(float f) { m_fEmitterWidth = f; }
    float GetEmitterHeight() const { return m_fEmitterHeight; }
    void SetEmitterHeight(float f) { m_fEmitterHeight = f; }
    float GetEmitterDepth() const { return m_fEmitterDepth; }
    void SetEmitterDepth(float f) { m_fEmitterDepth = f; }

    // NiObject's operations (NiObject.h). The record adds the width, height and depth.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

protected:
    float m_fEmitterWidth;
    float m_fEmitterHeight;
    float m_fEmitterDepth;
};

using NiPSysBoxEmitterPtr = NiRefPtr<NiPSysBoxEmitter>;
