#pragma once

#include "engine/collision/NiSegment.h"

// Every point within the radius of a segment.
class NiCapsule {
public:
    // NiCapsule
    //   Radius 0 around the zero-length segment at the origin.
    constexpr NiCapsule() : m_fRadius(0.0f) {}

    // NiCapsule
    //   Every point within fRadius of kSegment.
    constexpr NiCapsule(const NiSegment& kSegment, float fRadius)
        : m_kSegment(kSegment), m_fRadius(fRadius) {}

    // operator== / operator!=
    //   Equal segments and radii, compared exactly.
    constexpr bool operator==(const NiCapsule& kCapsule) const {
        return m_kSegment == kCapsule.m_kSegment && m_fRadius == kCapsule.m_fRadius;
    }
    constexpr bool operator!=(const NiCapsule& kCapsule) const { return !(*this == kCapsule); }

    NiSegment m_kSegment;
    float m_fRadius;
};
