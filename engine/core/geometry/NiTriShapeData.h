#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/geometry/NiTriBasedGeomData.h"

// Triangle-list model data: three vertex indices per triangle, and optional shared-normal
// groups that carry face normals across seams when normals are calculated. A loaded list
// holds only indices below the vertex count.
class NiTriShapeData : public NiTriBasedGeomData {
    NiDeclareTypeRecord(NiTriShapeData, NiTriBasedGeomData);

public:
    // One vertex's shared-normal group: the other vertices that also receive its face normals.
    struct SharedNormalArray {
        std::uint16_t m_usNumSharedNormals = 0;
        std::uint16_t* m_pusSharedNormalIndexArray = nullptr;
    };

    // NiTriShapeData
    //   No list and no groups; or NiGeometryData's arrays, a triangle count and a new[] list of
    //   three indices per triangle, all taken over.
    NiTriShapeData();
    NiTriShapeData(std::uint16_t usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal,
                   NiColorRGBA* pkColor, NiPoint2* pkTexture, std::uint8_t ucNumTextureSets,
                   std::uint16_t usNBTMethod, std::uint16_t usTriangles, std::uint16_t* pusTriList);

    // ~NiTriShapeData
    //   Deletes the list, the index pool and the group table.
    ~NiTriShapeData() override;

    // CreateObject
    //   New empty data for the loader registry.
    static NiObject* CreateObject();

    // NiObject's operations, each handling its base class's part first (NiObject.h). A load
    // fails when an index is not below the vertex count or the list is shorter than the
    // triangles need.
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // NiGeometryData's: face normals summed at each corner (and shared through the groups
    // when there is one group per vertex), then unitized.
    void CalculateNormals() override;

    // NiTriBasedGeomData's.
    void GetTriangleIndices(std::uint16_t usTriangle, std::uint16_t& usI0, std::uint16_t& usI1,
                            std::uint16_t& usI2) const override;
    void GetIndexData(std::uint16_t& usTriangles, const std::uint16_t*& pusArrayLengths,
                      const std::uint16_t*& pusIndexArray,
                      std::uint32_t& uiIndexArrayLength) const override;

    // SetTriangles
    //   Takes over a new[] list of three indices per triangle (the old list is deleted when
    //   it differs).
    void SetTriangles(std::uint16_t usTriangles, std::uint16_t* pusTriList);

    // GetTriList / GetTriListLength
    //   The indices (or null) and their number.
    std::uint16_t* GetTriList() const { return m_pusTriList; }
    std::uint32_t GetTriListLength() const { return m_uiTriListLength; }

    // SetSharedNormals
    //   Replaces the groups with copies of usCount groups (null or 0: none).
    void SetSharedNormals(std::uint16_t usCount, const SharedNormalArray* pkGroups);

    // GetSharedNormalCount / GetSharedNormals
    //   The number of groups and the group table (null without groups).
    std::uint16_t GetSharedNormalCount() const { return m_usSharedNormalsArraySize; }
    const SharedNormalArray* GetSharedNormals() const { return m_spSharedNormals.get(); }

protected:
    // A block of the shared-normal index pool; the chain's head is the newest block.
    struct IndexPoolNode {
        std::unique_ptr<std::uint16_t[]> m_pusBlock;
        std::uint16_t* m_pusNextFree = nullptr;
        std::uint32_t m_uiCapacity = 0;
        std::uint32_t m_uiRemaining = 0;
        std::unique_ptr<IndexPoolNode> m_spNext;
    };

    // TakeFromPool
    //   Room for uiCount indices from the first block with enough left, else from a new
    //   block at the head of twice the head's capacity (or uiCount when that is more).
    std::uint16_t* TakeFromPool(std::uint32_t uiCount);

    // DropSharedNormals
    //   Frees the group table and the pool.
    void DropSharedNormals();

    // LoadSharedNormals
    //   Reads the group count and the groups; false when the input cannot hold them or an
    //   index is not below the vertex count.
    bool LoadSharedNormals(NiObjectStream& kStream);

    // AddFaceNormal
    //   Adds kNormal to vertex usVertex's normal and to those of its group's vertices.
    void AddFaceNormal(std::uint16_t usVertex, const NiPoint3& kNormal, bool bUseGroups);

    std::uint32_t m_uiTriListLength;
    std::uint16_t* m_pusTriList;
    std::unique_ptr<SharedNormalArray[]> m_spSharedNormals;
    std::uint16_t m_usSharedNormalsArraySize;
    std::unique_ptr<IndexPoolNode> m_spSharedNormalsIndexPool;
};

using NiTriShapeDataPtr = NiRefPtr<NiTriShapeData>;
