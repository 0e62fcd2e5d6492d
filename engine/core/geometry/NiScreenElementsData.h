#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/math/NiPoint2.h"

// The data of flat screen-space polygons (windows, buttons, icons, glyphs): a table of polygons,
// each owning a run of consecutive vertices and a run of consecutive triangle-list entries in
// the shared arrays, addressed by a small integer handle. The per-vertex arrays always hold
// m_usMaxVQuantity entries and the list m_usMaxIQuantity entries; they grow in steps as
// polygons are added. Handles are never released; RemoveAll empties the table for a refill.
class NiScreenElementsData : public NiTriShapeData {
    NiDeclareTypeRecord(NiScreenElementsData, NiTriShapeData);

public:
    // One polygon: its vertices are m_usVOffset .. m_usVOffset + m_usNumVertices - 1 of every
    // per-vertex array, its triangles the 3 × m_usNumTriangles list entries from m_usIOffset.
    struct Polygon {
        std::uint16_t m_usNumVertices = 0;
        std::uint16_t m_usVOffset = 0;
        std::uint16_t m_usNumTriangles = 0;
        std::uint16_t m_usIOffset = 0;
    };

    // The indexer entry of a handle that was never taken.
    static constexpr std::uint16_t INVALID_POLYGON = 0xFFFF;

    // NiScreenElementsData
    //   Empty data for the loader: every field zero or null.
    NiScreenElementsData();

    // NiScreenElementsData
    //   An empty table with room for iMaxPQuantity polygons, iMaxVQuantity vertices and
    //   iMaxTQuantity triangles, growing by the given steps (each at least 1, capacities at
    //   most 65,535). Normals face the viewer (0, 0, -1), colours start at 0, and there are
    //   usNumTextureSets coordinate sets (6 bits).
    NiScreenElementsData(bool bWantNormals, bool bWantColors, std::uint16_t usNumTextureSets,
                         int iMaxPQuantity, int iPGrowBy, int iMaxVQuantity, int iVGrowBy,
                         int iMaxTQuantity, int iTGrowBy);

    // ~NiScreenElementsData
    //   Frees the polygon table and the indexer, then the triangle data goes.
    ~NiScreenElementsData() override;

    // CreateObject
    //   New empty data for the loader registry.
    static NiObject* CreateObject();

    // NiObject's operations, each handling its base class's part first (NiObject.h). A load
    // fails when the table does not fit the arrays it describes; a loaded table's arrays are
    // grown to the capacities it claims.
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // CalculateNormals
    //   Nothing: screen elements keep the normals they were given.
    void CalculateNormals() override;

    // Insert
    //   Adds a polygon of usNumVertices vertices and usNumTriangles triangles from pusTriList
    //   (3 entries each, indexing the whole vertex array), or a fan when usNumTriangles is 0;
    //   returns its handle. -1 (nothing changed) for fewer than 3 vertices, triangles without
    //   a list, a list entry past the vertices, or a table that would pass 16 bits.
    int Insert(std::uint16_t usNumVertices, std::uint16_t usNumTriangles = 0,
               const std::uint16_t* pusTriList = nullptr);

    // RemoveAll
    //   Empties the table (capacities, array contents and handles stay) and marks everything
    //   changed; nothing when it is empty.
    void RemoveAll();

    // SetVertex
    //   Places vertex iVertex of polygon iPolygon at (x, y, 0); false for a bad handle or
    //   vertex.
    bool SetVertex(int iPolygon, int iVertex, const NiPoint2& kValue);

    // SetRectangle
    //   Places the 4 vertices of a quad at (left, top), (left, bottom), (right, bottom),
    //   (right, top); false unless the polygon has exactly 4 vertices.
    bool SetRectangle(int iPolygon, float fLeft, float fTop, float fWidth, float fHeight);

    // GetRectangle
    //   The quad's left and top (vertex 0) and its extent to vertex 2; false unless the polygon
    //   has exactly 4 vertices.
    bool GetRectangle(int iPolygon, float& fLeft, float& fTop, float& fWidth, float& fHeight) const;

    // SetColors
    //   Gives every vertex of the polygon kColor; false without colours or vertices.
    bool SetColors(int iPolygon, const NiColorRGBA& kColor);

    // SetTexture / GetTexture
    //   One coordinate of set usSet; false without coordinates, for a bad set or vertex.
    bool SetTexture(int iPolygon, int iVertex, std::uint16_t usSet, const NiPoint2& kValue);
    bool GetTexture(int iPolygon, int iVertex, std::uint16_t usSet, NiPoint2& kValue) const;

    // SetTextureRect
    //   The quad's coordinates of set usSet: (left, top), (left, bottom), (right, bottom),
    //   (right, top). The caller marks the coordinates changed.
    bool SetTextureRect(int iPolygon, std::uint16_t usSet, float fLeft, float fTop, float fRight,
                        float fBottom);

