/*
 * Answers ray queries against a triangle and an object's world bounding sphere, neither keeping
 * state between calls. Both compare scaled quantities first, so the triangle test divides only
 * once a hit is certain and the sphere test needs no square root or unit direction.
 */
#include "engine/collision/NiRayIntersect.h"

#include "engine/core/math/NiBound.h"
#include "engine/core/scene/NiAVObject.h"

namespace {

// Rays with |det| at most this run (nearly) parallel to the triangle's plane.
constexpr float PARALLEL_RAY = 0.00001f;

} // namespace

bool IntersectRayTriangle(const NiPoint3& kOrigin, const NiPoint3& kDirection, const NiPoint3& kP0,
                          const NiPoint3& kP1, const NiPoint3& kP2, bool bFrontOnly,
                          NiPoint3& kPoint, float& fT, float& fU, float& fV) {
    const NiPoint3 kE1 = kP1 - kP0;
    const NiPoint3 kE2 = kP2 - kP0;
    const NiPoint3 kP = NiPoint3::Cross(kDirection, kE2);
    const float fDet = kE1.Dot(kP);

    float fU0;
    float fV0;
    float fT0;
    const NiPoint3 kToOrigin = kOrigin - kP0;
    // Here fU0, fV0 and fT0 are still multiplied by fDet, so the weights are checked against fDet
    // instead of 1. With fDet = 2, fU0 = 0.5 and fV0 = 1 pass because 1.5 <= 2, and end as weights
    // 0.25 and 0.5.
    if (fDet > PARALLEL_RAY) {
        fU0 = kToOrigin.Dot(kP);
        if (fU0 < 0.0f || fU0 > fDet) {
            return false;
        }
        const NiPoint3 kQ = NiPoint3::Cross(kToOrigin, kE1);
        fV0 = kDirection.Dot(kQ);
        if (fV0 < 0.0f || fU0 + fV0 > fDet) {
            return false;
        }
        fT0 = kE2.Dot(kQ);
        if (fT0 < 0.0f) {
            return false;
        }
    } else if (fDet < -PARALLEL_RAY && !bFrontOnly) {
        // A negative determinant turns every comparison round; dividing by it later makes the
        // accepted values non-negative again.
        fU0 = kToOrigin.Dot(kP);
        if (fU0 > 0.0f || fU0 < fDet) {
            return false;
        }
        const NiPoint3 kQ = NiPoint3::Cross(kToOrigin, kE1);
        fV0 = kDirection.Dot(kQ);
        if (fV0 > 0.0f || fU0 + fV0 < fDet) {
            return false;
        }
        fT0 = kE2.Dot(kQ);
        if (fT0 > 0.0f) {
            return false;
        }
    } else {
        return false;
    }

    const float fInvDet = 1.0f / fDet;
    fT = fT0 * fInvDet;
    fU = fU0 * fInvDet;
    fV = fV0 * fInvDet;
    kPoint = kOrigin + fT * kDirection;
    return true;
}

bool IntersectRayBound(const NiAVObject& kObject, const NiPoint3& kOrigin,
                       const NiPoint3& kDirection) {
    const NiBound& kBound = kObject.GetWorldBound();
    const NiPoint3 kDiff = kOrigin - kBound.GetCenter();
    const float fK = kDiff.SqrLength() - kBound.GetRadius() * kBound.GetRadius();
    if (fK <= 0.0f) {
        return true;
    }
    const float fB = kDiff.Dot(kDirection);
    if (fB >= 0.0f) {
        return false;
    }
    // The discriminant test without its root. From distance 5 to a sphere of radius 3, fK is 16; a
    // direction of length 2 straight at the centre gives fB = -10, and 4 * 16 <= 100 hits.
    return kDirection.SqrLength() * fK <= fB * fB;
}
