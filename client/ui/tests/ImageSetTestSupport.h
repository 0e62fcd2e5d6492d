#pragma once

// In-memory pictures for the tests of image sets and the windows built on them: RGBA textures
// whose pixel data stays in memory, and layout roots of named textured quads as a window layout
// scene holds them (each quad a shape named after its node, with a texturing property whose
// base texture is the given texture, and optionally its own alpha property).

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiPixelFormat.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/math/NiPoint2.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "tools/uilayout/UiLayoutWriter.h"

namespace ImageSetTestSupport {

// MakeRgbaTexture
//   A texture of uiWidth x uiHeight 32-bit RGBA texels kept in memory, every texel
//   (255, 255, 255, ucAlpha).
inline NiSourceTexturePtr MakeRgbaTexture(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                          std::uint8_t ucAlpha = 255) {
    NiPixelDataPtr spPixels = new NiPixelData(uiWidth, uiHeight, NiPixelFormat::RGBA32);
    std::uint8_t* pucPixels = spPixels->GetPixels();
    for (std::uint32_t i = 0; pucPixels && i < uiWidth * uiHeight; i++) {
        pucPixels[4 * i + 0] = 255;
        pucPixels[4 * i + 1] = 255;
        pucPixels[4 * i + 2] = 255;
        pucPixels[4 * i + 3] = ucAlpha;
    }
    return NiSourceTexture::CreateFromPixelData(spPixels, NiSourceTexture::GetDefaultFormatPrefs());
}

// SetTexelAlpha
//   Sets the alpha byte of texel (x, y) of a texture made by MakeRgbaTexture; nothing outside.
inline void SetTexelAlpha(NiSourceTexture* pkTexture, std::uint32_t uiX, std::uint32_t uiY,
                          std::uint8_t ucAlpha) {
    NiPixelData* pkPixels = pkTexture ? pkTexture->GetSourcePixelData() : nullptr;
    if (!pkPixels || !pkPixels->GetPixels() || uiX >= pkPixels->GetWidth() ||
        uiY >= pkPixels->GetHeight()) {
        return;
    }
    pkPixels->GetPixels()[4 * (uiY * pkPixels->GetWidth() + uiX) + 3] = ucAlpha;
}

// One named quad of a layout root: its rectangle in pixels, the texture coordinates of its
// top-left (u0, v0) and bottom-right (u1, v1) corners, and the flags of its own alpha property
// (0: the quad has none).
struct LayoutQuadNode {
    const char* pcName;
    float fX;
    float fY;
    float fWidth;
    float fHeight;
    float fU0 = 0.0f;
    float fV0 = 0.0f;
    float fU1 = 1.0f;
    float fV1 = 1.0f;
    std::uint16_t usAlphaFlags = 0;
};

// MakeQuadNode
//   A shape named after the quad: vertices top-left, bottom-left, bottom-right, top-right,
//   triangles (0, 1, 2) and (0, 2, 3), the quad's texture coordinates, a texturing property
//   with pkTexture as base texture (none for null) and the quad's own alpha property when
//   it gives flags.
inline NiRefPtr<NiTriShape> MakeQuadNode(const LayoutQuadNode& kQuad, NiTexture* pkTexture) {
    NiPoint3* pkVertex = new NiPoint3[4];
    NiPoint2* pkUv = new NiPoint2[4];
    std::uint16_t* pusList = new std::uint16_t[6]{0, 1, 2, 0, 2, 3};
    const float fRight = kQuad.fX + kQuad.fWidth;
    const float fBottom = kQuad.fY + kQuad.fHeight;
    pkVertex[0] = NiPoint3(kQuad.fX, kQuad.fY, 0);
    pkVertex[1] = NiPoint3(kQuad.fX, fBottom, 0);
    pkVertex[2] = NiPoint3(fRight, fBottom, 0);
    pkVertex[3] = NiPoint3(fRight, kQuad.fY, 0);
    pkUv[0] = NiPoint2(kQuad.fU0, kQuad.fV0);
    pkUv[1] = NiPoint2(kQuad.fU0, kQuad.fV1);
    pkUv[2] = NiPoint2(kQuad.fU1, kQuad.fV1);
    pkUv[3] = NiPoint2(kQuad.fU1, kQuad.fV0);
    NiRefPtr<NiTriShape> spShape =
        new NiTriShape(new NiTriShapeData(4, pkVertex, nullptr, nullptr, pkUv, 1, 0, 2, pusList));
    spShape->SetName(kQuad.pcName);
    if (pkTexture) {
        NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty;
        spTexturing->SetBaseMap(new NiTexturingProperty::Map(pkTexture, 0));
        spShape->AttachPropertyRef(spTexturing);
    }
    if (kQuad.usAlphaFlags != 0) {
        NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
        spAlpha->SetFlags(kQuad.usAlphaFlags);
        spShape->AttachPropertyRef(spAlpha);
    }
    return spShape;
}

// MakeLayoutRoot
//   A node holding one quad shape per entry, in order, all showing pkTexture; transforms and
//   properties updated.
inline NiNodePtr MakeLayoutRoot(std::initializer_list<LayoutQuadNode> kQuads,
                                NiTexture* pkTexture) {
    NiNodePtr spRoot = new NiNode;
    for (const LayoutQuadNode& kQuad : kQuads) {
        spRoot->AttachChild(MakeQuadNode(kQuad, pkTexture));
    }
    spRoot->UpdateProperties();
    spRoot->Update(0.0f);
    return spRoot;
}

// WriteLayoutWithout
//   Writes a layout file at kPath holding a quad, without texture, for every node of the table
//   but the one named pcMissing; false when the file cannot be written.
inline bool WriteLayoutWithout(const std::string& kPath, std::span<const UiLayoutNode> kNodes,
                               const char* pcMissing) {
    NiNodePtr spRoot = new NiNode;
    for (const UiLayoutNode& kNode : kNodes) {
        if (std::string(kNode.name) == pcMissing) {
            continue;
        }
        spRoot->AttachChild(MakeQuadNode(
            {kNode.name, static_cast<float>(kNode.rect.x), static_cast<float>(kNode.rect.y),
             static_cast<float>(kNode.rect.width), static_cast<float>(kNode.rect.height)},
            nullptr));
    }
    NiObjectStream kStream;
    kStream.InsertObject(spRoot);
    return kStream.Save(kPath.c_str());
}

} // namespace ImageSetTestSupport
