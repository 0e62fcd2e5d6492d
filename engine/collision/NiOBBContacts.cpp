#include "engine/collision/NiOBBContacts.h"

#include <cfloat>
#include <cmath>

#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiOBBTree.h"
#include "engine/core/scene/NiAVObject.h"

namespace {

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

// Straddles
//   Whether the signed distances fS0 and fS1 lie on opposite sides of a plane or either is on
//   it, told by their signs (their product can round to zero for tiny values of one sign).
bool Straddles(float fS0, float fS1) {
    return (fS0 <= 0.0f && fS1 >= 0.0f) || (fS0 >= 0.0f && fS1 <= 0.0f);
}

// IsFinite3
//   Whether all three values are finite numbers.
bool IsFinite3(const float afValue[3]) {
    return std::isfinite(afValue[0]) && std::isfinite(afValue[1]) && std::isfinite(afValue[2]);
}

// WeightDeterminant
//   The determinant Barycentric divides by for the triangle kA, kB, kC.
float WeightDeterminant(const NiPoint3& kA, const NiPoint3& kB, const NiPoint3& kC) {
    const NiPoint3 kE0 = kA - kC;
    const NiPoint3 kE1 = kB - kC;
    const float fC = kE0.Dot(kE1);
    return kE1.Dot(kE1) * kE0.Dot(kE0) - fC * fC;
}

// ContactCallback
//   The callback that hears of a tree contact on one side: that of the registered object's
//   collision data, or of the geometry object's when the registered object has none; none
//   without a registered object.
NiCollisionCallback ContactCallback(NiAVObject* pkRegistered, NiAVObject* pkGeometry) {
    if (!pkRegistered) {
        return nullptr;
    }
    NiCollisionData* pkData = NiDynamicCast<NiCollisionData>(pkRegistered->GetCollisionObject());
    if (!pkData && pkGeometry) {
        pkData = NiDynamicCast<NiCollisionData>(pkGeometry->GetCollisionObject());
    }
    return pkData ? pkData->GetCollideCallback() : nullptr;
}

// The crossings EdgePlaneCrossing collects: the first two, or a whole side lying in the plane.
class Crossings {
public:
    // Add
    //   Keeps a crossing; true once two are kept.
    bool Add(float fTime, const NiPoint3& kPoint) {
        m_afTime[m_iCount] = fTime;
        m_akPoint[m_iCount] = kPoint;
        return ++m_iCount == 2;
    }

    // Lying
    //   A side in the plane from (fTime1, kPoint1) to (fTime2, kPoint2): the answer.
    void Lying(float fTime1, const NiPoint3& kPoint1, float fTime2, const NiPoint3& kPoint2) {
        m_afTime[0] = fTime1;
        m_akPoint[0] = kPoint1;
        m_afTime[1] = fTime2;
        m_akPoint[1] = kPoint2;
        m_iCount = 2;
    }

    int m_iCount = 0;
    float m_afTime[2] = {0.0f, 0.0f};
    NiPoint3 m_akPoint[2];
};

} // namespace

