/*
 * Measures how far a moving sphere's centre is from a moving box, scaled so that touching gives 0,
 * and derives the contact point and normal. Distance stores the closest box point in m_afCoord,
 * still at FLT_MAX until then, so it must run before ComputeContact, which also depends on
 * m_iStatus and m_fTime being set.
 */
#include "engine/collision/NiBoxSphereContactQuery.h"

#include <cfloat>

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiSqrDistance.h"

NiBoxSphereContactQuery::NiBoxSphereContactQuery(const NiBoxBV& kBox, const NiSphereBV& kSphere,
                                                 float fMaxTime, float fDerivativeStep,
                                                 float fThreshold, std::int32_t iMaxIterations)
    : NiContactQuery(fMaxTime, fDerivativeStep, fThreshold, iMaxIterations), m_kBox(kBox),
      m_kSphere(kSphere),
      m_fInvSqrRadius(1.0f / (kSphere.GetRadius() * kSphere.GetRadius())), m_afCoord{FLT_MAX,
                                                                                     FLT_MAX,
                                                                                     FLT_MAX} {}

float NiBoxSphereContactQuery::Distance(const NiPoint3& kVelocityA, const NiPoint3& kVelocityB,
                                        float fTime) {
    NiBox kMoved = m_kBox.GetBox();
    kMoved.m_kCenter += fTime * kVelocityA;
    const NiPoint3 kCenter = m_kSphere.GetCenter() + fTime * kVelocityB;
    return SqrDistPointBox(kCenter, kMoved, m_afCoord) * m_fInvSqrRadius - 1.0f;
}

void NiBoxSphereContactQuery::ComputeContact(const NiPoint3& kVelocityA,
                                             const NiPoint3& kVelocityB) {
    const NiBox& kBox = m_kBox.GetBox();
    NiPoint3 kBoxPoint = kBox.m_kCenter;
    for (int k = 0; k < 3; k++) {
        // The coordinates are along the box's own axes, so they hold wherever the box has moved;
        // only its centre needs shifting by time.
        kBoxPoint += m_afCoord[k] * kBox.m_akAxis[k];
    }
    const NiPoint3& kCenter = m_kSphere.GetCenter();

    if (m_iStatus == STATUS_CONTACT) {
        m_kPoint = kBoxPoint + m_fTime * kVelocityA;
        m_kNormal = kCenter + m_fTime * kVelocityB - m_kPoint;
        m_kNormal.Normalize();
        return;
    }

    const float fRadius = m_kSphere.GetRadius();
    // This compares the two speeds, not the relative velocity: equal speeds in opposite directions
    // give 0.
    const float fFaster = kVelocityB.SqrLength() - kVelocityA.SqrLength();
    if (fFaster < -1e-5f) {
        // Normalizing is possible here because this branch needs |vA|² above 1e-5.
        NiPoint3 kAhead = kVelocityA;
        kAhead.Normalize();
        // With the box centre at the origin, radius 1, vA = (1, 0, 0) and the sphere at (3, 0, 0),
        // this is (-5, 0, 0), so the point is (2, 0, 0) and the normal (1, 0, 0).
        NiPoint3 kN = kBox.m_kCenter - 2.0f * fRadius * kAhead - kCenter;
        kN.Normalize();
        m_kPoint = kCenter + fRadius * kN;
        // kN points from the sphere back towards the box, so it is negated to face the sphere as
        // in the other branches.
        m_kNormal = -kN;
    } else if (fFaster <= 1e-5f) {
        m_kPoint = (kBox.m_kCenter + kCenter) * 0.5f;
        m_kNormal = kCenter - m_kPoint;
        m_kNormal.Normalize();
    } else {
        m_kPoint = kBoxPoint;
        m_kNormal = kCenter - m_kPoint;
        m_kNormal.Normalize();
    }
}
