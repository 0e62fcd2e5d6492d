#pragma once

#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/geometry/NiParticlesData.h"

class NiRenderer;

// Geometry drawn as particles: the renderer turns each active particle of its NiParticlesData
// into a quad facing the camera. Particles are lit only by lights. It streams exactly
// NiGeometry's fields; "NiAutoNormalParticles" and "NiRotatingParticles" load as it.
class NiParticles : public NiGeometry {
    NiDeclareTypeRecord(NiParticles, NiGeometry);

public:
    // NiParticles
    //   Without data (the loader's), or holding pkData.
    NiParticles();
    explicit NiParticles(NiParticlesData* pkData);
    ~NiParticles() override;

    // CreateObject
    //   New particles without data for the loader registry.
    static NiObject* CreateObject();

    // NiObject's operations (NiObject.h). Loaded particles must link to particle data.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // PushEffects
    //   Keeps pkState when it holds only lights, else a new state with its lights only; null
    //   clears the effect state.
    void PushEffects(NiDynamicEffectState* pkState) override;

    // RenderImmediate
    //   NiGeometry's part, then the renderer's RenderParticles, only while it draws a frame into
    //   a render-target group.
    void RenderImmediate(NiRenderer* pkRenderer) override;

    // UpdateDataConsistency
    //   The data is VOLATILE, whatever the argument: particles move every frame.
    void UpdateDataConsistency(bool bHardwareOnly) override;

    // GetParticlesData
    //   The model data as particle data, or null.
    NiParticlesData* GetParticlesData() const;

protected:
    // CopyMembers
    //   NiGeometry's copy (the model data is shared).
    void CopyMembers(NiParticles* pkClone, NiCloneContext& kCloning);
};

using NiParticlesPtr = NiRefPtr<NiParticles>;