bool MovingBoxContact(const NiBox& kA, const NiPoint3& kVelocityA, const NiBox& kB,
                      const NiPoint3& kVelocityB, float fT, float& fTime, NiPoint3& kPoint) {
    const NiPoint3 kD = kB.m_kCenter - kA.m_kCenter;
    const NiPoint3 kW = kVelocityB - kVelocityA;
    const NiPoint3 kD1 = kD + fT * kW;
    float aafC[3][3];
    for (int i = 0; i < 3; i++) {
        for (int j = 0; j < 3; j++) {
            aafC[i][j] = kA.m_akAxis[i].Dot(kB.m_akAxis[j]);
        }
    }

    // The first contact is the latest moment at which the projections meet on some axis (the
    // earlier axis wins a tie, and a meeting at time 0 never counts); the boxes never meet
    // when the projections part on some axis before that.
    float fMeeting = 0.0f;
    int iContact = 0;
    float fSide = 0.0f;
    float fParting = FLT_MAX;
    for (int iAxis = 1; iAxis <= 15; iAxis++) {
        NiPoint3 kL;
        if (iAxis <= 3) {
            kL = kA.m_akAxis[iAxis - 1];
        } else if (iAxis <= 6) {
            kL = kB.m_akAxis[iAxis - 4];
        } else {
            kL = NiPoint3::Cross(kA.m_akAxis[(iAxis - 7) / 3], kB.m_akAxis[(iAxis - 7) % 3]);
        }
        float fR = 0.0f;
        for (int k = 0; k < 3; k++) {
            fR += std::fabs(kA.m_afExtent[k] * kA.m_akAxis[k].Dot(kL));
            fR += std::fabs(kB.m_afExtent[k] * kB.m_akAxis[k].Dot(kL));
        }
        const float fP0 = kL.Dot(kD);
        const float fP1 = kL.Dot(kD1);
        // p1 - p0 is nonzero wherever it divides: one end lies beyond a radius bound and the
        // other does not.
        if (fP0 > fR) {
            if (fP1 > fR) {
                return false;
            }
            const float fMeet = (fR - fP0) * fT / (fP1 - fP0);
            if (fMeet > fMeeting) {
                fMeeting = fMeet;
                iContact = iAxis;
                fSide = 1.0f;
            }
        } else if (fP0 < -fR) {
            if (fP1 < -fR) {
                return false;
            }
            const float fMeet = -(fP0 + fR) * fT / (fP1 - fP0);
            if (fMeet > fMeeting) {
                fMeeting = fMeet;
                iContact = iAxis;
                fSide = -1.0f;
            }
        }
        float fPart = FLT_MAX;
        if (fP1 > fR) {
            fPart = (fR - fP0) * fT / (fP1 - fP0);
        } else if (fP1 < -fR) {
            fPart = -(fP0 + fR) * fT / (fP1 - fP0);
        }
        if (fPart < fParting) {
            fParting = fPart;
        }
    }
    if (fMeeting > fParting) {
        return false;
    }

    fTime = fMeeting;
    const NiPoint3 kCenterA = kA.m_kCenter + fMeeting * kVelocityA;
    const NiPoint3 kCenterB = kB.m_kCenter + fMeeting * kVelocityB;
    if (iContact == 0) {
        kPoint = (kA.m_kCenter + kB.m_kCenter) * 0.5f;
    } else if (iContact <= 3) {
        // A face of A: B's feature nearest to A.
        const int k = iContact - 1;
        kPoint = kCenterB;
        for (int j = 0; j < 3; j++) {
            kPoint += (-fSide * Sign(aafC[k][j]) * kB.m_afExtent[j]) * kB.m_akAxis[j];
        }
    } else if (iContact <= 6) {
        // A face of B: A's feature nearest to B.
        const int m = iContact - 4;
        kPoint = kCenterA;
        for (int i = 0; i < 3; i++) {
            kPoint += (fSide * Sign(aafC[i][m]) * kA.m_afExtent[i]) * kA.m_akAxis[i];
        }
    } else {
        // An edge of A along Ai against an edge of B along Bj: the point of A's edge line
        // nearest to B's edge line (A's offset edge itself when they are parallel).
        const int i = (iContact - 7) / 3;
        const int j = (iContact - 7) % 3;
        const NiPoint3 kL = NiPoint3::Cross(kA.m_akAxis[i], kB.m_akAxis[j]);
        NiPoint3 kEdgeA = NiPoint3::ZERO;
        NiPoint3 kEdgeB = NiPoint3::ZERO;
        for (int r = 1; r < 3; r++) {
            const int k = (i + r) % 3;
            const int m = (j + r) % 3;
            kEdgeA += (fSide * Sign(kA.m_akAxis[k].Dot(kL)) * kA.m_afExtent[k]) * kA.m_akAxis[k];
            kEdgeB += (-fSide * Sign(kB.m_akAxis[m].Dot(kL)) * kB.m_afExtent[m]) * kB.m_akAxis[m];
        }
        const NiPoint3 kDelta = (kD + fMeeting * kW) + kEdgeB - kEdgeA;
        const float fC = aafC[i][j];
        const float fDenom = 1.0f - fC * fC;
        float fS = 0.0f;
        if (std::fabs(fDenom) > PARALLEL_TOLERANCE) {
            fS = (kA.m_akAxis[i].Dot(kDelta) - fC * kB.m_akAxis[j].Dot(kDelta)) / fDenom;
        }
        kPoint = kCenterA + kEdgeA + fS * kA.m_akAxis[i];
    }
    return true;
}

