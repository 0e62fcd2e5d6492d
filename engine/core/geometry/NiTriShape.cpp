/*
 * Draws and queries a triangle list kept in NiTriShapeData. The shape has no triangle fields of
 * its own: GetTriList and GetTriListLength cast the model data on each call and GetTriangle builds
 * on them, while RenderImmediate hands the whole shape to the renderer. ResolveLinks rejects
 * loaded data of another type.
 */
#include "engine/core/geometry/NiTriShape.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/render/NiRenderer.h"

NiTriShape::NiTriShape() = default;

NiTriShape::NiTriShape(NiTriShapeData* pkModelData) : NiTriBasedGeom(pkModelData) {}

NiTriShape::NiTriShape(std::uint16_t usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal,
                       NiColorRGBA* pkColor, NiPoint2* pkTexture, std::uint8_t ucNumTextureSets,
                       std::uint16_t usNBTMethod, std::uint16_t usTriangles,
                       std::uint16_t* pusTriList)
    : NiTriBasedGeom(new NiTriShapeData(usVertices, pkVertex, pkNormal, pkColor, pkTexture,
                                        ucNumTextureSets, usNBTMethod, usTriangles, pusTriList)) {}

NiTriShape::~NiTriShape() = default;

NiObject* NiTriShape::CreateObject() {
    return new NiTriShape;
}

NiObject* NiTriShape::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiTriShape* pkClone = new NiTriShape;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiTriShape::ResolveLinks(NiObjectStream& kStream) {
    NiTriBasedGeom::ResolveLinks(kStream);
    // Tested after the base call, which resolves the link. Null data passes; data of another type
    // is dropped as well as failing the load, so the shape does not keep it.
    if (m_spModelData && !NiIsKindOf(NiTriShapeData::GetStaticTypeRecord(), m_spModelData)) {
        m_spModelData = nullptr;
        kStream.SetReadFailed();
    }
}

void NiTriShape::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiTriBasedGeom::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiTriShape::GetStaticTypeRecord()->GetName()));
}

void NiTriShape::RenderImmediate(NiRenderer* pkRenderer) {
    NiTriBasedGeom::RenderImmediate(pkRenderer);
    if (pkRenderer && pkRenderer->IsRenderingAllowed()) {
        pkRenderer->RenderShape(this);
    }
}

void NiTriShape::GetTriangle(std::uint16_t usTriangle, NiPoint3*& pkP0, NiPoint3*& pkP1,
                             NiPoint3*& pkP2) {
    pkP0 = pkP1 = pkP2 = nullptr;
    const std::uint16_t* pusList = GetTriList();
    // Worked out in 32 bits, so triangle 65535 gives 196605 instead of wrapping. With 6 list
    // entries, triangle 1 covers entries 3 to 5 and passes; triangle 2 would end at entry 8, so
    // its corners stay null.
    const std::uint32_t uiFirst = 3u * usTriangle;
    if (!pusList || uiFirst + 2 >= GetTriListLength()) {
        return;
    }
    GetCornerPositions(pusList[uiFirst], pusList[uiFirst + 1], pusList[uiFirst + 2], pkP0, pkP1,
                       pkP2);
}

std::uint16_t* NiTriShape::GetTriList() const {
    const NiTriShapeData* pkData =
        NiDynamicCast<NiTriShapeData>(static_cast<NiGeometryData*>(m_spModelData));
    return pkData ? pkData->GetTriList() : nullptr;
}

std::uint32_t NiTriShape::GetTriListLength() const {
    const NiTriShapeData* pkData =
        NiDynamicCast<NiTriShapeData>(static_cast<NiGeometryData*>(m_spModelData));
    return pkData ? pkData->GetTriListLength() : 0;
}

void NiTriShape::CopyMembers(NiTriShape* pkClone, NiCloneContext& kCloning) {
    NiTriBasedGeom::CopyMembers(pkClone, kCloning);
}
