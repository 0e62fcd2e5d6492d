#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/geometry/NiGeometryData.h"

// The data of a line set: vertices joined by flagged segments. A non-zero flag at vertex i
// joins it to vertex i + 1.
class NiLinesData : public NiGeometryData {
    NiDeclareTypeRecord(NiLinesData, NiGeometryData);

public:
    // NiLinesData
    //   No vertices and no flags.
    NiLinesData();

    // NiLinesData
    //   NiGeometryData's arrays and a flag per vertex (new[] arrays, all taken over).
    NiLinesData(std::uint16_t usVertices, NiPoint3* pkVertex, NiColorRGBA* pkColor,
                NiPoint2* pkTexture, std::uint8_t ucNumTextureSets, std::uint8_t* pucFlags);
    ~NiLinesData() override;

    // CreateObject
    //   New empty data for the loader registry.
    static NiObject* CreateObject();

    // NiObject's operations, each handling its base class's part first (NiObject.h); the
    // flags follow the geometry data, one byte per vertex.
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // CalculateNormals
    //   Nothing: lines have no faces.
    void CalculateNormals() override;

    // GetFlags / SetFlags
    //   The connection flags (one per vertex), or null; SetFlags frees the held array and takes
    //   over the given new[] array.
    std::uint8_t* GetFlags() const { return m_pkFlags.get(); }
    void SetFlags(std::uint8_t* pucFlags) { m_pkFlags.reset(pucFlags); }

private:
    std::unique_ptr<std::uint8_t[]> m_pkFlags;
};

using NiLinesDataPtr = NiRefPtr<NiLinesData>;