bool EdgePlaneCrossing(float fT, const NiPoint3& kNormal, float fD, const NiPoint3& kW,
                       const NiPoint3& kP0, const NiPoint3& kP1, float& fT1, NiPoint3& kPoint1,
                       float& fT2, NiPoint3& kPoint2) {
    const NiPoint3 kP0T = kP0 + fT * kW;
    const NiPoint3 kP1T = kP1 + fT * kW;
    const float fS0 = kNormal.Dot(kP0) - fD;
    const float fS1 = kNormal.Dot(kP1) - fD;
    const float fS0T = kNormal.Dot(kP0T) - fD;
    const float fS1T = kNormal.Dot(kP1T) - fD;

    Crossings kFound;
    const auto kDone = [&]() {
        if (kFound.m_iCount == 0) {
            return false;
        }
        if (kFound.m_iCount == 1) {
            kFound.m_afTime[1] = kFound.m_afTime[0];
            kFound.m_akPoint[1] = kFound.m_akPoint[0];
        }
        const int iFirst = kFound.m_afTime[1] < kFound.m_afTime[0] ? 1 : 0;
        fT1 = kFound.m_afTime[iFirst];
        kPoint1 = kFound.m_akPoint[iFirst];
        fT2 = kFound.m_afTime[1 - iFirst];
        kPoint2 = kFound.m_akPoint[1 - iFirst];
        return true;
    };

    // The edge at time 0.
    if (Straddles(fS0, fS1)) {
        if (fS0 == 0.0f && fS1 == 0.0f) {
            kFound.Lying(0.0f, kP0, 0.0f, kP1);
            return kDone();
        }
        const float fU = fS0 / (fS0 - fS1);
        if (kFound.Add(0.0f, (1.0f - fU) * kP0 + fU * kP1)) {
            return kDone();
        }
    }
    // The paths of the two ends.
    const NiPoint3* apkEnd[2] = {&kP0, &kP1};
    const float afStart[2] = {fS0, fS1};
    const float afEnd[2] = {fS0T, fS1T};
    const NiPoint3* apkEndT[2] = {&kP0T, &kP1T};
    for (int i = 0; i < 2; i++) {
        if (Straddles(afStart[i], afEnd[i])) {
            if (afStart[i] == 0.0f && afEnd[i] == 0.0f) {
                kFound.Lying(0.0f, *apkEnd[i], fT, *apkEndT[i]);
                return kDone();
            }
            const float fTime = afStart[i] * fT / (afStart[i] - afEnd[i]);
            if (kFound.Add(fTime, *apkEnd[i] + fTime * kW)) {
                return kDone();
            }
        }
    }
    // The edge at time T.
    if (Straddles(fS0T, fS1T)) {
        if (fS0T == 0.0f && fS1T == 0.0f) {
            kFound.Lying(fT, kP0T, fT, kP1T);
            return kDone();
        }
        const float fU = fS0T / (fS0T - fS1T);
        kFound.Add(fT, (1.0f - fU) * kP0 + fU * kP1 + fT * kW);
    }
    return kDone();
}

void Barycentric(const NiPoint3& kA, const NiPoint3& kB, const NiPoint3& kC, const NiPoint3& kP,
                 float afWeight[3]) {
    const NiPoint3 kE0 = kA - kC;
    const NiPoint3 kE1 = kB - kC;
    const NiPoint3 kQ = kP - kC;
    const float fA = kE1.Dot(kE1);
    const float fB = kE0.Dot(kE0);
    const float fC = kE0.Dot(kE1);
    const float fDet = fA * fB - fC * fC;
    const float fQE0 = kQ.Dot(kE0);
    const float fQE1 = kQ.Dot(kE1);
    afWeight[0] = (fQE0 * fA - fQE1 * fC) / fDet;
    afWeight[1] = (fQE1 * fB - fQE0 * fC) / fDet;
    afWeight[2] = 1.0f - afWeight[0] - afWeight[1];
}

