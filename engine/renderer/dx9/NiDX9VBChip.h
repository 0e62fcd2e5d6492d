#pragma once

// A vertex-buffer chip: the range of a Direct3D vertex buffer that holds one stream of one
// geometry's buffer data, with the flags to lock it with, and a reference to that buffer. The
// geometry group that made it owns it; the buffer data only points at it.

#include <cstdint>

#include "platform/d3d9/ComRef.h"
#include "platform/d3d9/D3D9.h"

class NiDX9VBChunk;

class NiDX9VBChip {
public:
    // The buffer and the range to lock in it.
    d3d9::ComRef<IDirect3DVertexBuffer9> m_spVB;
    std::uint32_t m_uiOffset = 0;
    std::uint32_t m_uiSize = 0;
    std::uint32_t m_uiLockFlags = 0;

    // Where the shared group carved it: the chunk and the chip's place among its records.
    NiDX9VBChunk* m_pkChunk = nullptr;
    std::uint32_t m_uiIndex = 0;
};
