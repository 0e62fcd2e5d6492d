#pragma once

#include <cstdint>

#include "engine/core/geometry/NiParticleMeshesData.h"
#include "engine/core/geometry/NiParticles.h"

// Particles drawn as meshes: the data's mesh node holds one mesh per particle. Every world
// update places the meshes at their particles and carries the node along with this object's
// world transform; culling, state pushes and purges go on to the node, whose meshes are what
// is drawn. Its debug lines are those of NiParticles.
class NiParticleMeshes : public NiParticles {
    NiDeclareTypeRecord(NiParticleMeshes, NiParticles);

public:
    // NiParticleMeshes
    //   Without data (the loader's), or holding pkData; last update at time 0.
    NiParticleMeshes();
    explicit NiParticleMeshes(NiParticleMeshesData* pkData);
    ~NiParticleMeshes() override;

    // CreateObject
    //   New particle meshes without data for the loader registry.
    static NiObject* CreateObject();

    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // NiAVObject's operations: the updates remember their time for the mesh node's update.
    void UpdateDownward(float fTime, bool bUpdateControllers) override;
    void UpdateSelected(float fTime) override;
    void UpdateRigid(float fTime) override;

    // SetSelectiveUpdateFlags
    //   Its own flags and the node's, both with transforms updated; never rigid.
    void SetSelectiveUpdateFlags(bool& bSelectiveUpdate, bool bSelectiveUpdateTransforms,
                                 bool& bRigid) override;

    // PushProperties / PushEffects
    //   Keeps the state as particles do and hands what it keeps to the mesh node.
    void PushProperties(NiPropertyState* pkState) override;
    void PushEffects(NiDynamicEffectState* pkState) override;

    // AppendVisible
    //   The mesh node's: the meshes are drawn, not the particles.
    void AppendVisible(NiFrustumPlaneSet& kCuller) override;

    // PurgeRendererData
    //   NiGeometry's, then the mesh node's.
    void PurgeRendererData(NiRenderer* pkRenderer) override;

    // UpdateWorldData
    //   NiAVObject's, then the meshes placed at their particles and the node moved to this
    //   object's world transform and updated; a pending bounds refresh then refreshes this
    //   object's property and effect state.
    void UpdateWorldData() override;

    // GetParticleMeshesData / GetContainerNode
    //   The model data as particle-mesh data and its mesh node, or null.
    NiParticleMeshesData* GetParticleMeshesData() const;
    NiNode* GetContainerNode() const;

    // GetLastTime / GetLastUpdateControllers
    //   The time of the last update, and whether a full update last ran controllers.
    float GetLastTime() const { return m_fLastTime; }
    bool GetLastUpdateControllers() const { return m_ucLastUpdateControllers != 0; }

private:
    float m_fLastTime;
    std::uint8_t m_ucLastUpdateControllers;
};

using NiParticleMeshesPtr = NiRefPtr<NiParticleMeshes>;
