#pragma once

// The engine's copy of the shader constant registers, uploaded to the device in ranges. The
// base holds the device and renderer; NiDX9ShaderConstantCache holds the registers.

#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"
#include "platform/d3d9/ComRef.h"
#include "platform/d3d9/D3D9.h"

class NiDX9RenderStateHost;

class NiD3DShaderConstantCache : public NiRefObject {
public:
    NiD3DShaderConstantCache(const NiD3DShaderConstantCache&) = delete;
    NiD3DShaderConstantCache& operator=(const NiD3DShaderConstantCache&) = delete;

    // ~NiD3DShaderConstantCache
    //   Releases the device reference.
    ~NiD3DShaderConstantCache() override;

    // Commit
    //   Uploads the registers written since the last commit.
    virtual void Commit() = 0;

protected:
    // NiD3DShaderConstantCache
    //   Keeps the renderer (null allowed) and takes a reference to its device.
    explicit NiD3DShaderConstantCache(NiDX9RenderStateHost* pkRenderer);

    d3d9::ComRef<IDirect3DDevice9> m_spD3DDevice;
    NiDX9RenderStateHost* m_pkRenderer = nullptr;
};

using NiD3DShaderConstantCachePtr = NiRefPtr<NiD3DShaderConstantCache>;
