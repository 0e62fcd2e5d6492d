#include "engine/collision/NiTriTriIntersector.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// The factor of the centroids.
constexpr float ONE_THIRD = 0.33333334f;

// The rounding allowance of an axis, in units of float epsilon times the size of the pair and
// of the axis: the projections of two flat triangles can meet and part at the same moment (two
// parallel faces on their normals), and rounding must not turn such a contact into a parting
// before the meeting.
constexpr float ROUNDING_ALLOWANCE = 4.0f;

// Bound
//   |x| + |y| + |z|: at least the length of kVector.
float Bound(const NiPoint3& kVector) {
    return std::fabs(kVector.x) + std::fabs(kVector.y) + std::fabs(kVector.z);
}

// InsideFace
//   Whether kOffset (from the face's first vertex) lies strictly inside the face with edges kG0
//   and kG1 from that vertex, normal kNormal = kG0 x kG1 and fNormalSqr = kNormal · kNormal:
//   kOffset = alpha kG0 + beta kG1 in the face's plane with alpha > 0, beta > 0 and
//   alpha + beta < 1, all taken scaled by fNormalSqr. Never for a face of no area.
bool InsideFace(const NiPoint3& kOffset, const NiPoint3& kG0, const NiPoint3& kG1,
                const NiPoint3& kNormal, float fNormalSqr) {
    const float fAlpha = NiPoint3::Cross(kOffset, kG1).Dot(kNormal);
    const float fBeta = NiPoint3::Cross(kG0, kOffset).Dot(kNormal);
    return fAlpha > 0.0f && fBeta > 0.0f && fAlpha + fBeta < fNormalSqr;
}

// Cross2
//   The cross value x0 y1 - y0 x1 of two vectors of a face's coordinates.
float Cross2(float fX0, float fY0, float fX1, float fY1) {
    return fX0 * fY1 - fY0 * fX1;
}

} // namespace

NiTriTriIntersector::NiTriTriIntersector(const NiPoint3* pkA0, const NiPoint3* pkA1,
                                         const NiPoint3* pkA2, const NiPoint3* pkVelocityA,
                                         const NiPoint3* pkB0, const NiPoint3* pkB1,
                                         const NiPoint3* pkB2, const NiPoint3* pkVelocityB)
    : m_apkA{pkA0, pkA1, pkA2}, m_pkVelocityA(pkVelocityA), m_apkB{pkB0, pkB1, pkB2},
      m_pkVelocityB(pkVelocityB), m_kD(*pkB0 - *pkA0), m_kW(*pkVelocityB - *pkVelocityA),
      m_kE0(*pkA1 - *pkA0), m_kE1(*pkA2 - *pkA0), m_kF0(*pkB1 - *pkB0), m_kF1(*pkB2 - *pkB0),
      m_fNASqr(0.0f), m_fNBSqr(0.0f), m_fCSqr(0.0f), m_fNAD(0.0f), m_fNAW(0.0f), m_fNAF0(0.0f),
      m_fNAF1(0.0f), m_fNBE0(0.0f), m_fNBE1(0.0f), m_fDt(0.0f), m_fFirst(0.0f),
      m_fLatestMeeting(0.0f), m_fEarliestParting(FLT_MAX),
      m_uiAxis(AXIS_NONE), m_afSortedA{0.0f, 0.0f, 0.0f}, m_afSortedB{0.0f, 0.0f, 0.0f},
      m_auiIndexA{0, 1, 2}, m_auiIndexB{0, 1, 2} {}

