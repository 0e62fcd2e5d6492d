#pragma once

#include "engine/collision/NiContactQuery.h"

class NiCapsuleBV;

// The contact query of two capsules: F is the squared distance of their segments over the
// squared sum of their radii, minus one.
class NiCapsuleCapsuleContactQuery final : public NiContactQuery {
public:
    // NiCapsuleCapsuleContactQuery
    //   The query of kCapsuleA and kCapsuleB (both must outlive it), with the search values of
    //   NiContactQuery.
    NiCapsuleCapsuleContactQuery(const NiCapsuleBV& kCapsuleA, const NiCapsuleBV& kCapsuleB,
                                 float fMaxTime, float fDerivativeStep, float fThreshold,
                                 std::int32_t iMaxIterations);

    // Distance
    //   F at fTime through SqrDistSegmentSegment; keeps both segment parameters.
    float Distance(const NiPoint3& kVelocityA, const NiPoint3& kVelocityB, float fTime) override;

    // ComputeContact
    //   With qA and qB the segments' closest points: for STATUS_CONTACT both moved to the
    //   contact time, normal = unit(qB - qA) and point = qA + radius A · normal; for
    //   STATUS_OVERLAP point = (qA + qB) / 2 and normal = unit(qB - qA), or (0, 0, 1) when they
    //   coincide.
    void ComputeContact(const NiPoint3& kVelocityA, const NiPoint3& kVelocityB) override;

private:
    const NiCapsuleBV& m_kCapsuleA;
    const NiCapsuleBV& m_kCapsuleB;
    float m_fInvSqrRadius;
    float m_fSegmentA;
    float m_fSegmentB;
};
