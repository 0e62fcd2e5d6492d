/*
 * Adds a triangle count to NiGeometryData and carries it through loading, saving, comparison and
 * debug output, in each case after the base class's part. The index queries are empty defaults:
 * nothing here knows how triangles are stored, so a subclass such as NiTriShapeData supplies them.
 */
#include "engine/core/geometry/NiTriBasedGeomData.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

NiTriBasedGeomData::NiTriBasedGeomData() : m_usTriangles(0) {}

NiTriBasedGeomData::NiTriBasedGeomData(std::uint16_t usVertices, NiPoint3* pkVertex,
                                       NiPoint3* pkNormal, NiColorRGBA* pkColor,
                                       NiPoint2* pkTexture, std::uint8_t ucNumTextureSets,
                                       std::uint16_t usNBTMethod, std::uint16_t usTriangles)
    : NiGeometryData(usVertices, pkVertex, pkNormal, pkColor, pkTexture, ucNumTextureSets,
                     usNBTMethod),
      m_usTriangles(usTriangles) {}

NiTriBasedGeomData::~NiTriBasedGeomData() = default;

void NiTriBasedGeomData::LoadBinary(NiObjectStream& kStream) {
    NiGeometryData::LoadBinary(kStream);
    // The count directly follows the base class's data, here and in SaveBinary; both must keep the
    // same order or saved files no longer load.
    kStream.LoadBinary(m_usTriangles);
}

void NiTriBasedGeomData::SaveBinary(NiObjectStream& kStream) {
    NiGeometryData::SaveBinary(kStream);
    kStream.SaveBinary(m_usTriangles);
}

bool NiTriBasedGeomData::IsEqual(NiObject* pkObject) {
    if (!NiGeometryData::IsEqual(pkObject)) {
        return false;
    }
    // The cast is needed to reach the other object's count, and a null result counts as unequal.
    NiTriBasedGeomData* pkOther = NiDynamicCast<NiTriBasedGeomData>(pkObject);
    return pkOther && m_usTriangles == pkOther->m_usTriangles;
}

void NiTriBasedGeomData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiGeometryData::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiTriBasedGeomData::GetStaticTypeRecord()->GetName()));
    kStrings.Add(NiMakeUShortString("m_usTriangles", m_usTriangles));
}

// Ignores the request: setting 2 on data with 10 triangles still leaves GetActiveTriangleCount at
// 10.
void NiTriBasedGeomData::SetActiveTriangleCount(std::uint16_t /*usActive*/) {}

std::uint16_t NiTriBasedGeomData::GetActiveTriangleCount() const {
    return m_usTriangles;
}

// The arguments keep whatever values the caller passed in, so they mean nothing unless a subclass
// overrides this.
void NiTriBasedGeomData::GetTriangleIndices(std::uint16_t /*usTriangle*/, std::uint16_t& /*usI0*/,
                                            std::uint16_t& /*usI1*/,
                                            std::uint16_t& /*usI2*/) const {}

void NiTriBasedGeomData::GetIndexData(std::uint16_t& /*usTriangles*/,
                                      const std::uint16_t*& /*pusArrayLengths*/,
                                      const std::uint16_t*& /*pusIndexArray*/,
                                      std::uint32_t& /*uiIndexArrayLength*/) const {}
