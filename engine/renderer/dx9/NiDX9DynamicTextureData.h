#pragma once

// The texture data of textures the program writes: a one-level Direct3D texture in the default
// pool that the renderer locks and unlocks for the program. A device with dynamic textures
// makes it dynamic and locks it directly; on any other the program writes a system-memory
// staging texture of the same size that the unlock copies into it.

#include <cstdint>

#include "engine/renderer/dx9/NiDX9TextureData.h"

class NiDynamicTexture;

class NiDX9DynamicTextureData : public NiDX9TextureData {
public:
    // Create
    //   New data for the dynamic texture made with the engine's current renderer, stored as
    //   the texture's renderer data; null without a Direct3D 9
    //   renderer or when the format or a Direct3D texture cannot be made.
    static NiDX9DynamicTextureData* Create(NiDynamicTexture* pkTexture);

    // ~NiDX9DynamicTextureData
    //   Asks the renderer to drop the texture from its dynamic textures and releases the
    //   staging texture, then the base's.
    ~NiDX9DynamicTextureData() override;

    // GetAsDynamicTexture
    //   Itself.
    NiDX9DynamicTextureData* GetAsDynamicTexture() override;

    // GetStagingTexture
    //   The system-memory texture the program writes on a device without dynamic textures (no
    //   reference added); null on a device with them.
    virtual IDirect3DTexture9* GetStagingTexture() const;

    // GetLocked / SetLocked
    //   Whether the program holds the texels locked.
    virtual bool GetLocked() const;
    virtual void SetLocked(bool bLocked);

protected:
    // NiDX9DynamicTextureData
    //   Data of that texture and renderer, no staging texture, not locked.
    NiDX9DynamicTextureData(NiDynamicTexture* pkTexture, NiDX9Renderer* pkRenderer);

    // CreateSurf
    //   The texture's size, one level, the format its preferences choose from the plain-texture
    //   table (copied into the data) and the textures: one dynamic texture with bDynamic, else
    //   a default-pool texture and the staging texture. False when no format fits or Direct3D
    //   refuses either texture.
    bool CreateSurf(NiDynamicTexture* pkTexture, bool bDynamic);

    d3d9::ComRef<IDirect3DTexture9> m_spStagingTexture;
    bool m_bLocked;

private:
    // The owner as the renderer's map knows it, taken while it was whole: the data may outlive
    // the owner's derived part (it goes in the owner's base destructor).
    NiDynamicTexture* m_pkDynamicTexture;
};
