#pragma once

#include <cstdint>

#include "engine/core/geometry/NiTriBasedGeom.h"
#include "engine/core/geometry/NiTriShapeData.h"

// Geometry drawn from an indexed triangle list (NiTriShapeData). It streams only
// NiGeometry's fields.
class NiTriShape : public NiTriBasedGeom {
    NiDeclareTypeRecord(NiTriShape, NiTriBasedGeom);

public:
    // NiTriShape
    //   Without data; holding pkModelData; or holding new NiTriShapeData made from the arrays
    //   (taken over).
    NiTriShape();
    explicit NiTriShape(NiTriShapeData* pkModelData);
    NiTriShape(std::uint16_t usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal,
               NiColorRGBA* pkColor, NiPoint2* pkTexture, std::uint8_t ucNumTextureSets,
               std::uint16_t usNBTMethod, std::uint16_t usTriangles, std::uint16_t* pusTriList);
    ~NiTriShape() override;

    // CreateObject
    //   A new shape without data for the loader registry.
    static NiObject* CreateObject();

    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // ResolveLinks
    //   NiGeometry's; a file whose model data is not NiTriShapeData fails its load, since the
    //   renderer draws this class from that data only.
    void ResolveLinks(NiObjectStream& kStream) override;

    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // RenderImmediate
    //   NiGeometry's part, then the renderer's RenderShape, only while it draws a frame into a
    //   render-target group.
    void RenderImmediate(NiRenderer* pkRenderer) override;

    // GetTriangle
    //   The positions of list entries 3i, 3i + 1 and 3i + 2.
    void GetTriangle(std::uint16_t usTriangle, NiPoint3*& pkP0, NiPoint3*& pkP1,
                     NiPoint3*& pkP2) override;

    // GetTriList / GetTriListLength
    //   The data's list, or null and 0 without triangle-list data.
    std::uint16_t* GetTriList() const;
    std::uint32_t GetTriListLength() const;

protected:
    // CopyMembers
    //   NiGeometry's copy (the model data is shared).
    void CopyMembers(NiTriShape* pkClone, NiCloneContext& kCloning);
};

using NiTriShapePtr = NiRefPtr<NiTriShape>;
