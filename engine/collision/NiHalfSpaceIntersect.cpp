#include <cmath>

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiSphereIntersect.h"

// The half-space's routines. The half-space A (unit normal n, constant d, solid where
// n · x - d >= 0) meets a volume or triangle B that approaches it at s = (vB - vA) · n. Unless a
// routine says otherwise, a find's normal of B is n and the half-space's normal is -n. The
// comparisons that lead to a meeting are written so that a value that is not a number gives
// none, in the tests as in the finds.

namespace {

// Half-spaces whose normals have a cosine above this are not opposite and always meet.
constexpr float OPPOSITE_COSINE = -0.999999f;

// Half-spaces with 1 - cos² at most this have (nearly) the same normal: their planes do not
// cross in a line that can be computed.
constexpr float SAME_DIRECTION = 1e-6f;

// A box axis whose reach along the normal is at most this lies parallel to the plane.
constexpr float PARALLEL_AXIS = 0.001f;

// Capsule ends whose distances to the plane differ by at most this are level with it.
constexpr float LEVEL_ENDS = 1e-6f;

// SetNormals
//   The normals of a contact with the half-space's plane of normal kN: kN for the other side,
//   -kN for the half-space; nothing unless bCalcNormals.
void SetNormals(const NiPoint3& kN, bool bCalcNormals, NiPoint3& kNormalA, NiPoint3& kNormalB) {
    if (bCalcNormals) {
        kNormalA = -kN;
        kNormalB = kN;
    }
}

// ReachesPlane
//   Whether a volume whose nearest point lies fE from the plane (fE < -fReach, with fReach its
//   reach towards the plane) and which approaches it at fS reaches it within fDt.
bool ReachesPlane(float fE, float fReach, float fS, float fDt) {
    return fS > 0.0f && fE + fS * fDt >= -fReach;
}

} // namespace

bool HalfSpaceSphereTestIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                                  NiBoundingVolume& kB, const NiPoint3& kVelocityB) {
    const NiPlane& kPlane = static_cast<const NiHalfSpaceBV&>(kA).GetPlane();
    const NiSphereBV& kSphere = static_cast<const NiSphereBV&>(kB);
    const float fE = kPlane.Distance(kSphere.GetCenter());
    if (fE >= -kSphere.GetRadius()) {
        return true;
    }
    return ReachesPlane(fE, kSphere.GetRadius(), (kVelocityB - kVelocityA).Dot(kPlane.GetNormal()),
                        fDt);
}

bool HalfSpaceSphereFindIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                                  NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                                  NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                                  NiPoint3& kNormalB) {
    const NiPlane& kPlane = static_cast<const NiHalfSpaceBV&>(kA).GetPlane();
    const NiPoint3& kN = kPlane.GetNormal();
    const NiSphereBV& kSphere = static_cast<const NiSphereBV&>(kB);
    const float fRadius = kSphere.GetRadius();
    const float fE = kPlane.Distance(kSphere.GetCenter());
    if (fE >= -fRadius) {
        // Already in: the centre projected onto the plane.
        fTime = 0.0f;
        kPoint = kSphere.GetCenter() - kN * fE;
        SetNormals(kN, bCalcNormals, kNormalA, kNormalB);
        return true;
    }
    const float fS = (kVelocityB - kVelocityA).Dot(kN);
    if (!ReachesPlane(fE, fRadius, fS, fDt)) {
        return false;
    }
    const float fContact = -(fE + fRadius) / fS;
    fTime = fContact;
    kPoint = kSphere.GetCenter() + kVelocityB * fContact + kN * fRadius;
    SetNormals(kN, bCalcNormals, kNormalA, kNormalB);
    return true;
}

bool HalfSpaceBoxTestIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                               NiBoundingVolume& kB, const NiPoint3& kVelocityB) {
    const NiPlane& kPlane = static_cast<const NiHalfSpaceBV&>(kA).GetPlane();
    const NiPoint3& kN = kPlane.GetNormal();
    const NiBox& kBox = static_cast<const NiBoxBV&>(kB).GetBox();
    float fReach = 0.0f;
    for (int i = 0; i < 3; i++) {
        fReach += std::fabs(kBox.m_afExtent[i] * kN.Dot(kBox.m_akAxis[i]));
    }
    const float fE = kPlane.Distance(kBox.m_kCenter);
    if (fE >= -fReach) {
        return true;
    }
    return ReachesPlane(fE, fReach, (kVelocityB - kVelocityA).Dot(kN), fDt);
}

bool HalfSpaceBoxFindIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                               NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                               NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                               NiPoint3& kNormalB) {
    const NiPlane& kPlane = static_cast<const NiHalfSpaceBV&>(kA).GetPlane();
    const NiPoint3& kN = kPlane.GetNormal();
    const NiBox& kBox = static_cast<const NiBoxBV&>(kB).GetBox();
    float afReach[3];
    float fReach = 0.0f;
    for (int i = 0; i < 3; i++) {
        afReach[i] = kBox.m_afExtent[i] * kN.Dot(kBox.m_akAxis[i]);
        fReach += std::fabs(afReach[i]);
    }
    const float fE = kPlane.Distance(kBox.m_kCenter);
    if (fE >= -fReach) {
        // Already in: the centre projected onto the plane.
        fTime = 0.0f;
        kPoint = kBox.m_kCenter - kN * fE;
        SetNormals(kN, bCalcNormals, kNormalA, kNormalB);
        return true;
    }
    const float fS = (kVelocityB - kVelocityA).Dot(kN);
    if (!ReachesPlane(fE, fReach, fS, fDt)) {
        return false;
    }
    const float fContact = -(fE + fReach) / fS;
    fTime = fContact;
    // The corner, edge centre or face centre that leads towards the plane: axes (nearly)
    // parallel to the plane keep the point in the middle along them.
    kPoint = kBox.m_kCenter + kVelocityB * fContact;
    for (int i = 0; i < 3; i++) {
        if (std::fabs(afReach[i]) > PARALLEL_AXIS) {
            const NiPoint3 kHalf = kBox.m_akAxis[i] * kBox.m_afExtent[i];
            kPoint += afReach[i] > 0.0f ? kHalf : -kHalf;
        }
    }
    if (bCalcNormals) {
        kNormalA = -kN;
        kNormalB = kPoint - kBox.m_kCenter;
    }
    return true;
}

bool HalfSpaceCapsuleTestIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                                   NiBoundingVolume& kB, const NiPoint3& kVelocityB) {
    const NiPlane& kPlane = static_cast<const NiHalfSpaceBV&>(kA).GetPlane();
    const NiCapsule& kCapsule = static_cast<const NiCapsuleBV&>(kB).GetCapsule();
    const NiSegment& kSegment = kCapsule.m_kSegment;
    const float fRadius = kCapsule.m_fRadius;
    const float fE0 = kPlane.Distance(kSegment.m_kOrigin);
    const float fE1 = kPlane.Distance(kSegment.m_kOrigin + kSegment.m_kDirection);
    if (fE0 >= -fRadius || fE1 >= -fRadius) {
        return true;
    }
    const float fS = (kVelocityB - kVelocityA).Dot(kPlane.GetNormal());
    if (!(fS > 0.0f)) {
        return false;
    }
    const float fM = -(fS * fDt + fRadius);
    return fE0 >= fM || fE1 >= fM;
}

bool HalfSpaceCapsuleFindIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                                   NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                                   NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                                   NiPoint3& kNormalB) {
    const NiPlane& kPlane = static_cast<const NiHalfSpaceBV&>(kA).GetPlane();
    const NiPoint3& kN = kPlane.GetNormal();
    const NiCapsuleBV& kCapsuleBV = static_cast<const NiCapsuleBV&>(kB);
    const NiSegment& kSegment = kCapsuleBV.GetCapsule().m_kSegment;
    const float fRadius = kCapsuleBV.GetRadius();
    const NiPoint3& kP0 = kSegment.m_kOrigin;
    const NiPoint3 kP1 = kP0 + kSegment.m_kDirection;
    const float fE0 = kPlane.Distance(kP0);
    const float fE1 = kPlane.Distance(kP1);

    if ((fE0 < 0.0f && fE1 > 0.0f) || (fE0 > 0.0f && fE1 < 0.0f)) {
        // The segment crosses the plane: the crossing point, whatever the motion.
        fTime = 0.0f;
        kPoint = kP0 + kSegment.m_kDirection * (fE0 / (fE0 - fE1));
        SetNormals(kN, bCalcNormals, kNormalA, kNormalB);
        return true;
    }
    if (fE0 >= -fRadius || fE1 >= -fRadius) {
        // An end cap is in: a sphere at the capsule's centre when both are, else at that end,
        // answers as the capsule.
        const NiPoint3& kCenter =
            fE0 >= -fRadius ? (fE1 >= -fRadius ? kCapsuleBV.GetCenter() : kP0) : kP1;
        NiSphereBV kSphere(fRadius, kCenter);
        return HalfSpaceSphereFindIntersect(fDt, kA, kVelocityA, kSphere, kVelocityB, fTime, kPoint,
                                            bCalcNormals, kNormalA, kNormalB);
    }

    const float fS = (kVelocityB - kVelocityA).Dot(kN);
    if (!(fS > 0.0f)) {
        return false;
    }
    const float fM = -(fS * fDt + fRadius);
    if (!(fE0 >= fM || fE1 >= fM)) {
        return false;
    }
    // The end nearer the plane leads; ends level with it meet it with the segment's middle.
    float fContact;
    if (fE0 > fE1 + LEVEL_ENDS) {
        fContact = -(fE0 + fRadius) / fS;
        kPoint = kP0 + kVelocityB * fContact + kN * fRadius;
    } else if (fE1 > fE0 + LEVEL_ENDS) {
        fContact = -(fE1 + fRadius) / fS;
        kPoint = kP1 + kVelocityB * fContact + kN * fRadius;
    } else {
        fContact = -(fE1 + fRadius) / fS;
        kPoint = kP0 + kSegment.m_kDirection * 0.5f + kVelocityB * fContact + kN * fRadius;
    }
    fTime = fContact;
    SetNormals(kN, bCalcNormals, kNormalA, kNormalB);
    return true;
}

bool HalfSpaceHalfSpaceTestIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                                     NiBoundingVolume& kB, const NiPoint3& kVelocityB) {
    const NiPlane& kPlaneA = static_cast<const NiHalfSpaceBV&>(kA).GetPlane();
    const NiPlane& kPlaneB = static_cast<const NiHalfSpaceBV&>(kB).GetPlane();
    if (kPlaneA.GetNormal().Dot(kPlaneB.GetNormal()) > OPPOSITE_COSINE) {
        return true;
    }
    const float fDA = kPlaneA.GetConstant();
    const float fDB = kPlaneB.GetConstant();
    if (fDA <= -fDB) {
        return true;
    }
    const float fS = (kVelocityB - kVelocityA).Dot(kPlaneA.GetNormal());
    return fS > 0.0f && fDA <= fS * fDt - fDB;
}

