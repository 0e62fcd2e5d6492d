#pragma once

#include "engine/collision/NiContactQuery.h"

class NiBoxBV;
class NiCapsuleBV;

// The contact query of a box (side A) and a capsule (side B): F is the squared distance of the
// capsule's segment to the box over the squared capsule radius, minus one.
class NiBoxCapsuleContactQuery final : public NiContactQuery {
public:
    // NiBoxCapsuleContactQuery
    //   The query of kBox and kCapsule (both must outlive it), with the search values of
    //   NiContactQuery.
    NiBoxCapsuleContactQuery(const NiBoxBV& kBox, const NiCapsuleBV& kCapsule, float fMaxTime,
                             float fDerivativeStep, float fThreshold, std::int32_t iMaxIterations);

    // Distance
    //   F at fTime through SqrDistSegmentBox; keeps the closest box point in box coordinates.
    float Distance(const NiPoint3& kVelocityA, const NiPoint3& kVelocityB, float fTime) override;

    // ComputeContact
    //   Point = the kept box point on the box moved to the contact time; normal = the box's
    //   feature normal there (sign ±1 for a coordinate exactly at ±extent, 0 otherwise) for the
    //   relative velocity vB - vA.
    void ComputeContact(const NiPoint3& kVelocityA, const NiPoint3& kVelocityB) override;

private:
    const NiBoxBV& m_kBox;
    const NiCapsuleBV& m_kCapsule;
    float m_fInvSqrRadius;
    float m_afCoord[3];
};
