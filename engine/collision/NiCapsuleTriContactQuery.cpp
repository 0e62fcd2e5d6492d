/*
 * Supplies the distance function and the contact geometry of a capsule and a triangle to the
 * search in NiContactQuery, with the contact point taken on the triangle. Distance stores the
 * triangle parameters that ComputeContact needs, so it must run first.
 */
#include "engine/collision/NiCapsuleTriContactQuery.h"

#include <cfloat>

#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiSqrDistance.h"

NiCapsuleTriContactQuery::NiCapsuleTriContactQuery(const NiCapsuleBV& kCapsule, const NiPoint3& kP0,
                                                   const NiPoint3& kP1, const NiPoint3& kP2,
                                                   float fMaxTime, float fDerivativeStep,
                                                   float fThreshold, std::int32_t iMaxIterations)
    : NiContactQuery(fMaxTime, fDerivativeStep, fThreshold, iMaxIterations), m_kCapsule(kCapsule),
      m_kTriangle(NiTriangle::FromVertices(kP0, kP1, kP2)),
      m_fInvSqrRadius(1.0f / (kCapsule.GetRadius() * kCapsule.GetRadius())), m_fS(FLT_MAX),
      m_fT(FLT_MAX) {}

float NiCapsuleTriContactQuery::Distance(const NiPoint3& kVelocityA, const NiPoint3& kVelocityB,
                                         float fTime) {
    NiSegment kSegment = m_kCapsule.GetCapsule().m_kSegment;
    kSegment.m_kOrigin += fTime * kVelocityA;
    NiTriangle kMoved = m_kTriangle;
    // The edges stay as they are, so the parameters found on the moved copy also fit the stored
    // triangle.
    kMoved.m_kOrigin += fTime * kVelocityB;
    float fSegment;
    // With radius 2, a distance of 4 gives 16 / 4 - 1 = 3 and a distance of 2 gives 0, touching.
    return SqrDistSegmentTriangle(kSegment, kMoved, fSegment, m_fS, m_fT) * m_fInvSqrRadius - 1.0f;
}

// The capsule's velocity is not needed, since the point rides on the triangle.
void NiCapsuleTriContactQuery::ComputeContact(const NiPoint3&, const NiPoint3& kVelocityB) {
    m_kPoint = m_kTriangle.PointAt(m_fS, m_fT);
    if (m_iStatus == STATUS_CONTACT) {
        m_kPoint += m_fTime * kVelocityB;
    }
    m_kNormal = -m_kTriangle.GetUnitNormal();
}
