#pragma once

#include "engine/collision/NiContactQuery.h"
#include "engine/collision/NiTriangle.h"

class NiCapsuleBV;

// The contact query of a capsule (side A) and a triangle (side B): F is the squared distance of
// the capsule's segment to the triangle over the squared radius, minus one.
class NiCapsuleTriContactQuery final : public NiContactQuery {
public:
    // NiCapsuleTriContactQuery
    //   The query of kCapsule (which must outlive it) and the triangle kP0, kP1, kP2 (copied as
    //   origin and two edges), with the search values of NiContactQuery.
    NiCapsuleTriContactQuery(const NiCapsuleBV& kCapsule, const NiPoint3& kP0, const NiPoint3& kP1,
                             const NiPoint3& kP2, float fMaxTime, float fDerivativeStep,
                             float fThreshold, std::int32_t iMaxIterations);

    // Distance
    //   F at fTime through SqrDistSegmentTriangle; keeps the triangle parameters.
    float Distance(const NiPoint3& kVelocityA, const NiPoint3& kVelocityB, float fTime) override;

    // ComputeContact
    //   Point = the triangle's closest point (moved to the contact time for STATUS_CONTACT);
    //   normal = the triangle's unit normal negated.
    void ComputeContact(const NiPoint3& kVelocityA, const NiPoint3& kVelocityB) override;

private:
    const NiCapsuleBV& m_kCapsule;
    NiTriangle m_kTriangle;
    float m_fInvSqrRadius;
    float m_fS;
    float m_fT;
};
