#pragma once

#include <cstdint>

#include "engine/core/math/NiPoint3.h"

class NiObjectStream;
class NiTransform;

// An oriented box: a centre, three edge directions and the half-length along each. A point P is
// inside when |(P - centre) · axis i| <= extent i for every i. The axes are kept as given.
class NiBox {
public:
    // NiBox
    //   The cube of half-length 1 around the origin along the world axes.
    constexpr NiBox()
        : m_kCenter(NiPoint3::ZERO), m_akAxis{NiPoint3::UNIT_X, NiPoint3::UNIT_Y, NiPoint3::UNIT_Z},
          m_afExtent{1.0f, 1.0f, 1.0f} {}

    // Transform
    //   Becomes kModel carried by kWorld: centre through the transform, axes rotated (not
    //   scaled), extents scaled.
    void Transform(const NiBox& kModel, const NiTransform& kWorld);

    // FitToPoints
    //   Fits this box to usCount points: world axes around their mean when they have no spread
    //   along some world axis (every extent that would not be positive becomes 0.1), otherwise
    //   the eigenvectors of their covariance with the tightest extents along them. A count of 0
    //   leaves the box as it is.
    void FitToPoints(std::uint16_t usCount, const NiPoint3* pkPoints);

    // FaceNormal
    //   A unit normal of this box at kPoint: the axis along which the box is flat (normalised
    //   extent at most 0.0001, first such axis, whichever side the point is on), otherwise the
    //   normal of the ellipsoid of the extents through the point; (0, 0, 0) at the centre.
    NiPoint3 FaceNormal(const NiPoint3& kPoint) const;

    // GetFeatureNormal
    //   The normal of the face, edge or corner that the signs (+1, -1, anything else for none)
    //   select per axis, counting only axes not perpendicular to kDirection (every axis when
    //   kDirection is exactly zero). One axis comes back as stored (or negated); a sum of
    //   several is normalised; nothing selected gives (0, 0, 0).
    NiPoint3 GetFeatureNormal(int iSign0, int iSign1, int iSign2, const NiPoint3& kDirection) const;

    // IntersectsRay
    //   Whether the ray kOrigin + t · kDirection, t >= 0, meets this box (slab test). A ray
    //   parallel to a slab (|direction · axis| <= 1e-7) misses when its origin is outside it.
    bool IntersectsRay(const NiPoint3& kOrigin, const NiPoint3& kDirection) const;

    // operator== / operator!=
    //   Exact comparison of all fifteen values.
    bool operator==(const NiBox& kBox) const;
    bool operator!=(const NiBox& kBox) const { return !(*this == kBox); }

    // LoadBinary
    //   Reads the centre, the three axes and the three extents (15 floats); zeros when the
    //   stream runs short.
    void LoadBinary(NiObjectStream& kStream);

    // SaveBinary
    //   Writes the fifteen floats in the order LoadBinary reads them.
    void SaveBinary(NiObjectStream& kStream) const;

    NiPoint3 m_kCenter;
    NiPoint3 m_akAxis[3];
    float m_afExtent[3];
};