bool NiTriTriIntersector::Find(float fDt, float& fTime, NiPoint3& kPoint, bool bCalcNormals,
                               NiPoint3& kNormalA, NiPoint3& kNormalB) {
    m_fDt = fDt;
    m_fFirst = 0.0f;
    m_fLatestMeeting = 0.0f;
    m_fEarliestParting = FLT_MAX;
    m_uiAxis = AXIS_NONE;

    // The rounding allowances of the axes: the pair's reach from a0 over the step times the
    // sizes of the vectors each kind of axis is the cross product of.
    const float fSizeA = Bound(m_kE0) + Bound(m_kE1);
    const float fSizeB = Bound(m_kF0) + Bound(m_kF1);
    const float fReach = ROUNDING_ALLOWANCE * FLT_EPSILON *
                         (Bound(m_kD) + fSizeA + fSizeB + Bound(m_kW) * std::fabs(fDt));
    const float fToleranceNA = fReach * fSizeA * fSizeA;
    const float fToleranceNB = fReach * fSizeB * fSizeB;

    // N_A: A projects to 0 everywhere, B to D · N_A plus its edges' projections.
    m_kNA = NiPoint3::Cross(m_kE0, m_kE1);
    m_fNASqr = m_kNA.Dot(m_kNA);
    m_fNAD = m_kNA.Dot(m_kD);
    m_fNAW = m_kNA.Dot(m_kW);
    m_fNAF0 = m_kNA.Dot(m_kF0);
    m_fNAF1 = m_kNA.Dot(m_kF1);
    if (!TestAxis(AXIS_NA, 0.0f, 0.0f, 0.0f, m_fNAD, m_fNAD + m_fNAF0, m_fNAD + m_fNAF1, m_fNAW,
                  fToleranceNA)) {
        return false;
    }

    // N_B: B projects to D · N_B everywhere.
    m_kNB = NiPoint3::Cross(m_kF0, m_kF1);
    m_fNBSqr = m_kNB.Dot(m_kNB);
    m_fNBE0 = m_kNB.Dot(m_kE0);
    m_fNBE1 = m_kNB.Dot(m_kE1);
    const float fNBD = m_kNB.Dot(m_kD);
    if (!TestAxis(AXIS_NB, 0.0f, m_fNBE0, m_fNBE1, fNBD, fNBD, fNBD, m_kNB.Dot(m_kW),
                  fToleranceNB)) {
        return false;
    }

    m_kC = NiPoint3::Cross(m_kNA, m_kNB);
    m_fCSqr = m_kC.Dot(m_kC);
    m_kE2 = m_kE1 - m_kE0;
    m_kF2 = m_kF1 - m_kF0;
    const NiPoint3* apkE[3] = {&m_kE0, &m_kE1, &m_kE2};
    const NiPoint3* apkF[3] = {&m_kF0, &m_kF1, &m_kF2};

    if (m_fCSqr > PARALLEL_THRESHOLD * m_fNASqr * m_fNBSqr) {
        // Ei x Fj: Ei and Fj are perpendicular to the axis, so A's values are 0 and
        // -+ N_A · Fj, B's values D · L and -+ N_B · Ei after it.
        const float afNAF[3] = {m_fNAF0, m_fNAF1, m_fNAF1 - m_fNAF0};
        const float afNBE[3] = {m_fNBE0, m_fNBE1, m_fNBE1 - m_fNBE0};
        const float fToleranceEdge = fReach * fSizeA * fSizeB;
        std::uint32_t uiAxis = AXIS_E0F0;
        for (int i = 0; i < 3; i++) {
            for (int j = 0; j < 3; j++, uiAxis <<= 1) {
                const NiPoint3 kL = NiPoint3::Cross(*apkE[i], *apkF[j]);
                const float fDL = m_kD.Dot(kL);
                const float fNAF = afNAF[j];
                const float fNBE = afNBE[i];
                const float fA1 = i == 0 ? 0.0f : fNAF;
                const float fA2 = i == 1 ? 0.0f : (i == 0 ? -fNAF : fNAF);
                const float fB1 = j == 0 ? fDL : fDL - fNBE;
                const float fB2 = j == 0 ? fDL + fNBE : (j == 1 ? fDL : fDL - fNBE);
                if (!TestAxis(uiAxis, 0.0f, fA1, fA2, fDL, fB1, fB2, m_kW.Dot(kL),
                              fToleranceEdge)) {
                    return false;
                }
            }
        }
    } else {
        // Parallel: when B moves across the planes, it is first moved onto A's plane and tested
        // there at rest. The contact point still follows B's motion (m_kW), so that it is taken
        // from the triangles as they are at the contact time.
        NiPoint3 kD = m_kD;
        NiPoint3 kW = m_kW;
        if (std::fabs(m_fNAW) > ZERO_THRESHOLD) {
            kD += kW * (-m_fNAD / m_fNAW);
            kW = NiPoint3::ZERO;
        }
        // N_B x Fj: B's values D · L and 0 or -+ N_B · N_B after it.
        const float fToleranceNBF = fToleranceNB * fSizeB;
        for (int j = 0; j < 3; j++) {
            const NiPoint3 kL = NiPoint3::Cross(m_kNB, *apkF[j]);
            const float fDL = kD.Dot(kL);
            const float fB1 = j == 0 ? fDL : fDL - m_fNBSqr;
            const float fB2 = j == 0 ? fDL + m_fNBSqr : (j == 1 ? fDL : fDL - m_fNBSqr);
            if (!TestAxis(AXIS_NBF0 << j, 0.0f, m_kE0.Dot(kL), m_kE1.Dot(kL), fDL, fB1, fB2,
                          kW.Dot(kL), fToleranceNBF)) {
                return false;
            }
        }
        // N_A x Ei: A's values 0 and 0 or -+ N_A · N_A.
        const float fToleranceNAE = fToleranceNA * fSizeA;
        for (int i = 0; i < 3; i++) {
            const NiPoint3 kL = NiPoint3::Cross(m_kNA, *apkE[i]);
            const float fDL = kD.Dot(kL);
            const float fA1 = i == 0 ? 0.0f : -m_fNASqr;
            const float fA2 = i == 0 ? m_fNASqr : (i == 1 ? 0.0f : -m_fNASqr);
            if (!TestAxis(AXIS_NAE0 << i, 0.0f, fA1, fA2, fDL, fDL + m_kF0.Dot(kL),
                          fDL + m_kF1.Dot(kL), kW.Dot(kL), fToleranceNAE)) {
                return false;
            }
        }
    }

    // Projections that meet on one axis only after they have parted on another never overlap
    // on all axes at once.
    if (m_fLatestMeeting > m_fEarliestParting) {
        return false;
    }

    ComputeContactPoint();
    fTime = m_fFirst;
    kPoint = m_kPoint;
    if (bCalcNormals) {
        kNormalA = m_kNA;
        kNormalA.Normalize();
        kNormalB = m_kNB;
        kNormalB.Normalize();
    }
    return true;
}

