#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/particles/NiPSysEmitter.h"

// The emitter that places new particles on other geometry: on a random vertex, edge or
// triangle of one of its emitter meshes, skinned ones included, in the meshes' current pose.
// The point is found in the mesh's own space and carried into the system's space by
// inverse(system's world transform) x mesh's world transform; the velocity then follows the
// surface normal, a random direction or the emission axis. A skinned mesh is sampled through
// a skin partition (its skin instance's, or one built once from the skin data), evaluating only
// the one to three partition vertices a point needs. A particle the meshes cannot place (no
// mesh, no positions, a degenerate choice) starts at the system's origin.
class NiPSysMeshEmitter : public NiPSysEmitter {
    NiDeclareTypeRecord(NiPSysMeshEmitter, NiPSysEmitter);

public:
    // Where on a mesh a particle starts.
    enum MeshEmissionType : std::uint32_t {
        NI_EMIT_FROM_VERTICES = 0,
        NI_EMIT_FROM_FACE_CENTER = 1,
        NI_EMIT_FROM_EDGE_CENTER = 2,
        NI_EMIT_FROM_FACE_SURFACE = 3,
        NI_EMIT_FROM_EDGE_SURFACE = 4,
    };

    // Which way it starts moving.
    enum InitialVelocityType : std::uint32_t {
        NI_VELOCITY_USE_NORMALS = 0,
        NI_VELOCITY_USE_RANDOM = 1,
        NI_VELOCITY_USE_DIRECTION = 2,
    };

    // The bits of a mesh's data that must survive packing: positions, normals, indices and
    // bone data are read at every emission.
    static constexpr std::uint8_t EMITTER_KEEP_FLAGS = 0x33;

    // NiPSysMeshEmitter
    //   No meshes; from vertices along the normals; emission axis (1, 0, 0).
    NiPSysMeshEmitter();

    // ~NiPSysMeshEmitter
    //   Releases the skin partitions, then the meshes.
    ~NiPSysMeshEmitter() override;

    // CreateObject
    //   A new emitter for the loader registry.
    static NiObject* CreateObject();

    // ComputeInitialPositionAndVelocity
    //   Picks a mesh, then a point of it by the emission type, and writes the point in the
    //   system's space; the velocity becomes the normal there times the drawn speed, a random
    //   direction or the turned emission axis at a newly drawn speed (an unknown type keeps
    //   the base's velocity untouched). When no point can be found the position is the
    //   system's origin and the velocity is left as the base drew it.
    void ComputeInitialPositionAndVelocity(NiPoint3* pkPosition, NiParticleInfo* pkInfo) override;

    // AddEmitterMesh
    //   Appends pkMesh with the skin partition of its skin instance (none without), and sets
    //   the keep flags 0x33 of its data. Nothing for null.
    void AddEmitterMesh(NiGeometry* pkMesh);

    // GetEmitterMeshCount / GetEmitterMesh
    //   The meshes; null past the count.
    std::uint32_t GetEmitterMeshCount() const {
        return static_cast<std::uint32_t>(m_kMeshes.size());
    }
    NiGeometry* GetEmitterMesh(std::uint32_t uiIndex) const {
        return uiIndex < m_kMeshes.size() ? m_kMeshes[uiIndex].m_spMesh : nullptr;
    }

    // GetEmitterPartition
    //   The skin partition mesh uiIndex is sampled through, or null (unskinned, or none could
    //   be built).
    NiSkinPartition* GetEmitterPartition(std::uint32_t uiIndex) const {
        return uiIndex < m_kMeshes.size() ? m_kMeshes[uiIndex].m_spPartition : nullptr;
    }

    // Getters and setters of the types and the axis.
    std::uint32_t GetInitVelocityType() const { return m_eInitVelocityType; }
    void SetInitVelocityType(std::uint32_t uiType) { m_eInitVelocityType = uiType; }
    std::uint32_t GetEmissionType() const { return m_eEmissionType; }
    void SetEmissionType(std::uint32_t uiType) { m_eEmissionType = uiType; }
    const NiPoint3& GetEmissionAxis() const { return m_kEmissionAxis; }
    void SetEmissionAxis(const NiPoint3& kAxis) { m_kEmissionAxis = kAxis; }

    // NiObject's operations (NiObject.h). The record adds the meshes' links (each linked
    // geometry added as AddEmitterMesh does, in file order; other objects are skipped), the
    // velocity type, the emission type and the axis. The meshes are saved with the scene graph
    // that holds them, not registered here. After linking the keep flags and partitions are
    // taken again, as a mesh may link its data and skin after the emitter, and a mesh through
    // which the emitter's system would hold itself is dropped. The clone adds the clone of
    // each mesh the run cloned, else the same mesh.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void AfterLink(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;
    void FinishClone(NiCloneContext& kCloning) override;

protected:
    // One emitter mesh and the partition it is sampled through when skinned. A partition the
    // emitter had to build is tried once.
    struct EmitterMesh {
        NiRefPtr<NiGeometry> m_spMesh;
        NiRefPtr<NiSkinPartition> m_spPartition;
        bool m_bPartitionBuilt = false;
    };

    // A point found on a mesh, in the mesh's own space, with the new velocity when the
    // variant computed one.
    struct MeshPoint {
        NiPoint3 m_kPosition;
        NiPoint3 m_kVelocity;
    };

    // PreparePartition
    //   Gives kMesh a partition when it has none: its skin instance's, else (once) one built
    //   from the skin data.
    static void PreparePartition(EmitterMesh& kMesh);

    // The variants: each finds a point of the mesh (and, for velocity type 0, the velocity
    // along the surface normal times fSpeed into kPoint.m_kVelocity); false when the mesh
    // cannot give one.
    bool EmitFromVertex(NiGeometry& kMesh, float fSpeed, MeshPoint& kPoint) const;
    bool EmitFromEdge(NiGeometry& kMesh, float fSpeed, MeshPoint& kPoint) const;
    bool EmitFromFace(NiGeometry& kMesh, float fSpeed, MeshPoint& kPoint) const;
    bool EmitFromSkinnedMesh(NiGeometry& kMesh, const NiSkinPartition& kPartition, float fSpeed,
                             MeshPoint& kPoint) const;

    // PlaceInSystem
    //   Carries the point into the system's space and sets the velocity by the velocity type.
    void PlaceInSystem(const NiGeometry& kMesh, const MeshPoint& kPoint, NiPoint3* pkPosition,
                       NiParticleInfo* pkInfo) const;

    std::vector<EmitterMesh> m_kMeshes;
    std::uint32_t m_eInitVelocityType;
    std::uint32_t m_eEmissionType;
    NiPoint3 m_kEmissionAxis;
};

using NiPSysMeshEmitterPtr = NiRefPtr<NiPSysMeshEmitter>;
