#include <cfloat>
#include <cmath>

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiBoxIntersect.h"
#include "engine/collision/NiSphereBV.h"

namespace {

// The number of candidate axes of the find: three faces of A, three of B, nine edge pairs.
constexpr int AXIS_COUNT = 15;

// The half-width, as a fraction of an extent, of the band under a face that clamping snaps onto
// the face.
constexpr float CLAMP_FRACTION = 0.99f;

// The radius of the sphere that tells whether a contact point is already on a box.
constexpr float CLAMP_RADIUS = 0.01f;

// Within this distance of 1 the squared cosine of two edges makes them parallel.
constexpr float PARALLEL_TOLERANCE = 0.000001f;

// Sign
//   +1, -1, or 0 for exactly 0.
float Sign(float fValue) {
    if (fValue > 0.0f) {
        return 1.0f;
    }
    return fValue < 0.0f ? -1.0f : 0.0f;
}

// MakeUnit
//   kNormal at unit length; (1, 0, 0) when it has (almost) none, unchanged when already unit.
void MakeUnit(NiPoint3& kNormal) {
    const float fLength = kNormal.Length();
    if (std::fabs(fLength - 1.0f) > FLT_EPSILON) {
        if (fLength <= FLT_EPSILON) {
            kNormal = NiPoint3::UNIT_X;
        } else {
            kNormal *= 1.0f / fLength;
        }
    }
}

// One projection of the two boxes on a candidate axis: the centres' separations at the start
// and the end of the step, and the sum of the projected radii.
struct Projection {
    float fP0;
    float fP1;
    float fR;
};

// The values shared by the candidate axes of two moving boxes: the centres' offset at the start
// and the end of the step, the relative velocity, the nine cosines with their magnitudes and the
// offsets along each box's axes.
class BoxPair {
public:
    BoxPair(float fDt, const NiBox& kA, const NiPoint3& kVelocityA, const NiBox& kB,
            const NiPoint3& kVelocityB)
        : m_kA(kA), m_kB(kB), m_kD(kB.m_kCenter - kA.m_kCenter), m_kW(kVelocityB - kVelocityA),
          m_kD1(m_kD + fDt * m_kW) {
        for (int i = 0; i < 3; i++) {
            for (int j = 0; j < 3; j++) {
                m_aafC[i][j] = kA.m_akAxis[i].Dot(kB.m_akAxis[j]);
                m_aafAbsC[i][j] = std::fabs(m_aafC[i][j]);
            }
            m_afAD0[i] = kA.m_akAxis[i].Dot(m_kD);
            m_afAD1[i] = kA.m_akAxis[i].Dot(m_kD1);
            m_afBD0[i] = kB.m_akAxis[i].Dot(m_kD);
            m_afBD1[i] = kB.m_akAxis[i].Dot(m_kD1);
        }
    }

    // Project
    //   The projection on candidate axis iAxis (0 to 14: A0 to A2, B0 to B2, then Ai x Bj at
    //   6 + 3i + j). Edge pairs use the unnormalised cross product, which is zero for parallel
    //   edges and then separates nothing.
    Projection Project(int iAxis) const {
        const float* afA = m_kA.m_afExtent;
        const float* afB = m_kB.m_afExtent;
        if (iAxis < 3) {
            const int i = iAxis;
            return {m_afAD0[i], m_afAD1[i],
                    afA[i] + afB[0] * m_aafAbsC[i][0] + afB[1] * m_aafAbsC[i][1] +
                        afB[2] * m_aafAbsC[i][2]};
        }
        if (iAxis < 6) {
            const int j = iAxis - 3;
            return {m_afBD0[j], m_afBD1[j],
                    afB[j] + afA[0] * m_aafAbsC[0][j] + afA[1] * m_aafAbsC[1][j] +
                        afA[2] * m_aafAbsC[2][j]};
        }
        const int i = (iAxis - 6) / 3;
        const int j = (iAxis - 6) % 3;
        const int k = (i + 1) % 3;
        const int l = (i + 2) % 3;
        const int m = (j + 1) % 3;
        const int n = (j + 2) % 3;
        return {m_aafC[k][j] * m_afAD0[l] - m_aafC[l][j] * m_afAD0[k],
                m_aafC[k][j] * m_afAD1[l] - m_aafC[l][j] * m_afAD1[k],
                afA[k] * m_aafAbsC[l][j] + afA[l] * m_aafAbsC[k][j] + afB[m] * m_aafAbsC[i][n] +
                    afB[n] * m_aafAbsC[i][m]};
    }