void NiTriTriIntersector::Sort3(float fX0, float fX1, float fX2, float afValue[3],
                                std::uint32_t auiIndex[3]) {
    afValue[0] = fX0;
    afValue[1] = fX1;
    afValue[2] = fX2;
    auiIndex[0] = 0;
    auiIndex[1] = 1;
    auiIndex[2] = 2;
    // Insertion by strict comparisons: equal values never change places.
    if (afValue[1] < afValue[0]) {
        std::swap(afValue[0], afValue[1]);
        std::swap(auiIndex[0], auiIndex[1]);
    }
    if (afValue[2] < afValue[1]) {
        std::swap(afValue[1], afValue[2]);
        std::swap(auiIndex[1], auiIndex[2]);
        if (afValue[1] < afValue[0]) {
            std::swap(afValue[0], afValue[1]);
            std::swap(auiIndex[0], auiIndex[1]);
        }
    }
}

bool NiTriTriIntersector::TestAxis(std::uint32_t uiAxis, float fA0, float fA1, float fA2, float fB0,
                                   float fB1, float fB2, float fSpeed, float fTolerance) {
    float afA[3];
    float afB[3];
    std::uint32_t auiA[3];
    std::uint32_t auiB[3];
    Sort3(fA0, fA1, fA2, afA, auiA);
    Sort3(fB0, fB1, fB2, afB, auiB);
    return UpdateContactTime(uiAxis, afA, auiA, afB, auiB, fSpeed, fTolerance);
}

