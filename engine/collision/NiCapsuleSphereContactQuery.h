#pragma once

#include "engine/collision/NiContactQuery.h"

class NiCapsuleBV;
class NiSphereBV;

// The contact query of a capsule (side A) and a sphere (side B): F is the squared distance of
// the sphere's centre to the capsule's segment over the squared sum of the radii, minus one.
class NiCapsuleSphereContactQuery final : public NiContactQuery {
public:
    // NiCapsuleSphereContactQuery
    //   The query of kCapsule and kSphere (both must outlive it), with the search values of
    //   NiContactQuery.
    NiCapsuleSphereContactQuery(const NiCapsuleBV& kCapsule, const NiSphereBV& kSphere,
                                float fMaxTime, float fDerivativeStep, float fThreshold,
                                std::int32_t iMaxIterations);

    // Distance
    //   F at fTime through SqrDistPointSegment; keeps the segment parameter.
    float Distance(const NiPoint3& kVelocityA, const NiPoint3& kVelocityB, float fTime) override;

    // ComputeContact
    //   With q the segment's closest point and c the sphere's centre: for STATUS_CONTACT both
    //   moved to the contact time, normal = unit(c - q) and point = q + capsule radius · normal;
    //   for STATUS_OVERLAP point = (q + c) / 2 and normal = unit(c - q), or (0, 0, 1) when q and
    //   c coincide.
    void ComputeContact(const NiPoint3& kVelocityA, const NiPoint3& kVelocityB) override;

private:
    const NiCapsuleBV& m_kCapsule;
    const NiSphereBV& m_kSphere;
    float m_fInvSqrRadius;
    float m_fSegment;
};
