#pragma once

// The shared geometry group: the streams of many objects with the same vertex key share large
// managed vertex buffers (chunks of a list per key), each stream a sub-allocation of one.

#include <cstdint>

#include "engine/core/object/NiHashMap.h"
#include "engine/renderer/dx9/NiDX9GeometryGroup.h"

class NiDX9VBList;

class NiDX9SharedGeometryGroup : public NiDX9GeometryGroup {
public:
    // NiDX9SharedGeometryGroup
    //   No lists; the manager gives it the device.
    NiDX9SharedGeometryGroup();

    // ~NiDX9SharedGeometryGroup
    //   Purge.
    ~NiDX9SharedGeometryGroup() override;

    // Purge
    //   Destroys every list: the chunks' buffers are released and the chunks pooled.
    void Purge() override;

    // AllocateStream
    //   A sub-allocation of vertex count × stride bytes in the list of the stream's key (a new
    //   chunk for buffer data of several streams); sets the buffer data's base vertex. Null for
    //   0 bytes, a size past 32 bits or when a new chunk's buffer cannot be made.
    NiDX9VBChip* AllocateStream(NiDX9GeometryBufferData* pkBuffData,
                                std::uint32_t uiStream) override;

    // FreeStream
    //   Gives the stream's sub-allocation back to its list and clears the slot.
    void FreeStream(NiDX9GeometryBufferData* pkBuffData, std::uint32_t uiStream) override;

    bool IsDynamic() const override { return false; }

    // GetList
    //   The list of a vertex key, or null.
    NiDX9VBList* GetList(std::uint32_t uiKey) const;

    // MakeVertexKey
    //   The buffer data's FVF, or the stride with bit 31 for declaration-based vertices; bit 30
    //   for software vertex processing.
    static std::uint32_t MakeVertexKey(const NiDX9GeometryBufferData* pkBuffData,
                                       std::uint32_t uiStride);

private:
    NiHashMap<std::uint32_t, NiDX9VBList*> m_kLists{37};
};