bool NiTriTriIntersector::UpdateContactTime(std::uint32_t uiAxis, const float afA[3],
                                            const std::uint32_t auiA[3], const float afB[3],
                                            const std::uint32_t auiB[3], float fSpeed,
                                            float fTolerance) {
    const float fMinA = afA[0];
    const float fMaxA = afA[2];
    const float fMinB = afB[0];
    const float fMaxB = afB[2];
    const float fSlack = fSpeed != 0.0f ? fTolerance / std::fabs(fSpeed) : 0.0f;
    float fPart = FLT_MAX;
    if (fMinB <= fMaxA && fMaxB >= fMinA) {
        // Overlapping now: they part when B's far end passes A's.
        if (fSpeed > 0.0f) {
            fPart = (fMaxA - fMinB) / fSpeed;
        } else if (fSpeed < 0.0f) {
            fPart = (fMinA - fMaxB) / fSpeed;
        }
    } else {
        // Apart now (the comparisons are written so that a value that is not a number stays
        // apart): the speed is not zero once B reaches A within the step.
        float fMeet;
        if (fMaxB < fMinA) {
            if (!(fMaxB + fSpeed * m_fDt >= fMinA)) {
                return false;
            }
            fMeet = (fMinA - fMaxB) / fSpeed;
            fPart = (fMaxA - fMinB) / fSpeed;
        } else {
            if (!(fMinB + fSpeed * m_fDt <= fMaxA)) {
                return false;
            }
            fMeet = (fMaxA - fMinB) / fSpeed;
            fPart = (fMinA - fMaxB) / fSpeed;
        }
        // Reaching A at the end may round to just past it.
        fMeet = std::min(fMeet, m_fDt);
        m_fLatestMeeting = std::max(m_fLatestMeeting, fMeet - fSlack);
        if (fMeet > m_fFirst) {
            m_fFirst = fMeet;
            m_uiAxis = uiAxis;
            for (int i = 0; i < 3; i++) {
                m_afSortedA[i] = afA[i];
                m_afSortedB[i] = afB[i];
                m_auiIndexA[i] = auiA[i];
                m_auiIndexB[i] = auiB[i];
            }
        }
    }
    m_fEarliestParting = std::min(m_fEarliestParting, fPart + fSlack);
    return true;
}

void NiTriTriIntersector::ComputeContactPoint() {
    if (m_uiAxis == AXIS_NONE) {
        if (m_fNBSqr < m_fNASqr) {
            m_kPoint = (*m_apkB[0] + *m_apkB[1] + *m_apkB[2]) * ONE_THIRD;
        } else {
            m_kPoint = (*m_apkA[0] + *m_apkA[1] + *m_apkA[2]) * ONE_THIRD;
        }
        return;
    }

    const float fT = m_fFirst;
    const NiPoint3 kMoveA = *m_pkVelocityA * fT;
    const NiPoint3 kMoveB = *m_pkVelocityB * fT;
    const float* afA = m_afSortedA;
    const float* afB = m_afSortedB;
    const NiPoint3& kA0 = *m_apkA[m_auiIndexA[0]];
    const NiPoint3& kA1 = *m_apkA[m_auiIndexA[1]];
    const NiPoint3& kA2 = *m_apkA[m_auiIndexA[2]];
    const NiPoint3& kB0 = *m_apkB[m_auiIndexB[0]];
    const NiPoint3& kB1 = *m_apkB[m_auiIndexB[1]];
    const NiPoint3& kB2 = *m_apkB[m_auiIndexB[2]];

    if (afA[2] < afB[0]) {
        // B met A from above: A's top against B's bottom.
        if (afA[1] < afA[2]) {
            m_kPoint = kA2 + kMoveA;
        } else if (afA[0] < afA[1]) {
            // A's top is the edge of the vertices at sa1 and sa2.
            if (afB[0] < afB[1]) {
                m_kPoint = kB0 + kMoveB;
            } else if (afB[1] < afB[2]) {
                m_kPoint = EdgeEdgeContact(kA1, kA2, kB0, kB1);
            } else {
                m_kPoint = EdgeFaceContact(true, kA1, kA2);
            }
        } else {
            // A's face.
            if (afB[0] < afB[1]) {
                m_kPoint = kB0 + kMoveB;
            } else if (afB[1] < afB[2]) {
                m_kPoint = EdgeFaceContact(false, kB0, kB1);
            } else {
                m_kPoint = FaceFaceContact();
            }
        }
        return;
    }

    // B met A from below: A's bottom against B's top.
    if (afA[0] < afA[1]) {
        m_kPoint = kA0 + kMoveA;
    } else if (afA[1] < afA[2]) {
        // A's bottom is the edge of the vertices at sa0 and sa1.
        if (afB[1] < afB[2]) {
            m_kPoint = kB2 + kMoveB;
        } else if (afB[0] < afB[1]) {
            m_kPoint = EdgeEdgeContact(kA0, kA1, kB1, kB2);
        } else {
            m_kPoint = EdgeFaceContact(true, kA0, kA1);
        }
    } else {
        if (afB[1] < afB[2]) {
            m_kPoint = kB2 + kMoveB;
        } else if (afB[0] < afB[1]) {
            m_kPoint = EdgeFaceContact(false, kB1, kB2);
        } else {
            m_kPoint = FaceFaceContact();
        }
    }
}

