#pragma once

#include <cstdint>

#include "engine/core/math/NiPoint3.h"

// The first contact of two triangles that each translate with a constant velocity over one step
// [0, dt], by separating axes over the step. Built on the caller's stack for one triangle pair
// and run once; it allocates nothing and reads the vertices and velocities through the pointers
// it was given, which must stay valid until Find returns.
//
// Every axis projects both triangles relative to A's vertex a0: A's vertices to 0, E0 · L and
// E1 · L, B's to D · L, D · L + F0 · L and D · L + F1 · L (D = b0 - a0, E0, E1 and F0, F1 the
// edges from a0 and b0); B moves along the axis at W · L (W = vB - vA). The first contact is the
// latest time at which the projections meet on some axis, as long as they have not parted on
// another axis before then.
class NiTriTriIntersector {
public:
    // The codes of the axes; the contact record keeps the code of the axis that set the contact
    // time (AXIS_NONE while none has).
    enum Axis : std::uint32_t {
        AXIS_NONE = 0,
        AXIS_NA = 1, // N_A = E0 x E1
        AXIS_NB = 2, // N_B = F0 x F1
        // Ei x Fj of non-parallel triangles, E2 = a2 - a1 and F2 = b2 - b1.
        AXIS_E0F0 = 4,
        AXIS_E0F1 = 8,
        AXIS_E0F2 = 16,
        AXIS_E1F0 = 32,
        AXIS_E1F1 = 64,
        AXIS_E1F2 = 128,
        AXIS_E2F0 = 256,
        AXIS_E2F1 = 512,
        AXIS_E2F2 = 1024,
        // The in-plane axes of parallel triangles.
        AXIS_NAE0 = 2048, // N_A x E0
        AXIS_NAE1 = 4096,
        AXIS_NAE2 = 8192,
        AXIS_NBF0 = 16384, // N_B x F0
        AXIS_NBF1 = 32768,
        AXIS_NBF2 = 65536,
    };

    // Triangles whose cross axis N_A x N_B has a squared length at most this times
    // (N_A . N_A)(N_B . N_B) are parallel: the squared sine of the angle between their planes,
    // so that the test means the same at every size.
    static constexpr float PARALLEL_THRESHOLD = 1e-5f;
    // A dot product of at most this magnitude counts as zero in the parallel move and the
    // contact point.
    static constexpr float ZERO_THRESHOLD = 1e-5f;

    // NiTriTriIntersector
    //   The pair of triangle A (pkA0, pkA1, pkA2) moving with *pkVelocityA and triangle B
    //   (pkB0, pkB1, pkB2) moving with *pkVelocityB; derives D, W, E0, E1, F0 and F1. No
    //   contact recorded yet (AXIS_NONE).
    NiTriTriIntersector(const NiPoint3* pkA0, const NiPoint3* pkA1, const NiPoint3* pkA2,
                        const NiPoint3* pkVelocityA, const NiPoint3* pkB0, const NiPoint3* pkB1,
                        const NiPoint3* pkB2, const NiPoint3* pkVelocityB);

    // Find
    //   Whether the triangles touch during [0, fDt]. On true: fTime is the first contact time
    //   (0 when they overlap at the start, fDt when they reach each other exactly at the end),
    //   kPoint the contact point and, when bCalcNormals, kNormalA and kNormalB the triangles'
    //   unit normals by their vertex order (not turned towards each other; zero for a triangle
    //   of no area). False when an axis keeps them apart for the whole step or they part on
    //   some axis before they meet on another; the outputs are then left alone.
    bool Find(float fDt, float& fTime, NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
              NiPoint3& kNormalB);

    // Sort3
    //   afValue = fX0, fX1, fX2 in ascending order and auiIndex the positions (0, 1, 2) they
    //   came from; equal values keep the lower index first.
    static void Sort3(float fX0, float fX1, float fX2, float afValue[3], std::uint32_t auiIndex[3]);

