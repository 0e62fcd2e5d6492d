/*
 * Supplies the distance function and the contact geometry of a capsule and a sphere to the search
 * in NiContactQuery. The two methods are linked by the segment parameter: Distance stores it and
 * ComputeContact turns it back into a point, so a Distance call must come first.
 */
#include "engine/collision/NiCapsuleSphereContactQuery.h"

#include <cfloat>

#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiSqrDistance.h"

NiCapsuleSphereContactQuery::NiCapsuleSphereContactQuery(const NiCapsuleBV& kCapsule,
                                                         const NiSphereBV& kSphere, float fMaxTime,
                                                         float fDerivativeStep, float fThreshold,
                                                         std::int32_t iMaxIterations)
    : NiContactQuery(fMaxTime, fDerivativeStep, fThreshold, iMaxIterations), m_kCapsule(kCapsule),
      m_kSphere(kSphere), m_fSegment(FLT_MAX) {
    const float fRadius = kCapsule.GetRadius() + kSphere.GetRadius();
    // With radii 1 and 1 the factor is 1 / 4: a centre 4 from the segment gives 16 / 4 - 1 = 3,
    // one at 2 gives 0, and a nearer one a negative value.
    m_fInvSqrRadius = 1.0f / (fRadius * fRadius);
}

float NiCapsuleSphereContactQuery::Distance(const NiPoint3& kVelocityA, const NiPoint3& kVelocityB,
                                            float fTime) {
    NiSegment kSegment = m_kCapsule.GetCapsule().m_kSegment;
    kSegment.m_kOrigin += fTime * kVelocityA;
    const NiPoint3 kCenter = m_kSphere.GetCenter() + fTime * kVelocityB;
    return SqrDistPointSegment(kCenter, kSegment, m_fSegment) * m_fInvSqrRadius - 1.0f;
}

void NiCapsuleSphereContactQuery::ComputeContact(const NiPoint3& kVelocityA,
                                                 const NiPoint3& kVelocityB) {
    NiPoint3 kQ = m_kCapsule.GetCapsule().m_kSegment.PointAt(m_fSegment);
    NiPoint3 kC = m_kSphere.GetCenter();
    // The parameter belongs to the segment, not to a place, so for a later contact the point and
    // the centre are both moved to that time. An overlap uses the starting positions.
    if (m_iStatus == STATUS_CONTACT) {
        kQ += m_fTime * kVelocityA;
        kC += m_fTime * kVelocityB;
        m_kNormal = kC - kQ;
        m_kNormal.Normalize();
        m_kPoint = kQ + m_kCapsule.GetRadius() * m_kNormal;
    } else {
        m_kPoint = (kQ + kC) * 0.5f;
        // A centre lying on the segment gives no direction, so a fixed one is used.
        if (kQ != kC) {
            m_kNormal = kC - kQ;
            m_kNormal.Normalize();
        } else {
            m_kNormal = NiPoint3::UNIT_Z;
        }
    }
}
