#pragma once

// What the portrait tests share: a square mesh of two coordinate sets with vertices spanning a
// given rectangle, and small source textures made from pixels.

#include <cstdint>

#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/math/NiPoint2.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiRefPtr.h"

// PortraitMesh
//   A square of two triangles from (fLeft, fTop) to (fRight, fBottom), two coordinate sets.
inline NiRefPtr<NiTriShape> PortraitMesh(float fLeft = 0.0f, float fTop = 0.0f,
                                         float fRight = 32.0f, float fBottom = 32.0f) {
    auto* pkVertex =
        new NiPoint3[4]{NiPoint3(fLeft, fTop, 0.0f), NiPoint3(fRight, fTop, 0.0f),
                        NiPoint3(fRight, fBottom, 0.0f), NiPoint3(fLeft, fBottom, 0.0f)};
    auto* pkTexture =
        new NiPoint2[8]{NiPoint2(0, 0), NiPoint2(1, 0), NiPoint2(1, 1), NiPoint2(0, 1),
                        NiPoint2(0, 0), NiPoint2(1, 0), NiPoint2(1, 1), NiPoint2(0, 1)};
    auto* pusTriangles = new std::uint16_t[6]{0, 1, 2, 0, 2, 3};
    return new NiTriShape(
        new NiTriShapeData(4, pkVertex, nullptr, nullptr, pkTexture, 2, 0, 2, pusTriangles));
}

// PortraitTexture
//   A 4 x 4 source texture of one colour, without mipmaps.
inline NiRefPtr<NiSourceTexture> PortraitTexture(std::uint8_t ucRed, std::uint8_t ucGreen,
                                                 std::uint8_t ucBlue, std::uint8_t ucAlpha) {
    NiPixelDataPtr spPixels = new NiPixelData(4, 4, NiPixelFormat::BGRA32, 1);
    std::uint8_t* pucPixels = spPixels->GetPixels();
    for (std::uint32_t ui = 0; ui < 16; ui++) {
        pucPixels[4 * ui + 0] = ucBlue;
        pucPixels[4 * ui + 1] = ucGreen;
        pucPixels[4 * ui + 2] = ucRed;
        pucPixels[4 * ui + 3] = ucAlpha;
    }
    NiTexture::FormatPrefs kPrefs(NiTexture::FormatPrefs::PIX_DEFAULT,
                                  NiTexture::FormatPrefs::ALPHA_DEFAULT,
                                  NiTexture::FormatPrefs::MIP_NO);
    return NiSourceTexture::CreateFromPixelData(spPixels, kPrefs);
}
