/*
 * Answers whether and when a moving capsule meets a sphere, another capsule or a triangle. The
 * yes/no tests work in relative motion: one shape stands still, the other is swept over the step
 * into a segment or parallelogram, and one squared distance is compared with the squared radius
 * sum. The find routines hand the pair to a contact query, which searches for the time and fills
 * in point and normals. Cheap rejections run before the costly distances and may answer false only
 * when a meeting is ruled out; in doubt they let the full computation decide.
 */
#include "engine/collision/NiCapsuleIntersect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCapsuleCapsuleContactQuery.h"
#include "engine/collision/NiCapsuleSphereContactQuery.h"
#include "engine/collision/NiCapsuleTriContactQuery.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiSqrDistance.h"
#include "engine/collision/NiTriangle.h"

namespace {

// The triangle plane sits this far out for the plane check.
constexpr float PLANE_OFFSET = 0.001f;

// A triangle find whose motion gives |W|² · dt at most this does not search.
constexpr float LEAST_TRI_MOTION = 0.00001f;

// IsZero
//   Whether all three components are exactly 0.
bool IsZero(const NiPoint3& kW) {
    return kW.x == 0.0f && kW.y == 0.0f && kW.z == 0.0f;
}

// PlaneRejects
//   The plane check of a capsule moving by fDt · kW against the triangle at kP0 with edges kE0
//   and kE1: true when the capsule's bounding sphere (radius the larger of extent and radius)
//   lies wholly on one side of the triangle's plane and neither approaches it nor reaches the
//   plane (moved 0.001 out along N = E1 × E0) within the step. False whenever the sphere
//   touches the plane at the start or the triangle has no normal.
bool PlaneRejects(float fDt, const NiCapsuleBV& kCapsule, const NiPoint3& kW, const NiPoint3& kP0,
                  const NiPoint3& kE0, const NiPoint3& kE1) {
    // The normal is left at its raw length here, so the check below needs no square root: both of
    // its sides carry the factor |N|².
    NiPoint3 kNormal = NiPoint3::Cross(kE1, kE0);
    const float fR = std::max(kCapsule.GetExtent(), kCapsule.GetRadius());
    const float fC = kNormal.Dot(kCapsule.GetCenter());
    const float fD = kNormal.Dot(kP0);
    // Written as a negated "greater than" so that a triangle without area, where both sides are 0,
    // leaves here before Normalize is asked for the direction of a zero vector. A NaN leaves the
    // same way, towards the full test.
    if (!((fC - fD) * (fC - fD) > kNormal.SqrLength() * fR * fR)) {
        return false;
    }

    kNormal.Normalize();
    const float fApproach = kNormal.Dot(kW);
    NiPoint3 kNearest;
    // The sign of fC - fD tells the side of the plane the centre is on. The sphere is already
    // known to be clear of the plane, so a motion away from it or parallel to it can be rejected
    // without looking at the step's length.
    if (fC <= fD) {
        if (fApproach <= 0.0f) {
            return true;
        }
        kNearest = kCapsule.GetCenter() + fR * kNormal;
    } else {
        if (fApproach >= 0.0f) {
            return true;
        }
        // The sphere's point closest to the plane. With N = (0, 0, -1), the plane z = 0, centre
        // (0, 0, -5) and radius 2 it is (0, 0, -3), which is 3 from the plane.
        kNearest = kCapsule.GetCenter() - fR * kNormal;
    }
    const float fPlane = kNormal.Dot(kP0) + PLANE_OFFSET;
    // Both ends of the point's path must stay beyond the offset plane. Continuing the example with
    // fDt = 1, kW = (0, 0, 2) ends at distance 1 and is rejected, while kW = (0, 0, 4) ends at -1,
    // past the plane, and goes on to the full test.
    return kNormal.Dot(kNearest) > fPlane && kNormal.Dot(kNearest + fDt * kW) > fPlane;
}

// SweptBoundsApart
//   Whether the axis-aligned boxes around A's segment and around the swept parallelogram lie
//   more than fRadius apart on some axis, with a margin far above rounding: then the full
//   distance cannot come within fRadius and the test may answer false without it.
bool SweptBoundsApart(const NiCapsule& kCapsuleA, const NiTriangle& kSwept, float fRadius) {
    const NiSegment& kSegment = kCapsuleA.m_kSegment;
    const NiPoint3 kSegmentEnd = kSegment.m_kOrigin + kSegment.m_kDirection;
    const NiPoint3 kCorner1 = kSwept.m_kOrigin + kSwept.m_kEdge0;
    const NiPoint3 kCorner2 = kSwept.m_kOrigin + kSwept.m_kEdge1;
    // The fourth corner is origin + edge 0 + edge 1, as the swept shape is a parallelogram
    // although it is stored as a triangle.
    const NiPoint3 kCorner3 = kCorner1 + kSwept.m_kEdge1;
    const float afSegment0[3] = {kSegment.m_kOrigin.x, kSegment.m_kOrigin.y, kSegment.m_kOrigin.z};
    const float afSegment1[3] = {kSegmentEnd.x, kSegmentEnd.y, kSegmentEnd.z};
    const float afCorner0[3] = {kSwept.m_kOrigin.x, kSwept.m_kOrigin.y, kSwept.m_kOrigin.z};
    const float afCorner1[3] = {kCorner1.x, kCorner1.y, kCorner1.z};
    const float afCorner2[3] = {kCorner2.x, kCorner2.y, kCorner2.z};
    const float afCorner3[3] = {kCorner3.x, kCorner3.y, kCorner3.z};
    for (int i = 0; i < 3; i++) {
        const float fSegmentLow = std::min(afSegment0[i], afSegment1[i]);
        const float fSegmentHigh = std::max(afSegment0[i], afSegment1[i]);
        const float fSweptLow =
            std::min(std::min(afCorner0[i], afCorner1[i]), std::min(afCorner2[i], afCorner3[i]));
        const float fSweptHigh =
            std::max(std::max(afCorner0[i], afCorner1[i]), std::max(afCorner2[i], afCorner3[i]));
        // The margin grows with the coordinates because float rounding does. For a segment from 0
        // to 2, a swept range from 5.001 to 7 and radius 3 it is about 0.0018, so the gap of 3.001
        // is not enough to reject and the exact distance decides.
        const float fMargin =
            1e-4f * (1.0f + fRadius + std::fabs(fSegmentLow) + std::fabs(fSegmentHigh) +
                     std::fabs(fSweptLow) + std::fabs(fSweptHigh));
        // A gap on a single axis is a lower bound of the true distance, so one axis is enough to
        // reject.
        if (fSweptLow - fSegmentHigh > fRadius + fMargin ||
            fSegmentLow - fSweptHigh > fRadius + fMargin) {
            return true;
        }
    }
    return false;
}

} // namespace