    // SeparatedAcrossMotion
    //   Whether one of the six axes perpendicular to the relative motion (W x A0 to W x A2,
    //   W x B0 to W x B2) separates the boxes; on them the separation is constant over the step.
    //   Never for a zero W.
    bool SeparatedAcrossMotion() const {
        const NiPoint3 kK = NiPoint3::Cross(m_kW, m_kD);
        const float* afA = m_kA.m_afExtent;
        const float* afB = m_kB.m_afExtent;
        float afWA[3];
        float afWB[3];
        for (int i = 0; i < 3; i++) {
            afWA[i] = m_kW.Dot(m_kA.m_akAxis[i]);
            afWB[i] = m_kW.Dot(m_kB.m_akAxis[i]);
        }
        for (int i = 0; i < 3; i++) {
            const int k = (i + 1) % 3;
            const int l = (i + 2) % 3;
            float fR = afA[k] * std::fabs(afWA[l]) + afA[l] * std::fabs(afWA[k]);
            for (int j = 0; j < 3; j++) {
                fR += afB[j] * std::fabs(afWA[l] * m_aafC[k][j] - afWA[k] * m_aafC[l][j]);
            }
            if (std::fabs(m_kA.m_akAxis[i].Dot(kK)) > fR) {
                return true;
            }
        }
        for (int j = 0; j < 3; j++) {
            const int m = (j + 1) % 3;
            const int n = (j + 2) % 3;
            float fR = afB[m] * std::fabs(afWB[n]) + afB[n] * std::fabs(afWB[m]);
            for (int i = 0; i < 3; i++) {
                fR += afA[i] * std::fabs(afWB[n] * m_aafC[i][m] - afWB[m] * m_aafC[i][n]);
            }
            if (std::fabs(m_kB.m_akAxis[j].Dot(kK)) > fR) {
                return true;
            }
        }
        return false;
    }

    const NiBox& m_kA;
    const NiBox& m_kB;
    NiPoint3 m_kD;
    NiPoint3 m_kW;
    NiPoint3 m_kD1;
    float m_aafC[3][3];
    float m_aafAbsC[3][3];
    float m_afAD0[3];
    float m_afAD1[3];
    float m_afBD0[3];
    float m_afBD1[3];
};

// SeparatedForWholeStep
//   Whether the projection lies beyond the radii on one side at both ends of the step (touching
//   is no separation).
bool SeparatedForWholeStep(const Projection& kP) {
    return (kP.fP0 > kP.fR && kP.fP1 > kP.fR) || (kP.fP0 < -kP.fR && kP.fP1 < -kP.fR);
}

// SnapOntoBox
//   Unless the sphere's test against kBox moving with kVelocity holds, moves kPoint onto the box
//   as placed at fTime: each box coordinate beyond 99 percent of its extent (either side) becomes
//   that extent.
void SnapOntoBox(float fDt, NiBoxBV& kBox, const NiPoint3& kVelocity, NiSphereBV& kSphere,
                 float fTime, NiPoint3& kPoint) {
    if (BoxSphereTestIntersect(fDt, kBox, kVelocity, kSphere, NiPoint3::ZERO)) {
        return;
    }
    const NiBox& kValues = kBox.GetBox();
    const NiPoint3 kCenter = kValues.m_kCenter + fTime * kVelocity;
    const NiPoint3 kDiff = kPoint - kCenter;
    kPoint = kCenter;
    for (int i = 0; i < 3; i++) {
        const float fExtent = kValues.m_afExtent[i];
        float fCoord = kDiff.Dot(kValues.m_akAxis[i]);
        if (fCoord > CLAMP_FRACTION * fExtent) {
            fCoord = fExtent;
        } else if (fCoord < -CLAMP_FRACTION * fExtent) {
            fCoord = -fExtent;
        }
        kPoint += fCoord * kValues.m_akAxis[i];
    }
}

} // namespace

bool BoxBoxTestIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                         NiBoundingVolume& kB, const NiPoint3& kVelocityB) {
    const BoxPair kPair(fDt, static_cast<const NiBoxBV&>(kA).GetBox(), kVelocityA,
                        static_cast<const NiBoxBV&>(kB).GetBox(), kVelocityB);
    for (int iAxis = 0; iAxis < AXIS_COUNT; iAxis++) {
        if (SeparatedForWholeStep(kPair.Project(iAxis))) {
            return false;
        }
    }
    return !kPair.SeparatedAcrossMotion();
}

