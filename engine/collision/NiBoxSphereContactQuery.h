#pragma once

#include "engine/collision/NiContactQuery.h"

class NiBoxBV;
class NiSphereBV;

// The contact query of a box (side A) and a sphere (side B): F is the squared distance of the
// sphere's centre to the box over the squared radius, minus one.
class NiBoxSphereContactQuery final : public NiContactQuery {
public:
    // NiBoxSphereContactQuery
    //   The query of kBox and kSphere (both must outlive it), with the search values of
    //   NiContactQuery.
    NiBoxSphereContactQuery(const NiBoxBV& kBox, const NiSphereBV& kSphere, float fMaxTime,
                            float fDerivativeStep, float fThreshold, std::int32_t iMaxIterations);

    // Distance
    //   F at fTime through SqrDistPointBox; keeps the closest box point in box coordinates.
    float Distance(const NiPoint3& kVelocityA, const NiPoint3& kVelocityB, float fTime) override;

    // ComputeContact
    //   STATUS_CONTACT: point = the kept box point on the moved box, normal = unit(moved sphere
    //   centre - point). STATUS_OVERLAP, by which side moves faster (D = |vB|² - |vA|²): the
    //   box (D < -1e-5): n = unit(box centre - 2r · unit(vA) - sphere centre), point = sphere
    //   centre + r · n, normal = -n; neither (|D| <= 1e-5): point = the midpoint of the
    //   centres, normal = unit(sphere centre - point); the sphere: point = the kept box point,
    //   normal = unit(sphere centre - point).
    void ComputeContact(const NiPoint3& kVelocityA, const NiPoint3& kVelocityB) override;

private:
    const NiBoxBV& m_kBox;
    const NiSphereBV& m_kSphere;
    float m_fInvSqrRadius;
    float m_afCoord[3];
};