NiPoint3 NiTriTriIntersector::EdgeEdgeContact(const NiPoint3& kP0, const NiPoint3& kP1,
                                              const NiPoint3& kQ0, const NiPoint3& kQ1) const {
    const float fT = m_fFirst;
    const NiPoint3 kShift = m_kW * fT;
    const NiPoint3 kU = kP1 - kP0;
    const NiPoint3 kQ0Moved = kQ0 + kShift;
    const float fUN = kU.Dot(m_kNB);
    if (std::fabs(fUN) > ZERO_THRESHOLD) {
        const float fS = (kQ0Moved - kP0).Dot(m_kNB) / fUN;
        return kP0 + *m_pkVelocityA * fT + kU * fS;
    }
    // A's edge parallel to B's plane: compare the edges' ends along it.
    const float fG = (kQ0Moved - kP0).Dot(kU);
    const float fH = (kQ1 + kShift - kP1).Dot(kU);
    if (fG >= fH) {
        return fH < 0.0f ? kP0 + *m_pkVelocityA * fT : kQ1 + *m_pkVelocityB * fT;
    }
    return fG < 0.0f ? kP0 + *m_pkVelocityA * fT : kQ0 + *m_pkVelocityB * fT;
}

NiPoint3 NiTriTriIntersector::EdgeFaceContact(bool bEdgeOfA, const NiPoint3& kP0,
                                              const NiPoint3& kP1) const {
    const float fT = m_fFirst;
    // The face's triangle, its edges and normal, the edge's normal and velocities; the face
    // moves by kRelative against the edge's triangle.
    const NiPoint3& kFace0 = bEdgeOfA ? *m_apkB[0] : *m_apkA[0];
    const NiPoint3& kG0 = bEdgeOfA ? m_kF0 : m_kE0;
    const NiPoint3& kG1 = bEdgeOfA ? m_kF1 : m_kE1;
    const NiPoint3& kFaceNormal = bEdgeOfA ? m_kNB : m_kNA;
    const float fFaceNormalSqr = bEdgeOfA ? m_fNBSqr : m_fNASqr;
    const NiPoint3& kEdgeNormal = bEdgeOfA ? m_kNA : m_kNB;
    const float afEdgeNormalG[2] = {bEdgeOfA ? m_fNAF0 : m_fNBE0, bEdgeOfA ? m_fNAF1 : m_fNBE1};
    const NiPoint3& kEdgeVelocity = bEdgeOfA ? *m_pkVelocityA : *m_pkVelocityB;
    const NiPoint3& kFaceVelocity = bEdgeOfA ? *m_pkVelocityB : *m_pkVelocityA;
    const NiPoint3 kRelative = bEdgeOfA ? m_kW : -m_kW;
    const NiPoint3 kOrigin = kFace0 + kRelative * fT;

    // An end of the edge inside the face.
    if (InsideFace(kP0 - kOrigin, kG0, kG1, kFaceNormal, fFaceNormalSqr)) {
        return kP0 + kEdgeVelocity * fT;
    }
    if (InsideFace(kP1 - kOrigin, kG0, kG1, kFaceNormal, fFaceNormalSqr)) {
        return kP1 + kEdgeVelocity * fT;
    }
    // One of the face's first two edges crossing the edge's plane.
    const float fOffset = kEdgeNormal.Dot(kP0 - kOrigin);
    const NiPoint3* apkG[2] = {&kG0, &kG1};
    for (int k = 0; k < 2; k++) {
        if (std::fabs(afEdgeNormalG[k]) > ZERO_THRESHOLD) {
            const float fS = fOffset / afEdgeNormalG[k];
            if (fS > 0.0f && fS < 1.0f) {
                return kFace0 + kFaceVelocity * fT + *apkG[k] * fS;
            }
        }
    }
    return kFace0 + kFaceVelocity * fT;
}

