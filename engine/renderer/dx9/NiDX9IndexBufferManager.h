#pragma once

// The renderer's keeper of index buffers: 16-bit index buffers of given indices, and the shared
// buffer of two triangles per group of four vertices that particle quads are drawn with.

#include <cstdint>

#include "platform/d3d9/D3D9.h"

class NiDX9IndexBufferManager {
public:
    // NiDX9IndexBufferManager
    //   A manager for the device (no reference kept), holding no buffer.
    explicit NiDX9IndexBufferManager(IDirect3DDevice9* pkDevice);

    // ~NiDX9IndexBufferManager
    //   Releases the shared buffer.
    ~NiDX9IndexBufferManager();

    NiDX9IndexBufferManager(const NiDX9IndexBufferManager&) = delete;
    NiDX9IndexBufferManager& operator=(const NiDX9IndexBufferManager&) = delete;

    // CreateIndexBuffer
    //   A new managed 16-bit index buffer holding the uiCount indices (the caller owns it); null
    //   for no indices, no device, or when the device refuses the buffer or its lock.
    IDirect3DIndexBuffer9* CreateIndexBuffer(const std::uint16_t* pusIndices,
                                             std::uint32_t uiCount);

    // ResizeTempPointConnectivity
    //   The shared buffer with the triangles (4q, 4q+1, 4q+2) and (4q, 4q+2, 4q+3) for every
    //   whole group q of four of uiVertices vertices, grown when it holds fewer groups;
    //   uiIndexCount becomes 6 per group. Null (count 0) for fewer than four vertices, more
    //   than 16-bit indices reach, or when the buffer cannot be made.
    IDirect3DIndexBuffer9* ResizeTempPointConnectivity(std::uint32_t uiVertices,
                                                       std::uint32_t& uiIndexCount);

    // DestroyDefaultBuffers
    //   Releases the default-pool buffers before a device reset: the shared buffer is managed,
    //   so nothing goes.
    void DestroyDefaultBuffers() {}

private:
    IDirect3DDevice9* m_pkD3DDevice;
    IDirect3DIndexBuffer9* m_pkPointBuffer = nullptr;
    std::uint32_t m_uiPointQuads = 0;
};
