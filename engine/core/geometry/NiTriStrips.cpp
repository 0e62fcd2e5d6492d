/*
 * Ties strip data to drawing and to triangle lookup: rendering goes through the renderer's strip
 * call, and lookup asks NiTriStripsData for indices, then turns them into vertex positions.
 */
#include "engine/core/geometry/NiTriStrips.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/render/NiRenderer.h"

NiTriStrips::NiTriStrips() = default;

NiTriStrips::NiTriStrips(NiTriStripsData* pkModelData) : NiTriBasedGeom(pkModelData) {}

NiTriStrips::~NiTriStrips() = default;

NiObject* NiTriStrips::CreateObject() {
    return new NiTriStrips;
}

NiObject* NiTriStrips::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiTriStrips* pkClone = new NiTriStrips;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiTriStrips::ResolveLinks(NiObjectStream& kStream) {
    NiTriBasedGeom::ResolveLinks(kStream);
    // Tested after the base call, so that the check sees the resolved link. Geometry without data
    // passes; data of another type is let go and fails the load.
    if (m_spModelData && !NiIsKindOf(NiTriStripsData::GetStaticTypeRecord(), m_spModelData)) {
        m_spModelData = nullptr;
        kStream.SetReadFailed();
    }
}

void NiTriStrips::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiTriBasedGeom::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiTriStrips::GetStaticTypeRecord()->GetName()));
}

void NiTriStrips::RenderImmediate(NiRenderer* pkRenderer) {
    NiTriBasedGeom::RenderImmediate(pkRenderer);
    if (pkRenderer && pkRenderer->IsRenderingAllowed()) {
        pkRenderer->RenderStrips(this);
    }
}

void NiTriStrips::GetTriangle(std::uint16_t usTriangle, NiPoint3*& pkP0, NiPoint3*& pkP1,
                              NiPoint3*& pkP2) {
    // Cleared first, so that a missing data object or a triangle number past the end leaves three
    // null pointers for the caller to test.
    pkP0 = pkP1 = pkP2 = nullptr;
    const NiTriStripsData* pkData =
        NiDynamicCast<NiTriStripsData>(static_cast<NiGeometryData*>(m_spModelData));
    if (!pkData || usTriangle >= pkData->GetTriangleCount()) {
        return;
    }
    std::uint16_t usI0 = 0;
    std::uint16_t usI1 = 0;
    std::uint16_t usI2 = 0;
    // Neighbouring numbers are cheapest in rising order, because the data resumes its strip walk
    // from the previous triangle.
    pkData->GetTriangleIndices(usTriangle, usI0, usI1, usI2);
    GetCornerPositions(usI0, usI1, usI2, pkP0, pkP1, pkP2);
}

void NiTriStrips::CopyMembers(NiTriStrips* pkClone, NiCloneContext& kCloning) {
    NiTriBasedGeom::CopyMembers(pkClone, kCloning);
}
