#include "engine/collision/NiSphereIntersect.h"

#include <cmath>

#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiSphereTriContactQuery.h"
#include "engine/collision/NiSqrDistance.h"
#include "engine/collision/NiTriangle.h"
#include "engine/core/math/NiBound.h"

namespace {

// A find of two spheres whose squared centre distance at the end of the step exceeds the squared
// radii by at most this still goes on to the contact time (then clamped to the step).
constexpr float END_DISTANCE_SLACK = 1e-5f;

// Centres closer than the square root of this count as coincident for the overlap normal.
constexpr float COINCIDENT_CENTRES = 1.1920929e-07f;

// A sphere-triangle find with (u · u) dt at most this counts as not moving.
constexpr float RESTING_MOTION = 1e-5f;

// The margin beyond the triangle's plane that the sphere's leading point must stay outside for
// the find to skip the contact search.
constexpr float PLANE_MARGIN = 0.001f;

// The quantities of a moving sphere pair: the relative velocity w = vB - vA, the centre offset
// dc = cB - cA, the squared sum of the radii, w · w, dc · dc and dc · w.
struct SpherePair {
    SpherePair(const NiSphereBV& kA, const NiPoint3& kVelocityA, const NiSphereBV& kB,
               const NiPoint3& kVelocityB)
        : m_kW(kVelocityB - kVelocityA), m_kDc(kB.GetCenter() - kA.GetCenter()),
          m_fRadii(kA.GetRadius() + kB.GetRadius()), m_fSqrRadii(m_fRadii * m_fRadii),
          m_fWW(m_kW.Dot(m_kW)), m_fDD(m_kDc.Dot(m_kDc)), m_fK(m_kDc.Dot(m_kW)) {}

    NiPoint3 m_kW;
    NiPoint3 m_kDc;
    float m_fRadii;
    float m_fSqrRadii;
    float m_fWW;
    float m_fDD;
    float m_fK;
};

} // namespace

bool SphereSphereTestIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                               NiBoundingVolume& kB, const NiPoint3& kVelocityB) {
    const NiSphereBV& kSphereA = static_cast<const NiSphereBV&>(kA);
    const NiSphereBV& kSphereB = static_cast<const NiSphereBV&>(kB);
    return NiBound::TestMovingIntersect(
        fDt, NiBound(kSphereA.GetCenter(), kSphereA.GetRadius()), kVelocityA,
        NiBound(kSphereB.GetCenter(), kSphereB.GetRadius()), kVelocityB);
}

bool SphereSphereFindIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                               NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                               NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                               NiPoint3& kNormalB) {
    const NiSphereBV& kSphereA = static_cast<const NiSphereBV&>(kA);
    const NiSphereBV& kSphereB = static_cast<const NiSphereBV&>(kB);
    const SpherePair kPair(kSphereA, kVelocityA, kSphereB, kVelocityB);

    if (kPair.m_fWW <= 0.0f || kPair.m_fK > 0.0f) {
        // At rest or parting: they meet only if they overlap now, and the point lies on the
        // surface of the slower sphere. Both normals are written in any case.
        if (!(kPair.m_fDD <= kPair.m_fSqrRadii)) {
            return false;
        }
        fTime = 0.0f;
        if (kVelocityA.Dot(kVelocityA) < kVelocityB.Dot(kVelocityB)) {
            kNormalA = kPair.m_kDc;
            kNormalA.Normalize();
            kPoint = kSphereA.GetCenter() + kNormalA * kSphereA.GetRadius();
            kNormalB = -kNormalA;
        } else {
            kNormalB = kSphereA.GetCenter() - kSphereB.GetCenter();
            kNormalB.Normalize();
            kPoint = kSphereB.GetCenter() + kNormalB * kSphereB.GetRadius();
            kNormalA = -kNormalB;
        }
        return true;
    }

    // Approaching. When the closest approach lies after the step, the distance at its end
    // decides, with a little slack.
    if (-kPair.m_fWW * fDt > kPair.m_fK &&
        (2.0f * kPair.m_fK + kPair.m_fWW * fDt) * fDt + kPair.m_fDD >
            kPair.m_fSqrRadii + END_DISTANCE_SLACK) {
        return false;
    }
    const float fC0 = kPair.m_fDD - kPair.m_fSqrRadii;
    const float fDisc = kPair.m_fK * kPair.m_fK - fC0 * kPair.m_fWW;
    // Written so that a value that is not a number gives no contact.
    if (!(fDisc >= 0.0f)) {
        return false;
    }

    if (fC0 <= 0.0f) {
        // Overlapping at the start.
        fTime = 0.0f;
        kPoint = (kSphereA.GetCenter() + kSphereB.GetCenter()) * 0.5f;
        if (bCalcNormals) {
            if (kPair.m_fDD > COINCIDENT_CENTRES) {
                kNormalA = kPair.m_kDc;
                kNormalA.Normalize();
            } else {
                kNormalA = NiPoint3::UNIT_X;
            }
            kNormalB = -kNormalA;
        }
        return true;
    }

    float fContact = -(std::sqrt(fDisc) + kPair.m_fK) / kPair.m_fWW;
    if (std::isnan(fContact)) {
        return false;
    }
    if (fContact < 0.0f) {
        fContact = 0.0f;
    } else if (fContact > fDt) {
        fContact = fDt;
    }
    fTime = fContact;
    const NiPoint3 kOffset = kPair.m_kDc + kPair.m_kW * fContact;
    // Two point spheres meet where their centres coincide: the middle of the offset stands in
    // for the share of radius A in no radius at all.
    const float fShareA = kPair.m_fRadii != 0.0f ? kSphereA.GetRadius() / kPair.m_fRadii : 0.5f;
    kPoint = kSphereA.GetCenter() + kVelocityA * fContact + kOffset * fShareA;
    if (bCalcNormals) {
        kNormalA = kOffset;
        kNormalA.Normalize();
        kNormalB = -kNormalA;
    }
    return true;
}