bool MovingEdgeTriangleContact(const NiPoint3& kA, const NiPoint3& kB, const NiPoint3* const akQ[3],
                               const NiPoint3& kNormal, float fD, const NiPoint3& kW, float fT,
                               float& fBest, NiPoint3& kPoint) {
    float fT1 = 0.0f;
    float fT2 = 0.0f;
    NiPoint3 kPoint1;
    NiPoint3 kPoint2;
    if (!EdgePlaneCrossing(fT, kNormal, fD, kW, kA, kB, fT1, kPoint1, fT2, kPoint2)) {
        return false;
    }
    float afL1[3];
    float afL2[3];
    Barycentric(*akQ[0], *akQ[1], *akQ[2], kPoint1, afL1);
    Barycentric(*akQ[0], *akQ[1], *akQ[2], kPoint2, afL2);
    if (!IsFinite3(afL1) || !IsFinite3(afL2)) {
        return false;
    }

    for (int k = 0; k < 3; k++) {
        if (!(afL1[k] < 0.0f)) {
            continue;
        }
        // The crossing line leaves the triangle's side k at s; the other weights must hold.
        if (afL2[k] < 0.0f) {
            return false;
        }
        const float fS = afL1[k] / (afL1[k] - afL2[k]);
        for (int m = 0; m < 3; m++) {
            if (m != k && (1.0f - fS) * afL1[m] + fS * afL2[m] < 0.0f) {
                return false;
            }
        }
        const float fTime = (1.0f - fS) * fT1 + fS * fT2;
        if (fTime < fBest) {
            fBest = fTime;
            kPoint = (1.0f - fS) * kPoint1 + fS * kPoint2;
        }
        return true;
    }
    // The first crossing lies in the triangle.
    if (fT1 < fBest) {
        fBest = fT1;
        kPoint = kPoint1;
    }
    return true;
}

bool MovingTriangleEdgesContact(const NiPoint3* const akP[3], const NiPoint3* const akQ[3],
                                const NiPoint3& kW, float fT, float& fBest, NiPoint3& kPoint) {
    const NiPoint3 kNormal = NiPoint3::Cross(*akQ[1] - *akQ[0], *akQ[2] - *akQ[0]);
    if (kNormal == NiPoint3::ZERO || !(WeightDeterminant(*akQ[0], *akQ[1], *akQ[2]) > 0.0f)) {
        // No plane, or none to weigh points in: the weights inside such a triangle are not
        // defined.
        return false;
    }
    const float fD = kNormal.Dot(*akQ[0]);
    bool bHit =
        MovingEdgeTriangleContact(*akP[0], *akP[1], akQ, kNormal, fD, kW, fT, fBest, kPoint);
    bHit |= MovingEdgeTriangleContact(*akP[0], *akP[2], akQ, kNormal, fD, kW, fT, fBest, kPoint);
    bHit |= MovingEdgeTriangleContact(*akP[1], *akP[2], akQ, kNormal, fD, kW, fT, fBest, kPoint);
    return bHit;
}

std::int32_t NiOBBNode::FindBoxContact(NiOBBNode* pkOther, NiAVObject* pkRegisteredA,
                                       NiAVObject* pkRegisteredB, NiAVObject* pkGeometryA,
                                       NiAVObject* pkGeometryB, bool& bContact) {
    NiCollisionRecord kRecord;
    kRecord.m_pkRegisteredA = pkRegisteredA;
    kRecord.m_pkRegisteredB = pkRegisteredB;
    kRecord.m_pkGeometryA = pkGeometryA;
    kRecord.m_pkGeometryB = pkGeometryB;
    const NiPoint3& kVelocityA = m_pkRoot->m_kVelocity;
    const NiPoint3& kVelocityB = pkOther->m_pkRoot->m_kVelocity;
    if (kVelocityA == NiPoint3::ZERO && kVelocityB == NiPoint3::ZERO) {
        kRecord.m_fTime = 0.0f;
        kRecord.m_kPoint = (m_kWorldBox.m_kCenter + pkOther->m_kWorldBox.m_kCenter) * 0.5f;
    } else if (!MovingBoxContact(m_kWorldBox, kVelocityA, pkOther->m_kWorldBox, kVelocityB,
                                 m_pkRoot->m_fInterval, kRecord.m_fTime, kRecord.m_kPoint)) {
        return 0;
    }
    bContact = true;
    kRecord.m_kNormalA = m_kWorldBox.FaceNormal(kRecord.m_kPoint);
    kRecord.m_kNormalB = pkOther->m_kWorldBox.FaceNormal(kRecord.m_kPoint);
    return NiOBBTreeRoot::ReportContact(kRecord);
}

