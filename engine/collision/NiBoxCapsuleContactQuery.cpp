/*
 * Measures how far a moving box is from a moving capsule and turns the result into a contact point
 * and normal. Distance leaves the closest box point in m_afCoord and ComputeContact reads it back,
 * so the last Distance call before ComputeContact has to be the one for m_fTime.
 */
#include "engine/collision/NiBoxCapsuleContactQuery.h"

#include <cfloat>

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiSqrDistance.h"

NiBoxCapsuleContactQuery::NiBoxCapsuleContactQuery(const NiBoxBV& kBox, const NiCapsuleBV& kCapsule,
                                                   float fMaxTime, float fDerivativeStep,
                                                   float fThreshold, std::int32_t iMaxIterations)
    : NiContactQuery(fMaxTime, fDerivativeStep, fThreshold, iMaxIterations), m_kBox(kBox),
      m_kCapsule(kCapsule),
      m_fInvSqrRadius(1.0f / (kCapsule.GetRadius() * kCapsule.GetRadius())), m_afCoord{FLT_MAX,
                                                                                       FLT_MAX,
                                                                                       FLT_MAX} {}

float NiBoxCapsuleContactQuery::Distance(const NiPoint3& kVelocityA, const NiPoint3& kVelocityB,
                                         float fTime) {
    // A copy is moved, so the volume keeps its start position and fTime always counts from there.
    NiBox kMoved = m_kBox.GetBox();
    kMoved.m_kCenter += fTime * kVelocityA;
    NiSegment kSegment = m_kCapsule.GetCapsule().m_kSegment;
    kSegment.m_kOrigin += fTime * kVelocityB;
    float fSegment;
    // With radius 2, a squared distance of 16 gives 16 / 4 - 1 = 3, 4 gives 0 (touching) and less
    // gives a negative value (overlap).
    return SqrDistSegmentBox(kSegment, kMoved, fSegment, m_afCoord) * m_fInvSqrRadius - 1.0f;
}

void NiBoxCapsuleContactQuery::ComputeContact(const NiPoint3& kVelocityA,
                                              const NiPoint3& kVelocityB) {
    const NiBox& kBox = m_kBox.GetBox();
    m_kPoint = kBox.m_kCenter + m_fTime * kVelocityA;
    int aiSign[3];
    for (int k = 0; k < 3; k++) {
        m_kPoint += m_afCoord[k] * kBox.m_akAxis[k];
        // The match is exact: extents (2, 1, 1) and coordinates (2, 0.3, -1) give signs (1, 0,
        // -1), but 1.999 on the first axis would give 0.
        if (m_afCoord[k] == -kBox.m_afExtent[k]) {
            aiSign[k] = -1;
        } else if (m_afCoord[k] == kBox.m_afExtent[k]) {
            aiSign[k] = 1;
        } else {
            aiSign[k] = 0;
        }
    }
    m_kNormal = kBox.GetFeatureNormal(aiSign[0], aiSign[1], aiSign[2], kVelocityB - kVelocityA);
}
