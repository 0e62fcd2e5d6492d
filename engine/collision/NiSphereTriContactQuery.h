#pragma once

#include "engine/collision/NiContactQuery.h"
#include "engine/collision/NiTriangle.h"

class NiSphereBV;

// The contact query of a sphere (side A) and a triangle (side B): F is the squared distance of
// the sphere's centre to the triangle over the squared radius, minus one.
class NiSphereTriContactQuery final : public NiContactQuery {
public:
    // NiSphereTriContactQuery
    //   The query of kSphere (which must outlive it) and the triangle kP0, kP1, kP2 (copied as
    //   origin and two edges), with the search values of NiContactQuery.
    NiSphereTriContactQuery(const NiSphereBV& kSphere, const NiPoint3& kP0, const NiPoint3& kP1,
                            const NiPoint3& kP2, float fMaxTime, float fDerivativeStep,
                            float fThreshold, std::int32_t iMaxIterations);

    // Distance
    //   F at fTime through SqrDistPointTriangle; keeps the triangle parameters.
    float Distance(const NiPoint3& kVelocityA, const NiPoint3& kVelocityB, float fTime) override;

    // ComputeContact
    //   Point = the triangle's closest point (moved to the contact time for STATUS_CONTACT);
    //   normal = the triangle's unit normal negated.
    void ComputeContact(const NiPoint3& kVelocityA, const NiPoint3& kVelocityB) override;

private:
    const NiSphereBV& m_kSphere;
    NiTriangle m_kTriangle;
    float m_fInvSqrRadius;
    float m_fS;
    float m_fT;
};
