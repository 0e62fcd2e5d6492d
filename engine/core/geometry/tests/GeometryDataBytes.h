#pragma once

// Byte fixtures of model data as files of any version lay it out, for the data classes that
// add their fields after NiGeometryData's or NiTriShapeData's. Each writer starts with
// NiObject's fields as SingleObjectStream reads them (GeometryTestSupport.h).

#include <cstdint>
#include <vector>

#include "engine/core/geometry/NiGeometryData.h"
#include "engine/core/math/NiBound.h"
#include "engine/core/object/NiObjectStream.h"
#include "testkit/ByteBuilder.h"

// The arrays and flags of one data object; empty arrays are stored as absent.
struct GeometryFields {
    std::vector<NiPoint3> m_kVertices;
    std::vector<NiPoint3> m_kNormals;
    std::vector<NiColorRGBA> m_kColors;
    // Set after set; the set count is m_kTextures.size() / the vertex count.
    std::vector<NiPoint2> m_kTextures;
    std::uint16_t m_usDirtyFlags = 0;
    // The stored bound; the bound of the vertices when not given.
    bool m_bBound = false;
    NiBound m_kBound;

    std::uint16_t Count() const { return static_cast<std::uint16_t>(m_kVertices.size()); }
    std::uint16_t Sets() const {
        return m_kVertices.empty() ? std::uint16_t{0}
                                   : static_cast<std::uint16_t>(m_kTextures.size() / Count());
    }
    NiBound Bound() const {
        if (m_bBound) {
            return m_kBound;
        }
        NiBound kBound;
        kBound.ComputeFromData(Count(), m_kVertices.data());
        return kBound;
    }
};

inline void AppendPresence(ByteBuilder& kBytes, std::uint32_t uiVersion, bool bPresent) {
    if (uiVersion < NiStreamVersion(4, 1, 0, 0)) {
        kBytes.U32(bPresent ? 1 : 0);
    } else {
        kBytes.U8(bPresent ? 1 : 0);
    }
}

inline void AppendPoint(ByteBuilder& kBytes, const NiPoint3& kPoint) {
    kBytes.Float(kPoint.x).Float(kPoint.y).Float(kPoint.z);
}

// AppendGeometryData
//   NiObject's and NiGeometryData's fields in the layout of uiVersion.
inline void AppendGeometryData(ByteBuilder& kBytes, std::uint32_t uiVersion,
                               const GeometryFields& kFields) {
    if (uiVersion >= NiStreamVersion(5, 0, 0, 6) && uiVersion < NiStreamVersion(10, 1, 0, 114)) {
        kBytes.U32(0);
    }
    if (uiVersion >= NiStreamVersion(10, 1, 0, 114)) {
        kBytes.U32(0);
    }
    kBytes.U16(kFields.Count());
    if (uiVersion >= NiStreamVersion(10, 0, 1, 16)) {
        kBytes.U8(0).U8(0);
    }
    AppendPresence(kBytes, uiVersion, !kFields.m_kVertices.empty());
    for (const NiPoint3& kPoint : kFields.m_kVertices) {
        AppendPoint(kBytes, kPoint);
    }
    if (uiVersion >= NiStreamVersion(10, 0, 0, 2)) {
        kBytes.U16(kFields.Sets());
    }
    AppendPresence(kBytes, uiVersion, !kFields.m_kNormals.empty());
    for (const NiPoint3& kNormal : kFields.m_kNormals) {
        AppendPoint(kBytes, kNormal);
    }
    const NiBound kBound = kFields.Bound();
    AppendPoint(kBytes, kBound.GetCenter());
    kBytes.Float(kBound.GetRadius());
    AppendPresence(kBytes, uiVersion, !kFields.m_kColors.empty());
    for (const NiColorRGBA& kColor : kFields.m_kColors) {
        kBytes.Float(kColor.r).Float(kColor.g).Float(kColor.b).Float(kColor.a);
    }
    if (uiVersion < NiStreamVersion(10, 0, 0, 2)) {
        kBytes.U16(kFields.Sets());
    }
    if (uiVersion < NiStreamVersion(4, 1, 0, 0)) {
        kBytes.U32(kFields.m_kTextures.empty() ? 0 : 1);
    }
    for (const NiPoint2& kCoord : kFields.m_kTextures) {
        kBytes.Float(kCoord.x).Float(kCoord.y);
    }
    if (uiVersion >= NiStreamVersion(5, 0, 0, 10)) {
        kBytes.U16(kFields.m_usDirtyFlags);
    }
    if (uiVersion >= NiStreamVersion(10, 3, 0, 7)) {
        kBytes.U32(NiObjectStream::NULL_LINK_ID);
    }
}

// AppendTriShapeData
//   AppendGeometryData's fields, the triangle count and the list (no shared-normal groups).
inline void AppendTriShapeData(ByteBuilder& kBytes, std::uint32_t uiVersion,
                               const GeometryFields& kFields,
                               const std::vector<std::uint16_t>& kList) {
    AppendGeometryData(kBytes, uiVersion, kFields);
    kBytes.U16(static_cast<std::uint16_t>(kList.size() / 3));
    kBytes.U32(static_cast<std::uint32_t>(kList.size()));
    if (uiVersion >= NiStreamVersion(10, 0, 1, 17)) {
        kBytes.U8(1);
    }
    for (std::uint16_t usIndex : kList) {
        kBytes.U16(usIndex);
    }
    kBytes.U16(0);
}
