#pragma once

// Layout scenes for the tests of KtLayout's scene functions and for the layout fuzz seeds:
// quad meshes in pixel space (two triangles, six indices per quad, texture coordinates
// across each quad), and saving scenes with the engine's scene-file writer.

#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/object/NiObjectStream.h"

// One quad: left, top, right, bottom.
struct LayoutQuad {
    float fLeft;
    float fTop;
    float fRight;
    float fBottom;
};

// MakeQuadShape
//   A shape named pcName (null: unnamed) with one quad per entry: vertices upper-left,
//   lower-left, lower-right, upper-right, texture coordinates (0, 0), (0, 1), (1, 1), (1, 0),
//   triangles (0, 1, 2) and (0, 2, 3) of each quad.
inline NiRefPtr<NiTriShape> MakeQuadShape(const char* pcName,
                                          std::initializer_list<LayoutQuad> kQuads) {
    const std::uint16_t usQuads = static_cast<std::uint16_t>(kQuads.size());
    NiPoint3* pkVertex = new NiPoint3[4 * usQuads];
    NiPoint2* pkTexture = new NiPoint2[4 * usQuads];
    std::uint16_t* pusList = new std::uint16_t[6 * usQuads];
    std::uint16_t usQuad = 0;
    for (const LayoutQuad& kQuad : kQuads) {
        const std::uint16_t usFirst = static_cast<std::uint16_t>(4 * usQuad);
        pkVertex[usFirst + 0] = NiPoint3(kQuad.fLeft, kQuad.fTop, 0);
        pkVertex[usFirst + 1] = NiPoint3(kQuad.fLeft, kQuad.fBottom, 0);
        pkVertex[usFirst + 2] = NiPoint3(kQuad.fRight, kQuad.fBottom, 0);
        pkVertex[usFirst + 3] = NiPoint3(kQuad.fRight, kQuad.fTop, 0);
        pkTexture[usFirst + 0] = NiPoint2(0, 0);
        pkTexture[usFirst + 1] = NiPoint2(0, 1);
        pkTexture[usFirst + 2] = NiPoint2(1, 1);
        pkTexture[usFirst + 3] = NiPoint2(1, 0);
        const std::uint16_t ausTriangles[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; i++) {
            pusList[6 * usQuad + i] = static_cast<std::uint16_t>(usFirst + ausTriangles[i]);
        }
        usQuad++;
    }
    NiRefPtr<NiTriShape> spShape = new NiTriShape(
        new NiTriShapeData(static_cast<std::uint16_t>(4 * usQuads), pkVertex, nullptr, nullptr,
                           pkTexture, 1, 0, static_cast<std::uint16_t>(2 * usQuads), pusList));
    spShape->SetName(pcName);
    return spShape;
}

// SaveScene
//   Writes the objects as the top-level objects of a scene file; whether it was written.
inline bool SaveScene(const std::string& kPath, std::initializer_list<NiObject*> kObjects) {
    NiObjectStream kStream;
    for (NiObject* pkObject : kObjects) {
        kStream.InsertObject(pkObject);
    }
    return kStream.Save(kPath.c_str());
}
