#pragma once

// What the tests of the controllers that evaluate their own keys share: the time
// controller's fields in a scene file, and a renderer that records the texture
// coordinates each drawn shape has when it is drawn.

#include <cstdint>
#include <vector>

#include "engine/animation/NiKeyLibrary.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/render/tests/TestRenderer.h"
#include "engine/startup/tests/SceneFileWriter.h"
#include "tools/animdata/AnimationSamples.h"

// WriteTimeControllerFields
//   The time controller's fields as kFile's version lays them out: next link, flags,
//   frequency 1, phase 0, the key range, target link, and the play-backwards byte of 10.0.1.1.
inline void WriteTimeControllerFields(SceneFile& kFile, std::uint32_t uiNext, std::uint16_t usFlags,
                                      float fLo, float fHi, std::uint32_t uiTarget) {
    kFile.Bytes().U32(uiNext).U16(usFlags).Float(1.0f).Float(0.0f).Float(fLo).Float(fHi);
    kFile.Bytes().U32(uiTarget);
    if (kFile.GetVersion() == NiStreamVersion(10, 0, 1, 1)) {
        kFile.Bytes().U8(0);
    }
}

// A renderer that keeps, for every shape it draws, the texture coordinate uiVertex of set 0
// as the shape holds it at that moment.
class CoordinateRecordingRenderer : public TestRenderer {
public:
    explicit CoordinateRecordingRenderer(std::uint16_t usVertex)
        : TestRenderer(OWN_DEFAULT_GROUP), m_usVertex(usVertex) {}

    void RenderShape(NiTriShape* pkShape) override {
        TestRenderer::RenderShape(pkShape);
        const NiPoint2* pkSet = pkShape->GetModelData()->GetTextureSet(0);
        m_kDrawn.push_back(pkSet ? pkSet[m_usVertex] : NiPoint2(-99.0f, -99.0f));
    }

    std::uint16_t m_usVertex;
    std::vector<NiPoint2> m_kDrawn;
};

// MakeQuarterCircleKeys
//   Two Bezier position keys at times 0 and 1 bending from (r, 0, 0) to (0, r, 0) like a
//   quarter circle of radius r, derived values computed (the caller owns the array).
inline NiPosKey* MakeQuarterCircleKeys(float fRadius) {
    const float fTan = 3.0f * 0.5522847f * fRadius;
    NiAnimKey* pkKeys =
        NiKeyLibrary::GetOperations(NiKeyLibrary::POSKEY, NiKeyLibrary::BEZKEY).NewArray(2);
    const std::uint8_t ucSize =
        NiKeyLibrary::GetKeySize(NiKeyLibrary::POSKEY, NiKeyLibrary::BEZKEY);
    auto* pkFirst = static_cast<NiBezPosKey*>(NiKeyLibrary::GetKeyAt(pkKeys, 0, ucSize));
    auto* pkSecond = static_cast<NiBezPosKey*>(NiKeyLibrary::GetKeyAt(pkKeys, 1, ucSize));
    pkFirst->m_fTime = 0.0f;
    pkFirst->m_kPos = NiPoint3(fRadius, 0, 0);
    pkFirst->m_kInTan = NiPoint3::ZERO;
    pkFirst->m_kOutTan = NiPoint3(0, fTan, 0);
    pkSecond->m_fTime = 1.0f;
    pkSecond->m_kPos = NiPoint3(0, fRadius, 0);
    pkSecond->m_kInTan = NiPoint3(-fTan, 0, 0);
    pkSecond->m_kOutTan = NiPoint3::ZERO;
    NiKeyLibrary::GetOperations(NiKeyLibrary::POSKEY, NiKeyLibrary::BEZKEY)
        .ComputeDerivedValues(pkKeys, 2, ucSize);
    return static_cast<NiPosKey*>(pkKeys);
}
