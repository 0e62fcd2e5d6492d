#pragma once

// The dynamic geometry group: vertices that change every frame are streamed through dynamic
// ring buffers in Direct3D's default pool. A single-stream object uses its key's ring and its
// key's chip; a multi-stream object takes rings and chips in rotation and always discards.

#include <cstdint>
#include <vector>

#include "engine/core/object/NiHashMap.h"
#include "engine/renderer/dx9/NiDX9GeometryGroup.h"
#include "platform/d3d9/ComRef.h"

// A growing dynamic vertex buffer written front to back, discarded when it is full.
class NiDX9VBRing {
public:
    static constexpr std::uint32_t INITIAL_SIZE = 2048;

    // NiDX9VBRing
    //   A ring of INITIAL_SIZE bytes for the key, without a buffer yet (the device gets one
    //   reference).
    NiDX9VBRing(std::uint32_t uiKey, IDirect3DDevice9* pkDevice);

    // ~NiDX9VBRing
    //   Releases the buffer and the device.
    ~NiDX9VBRing();

    NiDX9VBRing(const NiDX9VBRing&) = delete;
    NiDX9VBRing& operator=(const NiDX9VBRing&) = delete;

    // Allocate
    //   Room for uiSize bytes: the ring grows past a larger request (to the request, rounded
    //   up past a multiple of 16), makes its buffer when it has none, and hands out the
    //   current offset (D3DLOCK_NOOVERWRITE) or, when bDiscard or full, offset 0
    //   (D3DLOCK_DISCARD). False when the buffer cannot be made or the size is 0.
    bool Allocate(std::uint32_t uiSize, bool bDiscard, bool bSoftwareVP, std::uint32_t& uiOffset,
                  std::uint32_t& uiLockFlags);

    // ReleaseBuffer
    //   Lets go of the buffer (the size stays).
    void ReleaseBuffer();

    // SetKey
    //   The vertex key (and FVF) a later buffer is made with.
    void SetKey(std::uint32_t uiKey) { m_uiKey = uiKey; }

    std::uint32_t GetKey() const { return m_uiKey; }
    std::uint32_t GetSize() const { return m_uiSize; }
    std::uint32_t GetOffset() const { return m_uiOffset; }
    IDirect3DVertexBuffer9* GetVB() const { return m_spVB; }

private:
    std::uint32_t m_uiKey;
    std::uint32_t m_uiSize = INITIAL_SIZE;
    d3d9::ComRef<IDirect3DDevice9> m_spD3DDevice;
    d3d9::ComRef<IDirect3DVertexBuffer9> m_spVB;
    std::uint32_t m_uiOffset = 0;
};

class NiDX9DynamicGeometryGroup : public NiDX9GeometryGroup {
public:
    NiDX9DynamicGeometryGroup();

    // ~NiDX9DynamicGeometryGroup
    //   Deletes the rings (releasing their buffers) and hands back the chips.
    ~NiDX9DynamicGeometryGroup() override;

    // Purge
    //   Releases every ring's buffer and empties the chips' buffer links, so that nothing of
    //   the group stays in the default pool (a device reset waits for that); the rings and
    //   chips stay for the buffer data that point at them and are filled again when next
    //   allocated.
    void Purge() override;

    // CreateBufferData
    //   As for any group, and the data's dirty bits are all set (everything changed).
    NiDX9GeometryBufferData* CreateBufferData(NiGeometryData* pkData) override;

    // CreatePartitionBufferData
    //   Makes the data volatile first; as for any group, then all dirty bits are set.
    NiDX9GeometryBufferData*
    CreatePartitionBufferData(NiGeometryData* pkData, NiSkinInstance* pkSkin,
                              NiSkinPartition::Partition* pkPartition) override;

    // AllocateStream
    //   Room for vertex count × stride bytes in the ring of the stream's key (one stream) or
    //   the next ring in rotation (several streams, always discarding); the chip takes the
    //   buffer, offset, lock flag and size, the buffer data's base vertex is offset / stride.
    //   Null for 0 bytes, a size past 32 bits or when the ring's buffer cannot be made.
    NiDX9VBChip* AllocateStream(NiDX9GeometryBufferData* pkBuffData,
                                std::uint32_t uiStream) override;

    // FreeStream
    //   Only clears the stream's slot: the chip belongs to the group.
    void FreeStream(NiDX9GeometryBufferData* pkBuffData, std::uint32_t uiStream) override;

    bool IsDynamic() const override { return true; }

    // GetRing
    //   The ring of a vertex key (single-stream objects), or null.
    NiDX9VBRing* GetRing(std::uint32_t uiKey) const;

    // GetMultiStreamRingCount
    //   The rings used in rotation by multi-stream objects.
    std::uint32_t GetMultiStreamRingCount() const {
        return static_cast<std::uint32_t>(m_kMultiRings.size());
    }

private:
    NiHashMap<std::uint32_t, NiDX9VBRing*> m_kRings{37};
    NiHashMap<std::uint32_t, NiDX9VBChip*> m_kChips{37};
    std::vector<NiDX9VBRing*> m_kMultiRings;
    std::vector<NiDX9VBChip*> m_kMultiChips;
    std::uint32_t m_uiMultiIndex = 0;
};
