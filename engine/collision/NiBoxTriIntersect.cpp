#include <cfloat>
#include <cmath>

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiBoxIntersect.h"

// The box against a moving triangle, by separating axes over the step. The thirteen candidate
// axes, numbered 1 to 13: the triangle's normal N, the box axes A0, A1, A2, and the nine cross
// products A_i × E_j of a box axis with a triangle edge (E0 = p1 - p0, E1 = p2 - p0,
// E2 = E1 - E0), in the order A0 × E0, A0 × E1, A0 × E2, A1 × E0, ... On each axis the
// triangle's projection relative to the box centre is an interval [lo, hi], the box's is
// [-R, R], and over the step the triangle's interval moves by dt · w, w the axis's projection
// of the triangle's motion relative to the box.

namespace {

// The pair as the axes see it: the triangle's edges and normal, the relative motion W and the
// offset D of p0 from the box centre, with their projections on the box axes.
struct BoxTriFrame {
    BoxTriFrame(const NiBox& kBox, const NiPoint3& kVelocityBox, const NiPoint3& kP0,
                const NiPoint3& kP1, const NiPoint3& kP2, const NiPoint3& kVelocityTri)
        : m_kBox(kBox), m_akEdge{kP1 - kP0, kP2 - kP0, NiPoint3::ZERO},
          m_kNormal(NiPoint3::Cross(m_akEdge[0], m_akEdge[1])),
          m_kMotion(kVelocityTri - kVelocityBox), m_kOffset(kP0 - kBox.m_kCenter) {
        m_akEdge[2] = m_akEdge[1] - m_akEdge[0];
        for (int i = 0; i < 3; i++) {
            const NiPoint3& kAxis = kBox.m_akAxis[i];
            for (int j = 0; j < 3; j++) {
                m_aafEdge[i][j] = kAxis.Dot(m_akEdge[j]);
            }
            m_afOffset[i] = kAxis.Dot(m_kOffset);
            m_afNormal[i] = kAxis.Dot(m_kNormal);
        }
    }

