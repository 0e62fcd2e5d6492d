/*
 * Answers whether a box meets a sphere or a capsule during a step, and when and where they first
 * touch. The box-sphere test works directly on the path of the sphere's centre; the other three
 * routines set up a contact query, run it and read its status or result. The volumes are cast
 * without a check, so kA must be the box and kB the sphere or capsule.
 */
#include "engine/collision/NiBoxIntersect.h"

#include <cstdint>

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiBoxCapsuleContactQuery.h"
#include "engine/collision/NiBoxSphereContactQuery.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiSqrDistance.h"

namespace {

// Contains
//   Whether kPoint lies in kBox, faces included.
bool Contains(const NiBox& kBox, const NiPoint3& kPoint) {
    const NiPoint3 kDiff = kPoint - kBox.m_kCenter;
    for (int i = 0; i < 3; i++) {
        // The dot product is a distance along the axis only while the axes have unit length. With
        // extent 2, coordinates 2 and -2 are inside and 2.1 is outside.
        const float fCoord = kDiff.Dot(kBox.m_akAxis[i]);
        if (fCoord > kBox.m_afExtent[i] || fCoord < -kBox.m_afExtent[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

bool BoxSphereTestIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                            NiBoundingVolume& kB, const NiPoint3& kVelocityB) {
    const NiBox& kBox = static_cast<const NiBoxBV&>(kA).GetBox();
    const NiSphereBV& kSphere = static_cast<const NiSphereBV&>(kB);
    if (Contains(kBox, kSphere.GetCenter())) {
        return true;
    }

    // Giving all the relative motion to the sphere lets the box stand still: vA = (1, 0, 0), vB =
    // (-2, 0, 0) and fDt = 0.5 give a path of (-1.5, 0, 0).
    const NiPoint3 kW = kVelocityB - kVelocityA;
    float afCoord[3];
    float fSqrDist;
    // Without relative motion the path has no length or direction, so the distance of a single
    // point is taken instead.
    if (kW == NiPoint3::ZERO) {
        fSqrDist = SqrDistPointBox(kSphere.GetCenter(), kBox, afCoord);
    } else {
        // The centre's path over the step against the box at rest.
        float fSegment;
        fSqrDist =
            SqrDistSegmentBox(NiSegment(kSphere.GetCenter(), fDt * kW), kBox, fSegment, afCoord);
    }
    // Comparing squares spares a square root; equality counts, so a sphere that just touches the
    // box meets it.
    return fSqrDist <= kSphere.GetRadius() * kSphere.GetRadius();
}

bool BoxSphereFindIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                            NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                            NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                            NiPoint3& kNormalB) {
    NiBoxSphereContactQuery kQuery(
        static_cast<const NiBoxBV&>(kA), static_cast<const NiSphereBV&>(kB), fDt,
        NiContactQuery::FIND_DERIVATIVE_STEP, NiContactQuery::FIND_THRESHOLD,
        NiContactQuery::FIND_MAX_ITERATIONS);
    // The search has to run before ReadResult, which hands over what it found.
    kQuery.FindFirstContact(kVelocityA, kVelocityB);
    return kQuery.ReadResult(fTime, kPoint, bCalcNormals, kNormalA, kNormalB);
}

bool BoxCapsuleTestIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                             NiBoundingVolume& kB, const NiPoint3& kVelocityB) {
    const NiBoxBV& kBox = static_cast<const NiBoxBV&>(kA);
    const NiCapsuleBV& kCapsule = static_cast<const NiCapsuleBV&>(kB);
    if (Contains(kBox.GetBox(), kCapsule.GetCenter())) {
        return true;
    }

    // A centre outside the box does not rule out a meeting, as an end of the capsule may still
    // reach it, so the query decides.
    NiBoxCapsuleContactQuery kQuery(kBox, kCapsule, fDt, NiContactQuery::FIND_DERIVATIVE_STEP,
                                    NiContactQuery::FIND_THRESHOLD,
                                    NiContactQuery::FIND_MAX_ITERATIONS);
    kQuery.Find(kVelocityA, kVelocityB);
    const std::int32_t iStatus = kQuery.GetStatus();
    // Any other status counts as no meeting.
    return iStatus == NiContactQuery::STATUS_OVERLAP || iStatus == NiContactQuery::STATUS_CONTACT;
}

bool BoxCapsuleFindIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                             NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                             NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                             NiPoint3& kNormalB) {
    // The query holds references to both volumes, so it is a local that ends with this call.
    NiBoxCapsuleContactQuery kQuery(
        static_cast<const NiBoxBV&>(kA), static_cast<const NiCapsuleBV&>(kB), fDt,
        NiContactQuery::FIND_DERIVATIVE_STEP, NiContactQuery::FIND_THRESHOLD,
        NiContactQuery::FIND_MAX_ITERATIONS);
    kQuery.FindFirstContact(kVelocityA, kVelocityB);
    return kQuery.ReadResult(fTime, kPoint, bCalcNormals, kNormalA, kNormalB);
}
