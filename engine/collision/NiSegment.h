#pragma once

#include "engine/core/math/NiPoint3.h"

// A segment from its origin (parameter 0) to origin + direction (parameter 1); the direction is
// not normalised.
class NiSegment {
public:
    // NiSegment
    //   The zero-length segment at the origin.
    constexpr NiSegment() : m_kOrigin(NiPoint3::ZERO), m_kDirection(NiPoint3::ZERO) {}

    // NiSegment
    //   The segment from kOrigin along kDirection.
    constexpr NiSegment(const NiPoint3& kOrigin, const NiPoint3& kDirection)
        : m_kOrigin(kOrigin), m_kDirection(kDirection) {}

    // PointAt
    //   origin + fT · direction.
    constexpr NiPoint3 PointAt(float fT) const { return m_kOrigin + m_kDirection * fT; }

    // operator== / operator!=
    //   Exact comparison of the six values.
    constexpr bool operator==(const NiSegment& kSegment) const {
        return m_kOrigin == kSegment.m_kOrigin && m_kDirection == kSegment.m_kDirection;
    }
    constexpr bool operator!=(const NiSegment& kSegment) const { return !(*this == kSegment); }

    NiPoint3 m_kOrigin;
    NiPoint3 m_kDirection;
};