NiPoint3 NiTriTriIntersector::FaceFaceContact() const {
    const float fT = m_fFirst;
    const NiPoint3 kShift = m_kW * fT;
    const NiPoint3& kA0 = *m_apkA[0];
    const NiPoint3 kMoveA = *m_pkVelocityA * fT;

    // A vertex of B inside A.
    NiPoint3 akOffset[3];
    for (int i = 0; i < 3; i++) {
        akOffset[i] = *m_apkB[i] + kShift - kA0;
        if (InsideFace(akOffset[i], m_kE0, m_kE1, m_kNA, m_fNASqr)) {
            return *m_apkB[i] + *m_pkVelocityB * fT;
        }
    }
    if (!(m_fNASqr > 0.0f)) {
        return kA0 + kMoveA;
    }

    // The crossings in A's face coordinates: p = alpha E0 + beta E1 in A's plane. A's edges are
    // E0 from (0, 0) along (1, 0), E1 from (0, 0) along (0, 1) and E2 from (1, 0) along (-1, 1).
    float afAlpha[3];
    float afBeta[3];
    for (int i = 0; i < 3; i++) {
        afAlpha[i] = NiPoint3::Cross(akOffset[i], m_kE1).Dot(m_kNA) / m_fNASqr;
        afBeta[i] = NiPoint3::Cross(m_kE0, akOffset[i]).Dot(m_kNA) / m_fNASqr;
    }
    static constexpr float EDGE_ORIGIN[3][2] = {{0.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
    static constexpr float EDGE_DIRECTION[3][2] = {{1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 1.0f}};
    const NiPoint3 kA1 = kA0 + m_kE0;
    const NiPoint3* apkStart[3] = {&kA0, &kA0, &kA1};
    const NiPoint3* apkEdge[3] = {&m_kE0, &m_kE1, &m_kE2};
    for (int iB = 0; iB < 3; iB++) {
        const int iNext = (iB + 1) % 3;
        const float fDX = afAlpha[iNext] - afAlpha[iB];
        const float fDY = afBeta[iNext] - afBeta[iB];
        for (int iA = 0; iA < 3; iA++) {
            const float fEX = EDGE_DIRECTION[iA][0];
            const float fEY = EDGE_DIRECTION[iA][1];
            const float fCross = Cross2(fEX, fEY, fDX, fDY);
            if (std::fabs(fCross) <= ZERO_THRESHOLD) {
                continue;
            }
            const float fPX = afAlpha[iB] - EDGE_ORIGIN[iA][0];
            const float fPY = afBeta[iB] - EDGE_ORIGIN[iA][1];
            const float fS = Cross2(fPX, fPY, fDX, fDY) / fCross;
            const float fR = Cross2(fPX, fPY, fEX, fEY) / fCross;
            if (fS >= 0.0f && fS <= 1.0f && fR >= 0.0f && fR <= 1.0f) {
                return *apkStart[iA] + kMoveA + *apkEdge[iA] * fS;
            }
        }
    }
    return kA0 + kMoveA;
}
