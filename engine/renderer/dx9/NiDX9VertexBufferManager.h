#pragma once

// The renderer's keeper of vertex buffers. So far it holds the frame counter that skinning and
// packing compare their frame stamps with; it makes no buffers of its own yet, so a device
// reset has nothing of it to release.

#include <cstdint>

#include "platform/d3d9/D3D9.h"

class NiDX9VertexBufferManager {
public:
    // NiDX9VertexBufferManager
    //   A manager for the device (no reference kept) with frame counter 0.
    explicit NiDX9VertexBufferManager(IDirect3DDevice9* pkDevice);

    NiDX9VertexBufferManager(const NiDX9VertexBufferManager&) = delete;
    NiDX9VertexBufferManager& operator=(const NiDX9VertexBufferManager&) = delete;

    // GetFrameID / NextFrame
    //   The frame counter; the renderer's end of frame advances it by 1.
    std::uint32_t GetFrameID() const { return m_uiFrameID; }
    void NextFrame() { m_uiFrameID++; }

    // DestroyDefaultBuffers
    //   Releases the default-pool buffers before a device reset: none are held yet.
    void DestroyDefaultBuffers() {}

    IDirect3DDevice9* GetDevice() const { return m_pkD3DDevice; }

private:
    IDirect3DDevice9* m_pkD3DDevice;
    std::uint32_t m_uiFrameID = 0;
};
