/*
 * Answers questions about triangle geometry through its model data: the count queries cast that
 * data to triangle data and fall back to 0 when the cast gives null. Subclasses find a triangle's
 * three vertex indices and pass them to GetCornerPositions, which turns them into vertex pointers.
 */
#include "engine/core/geometry/NiTriBasedGeom.h"

#include "engine/core/object/NiDebugStrings.h"

NiTriBasedGeom::NiTriBasedGeom() = default;

NiTriBasedGeom::NiTriBasedGeom(NiTriBasedGeomData* pkModelData) : NiGeometry(pkModelData) {}

NiTriBasedGeom::~NiTriBasedGeom() = default;

void NiTriBasedGeom::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiGeometry::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiTriBasedGeom::GetStaticTypeRecord()->GetName()));
}

std::uint16_t NiTriBasedGeom::GetTriangleCount() const {
    const NiTriBasedGeomData* pkData = GetTriBasedGeomData();
    return pkData ? pkData->GetTriangleCount() : 0;
}

std::uint16_t NiTriBasedGeom::GetActiveTriangleCount() const {
    const NiTriBasedGeomData* pkData = GetTriBasedGeomData();
    return pkData ? pkData->GetActiveTriangleCount() : 0;
}

NiTriBasedGeomData* NiTriBasedGeom::GetTriBasedGeomData() const {
    return NiDynamicCast<NiTriBasedGeomData>(static_cast<NiGeometryData*>(m_spModelData));
}

void NiTriBasedGeom::GetCornerPositions(std::uint16_t usI0, std::uint16_t usI1, std::uint16_t usI2,
                                        NiPoint3*& pkP0, NiPoint3*& pkP1, NiPoint3*& pkP2) const {
    // Cleared first so that the early return leaves all three null, never a partial set. On
    // success they point into the array from GetVertices, not at copies.
    pkP0 = pkP1 = pkP2 = nullptr;
    NiPoint3* pkVertex = GetVertices();
    const std::uint16_t usCount = GetVertexCount();
    // With 4 vertices, indices 0, 1, 3 pass, while 0, 1, 4 give three nulls.
    if (!pkVertex || usI0 >= usCount || usI1 >= usCount || usI2 >= usCount) {
        return;
    }
    pkP0 = pkVertex + usI0;
    pkP1 = pkVertex + usI1;
    pkP2 = pkVertex + usI2;
}
