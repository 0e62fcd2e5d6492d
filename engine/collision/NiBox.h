#pragma once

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