bool HalfSpaceHalfSpaceFindIntersect(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA,
                                     NiBoundingVolume& kB, const NiPoint3& kVelocityB, float& fTime,
                                     NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                                     NiPoint3& kNormalB) {
    const NiPlane& kPlaneA = static_cast<const NiHalfSpaceBV&>(kA).GetPlane();
    const NiPlane& kPlaneB = static_cast<const NiHalfSpaceBV&>(kB).GetPlane();
    const NiPoint3& kNA = kPlaneA.GetNormal();
    const NiPoint3& kNB = kPlaneB.GetNormal();
    const float fDA = kPlaneA.GetConstant();
    const float fDB = kPlaneB.GetConstant();
    const float fCos = kNA.Dot(kNB);

    if (fCos > OPPOSITE_COSINE) {
        // Not opposite: they meet now, at a point of the line where the planes cross. Planes
        // of (nearly) the same normal have no such line; the plane of the deeper solid, which
        // bounds both, gives the point instead.
        fTime = 0.0f;
        const float fDenominator = 1.0f - fCos * fCos;
        if (fDenominator > SAME_DIRECTION) {
            const float fQ = 1.0f / fDenominator;
            kPoint = kNA * ((fDA - fCos * fDB) * fQ) + kNB * ((fDB - fCos * fDA) * fQ);
        } else {
            kPoint = fDA >= fDB ? kNA * fDA : kNB * fDB;
        }
        if (bCalcNormals) {
            kNormalA = -kNA;
            kNormalB = -kNB;
        }
        return true;
    }

    if (fDA <= -fDB) {
        // Opposite and overlapping.
        fTime = 0.0f;
        kPoint = kNA * (fDA - fDB);
        if (bCalcNormals) {
            kNormalA = kNB;
            kNormalB = kNA;
        }
        return true;
    }

    // Opposite and apart: they meet when the gap dA + dB has closed at speed s.
    const float fS = (kVelocityB - kVelocityA).Dot(kNA);
    if (!(fS > 0.0f && fDA <= fS * fDt - fDB)) {
        return false;
    }
    const float fContact = (fDA + fDB) / fS;
    fTime = fContact;
    kPoint = kNA * fDA + kVelocityA * fContact;
    if (bCalcNormals) {
        kNormalA = kNB;
        kNormalB = kNA;
    }
    return true;
}

bool HalfSpaceTriTestIntersect(float fDt, NiBoundingVolume& kV, const NiPoint3& kVelocityV,
                               const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                               const NiPoint3& kVelocityTri) {
    const NiPlane& kPlane = static_cast<const NiHalfSpaceBV&>(kV).GetPlane();
    const float afE[3] = {kPlane.Distance(kP0), kPlane.Distance(kP1), kPlane.Distance(kP2)};
    if (afE[0] >= 0.0f || afE[1] >= 0.0f || afE[2] >= 0.0f) {
        return true;
    }
    const float fS = (kVelocityTri - kVelocityV).Dot(kPlane.GetNormal());
    if (!(fS > 0.0f)) {
        return false;
    }
    const float fM = -fS * fDt;
    return afE[0] >= fM || afE[1] >= fM || afE[2] >= fM;
}

bool HalfSpaceTriFindIntersect(float fDt, NiBoundingVolume& kV, const NiPoint3& kVelocityV,
                               const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                               const NiPoint3& kVelocityTri, float& fTime, NiPoint3& kPoint,
                               bool bCalcNormals, NiPoint3& kNormalV, NiPoint3& kNormalTri) {
    const NiPlane& kPlane = static_cast<const NiHalfSpaceBV&>(kV).GetPlane();
    const NiPoint3& kN = kPlane.GetNormal();
    const NiPoint3* apkVertex[3] = {&kP0, &kP1, &kP2};
    float afE[3];
    for (int i = 0; i < 3; i++) {
        afE[i] = kPlane.Distance(*apkVertex[i]);
    }
    for (int i = 0; i < 3; i++) {
        if (afE[i] >= 0.0f) {
            // A vertex is in already: the first such vertex.
            fTime = 0.0f;
            kPoint = *apkVertex[i];
            SetNormals(kN, bCalcNormals, kNormalV, kNormalTri);
            return true;
        }
    }

    const float fS = (kVelocityTri - kVelocityV).Dot(kN);
    if (!(fS > 0.0f)) {
        return false;
    }
    // The vertex nearest the plane leads; of equal ones the earlier.
    int iLead = 0;
    for (int i = 1; i < 3; i++) {
        if (afE[i] > afE[iLead]) {
            iLead = i;
        }
    }
    if (!(afE[iLead] >= -fS * fDt)) {
        return false;
    }
    const float fContact = -afE[iLead] / fS;
    fTime = fContact;
    kPoint = *apkVertex[iLead] + kVelocityTri * fContact;
    SetNormals(kN, bCalcNormals, kNormalV, kNormalTri);
    return true;
}
