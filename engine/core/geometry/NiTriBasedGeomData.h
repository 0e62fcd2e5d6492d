#pragma once

#include <cstdint>

#include "engine/core/geometry/NiGeometryData.h"

// Model data made of triangles: adds the triangle count and uniform access to the triangles
// and to the index data the renderer draws, however the subclass stores them.
class NiTriBasedGeomData : public NiGeometryData {
    NiDeclareTypeRecord(NiTriBasedGeomData, NiGeometryData);

public:
    // NiTriBasedGeomData
    //   No triangles; or NiGeometryData's arrays (taken over) and a triangle count.
    NiTriBasedGeomData();
    NiTriBasedGeomData(std::uint16_t usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal,
                       NiColorRGBA* pkColor, NiPoint2* pkTexture, std::uint8_t ucNumTextureSets,
                       std::uint16_t usNBTMethod, std::uint16_t usTriangles);
    ~NiTriBasedGeomData() override;

    // NiObject's operations, each handling its base class's part first (NiObject.h).
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // SetActiveTriangleCount
    //   How many leading triangles are in use; nothing here.
    virtual void SetActiveTriangleCount(std::uint16_t usActive);

    // GetActiveTriangleCount
    //   How many leading triangles are in use: all of them here.
    virtual std::uint16_t GetActiveTriangleCount() const;

    // GetTriangleIndices
    //   The three vertex indices of triangle usTriangle; nothing here.
    virtual void GetTriangleIndices(std::uint16_t usTriangle, std::uint16_t& usI0,
                                    std::uint16_t& usI1, std::uint16_t& usI2) const;

    // GetIndexData
    //   What the renderer draws: the triangle or strip count, the strip lengths (null for a
    //   list), the indices and their number; nothing here.
    virtual void GetIndexData(std::uint16_t& usTriangles, const std::uint16_t*& pusArrayLengths,
                              const std::uint16_t*& pusIndexArray,
                              std::uint32_t& uiIndexArrayLength) const;

    // GetTriangleCount / SetTriangleCount
    //   The number of triangles.
    std::uint16_t GetTriangleCount() const { return m_usTriangles; }
    void SetTriangleCount(std::uint16_t usTriangles) { m_usTriangles = usTriangles; }

protected:
    std::uint16_t m_usTriangles;
};

using NiTriBasedGeomDataPtr = NiRefPtr<NiTriBasedGeomData>;
