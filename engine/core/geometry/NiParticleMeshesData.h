#pragma once

#include <cstdint>

#include "engine/core/geometry/NiParticlesData.h"
#include "engine/core/scene/NiNode.h"

// Particle data drawn as meshes: child i of the mesh node is the mesh of particle i, placed at
// the particle with its rotation and scaled by its size times its radius. Removing particles
// keeps the children in step with the particle arrays.
class NiParticleMeshesData : public NiParticlesData {
    NiDeclareTypeRecord(NiParticleMeshesData, NiParticlesData);

public:
    // NiParticleMeshesData
    //   No particles; an empty mesh node; no bounds refresh pending.
    NiParticleMeshesData();

    // NiParticleMeshesData
    //   NiParticlesData's arrays (taken over) with an empty mesh node.
    NiParticleMeshesData(std::uint16_t usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal,
                         NiColorRGBA* pkColor, NiPoint2* pkTexture, std::uint8_t ucNumTextureSets,
                         std::uint16_t usNBTMethod);
    ~NiParticleMeshesData() override;

    // CreateObject
    //   New empty data for the loader registry; it reads the rotations in the layout of
    //   rotating particles.
    static NiObject* CreateObject();

    // NiObject's operations, each handling its base class's part first (NiObject.h); the
    // mesh node is one link after the particle data. After linking, a mesh node through whose
    // meshes this data would hold itself (or that nests deeper than a node may) is dropped and
    // the load fails.
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void AfterLink(NiObjectStream& kStream) override;
    bool RegisterForSave(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // SetActiveVertexCount
    //   Detaches the meshes of the particles that stop being active, then sets the count as
    //   NiParticlesData does.
    void SetActiveVertexCount(std::uint16_t usActive) override;

    // RemoveParticle
    //   Moves the last active particle's mesh into slot usParticle (releasing the removed
    //   one's), then removes the particle as NiParticlesData does.
    void RemoveParticle(std::uint16_t usParticle) override;

    // UpdateMeshTransforms
    //   Places each active particle's mesh: translation its position, rotation its quaternion
    //   (when there are rotations), scale |size × radius|.
    void UpdateMeshTransforms();

    // GetContainerNode / SetContainerNode
    //   The mesh node (may be null after loading a file that names none).
    NiNode* GetContainerNode() const { return m_spParticleMeshes; }
    void SetContainerNode(NiNode* pkNode) { m_spParticleMeshes = pkNode; }

    // SetMeshAt / GetMeshAt
    //   The mesh of particle usParticle (null empties the slot), and back.
    void SetMeshAt(std::uint16_t usParticle, NiAVObject* pkMesh);
    NiAVObject* GetMeshAt(std::uint16_t usParticle) const;

    // GetBoundsRefresh / SetBoundsRefresh
    //   Whether the owning geometry's next world update refreshes its property and effect
    //   state.
    bool GetBoundsRefresh() const { return m_bBoundsRefresh; }
    void SetBoundsRefresh(bool bRefresh) { m_bBoundsRefresh = bRefresh; }

private:
    // HoldsItself
    //   Whether this data is reached again from its mesh node, through the meshes and the mesh
    //   nodes of particle-mesh data held among them, or the walk nests past
    //   NiNode::MAX_FILE_DEPTH.
    bool HoldsItself() const;

    NiRefPtr<NiNode> m_spParticleMeshes;
    bool m_bBoundsRefresh;
};

using NiParticleMeshesDataPtr = NiRefPtr<NiParticleMeshesData>;