    // SetTextures
    //   The quad's four coordinates of set usSet in vertex order. The caller marks the
    //   coordinates changed.
    bool SetTextures(int iPolygon, std::uint16_t usSet, const NiPoint2& kValue0,
                     const NiPoint2& kValue1, const NiPoint2& kValue2, const NiPoint2& kValue3);

    // GetVertices
    //   The polygon's first position; null for a bad handle or a polygon without vertices.
    //   Without an argument: the whole position array (NiGeometryData's).
    using NiGeometryData::GetVertices;
    NiPoint3* GetVertices(int iPolygon) const;

    // GetTextures
    //   The polygon's first coordinate in set usSet; null without coordinates, for a bad handle
    //   or set, or a polygon without vertices. Without arguments: the whole coordinate array.
    using NiGeometryData::GetTextures;
    NiPoint2* GetTextures(int iPolygon, std::uint16_t usSet) const;

    // UpdateBound
    //   The bound from the vertices in use (kept when there are none); clears the pending flag.
    void UpdateBound();

    // GetPolygon
    //   The record of handle iPolygon, or null for a bad handle.
    const Polygon* GetPolygon(int iPolygon) const;

    // Counts, capacities and growth steps.
    std::uint16_t GetNumPolygons() const { return m_usPQuantity; }
    std::uint16_t GetMaxPQuantity() const { return m_usMaxPQuantity; }
    std::uint16_t GetPGrowBy() const { return m_usPGrowBy; }
    std::uint16_t GetMaxVQuantity() const { return m_usMaxVQuantity; }
    std::uint16_t GetVGrowBy() const { return m_usVGrowBy; }
    std::uint16_t GetMaxIQuantity() const { return m_usMaxIQuantity; }
    std::uint16_t GetIGrowBy() const { return m_usIGrowBy; }

    // BoundNeedsUpdate
    //   Whether positions changed since the last UpdateBound.
    bool BoundNeedsUpdate() const { return m_bBoundNeedsUpdate; }

private:
    // GetRecord
    //   The record a valid handle names, or null.
    Polygon* GetRecord(int iPolygon) const;

    // GetTextureIndex
    //   The coordinate index of vertex iVertex of kPolygon in set usSet; -1 without coordinates
    //   or for a bad set or vertex.
    int GetTextureIndex(const Polygon& kPolygon, int iVertex, std::uint16_t usSet) const;

    // GrownCapacity
    //   The capacity after growing uiCapacity in steps of uiGrowBy (a step of 0 counts as 1)
    //   until it holds uiNeeded, kept to 16 bits.
    static std::uint16_t GrownCapacity(std::uint32_t uiCapacity, std::uint32_t uiGrowBy,
                                       std::uint32_t uiNeeded);

    // GrowVertexArrays
    //   Gives every per-vertex array usMaxV entries (the coordinates usMaxV per set), keeping
    //   the uiHeld entries each holds now (uiHeld per set, in their old places); new normals
    //   face the viewer. Positions always exist afterwards, coordinates whenever there are
    //   sets. False (nothing changed) when memory runs out.
    bool GrowVertexArrays(std::uint32_t uiHeld, std::uint16_t usMaxV);

    // GrowTriangleList
    //   Gives the list usMaxI entries, keeping the uiHeld it holds now; false (nothing changed)
    //   when memory runs out.
    bool GrowTriangleList(std::uint32_t uiHeld, std::uint16_t usMaxI);

    // MoveTextureSets
    //   Moves coordinate sets 1 and up from k × usOldVertices to k × usNewVertices (more
    //   vertices), so that each set keeps its coordinates when the vertex count changes.
    void MoveTextureSets(std::uint16_t usOldVertices, std::uint16_t usNewVertices);

    // CheckLoadedTable
    //   Whether a loaded table fits its arrays: counts within capacities, records inside the
    //   arrays and indexer entries naming slots.
    bool CheckLoadedTable() const;

    // ClearTable
    //   Drops the polygon table and the capacities (a failed load).
    void ClearTable();

    std::unique_ptr<Polygon[]> m_akPolygon;
    std::unique_ptr<std::uint16_t[]> m_ausPIndexer;
    std::uint16_t m_usMaxPQuantity;
    std::uint16_t m_usPGrowBy;
    std::uint16_t m_usPQuantity;
    std::uint16_t m_usMaxVQuantity;
    std::uint16_t m_usVGrowBy;
    std::uint16_t m_usMaxIQuantity;
    std::uint16_t m_usIGrowBy;
    // Every handle below this one names a slot, so Insert's search for the lowest free handle
    // starts here (filling a quad stays linear); a load or a cleared table starts it at 0.
    std::uint16_t m_usFirstFreeHandle;
    bool m_bBoundNeedsUpdate;
};

using NiScreenElementsDataPtr = NiRefPtr<NiScreenElementsData>;