bool CapsuleSphereTestIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                                NiBoundingVolume& kB, const NiPoint3& kVelocityB) {
    const NiCapsuleBV& kCapsule = static_cast<const NiCapsuleBV&>(kA);
    const NiSphereBV& kSphere = static_cast<const NiSphereBV&>(kB);
    const NiSegment& kSegment = kCapsule.GetCapsule().m_kSegment;
    // B's velocity as seen from A, so the capsule can be treated as standing still.
    const NiPoint3 kW = kVelocityB - kVelocityA;

    float fS;
    float fT;
    const float fSqrDist =
        IsZero(kW)
            ? SqrDistPointSegment(kSphere.GetCenter(), kSegment, fT)
            : SqrDistSegmentSegment(NiSegment(kSphere.GetCenter(), fDt * kW), kSegment, fS, fT);
    const float fRadius = kCapsule.GetRadius() + kSphere.GetRadius();
    return fSqrDist <= fRadius * fRadius;
}

bool CapsuleSphereFindIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                                NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                                NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                                NiPoint3& kNormalB) {
    NiCapsuleSphereContactQuery kQuery(
        static_cast<const NiCapsuleBV&>(kA), static_cast<const NiSphereBV&>(kB), fDt,
        NiContactQuery::FIND_DERIVATIVE_STEP, NiContactQuery::FIND_THRESHOLD,
        NiContactQuery::FIND_MAX_ITERATIONS);
    // The search has to run before ReadResult, which hands out what it found.
    kQuery.FindFirstContact(kVelocityA, kVelocityB);
    return kQuery.ReadResult(fTime, kPoint, bCalcNormals, kNormalA, kNormalB);
}

bool CapsuleCapsuleTestIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                                 NiBoundingVolume& kB, const NiPoint3& kVelocityB) {
    const NiCapsule& kCapsuleA = static_cast<const NiCapsuleBV&>(kA).GetCapsule();
    const NiCapsule& kCapsuleB = static_cast<const NiCapsuleBV&>(kB).GetCapsule();
    const NiPoint3 kW = kVelocityB - kVelocityA;

    float fS;
    float fT;
    float fSqrDist;
    // Without relative motion the parallelogram would collapse to a line, so the segments are
    // measured directly.
    if (IsZero(kW)) {
        fSqrDist = SqrDistSegmentSegment(kCapsuleA.m_kSegment, kCapsuleB.m_kSegment, fS, fT);
    } else {
        // B's segment swept over the step, seen from A.
        const NiTriangle kSwept(kCapsuleB.m_kSegment.m_kOrigin, kCapsuleB.m_kSegment.m_kDirection,
                                fDt * kW);
        if (SweptBoundsApart(kCapsuleA, kSwept, kCapsuleA.m_fRadius + kCapsuleB.m_fRadius)) {
            return false;
        }
        float fSegment;
        fSqrDist = SqrDistSegmentParallelogram(kCapsuleA.m_kSegment, kSwept, fSegment, fS, fT);
    }
    const float fRadius = kCapsuleA.m_fRadius + kCapsuleB.m_fRadius;
    return fSqrDist <= fRadius * fRadius;
}

bool CapsuleCapsuleFindIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                                 NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                                 NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                                 NiPoint3& kNormalB) {
    NiCapsuleCapsuleContactQuery kQuery(
        static_cast<const NiCapsuleBV&>(kA), static_cast<const NiCapsuleBV&>(kB), fDt,
        NiContactQuery::FIND_DERIVATIVE_STEP, NiContactQuery::FIND_THRESHOLD,
        NiContactQuery::FIND_MAX_ITERATIONS);
    kQuery.FindFirstContact(kVelocityA, kVelocityB);
    return kQuery.ReadResult(fTime, kPoint, bCalcNormals, kNormalA, kNormalB);
}

bool CapsuleTriTestIntersect(float fDt, NiBoundingVolume& kV, const NiPoint3& kVelocityV,
                             const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                             const NiPoint3& kVelocityTri) {
    const NiCapsuleBV& kCapsule = static_cast<const NiCapsuleBV&>(kV);
    const NiSegment& kSegment = kCapsule.GetCapsule().m_kSegment;
    const NiTriangle kTriangle = NiTriangle::FromVertices(kP0, kP1, kP2);
    // The triangle is the one standing still here, so the triangle's velocity is subtracted from
    // the capsule's.
    const NiPoint3 kW = kVelocityV - kVelocityTri;
    // Done first because it costs a few dot products against a full triangle to parallelogram
    // distance.
    if (PlaneRejects(fDt, kCapsule, kW, kP0, kTriangle.m_kEdge0, kTriangle.m_kEdge1)) {
        return false;
    }

    float fSqrDist;
    if (IsZero(kW)) {
        float fSegment;
        float fS;
        float fT;
        fSqrDist = SqrDistSegmentTriangle(kSegment, kTriangle, fSegment, fS, fT);
    } else {
        // The capsule's segment swept over the step, seen from the triangle.
        const NiTriangle kSwept(kSegment.m_kOrigin, kSegment.m_kDirection, fDt * kW);
        float fTriS;
        float fTriT;
        float fParS;
        float fParT;
        fSqrDist = SqrDistTriangleParallelogram(kTriangle, kSwept, fTriS, fTriT, fParS, fParT);
    }
    const float fRadius = kCapsule.GetRadius();
    // The triangle has no thickness, so the capsule's radius stands alone.
    return fSqrDist <= fRadius * fRadius;
}

bool CapsuleTriFindIntersect(float fDt, NiBoundingVolume& kV, const NiPoint3& kVelocityV,
                             const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                             const NiPoint3& kVelocityTri, float& fTime, NiPoint3& kPoint,
                             bool bCalcNormals, NiPoint3& kNormalV, NiPoint3& kNormalTri) {
    const NiCapsuleBV& kCapsule = static_cast<const NiCapsuleBV&>(kV);
    const NiTriangle kTriangle = NiTriangle::FromVertices(kP0, kP1, kP2);
    const float fRadius = kCapsule.GetRadius();

    float fSegment;
    float fS;
    float fT;
    const float fSqrDist =
        SqrDistSegmentTriangle(kCapsule.GetCapsule().m_kSegment, kTriangle, fSegment, fS, fT);
    // The overlap check comes before the motion check below, so that a capsule resting in the
    // triangle is still reported although nothing moves.
    if (fSqrDist - fRadius * fRadius <= 0.0f) {
        // Overlapping at the start: the triangle's closest point, along its normal.
        fTime = 0.0f;
        kPoint = kTriangle.PointAt(fS, fT);
        if (bCalcNormals) {
            kNormalTri = kTriangle.GetUnitNormal();
            kNormalV = -kNormalTri;
        }
        return true;
    }

    const NiPoint3 kW = kVelocityV - kVelocityTri;
    // Shapes that move alike give 0 and stop here. So does a slow motion: kW = (0.001, 0, 0) over
    // fDt = 1 gives 0.000001, below the limit.
    if (kW.SqrLength() * fDt <= LEAST_TRI_MOTION ||
        PlaneRejects(fDt, kCapsule, kW, kP0, kTriangle.m_kEdge0, kTriangle.m_kEdge1)) {
        return false;
    }

    NiCapsuleTriContactQuery kQuery(
        kCapsule, kP0, kP1, kP2, fDt, NiContactQuery::FIND_DERIVATIVE_STEP,
        NiContactQuery::FIND_THRESHOLD, NiContactQuery::FIND_MAX_ITERATIONS);
    kQuery.FindFirstContact(kVelocityV, kVelocityTri);
    // The capsule is the query's side A, so its normal is passed first.
    return kQuery.ReadResult(fTime, kPoint, bCalcNormals, kNormalV, kNormalTri);
}
