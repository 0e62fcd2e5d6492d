#pragma once

// The unshared geometry group: every stream gets a managed vertex buffer of its own, released
// when the stream is freed.

#include <cstdint>

#include "engine/renderer/dx9/NiDX9GeometryGroup.h"

class NiDX9UnsharedGeometryGroup : public NiDX9GeometryGroup {
public:
    NiDX9UnsharedGeometryGroup();
    ~NiDX9UnsharedGeometryGroup() override;

    // Purge
    //   Nothing: the group keeps no buffers beyond its streams'.
    void Purge() override {}

    // AllocateStream
    //   A new managed buffer of vertex count × stride bytes (write-only, with software
    //   processing for such buffer data; the buffer data's FVF) in a chip of its own; the base
    //   vertex is 0. Null for 0 bytes, a size past 32 bits or when the buffer cannot be made.
    NiDX9VBChip* AllocateStream(NiDX9GeometryBufferData* pkBuffData,
                                std::uint32_t uiStream) override;

    // FreeStream
    //   Releases the stream's buffer and chip and clears the slot.
    void FreeStream(NiDX9GeometryBufferData* pkBuffData, std::uint32_t uiStream) override;

    bool IsDynamic() const override { return false; }
};
