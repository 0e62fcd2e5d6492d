#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object/NiRefPtrArray.h"
#include "engine/core/scene/NiNode.h"
#include "engine/particles/NiPSysData.h"

// The particle data of a mesh particle system: NiPSysData's arrays and a container node whose
// child i is the mesh instance of particle slot i (the node has no parent; the system places
// it). Spare instances wait in pools, one per particle generation, so that new particles can
// take an instance instead of cloning their master mesh: a pool has a fixed capacity, fills
// from its first entry upwards and gives back its last. Removing a particle keeps child i with
// slot i, as the removal moves the last live particle into the freed slot, and hands the
// removed instance back to its generation's pool.
class NiMeshPSysData : public NiPSysData {
    NiDeclareTypeRecord(NiMeshPSysData, NiPSysData);

public:
    // NiMeshPSysData
    //   No particles, no container, no pools, default pool size 0, no filling on load (the
    //   loader's).
    NiMeshPSysData();

    // NiMeshPSysData
    //   NiPSysData's arrays for usVertices slots (taken over), an empty container of
    //   usVertices child slots, no pools.
    NiMeshPSysData(std::uint16_t usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal,
                   NiColorRGBA* pkColor, NiPoint2* pkTexture, std::uint8_t ucNumTextureSets,
                   std::uint16_t usNBTMethod);

    // ~NiMeshPSysData
    //   Releases every pool, then the container with the instances.
    ~NiMeshPSysData() override;

    // CreateObject
    //   New empty data for the loader registry.
    static NiObject* CreateObject();

    // SetActiveVertexCount
    //   Releases the instances of the slots from usActive up to the old live count, then
    //   NiParticlesData's setter (at most the capacity).
    void SetActiveVertexCount(std::uint16_t usActive) override;

    // RemoveParticle
    //   NiPSysData's removal, with the container following it: the last live particle's
    //   instance moves into the slot, and the removed instance goes back to the pool of the
    //   removed particle's generation. Nothing for a slot that is not live.
    void RemoveParticle(std::uint16_t usParticle) override;

    // ResolveAddedParticles
    //   Shows the instances of the pending particles, then NiPSysData's resolve.
    void ResolveAddedParticles() override;

    // SetGenerationPoolCount
    //   Grows the pool array to uiCount generations, each new one with a pool of the default
    //   pool size, or shrinks it, releasing the pools from the end.
    void SetGenerationPoolCount(std::uint32_t uiCount);

    // GetGenerationPoolCount
    //   The number of entries of the pool array (a generation may have no pool).
    std::uint32_t GetGenerationPoolCount() const {
        return static_cast<std::uint32_t>(m_kPools.size());
    }

    // HasPool / GetPoolCapacity / GetPoolSize
    //   Whether generation usGeneration has a pool, its capacity and the instances it holds
    //   (0 without a pool).
    bool HasPool(std::uint16_t usGeneration) const { return FindPool(usGeneration) != nullptr; }
    std::uint32_t GetPoolCapacity(std::uint16_t usGeneration) const;
    std::uint32_t GetPoolSize(std::uint16_t usGeneration) const;

    // ReturnToPool
    //   Appends pkInstance to usGeneration's pool when the pool exists and has room; otherwise
    //   the instance is dropped (the pool takes no reference). A null instance is ignored.
    void ReturnToPool(std::uint16_t usGeneration, NiAVObject* pkInstance);

    // TakeFromPool
    //   The last instance of usGeneration's pool, removed from it; null when the pool is empty
    //   or missing.
    NiRefPtr<NiAVObject> TakeFromPool(std::uint16_t usGeneration);

    // FillPool
    //   Fills every entry of usGeneration's pool (when it has one) with a new clone of
    //   pkMaster, replacing what the pool held. Nothing for a null master.
    void FillPool(std::uint16_t usGeneration, NiAVObject* pkMaster);

    // GetParticleMeshes / SetParticleMeshes
    //   The container of the instances, or null.
    NiNode* GetParticleMeshes() const { return m_spParticleMeshes; }
    void SetParticleMeshes(NiNode* pkContainer) { m_spParticleMeshes = pkContainer; }

    // GetFillPoolsOnLoad / SetFillPoolsOnLoad
    //   Whether the mesh update modifier fills the pools with clones of its masters once a
    //   file is loaded.
    bool GetFillPoolsOnLoad() const { return m_bFillPoolsOnLoad; }
    void SetFillPoolsOnLoad(bool bFill) { m_bFillPoolsOnLoad = bFill; }

    // GetDefaultPoolSize / SetDefaultPoolSize
    //   The capacity of the pools SetGenerationPoolCount creates.
    std::uint32_t GetDefaultPoolSize() const { return m_uiDefaultPoolSize; }
    void SetDefaultPoolSize(std::uint32_t uiSize) { m_uiDefaultPoolSize = uiSize; }

    // NiObject's operations, each handling NiPSysData's part first (NiObject.h). The record
    // adds the default pool size, the fill flag, the pool count and each pool's capacity (0:
    // none) from 10.1.0.1 on, then the container's link; older files get one pool of the
    // capacity (the particle count), which also becomes the default pool size. A stored
    // capacity above the particle count loads as the particle count, as no more instances
    // can ever be in use. A clone has a fresh copy of the container and the fill flag, but no
    // pools and default pool size 0. Equality adds equal containers (or none on both).
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterForSave(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;
    void FinishClone(NiCloneContext& kCloning) override;

protected:
    // The spare instances of one generation: up to m_uiCapacity of them, packed from entry 0.
    // The entries are allocated as the pool fills, so that a large capacity costs nothing
    // until instances arrive.
    struct Pool {
        explicit Pool(std::uint32_t uiCapacity) : m_uiCapacity(uiCapacity) {}

        std::uint32_t m_uiCapacity;
        NiRefPtrArray<NiAVObject> m_kInstances;
    };

    // FindPool
    //   The pool of usGeneration, or null.
    Pool* FindPool(std::uint16_t usGeneration) const;

    NiRefPtr<NiNode> m_spParticleMeshes;
    bool m_bFillPoolsOnLoad;
    std::uint32_t m_uiDefaultPoolSize;
    std::vector<std::unique_ptr<Pool>> m_kPools;
};

using NiMeshPSysDataPtr = NiRefPtr<NiMeshPSysData>;
