#pragma once

#include "engine/core/math/NiPoint3.h"

// A triangle as the distance routines take it: the points origin + s · edge 0 + t · edge 1 with
// s >= 0, t >= 0 and s + t <= 1. The same three vectors describe a parallelogram when s and t
// each run over [0, 1] instead.
class NiTriangle {
public:
    // NiTriangle
    //   The zero triangle at the origin.
    constexpr NiTriangle()
        : m_kOrigin(NiPoint3::ZERO), m_kEdge0(NiPoint3::ZERO), m_kEdge1(NiPoint3::ZERO) {}

    // NiTriangle
    //   The triangle (or parallelogram) at kOrigin with edges kEdge0 and kEdge1.
    constexpr NiTriangle(const NiPoint3& kOrigin, const NiPoint3& kEdge0, const NiPoint3& kEdge1)
        : m_kOrigin(kOrigin), m_kEdge0(kEdge0), m_kEdge1(kEdge1) {}

    // FromVertices
    //   The triangle p0, p1, p2: origin p0, edges p1 - p0 and p2 - p0.
    static constexpr NiTriangle FromVertices(const NiPoint3& kP0, const NiPoint3& kP1,
                                             const NiPoint3& kP2) {
        return NiTriangle(kP0, kP1 - kP0, kP2 - kP0);
    }

    // PointAt
    //   origin + fS · edge 0 + fT · edge 1.
    constexpr NiPoint3 PointAt(float fS, float fT) const {
        return m_kOrigin + m_kEdge0 * fS + m_kEdge1 * fT;
    }

    // GetUnitNormal
    //   unit(edge 0 × edge 1); (0, 0, 0) for a triangle of (nearly) zero area.
    NiPoint3 GetUnitNormal() const { return NiPoint3::NormalizedCross(m_kEdge0, m_kEdge1); }

    NiPoint3 m_kOrigin;
    NiPoint3 m_kEdge0;
    NiPoint3 m_kEdge1;
};
