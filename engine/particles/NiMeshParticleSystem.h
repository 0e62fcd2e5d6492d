#pragma once

#include "engine/particles/NiMeshPSysData.h"
#include "engine/particles/NiParticleSystem.h"

class NiRenderer;

// A particle system whose particles are small scene graphs: the mesh instances that its
// NiMeshPSysData keeps in a container node, one per particle, placed by the mesh update
// modifier. The system draws nothing itself; it carries the container along (the container
// takes the system's world transform and the system takes the container's bound) and hands it
// to the culler, so that only the instances are drawn. Its update runs the simulation last,
// once every other controller has run and the world transform is current.
class NiMeshParticleSystem : public NiParticleSystem {
    NiDeclareTypeRecord(NiMeshParticleSystem, NiParticleSystem);

public:
    // NiMeshParticleSystem
    //   Without data (the loader's), or holding pkData; last update time 0, controllers
    //   updated.
    NiMeshParticleSystem();
    explicit NiMeshParticleSystem(NiMeshPSysData* pkData, bool bWorldSpace = true);
    ~NiMeshParticleSystem() override;

    // CreateObject
    //   A new empty system for the loader registry.
    static NiObject* CreateObject();

    // GetMeshData / GetContainer
    //   The model data as mesh particle data, and its container; null when there is none.
    NiMeshPSysData* GetMeshData() const;
    NiNode* GetContainer() const;

    // GetLastDownwardTime / GetLastDownwardUpdatedControllers
    //   The time and the controller flag of the last UpdateDownward (the time also of the last
    //   selective update).
    float GetLastDownwardTime() const { return m_fLastDownwardTime; }
    bool GetLastDownwardUpdatedControllers() const { return m_bLastDownwardControllers; }

    // HoldsObject
    //   Whether pkHolder holds pkObject through the references the particle classes keep: a
    //   node's children, a particle system's modifiers and data, mesh data's container, the
    //   master meshes of a mesh update modifier and the meshes of a mesh emitter. Linking
    //   drops a link through which a system would hold itself: clones and updates would never
    //   end, and the system would never be freed.
    static bool HoldsObject(NiObject* pkHolder, const NiObject* pkObject);

    // PrecacheRenderData
    //   Lets the renderer pack ahead of drawing the system's geometry, the instances, and the
    //   emitter meshes and master meshes of its modifiers; nothing for a null renderer.
    void PrecacheRenderData(NiRenderer* pkRenderer);

    // NiObject's operations (NiParticleSystem.h): the clone also copies the two recorded
    // values; the debug strings add the class header. After linking, a container that has a
    // parent or holds the system itself is dropped.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;
    void AfterLink(NiObjectStream& kStream) override;

    // SetSelectiveUpdateFlags
    //   NiParticleSystem's, then the container's with transforms on; never rigid, the
    //   container's rigid bit clear.
    void SetSelectiveUpdateFlags(bool& bSelectiveUpdate, bool bSelectiveUpdateTransforms,
                                 bool& bRigid) override;

    // UpdateDownward
    //   With bUpdateControllers: the properties' controllers, then every controller of the
    //   chain in order except the update controller (the last of them when there are several;
    //   the others do not run), then UpdateWorldData, then the update controller, so that the
    //   simulation step comes last. Without: UpdateWorldData only. Then UpdateWorldBound, and
    //   the time and flag are recorded.
    void UpdateDownward(float fTime, bool bUpdateControllers) override;

    // UpdateSelected / UpdateRigid
    //   NiParticleSystem's, then the time is recorded.
    void UpdateSelected(float fTime) override;
    void UpdateRigid(float fTime) override;

    // PushProperties / PushEffects
    //   NiGeometry's and NiParticles' steps, then the container's with the states the system
    //   keeps.
    void PushProperties(NiPropertyState* pkState) override;
    void PushEffects(NiDynamicEffectState* pkState) override;

    // UpdateWorldData
    //   NiParticleSystem's; then the container's local transform becomes the system's world
    //   rotation and translation with the absolute world scale, and the container (which has
    //   no parent) takes it as its world transform.
    void UpdateWorldData() override;

    // UpdateWorldBound
    //   NiParticleSystem's, then the container's world bound (which the bound update modifier
    //   keeps around the instances) as the system's.
    void UpdateWorldBound() override;

    // AppendVisible
    //   Only the container's: the instances are drawn, never the system.
    void AppendVisible(NiFrustumPlaneSet& kCuller) override;

protected:
    float m_fLastDownwardTime;
    bool m_bLastDownwardControllers;
};

using NiMeshParticleSystemPtr = NiRefPtr<NiMeshParticleSystem>;
