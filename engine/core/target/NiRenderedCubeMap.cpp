/*
 * Builds a cube to draw into from one edge length and six separate square buffers, and steers
 * drawing by a current face index. Create fills all the face buffers before the renderer is asked
 * for its data, and hands the cube out only when each step has succeeded. After that,
 * SetCurrentCubeFace decides which buffer GetBuffer returns.
 */
#include "engine/core/target/NiRenderedCubeMap.h"

#include <new>

#include "engine/core/render/NiRenderer.h"

NiRenderedCubeMap::NiRenderedCubeMap() : m_uiSize(0), m_eFace(FACE_POS_X) {}

NiRenderedCubeMap::~NiRenderedCubeMap() {
    for (Ni2DBufferPtr& spBuffer : m_aspFaceBuffers) {
        spBuffer = nullptr;
    }
}

NiRefPtr<NiRenderedCubeMap> NiRenderedCubeMap::Create(std::uint32_t uiSize, NiRenderer* pkRenderer,
                                                      const FormatPrefs& kPrefs) {
    if (!pkRenderer || !IsSizeAllowed(uiSize, uiSize, pkRenderer)) {
        return nullptr;
    }
    NiRefPtr<NiRenderedCubeMap> spCube = new (std::nothrow) NiRenderedCubeMap;
    if (!spCube) {
        return nullptr;
    }
    spCube->SetFormatPreferences(kPrefs);
    spCube->m_uiSize = uiSize;
    for (Ni2DBufferPtr& spBuffer : spCube->m_aspFaceBuffers) {
        spBuffer = Ni2DBuffer::Create(uiSize, uiSize);
        if (!spBuffer) {
            return nullptr;
        }
    }
    if (!pkRenderer->CreateRenderedCubeMapRendererData(spCube)) {
        return nullptr;
    }
    return spCube;
}

bool NiRenderedCubeMap::SetCurrentCubeFace(FaceID eFace) {
    // GetBuffer indexes the face array with m_eFace unchecked, so this test is what keeps that
    // index within 0 to 5.
    if (eFace >= FACE_NUM) {
        return false;
    }
    m_eFace = eFace;
    return true;
}

Ni2DBuffer* NiRenderedCubeMap::GetFaceBuffer(std::uint32_t uiFace) const {
    return uiFace < FACE_NUM ? static_cast<Ni2DBuffer*>(m_aspFaceBuffers[uiFace]) : nullptr;
}

Ni2DBufferPtr& NiRenderedCubeMap::GetFaceBufferRef(std::uint32_t uiFace) {
    return m_aspFaceBuffers[uiFace < FACE_NUM ? uiFace : 0];
}
