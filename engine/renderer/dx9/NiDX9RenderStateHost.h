#pragma once

// What the state caches need of the renderer that owns them: its device and how that device
// processes vertices, and how many texture stages are in use. The renderer implements it; the
// caches keep a non-owning pointer for their lifetime.

#include <cstdint>

#include "platform/d3d9/D3D9.h"

class NiDX9RenderStateHost {
public:
    NiDX9RenderStateHost(const NiDX9RenderStateHost&) = delete;
    NiDX9RenderStateHost& operator=(const NiDX9RenderStateHost&) = delete;

    // GetD3DDevice
    //   The renderer's device (no reference added); null before it has one.
    virtual IDirect3DDevice9* GetD3DDevice() const = 0;

    // GetSWVertexProcessing
    //   Whether the device was made with software vertex processing (alone or mixed).
    virtual bool GetSWVertexProcessing() const = 0;

    // GetMixedVertexProcessing
    //   Whether the device was made with mixed vertex processing, so that it can switch.
    virtual bool GetMixedVertexProcessing() const = 0;

    // GetTextureStageCount
    //   The texture stages in use, set from the device capabilities (the caches use at most
    //   16).
    virtual std::uint32_t GetTextureStageCount() const = 0;

protected:
    NiDX9RenderStateHost() = default;
    virtual ~NiDX9RenderStateHost() = default;
};
