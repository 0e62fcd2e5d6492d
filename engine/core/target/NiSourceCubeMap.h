#pragma once

#include <cstdint>

#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiObjectStream.h"

class NiPixelData;

// A source texture whose pixel data holds the six faces of a cube. Files from 10.3.0.6 on store
// it as a source texture; older files name six face images (or link six pixel data), which are
// assembled into one six-face pixel data when the cube is read.
class NiSourceCubeMap : public NiSourceTexture {
    NiDeclareTypeRecord(NiSourceCubeMap, NiSourceTexture);

public:
    static constexpr std::uint32_t FACE_COUNT = 6;
    // Files from this version on store the cube as a source texture.
    static constexpr std::uint32_t SOURCE_TEXTURE_LAYOUT_VERSION = NiStreamVersion(10, 3, 0, 6);

    // NiSourceCubeMap
    //   A source texture with the defaults (the stream's create function).
    NiSourceCubeMap();
    ~NiSourceCubeMap() override;

    // CreateObject
    //   A new cube map with the defaults for the loader registry; null when memory runs out.
    static NiObject* CreateObject();

    // NiObject's operations (NiObject.h): the source-texture layout from 10.3.0.6, the six-face
    // layout before it; the writer always writes the source-texture layout.
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // LoadPixelDataFromFile
    //   Reads the platform path through the current converter; nothing when the cube has pixel
    //   data already or no platform path.
    void LoadPixelDataFromFile() override;

    // CreateRendererData
    //   The renderer's cube-map data; true without a renderer. The pixel data is always kept.
    bool CreateRendererData() override;

    // AssembleFaces
    //   Six face images as one six-face pixel data of face 0's size, format and level count:
    //   each level of each face is copied when the cube's level holds it (a level that does not
    //   fit stays zero). Null when a face is missing, so that a cube is never put together from
    //   fewer than its six faces, or when memory runs out.
    static NiRefPtr<NiPixelData> AssembleFaces(NiPixelData* const apkFaces[FACE_COUNT]);

private:
    // LoadFaces
    //   Reads each named face from the first candidate of the stream's search path that exists
    //   (a face without a name, a file or a readable image is missing), then assembles them.
    void LoadFaces(NiObjectStream& kStream, char* const apcNames[FACE_COUNT]);
};

using NiSourceCubeMapPtr = NiRefPtr<NiSourceCubeMap>;
