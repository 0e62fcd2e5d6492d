#pragma once

// The renderer's one road from an engine texture to its Direct3D texture at draw time: it
// makes missing renderer data, keeps source textures up to date and tells whether a texture
// was just made, is mipmapped and has a size that is not a power of two.

#include <cstdint>

#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"
#include "platform/d3d9/D3D9.h"

class NiDX9Renderer;
class NiTexture;

class NiDX9TextureManager : public NiRefObject {
public:
    // NiDX9TextureManager
    //   A manager for the renderer, holding a reference to its device.
    explicit NiDX9TextureManager(NiDX9Renderer* pkRenderer);

    // ~NiDX9TextureManager
    //   Releases the device.
    ~NiDX9TextureManager() override;

    NiDX9TextureManager(const NiDX9TextureManager&) = delete;
    NiDX9TextureManager& operator=(const NiDX9TextureManager&) = delete;

    IDirect3DDevice9* GetDevice() const { return m_pkD3DDevice; }
    NiDX9Renderer* GetRenderer() const { return m_pkRenderer; }

protected:
    IDirect3DDevice9* m_pkD3DDevice;
    NiDX9Renderer* m_pkRenderer;
};

using NiDX9TextureManagerPtr = NiRefPtr<NiDX9TextureManager>;
