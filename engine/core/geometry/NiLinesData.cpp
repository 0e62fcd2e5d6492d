/*
 * Keeps one flag byte per vertex beside the base geometry arrays and carries it through loading,
 * saving and comparison. The array's length is not stored with it but is m_usVertices, so
 * LoadBinary needs the base class's part to run first. A null array is allowed; SaveBinary writes
 * it as zeros, so with vertices present it loads back as a zeroed array.
 */
#include "engine/core/geometry/NiLinesData.h"

#include <new>

#include "engine/core/geometry/NiGeometryArrays.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

NiLinesData::NiLinesData() = default;

NiLinesData::NiLinesData(std::uint16_t usVertices, NiPoint3* pkVertex, NiColorRGBA* pkColor,
                         NiPoint2* pkTexture, std::uint8_t ucNumTextureSets, std::uint8_t* pucFlags)
    : NiGeometryData(usVertices, pkVertex, nullptr, pkColor, pkTexture, ucNumTextureSets,
                     NBT_METHOD_NONE),
      m_pkFlags(pucFlags) {}

NiLinesData::~NiLinesData() = default;

NiObject* NiLinesData::CreateObject() {
    return new NiLinesData;
}

void NiLinesData::CalculateNormals() {}

void NiLinesData::LoadBinary(NiObjectStream& kStream) {
    NiGeometryData::LoadBinary(kStream);
    // The old flags go before the tests below, since their length belonged to the previous vertex
    // count.
    m_pkFlags.reset();
    if (m_usVertices == 0 || !kStream.CanRead(m_usVertices, 1)) {
        return;
    }
    // The trailing parentheses zero the array, and nothrow turns exhausted memory into a null that
    // is reported on the stream.
    m_pkFlags.reset(new (std::nothrow) std::uint8_t[m_usVertices]());
    if (!m_pkFlags) {
        kStream.SetReadFailed();
        return;
    }
    kStream.LoadBinary(m_pkFlags.get(), m_usVertices);
}

void NiLinesData::SaveBinary(NiObjectStream& kStream) {
    NiGeometryData::SaveBinary(kStream);
    // A reader always takes one flag per vertex; missing flags are written as 0.
    for (std::uint32_t ui = 0; ui < m_usVertices; ui++) {
        kStream.SaveBinary(m_pkFlags ? m_pkFlags[ui] : std::uint8_t{0});
    }
}

bool NiLinesData::IsEqual(NiObject* pkObject) {
    if (!NiGeometryData::IsEqual(pkObject)) {
        return false;
    }
    // The cast relies on the base comparison having turned away objects of other types.
    return NiGeometryArrays::ArraysEqual(
        m_pkFlags.get(), static_cast<NiLinesData*>(pkObject)->m_pkFlags.get(), m_usVertices);
}

void NiLinesData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiGeometryData::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiLinesData::ms_kTypeRecord.GetName()));
    kStrings.Add(NiMakePointerString("m_pkFlags", m_pkFlags.get()));
}
