#pragma once

#include <cstdint>

#include "engine/core/geometry/NiTriBasedGeomData.h"

// Triangle-strip model data: the strip lengths and the strips' vertex indices one strip after
// another. A strip of length L holds L - 2 triangles (degenerate ones included); a loaded strip
// set holds exactly as many indices as its lengths add up to, each below the vertex count.
class NiTriStripsData : public NiTriBasedGeomData {
    NiDeclareTypeRecord(NiTriStripsData, NiTriBasedGeomData);

public:
    // NiTriStripsData
    //   No strips.
    NiTriStripsData();

    // NiTriStripsData
    //   NiGeometryData's arrays, the triangle count and the strips, all new[] arrays taken over.
    NiTriStripsData(std::uint16_t usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal,
                    NiColorRGBA* pkColor, NiPoint2* pkTexture, std::uint8_t ucNumTextureSets,
                    std::uint16_t usNBTMethod, std::uint16_t usTriangles, std::uint16_t usStrips,
                    std::uint16_t* pusStripLengths, std::uint16_t* pusStripLists);

    // ~NiTriStripsData
    //   Gives back both strip arrays; a walk cursor on this data is dropped.
    ~NiTriStripsData() override;

    // CreateObject
    //   New empty data for the loader registry.
    static NiObject* CreateObject();

    // NiObject's operations, each handling its base class's part first (NiObject.h). A load
    // fails when the lengths do not add up to the index count the triangles imply or an index
    // is not below the vertex count.
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;
    std::uint32_t GetDataSize() const override;

    // NiGeometryData's: face normals of the non-degenerate strip triangles summed at each
    // corner, then every normal unitized.
    void CalculateNormals() override;

    // NiTriBasedGeomData's. GetTriangleIndices walks the strips from a cursor kept for the
    // data last walked, so that asking for triangles in order costs constant time each; a
    // triangle past the strips gives (0, 0, 0).
    void GetTriangleIndices(std::uint16_t usTriangle, std::uint16_t& usI0, std::uint16_t& usI1,
                            std::uint16_t& usI2) const override;
    void GetIndexData(std::uint16_t& usTriangles, const std::uint16_t*& pusArrayLengths,
                      const std::uint16_t*& pusIndexArray,
                      std::uint32_t& uiIndexArrayLength) const override;

    // Replace
    //   Takes over new[] strip arrays (each held array that differs is given back); the
    //   triangle count stays.
    void Replace(std::uint16_t usStrips, std::uint16_t* pusStripLengths,
                 std::uint16_t* pusStripLists);

    // GetStripCount / GetStripLengths / GetStripLists
    //   The number of strips, their lengths and their indices (null when absent).
    std::uint16_t GetStripCount() const { return m_usStrips; }
    std::uint16_t* GetStripLengths() const { return m_pusStripLengths; }
    std::uint16_t* GetStripLists() const { return m_pusStripLists; }

    // GetStripLengthSum
    //   The number of indices the strips hold: the sum of their lengths (0 without lengths).
    std::uint32_t GetStripLengthSum() const;

    // GetTotalStripIndexCount
    //   (2 × strips + triangles) modulo 65,536: the index count consistent data holds.
    std::uint32_t GetTotalStripIndexCount() const;

    // ResetStripWalk
    //   Forgets the walk cursor, whatever data it was on.
    static void ResetStripWalk();

protected:
    // The strip walk's cursor: the data it belongs to (never a stale object: data clears it
    // when it changes its strips or goes), the last triangle asked for, the current strip,
    // where that strip starts in the lists and the triangle's index inside it.
    struct StripWalk {
        const NiTriStripsData* m_pkData = nullptr;
        std::uint32_t m_uiLastTriangle = 0;
        std::uint32_t m_uiStrip = 0;
        std::uint32_t m_uiStripStart = 0;
        std::uint32_t m_uiLocalTriangle = 0;
    };

    // Drops the cursor when it is on this data.
    void ForgetStripWalk() const;

    std::uint16_t m_usStrips;
    std::uint16_t* m_pusStripLengths;
    std::uint16_t* m_pusStripLists;

    static StripWalk ms_kStripWalk;
};

using NiTriStripsDataPtr = NiRefPtr<NiTriStripsData>;
