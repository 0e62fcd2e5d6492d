/*
 * Supplies the capsule pair's distance function and contact geometry to the search in
 * NiContactQuery. Distance leaves the parameters of the closest points in the object and
 * ComputeContact reads them back, so ComputeContact depends on the last Distance call and needs at
 * least one before it.
 */
#include "engine/collision/NiCapsuleCapsuleContactQuery.h"

#include <cfloat>

#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiSqrDistance.h"

NiCapsuleCapsuleContactQuery::NiCapsuleCapsuleContactQuery(const NiCapsuleBV& kCapsuleA,
                                                           const NiCapsuleBV& kCapsuleB,
                                                           float fMaxTime, float fDerivativeStep,
                                                           float fThreshold,
                                                           std::int32_t iMaxIterations)
    : NiContactQuery(fMaxTime, fDerivativeStep, fThreshold, iMaxIterations), m_kCapsuleA(kCapsuleA),
      m_kCapsuleB(kCapsuleB), m_fSegmentA(FLT_MAX), m_fSegmentB(FLT_MAX) {
    const float fRadius = kCapsuleA.GetRadius() + kCapsuleB.GetRadius();
    // Stored inverted so that Distance multiplies instead of dividing. With radii 1 and 2,
    // segments 6 apart give 36 / 9 - 1 = 3, segments 3 apart give 0 (touching), and closer ones a
    // negative value.
    m_fInvSqrRadius = 1.0f / (fRadius * fRadius);
}

float NiCapsuleCapsuleContactQuery::Distance(const NiPoint3& kVelocityA, const NiPoint3& kVelocityB,
                                             float fTime) {
    NiSegment kSegmentA = m_kCapsuleA.GetCapsule().m_kSegment;
    // Moving the origin alone shifts the whole segment, so the parameters found here also fit the
    // unmoved segment.
    kSegmentA.m_kOrigin += fTime * kVelocityA;
    NiSegment kSegmentB = m_kCapsuleB.GetCapsule().m_kSegment;
    kSegmentB.m_kOrigin += fTime * kVelocityB;
    return SqrDistSegmentSegment(kSegmentA, kSegmentB, m_fSegmentA, m_fSegmentB) * m_fInvSqrRadius -
           1.0f;
}

void NiCapsuleCapsuleContactQuery::ComputeContact(const NiPoint3& kVelocityA,
                                                  const NiPoint3& kVelocityB) {
    NiPoint3 kQA = m_kCapsuleA.GetCapsule().m_kSegment.PointAt(m_fSegmentA);
    NiPoint3 kQB = m_kCapsuleB.GetCapsule().m_kSegment.PointAt(m_fSegmentB);
    if (m_iStatus == STATUS_CONTACT) {
        kQA += m_fTime * kVelocityA;
        kQB += m_fTime * kVelocityB;
        m_kNormal = kQB - kQA;
        m_kNormal.Normalize();
        // With qA = (0, 0, 0), qB = (3, 0, 0) and radius A = 1, the normal is (1, 0, 0) and the
        // point (1, 0, 0), on A's surface.
        m_kPoint = kQA + m_kCapsuleA.GetRadius() * m_kNormal;
    } else {
        m_kPoint = (kQA + kQB) * 0.5f;
        // Crossing segments can share their closest point, which leaves no direction to normalize.
        if (kQA != kQB) {
            m_kNormal = kQB - kQA;
            m_kNormal.Normalize();
        } else {
            m_kNormal = NiPoint3::UNIT_Z;
        }
    }
}