bool SphereTriTestIntersect(float fDt, NiBoundingVolume& kV, const NiPoint3& kVelocityV,
                            const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                            const NiPoint3& kVelocityTri) {
    const NiSphereBV& kSphere = static_cast<const NiSphereBV&>(kV);
    const NiTriangle kTriangle = NiTriangle::FromVertices(kP0, kP1, kP2);
    const NiPoint3 kRelative = kVelocityV - kVelocityTri;
    float fS;
    float fT;
    float fSqrDist;
    if (kRelative == NiPoint3::ZERO) {
        fSqrDist = SqrDistPointTriangle(kSphere.GetCenter(), kTriangle, fS, fT);
    } else {
        float fSegment;
        fSqrDist = SqrDistSegmentTriangle(NiSegment(kSphere.GetCenter(), kRelative * fDt),
                                          kTriangle, fSegment, fS, fT);
    }
    return fSqrDist <= kSphere.GetRadius() * kSphere.GetRadius();
}

bool SphereTriFindIntersect(float fDt, NiBoundingVolume& kV, const NiPoint3& kVelocityV,
                            const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                            const NiPoint3& kVelocityTri, float& fTime, NiPoint3& kPoint,
                            bool bCalcNormals, NiPoint3& kNormalV, NiPoint3& kNormalTri) {
    const NiSphereBV& kSphere = static_cast<const NiSphereBV&>(kV);
    const NiPoint3& kCenter = kSphere.GetCenter();
    const float fRadius = kSphere.GetRadius();
    const float fSqrRadius = fRadius * fRadius;
    const NiTriangle kTriangle = NiTriangle::FromVertices(kP0, kP1, kP2);

    float fS;
    float fT;
    if (SqrDistPointTriangle(kCenter, kTriangle, fS, fT) - fSqrRadius <= 0.0f) {
        // Touching or overlapping at the start: the triangle's nearest point.
        fTime = 0.0f;
        kPoint = kTriangle.PointAt(fS, fT);
        if (bCalcNormals) {
            kNormalTri = kTriangle.GetUnitNormal();
            kNormalV = -kNormalTri;
        }
        return true;
    }

    const NiPoint3 kRelative = kVelocityV - kVelocityTri;
    if (!(kRelative.Dot(kRelative) * fDt > RESTING_MOTION)) {
        return false;
    }

    // When the sphere lies wholly on one side of the triangle's plane, it must move towards
    // the plane and its leading point must reach it within the step. A triangle too small for
    // its normal to be normalised has no usable plane and goes straight to the search.
    NiPoint3 kNormal = NiPoint3::Cross(kTriangle.m_kEdge1, kTriangle.m_kEdge0);
    const float fDc = kNormal.Dot(kCenter);
    const float fDp = kNormal.Dot(kP0);
    if (kNormal.Dot(kNormal) * fSqrRadius < (fDc - fDp) * (fDc - fDp) &&
        kNormal.Normalize() > 0.0f) {
        const float fApproach = kNormal.Dot(kRelative);
        NiPoint3 kLeading;
        if (fDc <= fDp) {
            if (fApproach <= 0.0f) {
                return false;
            }
            kLeading = kCenter + kNormal * fRadius;
        } else {
            if (fApproach >= 0.0f) {
                return false;
            }
            kLeading = kCenter - kNormal * fRadius;
        }
        const float fLimit = kNormal.Dot(kP0) + PLANE_MARGIN;
        if (kNormal.Dot(kLeading) > fLimit && kNormal.Dot(kLeading + kRelative * fDt) > fLimit) {
            return false;
        }
    }

    NiSphereTriContactQuery kQuery(
        kSphere, kP0, kP1, kP2, fDt, NiContactQuery::FIND_DERIVATIVE_STEP,
        NiContactQuery::FIND_THRESHOLD, NiContactQuery::FIND_MAX_ITERATIONS);
    kQuery.FindFirstContact(kVelocityV, kVelocityTri);
    return kQuery.ReadResult(fTime, kPoint, bCalcNormals, kNormalV, kNormalTri);
}