bool BoxBoxFindIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                         NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                         NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                         NiPoint3& kNormalB) {
    NiBoxBV& kBoxA = static_cast<NiBoxBV&>(kA);
    NiBoxBV& kBoxB = static_cast<NiBoxBV&>(kB);
    const NiBox& kA0 = kBoxA.GetBox();
    const NiBox& kB0 = kBoxB.GetBox();
    const BoxPair kPair(fDt, kA0, kVelocityA, kB0, kVelocityB);

    // The first contact is the latest moment at which the projections meet on some axis (the
    // earlier axis wins a tie); the boxes never meet when the projections part on some axis
    // before that.
    fTime = 0.0f;
    int iContact = -1;
    float fSide = 0.0f;
    float fParting = FLT_MAX;
    for (int iAxis = 0; iAxis < AXIS_COUNT; iAxis++) {
        const Projection kP = kPair.Project(iAxis);
        if (SeparatedForWholeStep(kP)) {
            return false;
        }
        // p1 - p0 is nonzero below: one end lies beyond a radius bound and the other does not.
        const float fDelta = kP.fP1 - kP.fP0;
        if (kP.fP0 > kP.fR) {
            const float fMeet = (kP.fR - kP.fP0) * fDt / fDelta;
            if (fMeet > fTime) {
                fTime = fMeet;
                iContact = iAxis;
                fSide = 1.0f;
            }
        } else if (kP.fP0 < -kP.fR) {
            const float fMeet = -(kP.fP0 + kP.fR) * fDt / fDelta;
            if (fMeet > fTime) {
                fTime = fMeet;
                iContact = iAxis;
                fSide = -1.0f;
            }
        }
        // The moment the projections leave the radii again, when that happens within the step.
        float fPart = FLT_MAX;
        if (kP.fP1 > kP.fR) {
            fPart = (kP.fR - kP.fP0) * fDt / fDelta;
        } else if (kP.fP1 < -kP.fR) {
            fPart = -(kP.fP0 + kP.fR) * fDt / fDelta;
        }
        if (fPart < fParting) {
            fParting = fPart;
        }
    }
    if (fTime > fParting || kPair.SeparatedAcrossMotion()) {
        return false;
    }

    const NiPoint3 kCenterA = kA0.m_kCenter + fTime * kVelocityA;
    const NiPoint3 kCenterB = kB0.m_kCenter + fTime * kVelocityB;
    NiPoint3 kNormal;
    if (iContact < 0) {
        // Overlapping on every axis at the start.
        kPoint = (kA0.m_kCenter + kB0.m_kCenter) * 0.5f;
        kNormal = kPoint - kA0.m_kCenter;
        MakeUnit(kNormal);
    } else if (iContact < 3) {
        // A face of A: B's feature nearest to A.
        const int k = iContact;
        kPoint = kCenterB;
        for (int j = 0; j < 3; j++) {
            kPoint += (-fSide * Sign(kPair.m_aafC[k][j]) * kB0.m_afExtent[j]) * kB0.m_akAxis[j];
        }
        ClampContactPointToBoxes(fDt, kBoxB, kVelocityB, kBoxA, kVelocityA, fTime, kPoint);
        kNormal = fSide * kA0.m_akAxis[k];
    } else if (iContact < 6) {
        // A face of B: A's feature nearest to B.
        const int m = iContact - 3;
        kPoint = kCenterA;
        for (int i = 0; i < 3; i++) {
            kPoint += (fSide * Sign(kPair.m_aafC[i][m]) * kA0.m_afExtent[i]) * kA0.m_akAxis[i];
        }
        ClampContactPointToBoxes(fDt, kBoxA, kVelocityA, kBoxB, kVelocityB, fTime, kPoint);
        kNormal = fSide * kB0.m_akAxis[m];
    } else {
        // An edge of A along Ai against an edge of B along Bj: the point of A's edge line
        // nearest to B's edge line (the middle of A's edge when they are parallel).
        const int i = (iContact - 6) / 3;
        const int j = (iContact - 6) % 3;
        const NiPoint3 kL = NiPoint3::Cross(kA0.m_akAxis[i], kB0.m_akAxis[j]);
        NiPoint3 kEdgeA = NiPoint3::ZERO;
        NiPoint3 kEdgeB = NiPoint3::ZERO;
        for (int r = 1; r < 3; r++) {
            const int k = (i + r) % 3;
            const int m = (j + r) % 3;
            kEdgeA += (fSide * Sign(kA0.m_akAxis[k].Dot(kL)) * kA0.m_afExtent[k]) * kA0.m_akAxis[k];
            kEdgeB +=
                (-fSide * Sign(kB0.m_akAxis[m].Dot(kL)) * kB0.m_afExtent[m]) * kB0.m_akAxis[m];
        }
        const NiPoint3 kDelta = (kPair.m_kD + fTime * kPair.m_kW) + kEdgeB - kEdgeA;
        const float fC = kPair.m_aafC[i][j];
        const float fDenom = 1.0f - fC * fC;
        float fS = 0.0f;
        if (std::fabs(fDenom) > PARALLEL_TOLERANCE) {
            fS = (kA0.m_akAxis[i].Dot(kDelta) - fC * kB0.m_akAxis[j].Dot(kDelta)) / fDenom;
        }
        kPoint = kCenterA + kEdgeA + fS * kA0.m_akAxis[i];
        ClampContactPointToBoxes(fDt, kBoxA, kVelocityA, kBoxB, kVelocityB, fTime, kPoint);
        kNormal = fSide * kL;
        MakeUnit(kNormal);
    }

    if (bCalcNormals) {
        kNormalA = kNormal;
        kNormalB = -kNormal;
    }
    return true;
}

void ClampContactPointToBoxes(float fDt, NiBoxBV& kFirst, const NiPoint3& kVelocityFirst,
                              NiBoxBV& kSecond, const NiPoint3& kVelocitySecond, float fTime,
                              NiPoint3& kPoint) {
    // Both tests ask about the incoming point.
    NiSphereBV kSphere(CLAMP_RADIUS, kPoint);
    SnapOntoBox(fDt, kFirst, kVelocityFirst, kSphere, fTime, kPoint);
    SnapOntoBox(fDt, kSecond, kVelocitySecond, kSphere, fTime, kPoint);
}