std::int32_t NiOBBLeaf::FindTriangleContact(NiOBBLeaf* pkOther, NiAVObject* pkRegisteredA,
                                            NiAVObject* pkRegisteredB, NiAVObject* pkGeometryA,
                                            NiAVObject* pkGeometryB, bool& bContact) {
    NiCollisionRecord kRecord;
    if (!FirstTriangleContact(*this, *pkOther, kRecord.m_fTime, kRecord.m_kPoint)) {
        return 0;
    }
    bContact = true;
    kRecord.m_pkRegisteredA = pkRegisteredA;
    kRecord.m_pkRegisteredB = pkRegisteredB;
    kRecord.m_pkGeometryA = pkGeometryA;
    kRecord.m_pkGeometryB = pkGeometryB;
    kRecord.m_ppkTriangleA = m_apkVertex;
    kRecord.m_ppkTriangleB = pkOther->m_apkVertex;
    kRecord.m_ppkModelTriangleA = m_apkModelVertex;
    kRecord.m_ppkModelTriangleB = pkOther->m_apkModelVertex;
    kRecord.m_kNormalA = m_kWorldBox.FaceNormal(kRecord.m_kPoint);
    kRecord.m_kNormalB = pkOther->m_kWorldBox.FaceNormal(kRecord.m_kPoint);
    return NiOBBTreeRoot::ReportContact(kRecord);
}

bool NiOBBLeaf::FirstTriangleContact(const NiOBBLeaf& kA, const NiOBBLeaf& kB, float& fTime,
                                     NiPoint3& kPoint) {
    const NiPoint3& kVelocityA = kA.m_pkRoot->GetVelocity();
    const NiPoint3& kVelocityB = kB.m_pkRoot->GetVelocity();
    const float fT = kA.m_pkRoot->GetInterval();

    // A's edges moving against a fixed B, then B's against a fixed A; each point is in the
    // frame of the fixed triangle at time 0 and is carried to where it is at its time.
    float fBest1 = FLT_MAX;
    NiPoint3 kPoint1;
    const bool bHit1 = MovingTriangleEdgesContact(kA.m_apkVertex, kB.m_apkVertex,
                                                  kVelocityA - kVelocityB, fT, fBest1, kPoint1);
    float fBest2 = FLT_MAX;
    NiPoint3 kPoint2;
    const bool bHit2 = MovingTriangleEdgesContact(kB.m_apkVertex, kA.m_apkVertex,
                                                  kVelocityB - kVelocityA, fT, fBest2, kPoint2);
    if (bHit1 && (!bHit2 || !(fBest1 > fBest2))) {
        fTime = fBest1;
        kPoint = kPoint1 + fBest1 * kVelocityB;
        return true;
    }
    if (bHit2) {
        fTime = fBest2;
        kPoint = kPoint2 + fBest2 * kVelocityA;
        return true;
    }
    return false;
}

std::int32_t NiOBBTreeRoot::ReportContact(NiCollisionRecord& kRecord) {
    std::int32_t iResultA = 0;
    std::int32_t iResultB = 0;
    if (NiCollisionCallback pfnA =
            ContactCallback(kRecord.m_pkRegisteredA, kRecord.m_pkGeometryA)) {
        iResultA = pfnA(kRecord);
    }
    if (NiCollisionCallback pfnB =
            ContactCallback(kRecord.m_pkRegisteredB, kRecord.m_pkGeometryB)) {
        kRecord.SwapSides();
        iResultB = pfnB(kRecord);
        kRecord.SwapSides();
    }
    if (iResultA == 2 || iResultB == 2) {
        return 2;
    }
    return iResultA != 0 || iResultB != 0 ? 1 : 0;
}