    const NiBox& m_kBox;
    NiPoint3 m_akEdge[3];
    NiPoint3 m_kNormal;
    NiPoint3 m_kMotion;
    NiPoint3 m_kOffset;
    float m_aafEdge[3][3]; // A_i · E_j
    float m_afOffset[3];   // A_i · D
    float m_afNormal[3];   // A_i · N
};

// One axis: the triangle's interval, the box radius, the speed w, and the vertex of the
// triangle that gives lo and the one that gives hi (on a cross-product axis 0 stands for the
// part through p0, the other index for the opposite part).
struct BoxTriAxis {
    float m_fLo;
    float m_fHi;
    float m_fRadius;
    float m_fSpeed;
    int m_iLoVertex;
    int m_iHiVertex;
};

// NormalAxis
//   Axis 1, the triangle's normal: the triangle projects to the single value N · D.
BoxTriAxis NormalAxis(const BoxTriFrame& kFrame) {
    const NiBox& kBox = kFrame.m_kBox;
    const float fValue = kFrame.m_kNormal.Dot(kFrame.m_kOffset);
    const float fRadius = kBox.m_afExtent[0] * std::fabs(kFrame.m_afNormal[0]) +
                          kBox.m_afExtent[1] * std::fabs(kFrame.m_afNormal[1]) +
                          kBox.m_afExtent[2] * std::fabs(kFrame.m_afNormal[2]);
    return BoxTriAxis{fValue, fValue, fRadius, kFrame.m_kNormal.Dot(kFrame.m_kMotion), 0, 0};
}

// BoxAxis
//   Axes 2 to 4, box axis i: the vertex values 0, A_i · E0, A_i · E1 after A_i · D. The nearest
//   vertex on each side follows the fixed comparisons below, which also settle ties.
BoxTriAxis BoxAxis(const BoxTriFrame& kFrame, int i) {
    const float fE0 = kFrame.m_aafEdge[i][0];
    const float fE1 = kFrame.m_aafEdge[i][1];
    const float fD = kFrame.m_afOffset[i];
    BoxTriAxis kAxis{};
    if (fE0 > 0.0f) {
        kAxis.m_fLo = fD + (fE1 < 0.0f ? fE1 : 0.0f);
        kAxis.m_fHi = fD + (fE1 > fE0 ? fE1 : fE0);
        kAxis.m_iLoVertex = fE1 < 0.0f ? 2 : 0;
        kAxis.m_iHiVertex = fE1 < fE0 ? 1 : 2;
    } else {
        kAxis.m_fLo = fD + (fE1 < fE0 ? fE1 : fE0);
        kAxis.m_fHi = fD + (fE1 > 0.0f ? fE1 : 0.0f);
        kAxis.m_iLoVertex = fE1 > fE0 ? 1 : 2;
        kAxis.m_iHiVertex = fE1 > 0.0f ? 2 : 0;
    }
    kAxis.m_fRadius = kFrame.m_kBox.m_afExtent[i];
    kAxis.m_fSpeed = kFrame.m_kBox.m_akAxis[i].Dot(kFrame.m_kMotion);
    return kAxis;
}

// CrossAxis
//   Axes 5 to 13, L = A_i × E_j (kL): edge j is perpendicular to L, so the triangle has two
//   values after L · D: 0 for the part through p0 and A_i · N (j = 0) or -A_i · N (j = 1, 2)
//   for the opposite part (p2, p1, and the edge p1 p2). Equal values take the part through p0.
BoxTriAxis CrossAxis(const BoxTriFrame& kFrame, int i, int j, const NiPoint3& kL) {
    static constexpr int OPPOSITE[3] = {2, 1, 1};
    const NiBox& kBox = kFrame.m_kBox;
    const int i1 = (i + 1) % 3;
    const int i2 = (i + 2) % 3;
    const float fBase = kL.Dot(kFrame.m_kOffset);
    const float fOther = j == 0 ? kFrame.m_afNormal[i] : -kFrame.m_afNormal[i];
    BoxTriAxis kAxis{};
    kAxis.m_fLo = fBase + (fOther < 0.0f ? fOther : 0.0f);
    kAxis.m_fHi = fBase + (fOther > 0.0f ? fOther : 0.0f);
    kAxis.m_iLoVertex = fOther < 0.0f ? OPPOSITE[j] : 0;
    kAxis.m_iHiVertex = fOther > 0.0f ? OPPOSITE[j] : 0;
    kAxis.m_fRadius = kBox.m_afExtent[i1] * std::fabs(kFrame.m_aafEdge[i2][j]) +
                      kBox.m_afExtent[i2] * std::fabs(kFrame.m_aafEdge[i1][j]);
    kAxis.m_fSpeed = kL.Dot(kFrame.m_kMotion);
    return kAxis;
}

// AxisOf
//   The axis of index iIndex (1 to 13) and its direction (N, A_i or A_i × E_j) in kL.
BoxTriAxis AxisOf(const BoxTriFrame& kFrame, int iIndex, NiPoint3& kL) {
    if (iIndex == 1) {
        kL = kFrame.m_kNormal;
        return NormalAxis(kFrame);
    }
    if (iIndex <= 4) {
        kL = kFrame.m_kBox.m_akAxis[iIndex - 2];
        return BoxAxis(kFrame, iIndex - 2);
    }
    const int i = (iIndex - 5) / 3;
    const int j = (iIndex - 5) % 3;
    kL = NiPoint3::Cross(kFrame.m_kBox.m_akAxis[i], kFrame.m_akEdge[j]);
    return CrossAxis(kFrame, i, j, kL);
}

// Separated
//   True when the axis keeps the two apart for the whole step: the triangle beyond R at the
//   start and at the end of the step, or below -R at both (strict comparisons).
bool Separated(const BoxTriAxis& kAxis, float fDt) {
    const float fShift = fDt * kAxis.m_fSpeed;
    return (kAxis.m_fLo > kAxis.m_fRadius && kAxis.m_fLo + fShift > kAxis.m_fRadius) ||
           (kAxis.m_fHi < -kAxis.m_fRadius && kAxis.m_fHi + fShift < -kAxis.m_fRadius);
}

// Sign
//   +1 for a positive value, -1 for a negative one, 0 for zero.
float Sign(float fValue) {
    return fValue > 0.0f ? 1.0f : (fValue < 0.0f ? -1.0f : 0.0f);
}

// EdgeContact
//   The contact point of a cross-product axis (box axis i, triangle edge j, side iSide): the
//   box edge parallel to A_i nearest the triangle, where its line crosses the triangle line
//   parallel to E_j through kStart as seen along L. When L · L is 0 the two lines are parallel
//   for all floats can tell, and the point is the one of the box edge line nearest kStart.
NiPoint3 EdgeContact(const BoxTriFrame& kFrame, int i, int j, const NiPoint3& kL, float fSide,
                     const NiPoint3& kCenter, const NiPoint3& kStart) {
    const NiBox& kBox = kFrame.m_kBox;
    const NiPoint3& kEdge = kFrame.m_akEdge[j];
    const NiPoint3 kDelta = kStart - kCenter;
    NiPoint3 kPoint = kCenter;
    float fNumerator = NiPoint3::Cross(kDelta, kEdge).Dot(kL);
    for (int k = 0; k < 3; k++) {
        if (k == i) {
            continue;
        }
        const NiPoint3& kAxis = kBox.m_akAxis[k];
        const float fAlpha = fSide * Sign(kAxis.Dot(kL)) * kBox.m_afExtent[k];
        fNumerator -= fAlpha * NiPoint3::Cross(kAxis, kEdge).Dot(kL);
        kPoint += fAlpha * kAxis;
    }
    const float fSqrLength = kL.SqrLength();
    const float fS = fSqrLength > 0.0f ? fNumerator / fSqrLength : kDelta.Dot(kBox.m_akAxis[i]);
    return kPoint + fS * kBox.m_akAxis[i];
}

} // namespace

