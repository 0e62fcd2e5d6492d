#pragma once

#include <cstdint>

#include "engine/core/geometry/NiTriShapeData.h"

// Triangle-list data of which only a leading part of the vertices and triangles is drawn; the
// active counts may change at any time and never exceed the full counts.
class NiTriShapeDynamicData : public NiTriShapeData {
    NiDeclareTypeRecord(NiTriShapeDynamicData, NiTriShapeData);

public:
    // NiTriShapeDynamicData
    //   Empty; or NiTriShapeData's arrays (taken over) with active counts (cut to the full
    //   counts). The bound covers the active vertices only.
    NiTriShapeDynamicData();
    NiTriShapeDynamicData(std::uint16_t usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal,
                          NiColorRGBA* pkColor, NiPoint2* pkTexture, std::uint8_t ucNumTextureSets,
                          std::uint16_t usNBTMethod, std::uint16_t usTriangles,
                          std::uint16_t* pusTriList, std::uint16_t usActiveVertices,
                          std::uint16_t usActiveTriangles);
    ~NiTriShapeDynamicData() override;

    // CreateObject
    //   New empty data for the loader registry.
    static NiObject* CreateObject();

    // NiObject's operations, each handling its base class's part first (NiObject.h). A load
    // fails when an active count exceeds its full count.
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // The active counts (each cut to its full count when set).
    void SetActiveVertexCount(std::uint16_t usActive) override;
    std::uint16_t GetActiveVertexCount() const override;
    void SetActiveTriangleCount(std::uint16_t usActive) override;
    std::uint16_t GetActiveTriangleCount() const override;

    // GetIndexData
    //   The list with the active triangles only.
    void GetIndexData(std::uint16_t& usTriangles, const std::uint16_t*& pusArrayLengths,
                      const std::uint16_t*& pusIndexArray,
                      std::uint32_t& uiIndexArrayLength) const override;

protected:
    std::uint16_t m_usActiveVertices;
    std::uint16_t m_usActiveTriangles;
};

using NiTriShapeDynamicDataPtr = NiRefPtr<NiTriShapeDynamicData>;
