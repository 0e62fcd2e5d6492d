#pragma once

// The texture data of a source cube map: its six-face image converted to a cube format of
// the renderer's cube-map table and copied into a managed cube texture, face by face and level
// by level. A cube map without an image, with one that is not a square with a power-of-two
// edge, or with one no cube format fits shows the engine's replacement cube image instead.

#include <cstdint>

#include "engine/renderer/dx9/NiDX9SourceTextureData.h"

class NiDX9Renderer;
class NiSourceCubeMap;

class NiDX9SourceCubeMapData : public NiDX9SourceTextureData {
public:
    // Create
    //   New data for the cube map, stored as its renderer data; null when the device has no
    //   cube format at all or the cube texture cannot be made (the cube map then has no data).
    static NiDX9SourceCubeMapData* Create(NiSourceCubeMap* pkCubeMap, NiDX9Renderer* pkRenderer);

    // Update
    //   Converts the cube map's pixel data again and copies every face when its revision or
    //   palette changed since the last upload; nothing for replaced data, without pixel data
    //   or without a cube texture.
    void Update() override;

    // GetCubePixelRevision
    //   The revision of the image last uploaded.
    std::uint32_t GetCubePixelRevision() const { return m_uiCubePixelRevision; }

protected:
    // NiDX9SourceCubeMapData
    //   Data of that cube map and renderer: not replaced, every count 0.
    NiDX9SourceCubeMapData(NiSourceCubeMap* pkCubeMap, NiDX9Renderer* pkRenderer);

    // CopyFace
    //   Copies every level of the data from that face of the image into the cube texture; a
    //   level whose surface cannot be had ends the face.
    void CopyFace(const NiPixelData& kImage, std::uint32_t uiFace);

    std::uint32_t m_uiCubePixelRevision;
};
