#pragma once

// The renderer's one road from an engine texture to its Direct3D texture at draw time: it
// makes missing renderer data, keeps source textures up to date and tells whether a texture
// was just made, is mipmapped and has a size that is not a power of two.

#include <cstdint>

#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"
#include "platform/d3d9/ComRef.h"
#include "platform/d3d9/D3D9.h"

class NiDX9Renderer;
class NiDX9TextureData;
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

    // PrepareTextureForRendering
    //   The Direct3D texture to draw pkTexture with; null for a null texture and for one
    //   without data that cannot be given any here (only source textures are). bChanged tells
    //   that the data was made or refreshed now, bMipmap that it has more than one level,
    //   bNonPow2 that a side is not a power of two (or 0); all three are cleared first.
    virtual IDirect3DBaseTexture9* PrepareTextureForRendering(NiTexture* pkTexture, bool& bChanged,
                                                              bool& bMipmap, bool& bNonPow2);

    // PrecacheTexture
    //   Makes a source texture's data ahead of drawing; false for a null texture, one without
    //   data that cannot be given any, and rendered or dynamic data without a Direct3D texture.
    //   The two values are not used.
    virtual bool PrecacheTexture(NiTexture* pkTexture, std::uint32_t uiUnused1,
                                 std::uint32_t uiUnused2);

    // GetTextureFormatIndex
    //   The renderer texture-format kind (0 to 21) of the texture's data, 0 for data whose
    //   format was read from a Direct3D format; 22 when the texture has no data and none can
    //   be made.
    virtual std::uint32_t GetTextureFormatIndex(NiTexture* pkTexture);

    IDirect3DDevice9* GetDevice() const { return m_spD3DDevice; }
    NiDX9Renderer* GetRenderer() const { return m_pkRenderer; }

protected:
    // FindOrCreateData
    //   Under the renderer's texture lock: the texture's data (only a source texture without
    //   any is given some, and bCreated tells so); null when it has none or none of this
    //   renderer's.
    NiDX9TextureData* FindOrCreateData(NiTexture* pkTexture, bool& bCreated);

    d3d9::ComRef<IDirect3DDevice9> m_spD3DDevice;
    NiDX9Renderer* m_pkRenderer;
};

using NiDX9TextureManagerPtr = NiRefPtr<NiDX9TextureManager>;
