#pragma once

// The texture data of textures the renderer draws into: a render-target Direct3D texture of
// one level in the default pool, whose level 0 (or each face's level 0 for a cube map) becomes
// the renderer data of the engine texture's 2D buffers. The renderer keeps every such texture
// in its maps; the data takes its texture out of them when it is destroyed.

#include "engine/renderer/dx9/NiDX9TextureData.h"

class NiDX9Renderer;
class NiRenderedCubeMap;
class NiRenderedTexture;

class NiDX9RenderedTextureData : public NiDX9TextureData {
public:
    // Create
    //   New data for the rendered texture, stored as its renderer data, with the texture
    //   buffer data of level 0 on its buffer; null (the texture left without data) when the
    //   format, the Direct3D texture or the buffer data cannot be made.
    static NiDX9RenderedTextureData* Create(NiRenderedTexture* pkTexture,
                                            NiDX9Renderer* pkRenderer);

    // ~NiDX9RenderedTextureData
    //   Asks the renderer to drop the texture from its rendered textures, then the base's.
    ~NiDX9RenderedTextureData() override;

    // GetAsRenderedTexture
    //   Itself.
    NiDX9RenderedTextureData* GetAsRenderedTexture() override;

protected:
    // NiDX9RenderedTextureData
    //   Data of that texture and renderer, nothing made yet.
    NiDX9RenderedTextureData(NiRenderedTexture* pkTexture, NiDX9Renderer* pkRenderer);

    // CreateSurf
    //   The texture's size, one level, the render-target format its preferences choose (copied
    //   into the data) and the Direct3D texture; false when no format fits or Direct3D refuses.
    bool CreateSurf(NiRenderedTexture* pkTexture);

private:
    // The owner as the renderer's map knows it, taken while it was whole: the data may outlive
    // the owner's derived part (it goes in the owner's base destructor).
    NiRenderedTexture* m_pkRenderedTexture;
};

class NiDX9RenderedCubeMapData : public NiDX9RenderedTextureData {
public:
    // Create
    //   New data for the rendered cube map, stored as its renderer data, with the texture
    //   buffer data of each face's level 0 on that face's buffer; null (the cube map left
    //   without data) when the format, the cube texture or a face's buffer data cannot be made.
    static NiDX9RenderedCubeMapData* Create(NiRenderedCubeMap* pkCubeMap,
                                            NiDX9Renderer* pkRenderer);

    // ~NiDX9RenderedCubeMapData
    //   Asks the renderer to drop the cube map from its rendered cube maps, then the base's.
    ~NiDX9RenderedCubeMapData() override;

protected:
    // NiDX9RenderedCubeMapData
    //   Data of that cube map and renderer, nothing made yet.
    NiDX9RenderedCubeMapData(NiRenderedCubeMap* pkCubeMap, NiDX9Renderer* pkRenderer);

    // CreateSurf
    //   The cube map's edge, one level and a render-target cube texture in the format its
    //   preferences choose from the cube render-target table (the data keeps its default pixel
    //   format); false when no format fits or Direct3D refuses.
    bool CreateSurf(NiRenderedCubeMap* pkCubeMap);

private:
    NiRenderedCubeMap* m_pkCubeMap;
};
