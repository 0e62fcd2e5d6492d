#pragma once

#include <cstdint>

#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/geometry/NiTriBasedGeomData.h"

// Geometry drawn as triangles: adds access to each triangle's corner positions.
class NiTriBasedGeom : public NiGeometry {
    NiDeclareTypeRecord(NiTriBasedGeom, NiGeometry);

public:
    // NiTriBasedGeom
    //   Without data, or holding pkModelData.
    NiTriBasedGeom();
    explicit NiTriBasedGeom(NiTriBasedGeomData* pkModelData);
    ~NiTriBasedGeom() override;

    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetTriangle
    //   The positions of triangle usTriangle's three corners; all null without data or
    //   positions, or for a triangle or index out of range.
    virtual void GetTriangle(std::uint16_t usTriangle, NiPoint3*& pkP0, NiPoint3*& pkP1,
                             NiPoint3*& pkP2) = 0;

    // GetTriangleCount / GetActiveTriangleCount
    //   The data's counts, 0 without data.
    std::uint16_t GetTriangleCount() const;
    std::uint16_t GetActiveTriangleCount() const;

    // GetTriBasedGeomData
    //   The model data as triangle data, or null.
    NiTriBasedGeomData* GetTriBasedGeomData() const;

protected:
    // GetCornerPositions
    //   Positions of vertices i0, i1, i2, all null when one is past the vertex count or the
    //   data has no positions.
    void GetCornerPositions(std::uint16_t usI0, std::uint16_t usI1, std::uint16_t usI2,
                            NiPoint3*& pkP0, NiPoint3*& pkP1, NiPoint3*& pkP2) const;
};

using NiTriBasedGeomPtr = NiRefPtr<NiTriBasedGeom>;