    // GetContactAxis / GetSortedA / GetSortedB / GetIndicesA / GetIndicesB
    //   The contact record: the code of the axis that set the contact time, the sorted
    //   projections of A and B on it at time 0 and the vertex index of each. Valid only after
    //   Find answered true; AXIS_NONE when the triangles overlapped at the start.
    std::uint32_t GetContactAxis() const { return m_uiAxis; }
    const float* GetSortedA() const { return m_afSortedA; }
    const float* GetSortedB() const { return m_afSortedB; }
    const std::uint32_t* GetIndicesA() const { return m_auiIndexA; }
    const std::uint32_t* GetIndicesB() const { return m_auiIndexB; }

private:
    // TestAxis
    //   Sorts A's projections fA0..fA2 and B's fB0..fB2 on axis uiAxis and passes them on to
    //   UpdateContactTime; false when the axis keeps the triangles apart.
    bool TestAxis(std::uint32_t uiAxis, float fA0, float fA1, float fA2, float fB0, float fB1,
                  float fB2, float fSpeed, float fTolerance);

    // UpdateContactTime
    //   One axis with A's sorted projections afA, B's afB (time 0) and B's speed along it:
    //   false when B stays below or above A for the whole step (reaching A exactly at the end
    //   is touching). A meeting later than the contact time so far becomes the contact time,
    //   with the axis and both sorted triples and index triples. Also widens the earliest
    //   parting and the latest meeting by fTolerance, the rounding allowance of the axis.
    bool UpdateContactTime(std::uint32_t uiAxis, const float afA[3], const std::uint32_t auiA[3],
                           const float afB[3], const std::uint32_t auiB[3], float fSpeed,
                           float fTolerance);

    // ComputeContactPoint
    //   m_kPoint from the contact record: the smaller triangle's centroid for AXIS_NONE,
    //   otherwise from the features of A and B that meet on the recorded axis.
    void ComputeContactPoint();

    // EdgeEdgeContact
    //   The contact of A's edge kP0 kP1 with B's edge kQ0 kQ1 at the contact time: where A's
    //   edge crosses B's plane, or for an edge parallel to B's plane an end of one of the
    //   edges.
    NiPoint3 EdgeEdgeContact(const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kQ0,
                             const NiPoint3& kQ1) const;

    // EdgeFaceContact
    //   The contact of an edge kP0 kP1 of A (bEdgeOfA) or of B with the other triangle's face at
    //   the contact time: an end of the edge strictly inside the face, else the point where one
    //   of the face's edges from its first vertex crosses the edge's plane strictly between its
    //   ends, else the face's first vertex.
    NiPoint3 EdgeFaceContact(bool bEdgeOfA, const NiPoint3& kP0, const NiPoint3& kP1) const;

    // FaceFaceContact
    //   The contact of two coplanar faces at the contact time: the first vertex of B strictly
    //   inside A, else the first crossing of an edge of B with an edge of A (B's edges b0 b1,
    //   b1 b2, b2 b0 in turn, each against A's edges a0 a1, a0 a2, a1 a2), else a0.
    NiPoint3 FaceFaceContact() const;

    // Inputs.
    const NiPoint3* m_apkA[3];
    const NiPoint3* m_pkVelocityA;
    const NiPoint3* m_apkB[3];
    const NiPoint3* m_pkVelocityB;

    // Derived at construction.
    NiPoint3 m_kD;
    NiPoint3 m_kW;
    NiPoint3 m_kE0;
    NiPoint3 m_kE1;
    NiPoint3 m_kF0;
    NiPoint3 m_kF1;

    // Derived during the tests: normals, cross axis, third edges and the dot products that the
    // later axes and the contact point reuse.
    NiPoint3 m_kNA;
    NiPoint3 m_kNB;
    NiPoint3 m_kC;
    NiPoint3 m_kE2;
    NiPoint3 m_kF2;
    float m_fNASqr;
    float m_fNBSqr;
    float m_fCSqr;
    float m_fNAD; // N_A · D
    float m_fNAW; // N_A · W
    float m_fNAF0;
    float m_fNAF1;
    float m_fNBE0;
    float m_fNBE1;

    // Interval and contact time; the latest meeting and the earliest parting, each widened by
    // the rounding of its axis.
    float m_fDt;
    float m_fFirst;
    float m_fLatestMeeting;
    float m_fEarliestParting;

    // Contact record.
    std::uint32_t m_uiAxis;
    float m_afSortedA[3];
    float m_afSortedB[3];
    std::uint32_t m_auiIndexA[3];
    std::uint32_t m_auiIndexB[3];

    // Result.
    NiPoint3 m_kPoint;
};
