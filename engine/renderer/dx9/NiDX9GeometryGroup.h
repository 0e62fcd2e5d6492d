#pragma once

// A geometry group decides where the vertex streams of its objects live. Three kinds exist:
// the shared group packs many objects' streams into large managed buffers, the unshared group
// gives every stream a managed buffer of its own, the dynamic group streams changing vertices
// through growing dynamic ring buffers. A group makes the buffer data of the objects added to
// it and the chips of their streams.

#include <atomic>
#include <cstdint>

#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/target/NiPackingGroupManager.h"
#include "engine/renderer/dx9/NiDX9ObjectPool.h"
#include "engine/renderer/dx9/NiDX9VBChip.h"
#include "platform/d3d9/ComRef.h"
#include "platform/d3d9/D3D9.h"

class NiDX9GeometryBufferData;
class NiGeometryData;
class NiSkinInstance;

class NiDX9GeometryGroup : public NiPackingGroupManager::PackingGroup {
public:
    // Vertex-key bits: declaration-based vertices (the key is the stride), and buffer data
    // that needs software vertex processing (shared group only).
    static constexpr std::uint32_t KEY_STRIDE = 0x80000000u;
    static constexpr std::uint32_t KEY_SOFTWARE_VP = 0x40000000u;

    // Purge
    //   Releases what the group keeps for later objects (buffers, lists).
    virtual void Purge() = 0;

    // CreateBufferData
    //   Makes pkData's buffer data in this group and hangs it on the data; null for null data
    //   or when memory runs out.
    virtual NiDX9GeometryBufferData* CreateBufferData(NiGeometryData* pkData);

    // CreatePartitionBufferData
    //   Makes the buffer data of a skinned object: of the partition when one is given (hung on
    //   it), else the geometry data's skinned buffer data (hung on the data). Null for null
    //   data or when memory runs out.
    virtual NiDX9GeometryBufferData*
    CreatePartitionBufferData(NiGeometryData* pkData, NiSkinInstance* pkSkin,
                              NiSkinPartition::Partition* pkPartition);

    // RemoveBufferData / RemovePartitionBufferData / RemoveSkinnedBufferData
    //   Removes the buffer data of this group hung on the data or partition and deletes it;
    //   false when there is none of this group.
    virtual bool RemoveBufferData(NiGeometryData* pkData);
    virtual bool RemovePartitionBufferData(NiSkinPartition::Partition* pkPartition);
    virtual bool RemoveSkinnedBufferData(NiGeometryData* pkData);

    // AllocateStream
    //   A chip for the stream of the buffer data (vertex count × stride bytes), or null when
    //   the size is 0 or the buffer cannot be made.
    virtual NiDX9VBChip* AllocateStream(NiDX9GeometryBufferData* pkBuffData,
                                        std::uint32_t uiStream) = 0;

    // FreeStream
    //   Takes back the stream's chip and clears the stream's slot; nothing without a chip.
    virtual void FreeStream(NiDX9GeometryBufferData* pkBuffData, std::uint32_t uiStream) = 0;

    // IsDynamic
    //   Whether the group streams vertices that change every frame.
    virtual bool IsDynamic() const = 0;

    // ~NiDX9GeometryGroup
    //   Releases the device.
    ~NiDX9GeometryGroup() override;

    NiDX9GeometryGroup(const NiDX9GeometryGroup&) = delete;
    NiDX9GeometryGroup& operator=(const NiDX9GeometryGroup&) = delete;

    // AddBufferData
    //   Counts buffer data as the group's and records the group in it.
    void AddBufferData(NiDX9GeometryBufferData* pkBuffData);

    // ReleaseBufferData
    //   Uncounts buffer data of this group, clears its link, frees every stream and resets it;
    //   false (nothing done) for null or buffer data of another group.
    bool ReleaseBufferData(NiDX9GeometryBufferData* pkBuffData);

    // GetObjectCount / IsEmpty
    //   The buffer data the group holds.
    std::uint32_t GetObjectCount() const { return m_uiObjectCount.load(); }
    bool IsEmpty() const { return GetObjectCount() == 0; }

    // SetDevice / GetDevice
    //   The device the group makes buffers on (one reference held; a new one replaces it).
    void SetDevice(IDirect3DDevice9* pkDevice);
    IDirect3DDevice9* GetDevice() const { return m_spD3DDevice; }

    // GetChipPool
    //   The process's pool of chips (stream records), which every group takes from.
    static NiDX9ObjectPool<NiDX9VBChip>& GetChipPool();

protected:
    NiDX9GeometryGroup();

    // MakeBufferData
    //   New buffer data for pkData (or the partition) with the primitive type and flags of
    //   its kind, counted in this group; null when memory runs out.
    NiDX9GeometryBufferData* MakeBufferData(NiGeometryData* pkData,
                                            NiSkinPartition::Partition* pkPartition, bool bSkinned);

    // DeleteBufferData
    //   ReleaseBufferData, then the buffer data is deleted; false when it is not this group's.
    bool DeleteBufferData(NiDX9GeometryBufferData* pkBuffData);

    std::atomic<std::uint32_t> m_uiObjectCount{0};
    d3d9::ComRef<IDirect3DDevice9> m_spD3DDevice;
};
