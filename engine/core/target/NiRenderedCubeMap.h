#pragma once

#include <cstdint>

#include "engine/core/target/NiRenderedTexture.h"

class NiRenderer;

// A cube texture whose six faces the renderer draws: one square 2D buffer per face, in face
// order, of which one at a time is the buffer drawn into. Made at run time only.
class NiRenderedCubeMap : public NiRenderedTexture {
    NiDeclareTypeRecord(NiRenderedCubeMap, NiRenderedTexture);

public:
    // The faces, in the order of the cube texture.
    enum FaceID : std::uint32_t {
        FACE_POS_X = 0,
        FACE_NEG_X = 1,
        FACE_POS_Y = 2,
        FACE_NEG_Y = 3,
        FACE_POS_Z = 4,
        FACE_NEG_Z = 5,
        FACE_NUM = 6
    };

    ~NiRenderedCubeMap() override;

    // Create
    //   A cube of uiSize x uiSize faces with a buffer per face, given renderer data by
    //   pkRenderer; null as NiRenderedTexture::Create refuses a size, and when the renderer
    //   cannot make the data.
    static NiRefPtr<NiRenderedCubeMap> Create(std::uint32_t uiSize, NiRenderer* pkRenderer,
                                              const FormatPrefs& kPrefs = FormatPrefs());

    // GetWidth / GetHeight
    //   The edge of the faces.
    std::uint32_t GetWidth() const override { return m_uiSize; }
    std::uint32_t GetHeight() const override { return m_uiSize; }

    // GetBuffer
    //   The buffer of the current face.
    Ni2DBuffer* GetBuffer() const override { return m_aspFaceBuffers[m_eFace]; }

    // GetCurrentCubeFace / SetCurrentCubeFace
    //   The face drawn into; the setter refuses a face past FACE_NEG_Z (false).
    FaceID GetCurrentCubeFace() const { return m_eFace; }
    bool SetCurrentCubeFace(FaceID eFace);

    // GetFaceBuffer
    //   The buffer of a face; null past the faces.
    Ni2DBuffer* GetFaceBuffer(std::uint32_t uiFace) const;

    // GetFaceBufferRef
    //   The holder of a face's buffer for the renderer's face buffer data; the holder of face 0
    //   for a face past the last.
    Ni2DBufferPtr& GetFaceBufferRef(std::uint32_t uiFace);

protected:
    NiRenderedCubeMap();

private:
    std::uint32_t m_uiSize;
    FaceID m_eFace;
    Ni2DBufferPtr m_aspFaceBuffers[FACE_NUM];
};

using NiRenderedCubeMapPtr = NiRefPtr<NiRenderedCubeMap>;
