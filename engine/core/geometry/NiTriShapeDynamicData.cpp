/*
 * Keeps a pair of active counts on top of a triangle list, so that a mesh can be drawn in part
 * without resizing its arrays. The setters, the loading constructor path and LoadBinary cut the
 * active counts to the full counts held by the base classes. GetIndexData is where the active
 * triangle count takes effect, since it hands out the unchanged list with a smaller count.
 * Streaming and comparison run the base class's part first, because the full counts must be known
 * before the active ones can be checked.
 */
#include "engine/core/geometry/NiTriShapeDynamicData.h"

#include <algorithm>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

NiTriShapeDynamicData::NiTriShapeDynamicData() : m_usActiveVertices(0), m_usActiveTriangles(0) {}

NiTriShapeDynamicData::NiTriShapeDynamicData(std::uint16_t usVertices, NiPoint3* pkVertex,
                                             NiPoint3* pkNormal, NiColorRGBA* pkColor,
                                             NiPoint2* pkTexture, std::uint8_t ucNumTextureSets,
                                             std::uint16_t usNBTMethod, std::uint16_t usTriangles,
                                             std::uint16_t* pusTriList,
                                             std::uint16_t usActiveVertices,
                                             std::uint16_t usActiveTriangles)
    // Built with the active counts first, so that the bound covers the active vertices only.
    : NiTriShapeData(std::min(usActiveVertices, usVertices), pkVertex, pkNormal, pkColor, pkTexture,
                     ucNumTextureSets, usNBTMethod, std::min(usActiveTriangles, usTriangles),
                     pusTriList),
      m_usActiveVertices(std::min(usActiveVertices, usVertices)),
      m_usActiveTriangles(std::min(usActiveTriangles, usTriangles)) {
    // The base was built with the active counts, but the arrays are sized for the full ones.
    // Without this step the setters would clamp to the first active count: data built with 10 of
    // 40 triangles active could never grow past 10.
    m_usVertices = usVertices;
    m_usTriangles = usTriangles;
    m_uiTriListLength = 3u * usTriangles;
}

NiTriShapeDynamicData::~NiTriShapeDynamicData() = default;

NiObject* NiTriShapeDynamicData::CreateObject() {
    return new NiTriShapeDynamicData;
}

void NiTriShapeDynamicData::LoadBinary(NiObjectStream& kStream) {
    NiTriShapeData::LoadBinary(kStream);
    kStream.LoadBinary(m_usActiveVertices);
    kStream.LoadBinary(m_usActiveTriangles);
    // An active count above its full count fails the load, yet it is still cut, so the object
    // keeps its limits even then: 50 active of 40 becomes 40.
    if (m_usActiveVertices > m_usVertices || m_usActiveTriangles > m_usTriangles) {
        m_usActiveVertices = std::min(m_usActiveVertices, m_usVertices);
        m_usActiveTriangles = std::min(m_usActiveTriangles, m_usTriangles);
        kStream.SetReadFailed();
    }
}

void NiTriShapeDynamicData::SaveBinary(NiObjectStream& kStream) {
    NiTriShapeData::SaveBinary(kStream);
    kStream.SaveBinary(m_usActiveVertices);
    kStream.SaveBinary(m_usActiveTriangles);
}

bool NiTriShapeDynamicData::IsEqual(NiObject* pkObject) {
    if (!NiTriShapeData::IsEqual(pkObject)) {
        return false;
    }
    NiTriShapeDynamicData* pkOther = NiDynamicCast<NiTriShapeDynamicData>(pkObject);
    return pkOther && m_usActiveVertices == pkOther->m_usActiveVertices &&
           m_usActiveTriangles == pkOther->m_usActiveTriangles;
}

void NiTriShapeDynamicData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiTriShapeData::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiTriShapeDynamicData::GetStaticTypeRecord()->GetName()));
    kStrings.Add(NiMakeUShortString("m_usActiveVertices", m_usActiveVertices));
    kStrings.Add(NiMakeUShortString("m_usActiveTriangles", m_usActiveTriangles));
}

void NiTriShapeDynamicData::SetActiveVertexCount(std::uint16_t usActive) {
    m_usActiveVertices = std::min(usActive, m_usVertices);
}

std::uint16_t NiTriShapeDynamicData::GetActiveVertexCount() const {
    return m_usActiveVertices;
}

void NiTriShapeDynamicData::SetActiveTriangleCount(std::uint16_t usActive) {
    // Neither the list nor the full count changes, so raising the count later brings the same
    // triangles back.
    m_usActiveTriangles = std::min(usActive, m_usTriangles);
}

std::uint16_t NiTriShapeDynamicData::GetActiveTriangleCount() const {
    return m_usActiveTriangles;
}

void NiTriShapeDynamicData::GetIndexData(std::uint16_t& usTriangles,
                                         const std::uint16_t*& pusArrayLengths,
                                         const std::uint16_t*& pusIndexArray,
                                         std::uint32_t& uiIndexArrayLength) const {
    usTriangles = m_usActiveTriangles;
    // A list too short for the active count limits what is handed out: 12 active triangles with 30
    // indices give 10. The quotient is below the active count here, so the cast loses nothing.
    if (m_pusTriList && 3u * usTriangles > m_uiTriListLength) {
        usTriangles = static_cast<std::uint16_t>(m_uiTriListLength / 3);
    }
    // A plain list has no strips, hence no lengths to report.
    pusArrayLengths = nullptr;
    pusIndexArray = m_pusTriList;
    uiIndexArrayLength = 3u * usTriangles;
}