// BoxTriTestIntersect
//   True when no axis keeps the box and the triangle apart for the whole step; the first axis
//   that does answers false. No axis across the motion is tried.
bool BoxTriTestIntersect(float fDt, NiBoundingVolume& kV, const NiPoint3& kVelocityV,
                         const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                         const NiPoint3& kVelocityTri) {
    const BoxTriFrame kFrame(static_cast<NiBoxBV&>(kV).GetBox(), kVelocityV, kP0, kP1, kP2,
                             kVelocityTri);
    for (int iIndex = 1; iIndex <= 13; iIndex++) {
        NiPoint3 kL;
        if (Separated(AxisOf(kFrame, iIndex, kL), fDt)) {
            return false;
        }
    }
    return true;
}

// BoxTriFindIntersect
//   True with the first contact time (the latest time the projections meet on an axis, 0 when
//   they overlap on every axis at the start), a point of the touching features and, when
//   bCalcNormals, the triangle's unit normal and its negation (zero for a zero-area triangle).
//   False when an axis keeps them apart for the whole step, or when they part on some axis
//   before they meet on another. fTime is written on every call; the point only on true.
bool BoxTriFindIntersect(float fDt, NiBoundingVolume& kV, const NiPoint3& kVelocityV,
                         const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2,
                         const NiPoint3& kVelocityTri, float& fTime, NiPoint3& kPoint,
                         bool bCalcNormals, NiPoint3& kNormalV, NiPoint3& kNormalTri) {
    const NiBox& kBox = static_cast<NiBoxBV&>(kV).GetBox();
    const BoxTriFrame kFrame(kBox, kVelocityV, kP0, kP1, kP2, kVelocityTri);

    fTime = 0.0f;
    int iContact = 0;
    float fSide = 0.0f;
    int iVertex = 0;
    NiPoint3 kContactAxis = NiPoint3::ZERO;
    // The earliest time at which the projections part on some axis: a latest meeting after
    // it is no contact at all.
    float fParting = FLT_MAX;

    for (int iIndex = 1; iIndex <= 13; iIndex++) {
        NiPoint3 kL;
        const BoxTriAxis kAxis = AxisOf(kFrame, iIndex, kL);
        if (Separated(kAxis, fDt)) {
            return false;
        }
        const float fR = kAxis.m_fRadius;
        const float fW = kAxis.m_fSpeed;
        float fPart = FLT_MAX;
        if (kAxis.m_fLo > fR) {
            const float fT = (fR - kAxis.m_fLo) / fW;
            if (fT > fTime) {
                fTime = fT;
                iContact = iIndex;
                fSide = 1.0f;
                iVertex = kAxis.m_iLoVertex;
                kContactAxis = kL;
            }
            fPart = -(fR + kAxis.m_fHi) / fW;
        } else if (kAxis.m_fHi < -fR) {
            const float fT = -(kAxis.m_fHi + fR) / fW;
            if (fT > fTime) {
                fTime = fT;
                iContact = iIndex;
                fSide = -1.0f;
                iVertex = kAxis.m_iHiVertex;
                kContactAxis = kL;
            }
            fPart = (fR - kAxis.m_fLo) / fW;
        } else if (fW > 0.0f) {
            fPart = (fR - kAxis.m_fLo) / fW;
        } else if (fW < 0.0f) {
            fPart = -(fR + kAxis.m_fHi) / fW;
        }
        if (fPart < fParting) {
            fParting = fPart;
        }
    }
    if (fTime > fParting) {
        return false;
    }

    const NiPoint3 kCenter = kBox.m_kCenter + fTime * kVelocityV;
    if (iContact == 0) {
        const NiPoint3 kSum = kP0 + kP1 + kP2;
        const NiPoint3 kCentroid(kSum.x / 3.0f, kSum.y / 3.0f, kSum.z / 3.0f);
        kPoint = (kBox.m_kCenter + kCentroid) * 0.5f;
    } else if (iContact == 1) {
        kPoint = kCenter;
        for (int k = 0; k < 3; k++) {
            kPoint += (fSide * Sign(kFrame.m_afNormal[k]) * kBox.m_afExtent[k]) * kBox.m_akAxis[k];
        }
    } else if (iContact <= 4) {
        const NiPoint3* const apkVertex[3] = {&kP0, &kP1, &kP2};
        kPoint = *apkVertex[iVertex] + fTime * kVelocityTri;
    } else {
        // The triangle line starts at p0, or at p0 moved by E1 (edge E0) or by E0 (edges E1
        // and E2) when the opposite part is the nearest.
        const int i = (iContact - 5) / 3;
        const int j = (iContact - 5) % 3;
        NiPoint3 kStart = kP0;
        if (iVertex != 0) {
            kStart += kFrame.m_akEdge[iVertex == 2 ? 1 : 0];
        }
        kStart += fTime * kVelocityTri;
        kPoint = EdgeContact(kFrame, i, j, kContactAxis, fSide, kCenter, kStart);
    }

    if (bCalcNormals) {
        kNormalTri = kFrame.m_kNormal;
        kNormalTri.Normalize();
        kNormalV = -kNormalTri;
    }
    return true;
}
