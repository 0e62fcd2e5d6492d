/*
 * Gives the base contact search a scaled sphere-triangle distance over time, then builds the
 * contact from the parameters the latest Distance call left behind.
 */
#include "engine/collision/NiSphereTriContactQuery.h"

#include <cfloat>

#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiSqrDistance.h"

// The inverse squared radius is fixed here, while Distance reads the centre afresh on each call.
NiSphereTriContactQuery::NiSphereTriContactQuery(const NiSphereBV& kSphere, const NiPoint3& kP0,
                                                 const NiPoint3& kP1, const NiPoint3& kP2,
                                                 float fMaxTime, float fDerivativeStep,
                                                 float fThreshold, std::int32_t iMaxIterations)
    : NiContactQuery(fMaxTime, fDerivativeStep, fThreshold, iMaxIterations), m_kSphere(kSphere),
      m_kTriangle(NiTriangle::FromVertices(kP0, kP1, kP2)),
      m_fInvSqrRadius(1.0f / (kSphere.GetRadius() * kSphere.GetRadius())), m_fS(FLT_MAX),
      m_fT(FLT_MAX) {}

float NiSphereTriContactQuery::Distance(const NiPoint3& kVelocityA, const NiPoint3& kVelocityB,
                                        float fTime) {
    const NiPoint3 kCenter = m_kSphere.GetCenter() + fTime * kVelocityA;
    NiTriangle kMoved = m_kTriangle;
    // Edges are relative to the origin, so m_fS and m_fT also fit the unmoved m_kTriangle.
    kMoved.m_kOrigin += fTime * kVelocityB;
    // Zero at touch, negative in overlap: with radius 2, distance 4 gives 3 and distance 1 gives
    // -0.75.
    return SqrDistPointTriangle(kCenter, kMoved, m_fS, m_fT) * m_fInvSqrRadius - 1.0f;
}

void NiSphereTriContactQuery::ComputeContact(const NiPoint3&, const NiPoint3& kVelocityB) {
    m_kPoint = m_kTriangle.PointAt(m_fS, m_fT);
    if (m_iStatus == STATUS_CONTACT) {
        m_kPoint += m_fTime * kVelocityB;
    }
    m_kNormal = -m_kTriangle.GetUnitNormal();
}
