#include "engine/collision/NiSqrDistance.h"

#include <cfloat>
#include <cmath>

namespace {

// Segments with |M0 × M1|² at most this count as parallel.
constexpr float PARALLEL_SEGMENTS = 1e-6f;

// A segment with |N · direction| <= |direction| · |N| · this counts as parallel to a plane.
constexpr float PARALLEL_PLANE = 0.00001f;

// Parallelograms with |e0|²|e1|² - (e0 · e1)² below this are degenerate.
constexpr float DEGENERATE_PARALLELOGRAM = 1e-5f;

// FlatTriangle
//   Whether edges with |e0|² = fA, |e1|² = fC and |e0 × e1|² = fCross span (nearly) no area: the
//   squared sine of their angle is within float precision of 0, so the edges alone decide.
bool FlatTriangle(float fA, float fC, float fCross) {
    return fCross <= FLT_EPSILON * fA * fC || fCross <= FLT_MIN;
}

// ParameterFrom
//   The parameter "taken from" fX along an edge of squared length fLength: 0 when fX >= 0, 1
//   when -fX >= fLength, otherwise -fX / fLength.
float ParameterFrom(float fX, float fLength) {
    if (fX >= 0.0f) {
        return 0.0f;
    }
    if (-fX >= fLength) {
        return 1.0f;
    }
    return -fX / fLength;
}

// SqrDistPointEdges
//   The point against the triangle's three edges (e0, e1, then the far edge), a later edge
//   replacing only when strictly nearer; the answer of a triangle of no area.
float SqrDistPointEdges(const NiPoint3& kPoint, const NiTriangle& kTriangle, float& fS, float& fT) {
    float fR;
    float fBest =
        SqrDistPointSegment(kPoint, NiSegment(kTriangle.m_kOrigin, kTriangle.m_kEdge0), fR);
    fS = fR;
    fT = 0.0f;
    float fDist =
        SqrDistPointSegment(kPoint, NiSegment(kTriangle.m_kOrigin, kTriangle.m_kEdge1), fR);
    if (fDist < fBest) {
        fBest = fDist;
        fS = 0.0f;
        fT = fR;
    }
    fDist = SqrDistPointSegment(kPoint,
                                NiSegment(kTriangle.m_kOrigin + kTriangle.m_kEdge0,
                                          kTriangle.m_kEdge1 - kTriangle.m_kEdge0),
                                fR);
    if (fDist < fBest) {
        fBest = fDist;
        fS = 1.0f - fR;
        fT = fR;
    }
    return fBest;
}

// Which closed domain the two surface parameters run over.
enum class Surface { TRIANGLE, PARALLELOGRAM };

// SqrDistPointSurface
//   The point against the triangle or the parallelogram.
float SqrDistPointSurface(Surface eSurface, const NiPoint3& kPoint, const NiTriangle& kShape,
                          float& fS, float& fT) {
    if (eSurface == Surface::TRIANGLE) {
        return SqrDistPointTriangle(kPoint, kShape, fS, fT);
    }
    return SqrDistPointParallelogram(kPoint, kShape.m_kOrigin, kShape.m_kEdge0, kShape.m_kEdge1, fS,
                                     fT);
}

// SqrDistSegmentBoundary
//   The segment against the edges of the triangle or parallelogram, then the segment's origin
//   and end against the whole surface, in that order, a later candidate replacing only when
//   strictly nearer. This is the minimum whenever it is not reached inside both shapes.
float SqrDistSegmentBoundary(Surface eSurface, const NiSegment& kSegment, const NiTriangle& kShape,
                             float& fSegment, float& fS, float& fT) {
    const NiPoint3& kO = kShape.m_kOrigin;
    const NiPoint3& kE0 = kShape.m_kEdge0;
    const NiPoint3& kE1 = kShape.m_kEdge1;

    // Edge k runs from origin kEdgeOrigin along kEdgeDir; (fS0, fT0) + r · (fDS, fDT) maps its
    // parameter r onto the surface's (s, t).
    struct Edge {
        NiSegment kSegment;
        float fS0, fT0, fDS, fDT;
    };
    Edge akEdges[4];
    int iEdges;
    if (eSurface == Surface::TRIANGLE) {
        akEdges[0] = {NiSegment(kO, kE0), 0.0f, 0.0f, 1.0f, 0.0f};
        akEdges[1] = {NiSegment(kO, kE1), 0.0f, 0.0f, 0.0f, 1.0f};
        akEdges[2] = {NiSegment(kO + kE0, kE1 - kE0), 1.0f, 0.0f, -1.0f, 1.0f};
        iEdges = 3;
    } else {
        akEdges[0] = {NiSegment(kO, kE0), 0.0f, 0.0f, 1.0f, 0.0f};
        akEdges[1] = {NiSegment(kO, kE1), 0.0f, 0.0f, 0.0f, 1.0f};
        akEdges[2] = {NiSegment(kO + kE1, kE0), 0.0f, 1.0f, 1.0f, 0.0f};
        akEdges[3] = {NiSegment(kO + kE0, kE1), 1.0f, 0.0f, 0.0f, 1.0f};
        iEdges = 4;
    }

    float fBest = FLT_MAX;
    for (int i = 0; i < iEdges; i++) {
        float fSegParam;
        float fEdgeParam;
        const float fDist =
            SqrDistSegmentSegment(kSegment, akEdges[i].kSegment, fSegParam, fEdgeParam);
        if (i == 0 || fDist < fBest) {
            fBest = fDist;
            fSegment = fSegParam;
            fS = akEdges[i].fS0 + fEdgeParam * akEdges[i].fDS;
            fT = akEdges[i].fT0 + fEdgeParam * akEdges[i].fDT;
        }
    }

    for (int iEnd = 0; iEnd < 2; iEnd++) {
        const float fEnd = static_cast<float>(iEnd);
        float fEndS;
        float fEndT;
        const float fDist =
            SqrDistPointSurface(eSurface, kSegment.PointAt(fEnd), kShape, fEndS, fEndT);
        if (fDist < fBest) {
            fBest = fDist;
            fSegment = fEnd;
            fS = fEndS;
            fT = fEndT;
        }
    }
    return fBest;
}

// SqrDistSegmentSurface
//   The segment against the triangle or parallelogram: the crossing of the segment with the
//   surface's plane when it lies inside both (distance 0), otherwise the boundary candidates.
//   Parallel segments, zero-length segments and surfaces of no area go straight to the
//   boundary, so nothing divides by zero.
float SqrDistSegmentSurface(Surface eSurface, const NiSegment& kSegment, const NiTriangle& kShape,
                            float& fSegment, float& fS, float& fT) {
    const NiPoint3 kNormal = NiPoint3::Cross(kShape.m_kEdge0, kShape.m_kEdge1);
    const float fNormalSqr = kNormal.SqrLength();
    const NiPoint3& kDir = kSegment.m_kDirection;
    const float fNormalDotDir = kNormal.Dot(kDir);

    const bool bParallel =
        std::fabs(fNormalDotDir) <= kDir.Length() * std::sqrt(fNormalSqr) * PARALLEL_PLANE;
    if (bParallel ||
        FlatTriangle(kShape.m_kEdge0.SqrLength(), kShape.m_kEdge1.SqrLength(), fNormalSqr)) {
        return SqrDistSegmentBoundary(eSurface, kSegment, kShape, fSegment, fS, fT);
    }

    const float fR = (kShape.m_kOrigin - kSegment.m_kOrigin).Dot(kNormal) / fNormalDotDir;
    if (fR >= 0.0f && fR <= 1.0f) {
        const NiPoint3 kDiff = kSegment.PointAt(fR) - kShape.m_kOrigin;
        const float fCrossS = NiPoint3::Cross(kDiff, kShape.m_kEdge1).Dot(kNormal) / fNormalSqr;
        const float fCrossT = NiPoint3::Cross(kShape.m_kEdge0, kDiff).Dot(kNormal) / fNormalSqr;
        const bool bInside =
            eSurface == Surface::TRIANGLE
                ? fCrossS >= 0.0f && fCrossT >= 0.0f && fCrossS + fCrossT <= 1.0f
                : fCrossS >= 0.0f && fCrossT >= 0.0f && fCrossS <= 1.0f && fCrossT <= 1.0f;
        if (bInside) {
            fSegment = fR;
            fS = fCrossS;
            fT = fCrossT;
            return 0.0f;
        }
    }
    return SqrDistSegmentBoundary(eSurface, kSegment, kShape, fSegment, fS, fT);
}

// ClampAxis
//   Clamps box coordinate fCoord to [-fExtent, fExtent] and returns the square of the amount.
float ClampAxis(float& fCoord, float fExtent) {
    if (fCoord < -fExtent) {
        const float fDelta = fCoord + fExtent;
        fCoord = -fExtent;
        return fDelta * fDelta;
    }
    if (fCoord > fExtent) {
        const float fDelta = fCoord - fExtent;
        fCoord = fExtent;
        return fDelta * fDelta;
    }
    return 0.0f;
}

// LineFaceEdge
//   The line (q + t m, every m k > 0) misses face i0 of the box on the negative side of axis
//   i1 (and on the positive side of i2, or below it with the edge of i1 nearer); the closest
//   point lies on the edge i0 = +e, i2 = -e of that face, or on its corner with i1 = +e.
void LineFaceEdge(int i0, int i1, int i2, float afQ[3], const float afM[3], const float afE[3],
                  const float afQmE[3], const float afQpE[3], float fTmp, float fLenSqr, float& fT,
                  float& fSqr) {
    if (fTmp <= 2.0f * fLenSqr * afE[i1]) {
        const float fEdge = fTmp / fLenSqr;
        fLenSqr += afM[i1] * afM[i1];
        const float fOff = afQpE[i1] - fEdge;
        const float fDelta = afM[i0] * afQmE[i0] + afM[i1] * fOff + afM[i2] * afQpE[i2];
        fT = -fDelta / fLenSqr;
        fSqr += afQmE[i0] * afQmE[i0] + fOff * fOff + afQpE[i2] * afQpE[i2] + fDelta * fT;
        afQ[i0] = afE[i0];
        afQ[i1] = fEdge - afE[i1];
        afQ[i2] = -afE[i2];
    } else {
        fLenSqr += afM[i1] * afM[i1];
        const float fDelta = afM[i0] * afQmE[i0] + afM[i1] * afQmE[i1] + afM[i2] * afQpE[i2];
        fT = -fDelta / fLenSqr;
        fSqr += afQmE[i0] * afQmE[i0] + afQmE[i1] * afQmE[i1] + afQpE[i2] * afQpE[i2] + fDelta * fT;
        afQ[i0] = afE[i0];
        afQ[i1] = afE[i1];
        afQ[i2] = -afE[i2];
    }
}

// LineFace
//   The face case of the line against the box: the line (every m k > 0) reaches face i0
//   (coordinate +extent) first. Inside the face's rectangle it crosses the box (distance 0);
//   otherwise the nearest edge or corner of that face holds the closest point.
void LineFace(int i0, int i1, int i2, float afQ[3], const float afM[3], const float afE[3],
              float& fT, float& fSqr) {
    float afQmE[3];
    float afQpE[3];
    for (int k = 0; k < 3; k++) {
        afQmE[k] = afQ[k] - afE[k];
        afQpE[k] = afQ[k] + afE[k];
    }

    if (afM[i0] * afQpE[i1] >= afM[i1] * afQmE[i0]) {
        if (afM[i0] * afQpE[i2] >= afM[i2] * afQmE[i0]) {
            // The crossing lies within the face.
            const float fInv = 1.0f / afM[i0];
            afQ[i0] = afE[i0];
            afQ[i1] -= afM[i1] * afQmE[i0] * fInv;
            afQ[i2] -= afM[i2] * afQmE[i0] * fInv;
            fT = -afQmE[i0] * fInv;
        } else {
            // Below the face along i2 only: the edge i2 = -e.
            const float fLenSqr = afM[i0] * afM[i0] + afM[i2] * afM[i2];
            const float fTmp =
                fLenSqr * afQpE[i1] - afM[i1] * (afM[i0] * afQmE[i0] + afM[i2] * afQpE[i2]);
            LineFaceEdge(i0, i1, i2, afQ, afM, afE, afQmE, afQpE, fTmp, fLenSqr, fT, fSqr);
        }
        return;
    }

    if (afM[i0] * afQpE[i2] >= afM[i2] * afQmE[i0]) {
        // Below the face along i1 only: the edge i1 = -e.
        const float fLenSqr = afM[i0] * afM[i0] + afM[i1] * afM[i1];
        const float fTmp =
            fLenSqr * afQpE[i2] - afM[i2] * (afM[i0] * afQmE[i0] + afM[i1] * afQpE[i1]);
        LineFaceEdge(i0, i2, i1, afQ, afM, afE, afQmE, afQpE, fTmp, fLenSqr, fT, fSqr);
        return;
    }

    // Below the face along both: the edge of i1, the edge of i2, or their corner.
    float fLenSqr = afM[i0] * afM[i0] + afM[i2] * afM[i2];
    float fTmp = fLenSqr * afQpE[i1] - afM[i1] * (afM[i0] * afQmE[i0] + afM[i2] * afQpE[i2]);
    if (fTmp >= 0.0f) {
        LineFaceEdge(i0, i1, i2, afQ, afM, afE, afQmE, afQpE, fTmp, fLenSqr, fT, fSqr);
        return;
    }
    fLenSqr = afM[i0] * afM[i0] + afM[i1] * afM[i1];
    fTmp = fLenSqr * afQpE[i2] - afM[i2] * (afM[i0] * afQmE[i0] + afM[i1] * afQpE[i1]);
    if (fTmp >= 0.0f) {
        LineFaceEdge(i0, i2, i1, afQ, afM, afE, afQmE, afQpE, fTmp, fLenSqr, fT, fSqr);
        return;
    }
    fLenSqr += afM[i2] * afM[i2];
    const float fDelta = afM[i0] * afQmE[i0] + afM[i1] * afQpE[i1] + afM[i2] * afQpE[i2];
    fT = -fDelta / fLenSqr;
    fSqr += afQmE[i0] * afQmE[i0] + afQpE[i1] * afQpE[i1] + afQpE[i2] * afQpE[i2] + fDelta * fT;
    afQ[i0] = afE[i0];
    afQ[i1] = -afE[i1];
    afQ[i2] = -afE[i2];
}

// LineTwoAxes
//   The line moves along axes i0 and i1 only (m k = 0 for the third axis k).
void LineTwoAxes(int i0, int i1, int k, float afQ[3], const float afM[3], const float afE[3],
                 float& fT, float& fSqr) {
    const float fR0 = afQ[i0] - afE[i0];
    const float fR1 = afQ[i1] - afE[i1];
    if (afM[i1] * fR0 < afM[i0] * fR1) {
        // The face of i1 comes first: the same with the two axes exchanged.
        LineTwoAxes(i1, i0, k, afQ, afM, afE, fT, fSqr);
        return;
    }
    afQ[i0] = afE[i0];
    const float fQpE1 = afQ[i1] + afE[i1];
    const float fDelta = afM[i1] * fR0 - afM[i0] * fQpE1;
    if (fDelta >= 0.0f) {
        const float fInvLenSqr = 1.0f / (afM[i0] * afM[i0] + afM[i1] * afM[i1]);
        fSqr += fDelta * fDelta * fInvLenSqr;
        afQ[i1] = -afE[i1];
        fT = -(afM[i0] * fR0 + afM[i1] * fQpE1) * fInvLenSqr;
    } else {
        const float fInv = 1.0f / afM[i0];
        afQ[i1] -= afM[i1] * fR0 * fInv;
        fT = -fR0 * fInv;
    }
    fSqr += ClampAxis(afQ[k], afE[k]);
}

} // namespace

float SqrDistPointSegment(const NiPoint3& kPoint, const NiSegment& kSegment, float& fT) {
    NiPoint3 kDiff = kPoint - kSegment.m_kOrigin;
    fT = kDiff.Dot(kSegment.m_kDirection);
    if (fT <= 0.0f) {
        fT = 0.0f;
    } else {
        const float fSqrLength = kSegment.m_kDirection.SqrLength();
        if (fT >= fSqrLength) {
            fT = 1.0f;
        } else {
            fT /= fSqrLength;
        }
        kDiff -= fT * kSegment.m_kDirection;
    }
    return kDiff.SqrLength();
}

float SqrDistSegmentSegment(const NiSegment& kSegment0, const NiSegment& kSegment1, float& fS,
                            float& fT) {
    const NiPoint3& kM0 = kSegment0.m_kDirection;
    const NiPoint3& kM1 = kSegment1.m_kDirection;
    const NiPoint3 kDiff = kSegment0.m_kOrigin - kSegment1.m_kOrigin;
    const float fA = kM0.Dot(kM0);
    const float fB = -kM0.Dot(kM1);
    const float fC = kM1.Dot(kM1);
    const float fD = kM0.Dot(kDiff);
    const float fE = -kM1.Dot(kDiff);

    if (NiPoint3::Cross(kM0, kM1).SqrLength() <= PARALLEL_SEGMENTS) {
        if (fA == 0.0f) {
            // Segment 0 is a point: its distance to segment 1.
            fS = 0.0f;
            fT = ParameterFrom(fE, fC);
        } else if (fB <= 0.0f) {
            if (-fD >= fA) {
                fS = 1.0f;
                fT = 0.0f;
            } else if (fD > 0.0f) {
                fS = 0.0f;
                fT = -fB <= fD ? 1.0f : -fD / fB;
            } else {
                fS = -fD / fA;
                fT = 0.0f;
            }
        } else {
            if (fD >= 0.0f) {
                fS = 0.0f;
                fT = 0.0f;
            } else if (-fD < fA) {
                fS = -fD / fA;
                fT = 0.0f;
            } else {
                fS = 1.0f;
                const float fTmp = -(fD + fA);
                fT = fB <= fTmp ? 1.0f : fTmp / fB;
            }
        }
    } else {
        const float fDet = std::fabs(fA * fC - fB * fB);
        fS = fB * fE - fC * fD;
        fT = fB * fD - fA * fE;
        if (fS >= 0.0f && fS <= fDet) {
            if (fT >= 0.0f && fT <= fDet) {
                fS /= fDet;
                fT /= fDet;
            } else if (fT > fDet) {
                fT = 1.0f;
                fS = ParameterFrom(fB + fD, fA);
            } else {
                fT = 0.0f;
                fS = ParameterFrom(fD, fA);
            }
        } else if (fS > fDet) {
            if (fT >= 0.0f && fT <= fDet) {
                fS = 1.0f;
                fT = ParameterFrom(fB + fE, fC);
            } else if (fT > fDet) {
                if (-(fB + fD) <= fA) {
                    fT = 1.0f;
                    fS = ParameterFrom(fB + fD, fA);
                } else {
                    fS = 1.0f;
                    fT = ParameterFrom(fB + fE, fC);
                }
            } else {
                if (-fD < fA) {
                    fT = 0.0f;
                    fS = ParameterFrom(fD, fA);
                } else {
                    fS = 1.0f;
                    fT = ParameterFrom(fB + fE, fC);
                }
            }
        } else {
            if (fT < 0.0f) {
                if (fD < 0.0f) {
                    fT = 0.0f;
                    fS = ParameterFrom(fD, fA);
                } else {
                    fS = 0.0f;
                    fT = ParameterFrom(fE, fC);
                }
            } else if (fT <= fDet) {
                fS = 0.0f;
                fT = ParameterFrom(fE, fC);
            } else if (fB + fD < 0.0f) {
                fT = 1.0f;
                fS = ParameterFrom(fB + fD, fA);
            } else {
                fS = 0.0f;
                fT = fE + fC <= 0.0f ? 1.0f : ParameterFrom(fE, fC);
            }
        }
    }
    return (kSegment0.PointAt(fS) - kSegment1.PointAt(fT)).SqrLength();
}

float SqrDistPointTriangle(const NiPoint3& kPoint, const NiTriangle& kTriangle, float& fS,
                           float& fT) {
    const NiPoint3& kE0 = kTriangle.m_kEdge0;
    const NiPoint3& kE1 = kTriangle.m_kEdge1;
    const NiPoint3 kDiff = kTriangle.m_kOrigin - kPoint;
    const float fA = kE0.Dot(kE0);
    const float fB = kE0.Dot(kE1);
    const float fC = kE1.Dot(kE1);
    const float fD = kE0.Dot(kDiff);
    const float fE = kE1.Dot(kDiff);
    const float fDet = std::fabs(fA * fC - fB * fB);

    if (FlatTriangle(fA, fC, fDet)) {
        return SqrDistPointEdges(kPoint, kTriangle, fS, fT);
    }

    fS = fB * fE - fC * fD;
    fT = fB * fD - fA * fE;
    if (fS + fT <= fDet) {
        if (fS < 0.0f && fT < 0.0f && fD < 0.0f) {
            fT = 0.0f;
            fS = -fD >= fA ? 1.0f : -fD / fA;
        } else if (fS < 0.0f) {
            fS = 0.0f;
            if (fE >= 0.0f) {
                fT = 0.0f;
            } else if (-fE >= fC) {
                fT = 1.0f;
            } else {
                fT = -fE / fC;
            }
        } else if (fT < 0.0f) {
            fT = 0.0f;
            if (fD >= 0.0f) {
                fS = 0.0f;
            } else {
                fS = -fD >= fA ? 1.0f : -fD / fA;
            }
        } else {
            fS /= fDet;
            fT /= fDet;
        }
    } else {
        const float fG = fA - 2.0f * fB + fC;
        if (fS < 0.0f) {
            const float fU = fB + fD;
            const float fV = fC + fE;
            if (fV <= fU) {
                fS = 0.0f;
                if (fV <= 0.0f) {
                    fT = 1.0f;
                } else if (fE >= 0.0f) {
                    fT = 0.0f;
                } else {
                    fT = -fE / fC;
                }
            } else {
                const float fN = fV - fU;
                if (fN < fG) {
                    fS = fN / fG;
                    fT = 1.0f - fS;
                } else {
                    fS = 1.0f;
                    fT = 0.0f;
                }
            }
        } else if (fT < 0.0f) {
            const float fU = fB + fE;
            const float fV = fA + fD;
            if (fV <= fU) {
                fT = 0.0f;
                if (fV <= 0.0f) {
                    fS = 1.0f;
                } else if (fD >= 0.0f) {
                    fS = 0.0f;
                } else {
                    fS = -fD / fA;
                }
            } else {
                const float fN = fV - fU;
                if (fN < fG) {
                    fT = fN / fG;
                    fS = 1.0f - fT;
                } else {
                    fT = 1.0f;
                    fS = 0.0f;
                }
            }
        } else {
            const float fN = (fC + fE) - (fB + fD);
            if (fN <= 0.0f) {
                fS = 0.0f;
                fT = 1.0f;
            } else if (fN < fG) {
                fS = fN / fG;
                fT = 1.0f - fS;
            } else {
                fS = 1.0f;
                fT = 0.0f;
            }
        }
    }
    return (kTriangle.PointAt(fS, fT) - kPoint).SqrLength();
}

float SqrDistPointParallelogram(const NiPoint3& kPoint, const NiPoint3& kOrigin,
                                const NiPoint3& kEdge0, const NiPoint3& kEdge1, float& fS,
                                float& fT) {
    const float fA = kEdge0.Dot(kEdge0);
    const float fB = kEdge0.Dot(kEdge1);
    const float fC = kEdge1.Dot(kEdge1);
    const float fDet = fA * fC - fB * fB;

    // Below the fixed bound the longer edge from the origin stands for the parallelogram. That
    // alone misses the rest of a small parallelogram that still has area (a short segment
    // swept a short way) and the far part of collinear edges that point opposite ways, so it
    // is only the first candidate: the interior (when there is area at the edges' own scale)
    // and the four edges follow, each replacing only when strictly nearer.
    float fBest = FLT_MAX;
    const bool bDegenerate = fDet < DEGENERATE_PARALLELOGRAM;
    if (bDegenerate) {
        if (fA >= fC) {
            fT = 0.0f;
            fBest = SqrDistPointSegment(kPoint, NiSegment(kOrigin, kEdge0), fS);
        } else {
            fS = 0.0f;
            fBest = SqrDistPointSegment(kPoint, NiSegment(kOrigin, kEdge1), fT);
        }
    }

    if (!bDegenerate || !FlatTriangle(fA, fC, fDet)) {
        const NiPoint3 kDiff = kOrigin - kPoint;
        const float fD = kEdge0.Dot(kDiff);
        const float fE = kEdge1.Dot(kDiff);
        const float fInteriorS = (fB * fE - fC * fD) / fDet;
        const float fInteriorT = (fB * fD - fA * fE) / fDet;
        if (fInteriorS >= 0.0f && fInteriorS <= 1.0f && fInteriorT >= 0.0f && fInteriorT <= 1.0f) {
            if ((kOrigin + kEdge0 * fInteriorS + kEdge1 * fInteriorT - kPoint).SqrLength() <
                fBest) {
                fS = fInteriorS;
                fT = fInteriorT;
            }
            return (kOrigin + kEdge0 * fS + kEdge1 * fT - kPoint).SqrLength();
        }
    }

    // The minimum of the convex quadratic lies on the boundary: the nearest of the four edges
    // (t = 0, s = 0, t = 1, s = 1), a later one replacing only when strictly nearer (the first
    // stands unless the longer edge already does).
    float fR;
    float fDist = SqrDistPointSegment(kPoint, NiSegment(kOrigin, kEdge0), fR);
    if (!bDegenerate || fDist < fBest) {
        fBest = fDist;
        fS = fR;
        fT = 0.0f;
    }
    fDist = SqrDistPointSegment(kPoint, NiSegment(kOrigin, kEdge1), fR);
    if (fDist < fBest) {
        fBest = fDist;
        fS = 0.0f;
        fT = fR;
    }
    fDist = SqrDistPointSegment(kPoint, NiSegment(kOrigin + kEdge1, kEdge0), fR);
    if (fDist < fBest) {
        fBest = fDist;
        fS = fR;
        fT = 1.0f;
    }
    fDist = SqrDistPointSegment(kPoint, NiSegment(kOrigin + kEdge0, kEdge1), fR);
    if (fDist < fBest) {
        fS = 1.0f;
        fT = fR;
    }
    return (kOrigin + kEdge0 * fS + kEdge1 * fT - kPoint).SqrLength();
}

float SqrDistSegmentTriangle(const NiSegment& kSegment, const NiTriangle& kTriangle,
                             float& fSegment, float& fS, float& fT) {
    return SqrDistSegmentSurface(Surface::TRIANGLE, kSegment, kTriangle, fSegment, fS, fT);
}

float SqrDistSegmentParallelogram(const NiSegment& kSegment, const NiTriangle& kParallelogram,
                                  float& fSegment, float& fS, float& fT) {
    return SqrDistSegmentSurface(Surface::PARALLELOGRAM, kSegment, kParallelogram, fSegment, fS,
                                 fT);
}

float SqrDistTriangleParallelogram(const NiTriangle& kTriangle, const NiTriangle& kParallelogram,
                                   float& fTriS, float& fTriT, float& fParS, float& fParT) {
    const NiPoint3& kTO = kTriangle.m_kOrigin;
    const NiPoint3& kTE0 = kTriangle.m_kEdge0;
    const NiPoint3& kTE1 = kTriangle.m_kEdge1;
    const NiPoint3& kPO = kParallelogram.m_kOrigin;
    const NiPoint3& kPE0 = kParallelogram.m_kEdge0;
    const NiPoint3& kPE1 = kParallelogram.m_kEdge1;

    // The triangle's edges against the parallelogram; edge parameter r gives (r, 0), (0, r)
    // and (1 - r, r) on the triangle.
    const NiSegment akTriEdges[3] = {NiSegment(kTO, kTE0), NiSegment(kTO, kTE1),
                                     NiSegment(kTO + kTE0, kTE1 - kTE0)};
    float fBest = FLT_MAX;
    for (int i = 0; i < 3; i++) {
        float fR;
        float fS;
        float fT;
        const float fDist = SqrDistSegmentParallelogram(akTriEdges[i], kParallelogram, fR, fS, fT);
        if (i == 0 || fDist < fBest) {
            fBest = fDist;
            fTriS = i == 0 ? fR : (i == 1 ? 0.0f : 1.0f - fR);
            fTriT = i == 0 ? 0.0f : fR;
            fParS = fS;
            fParT = fT;
        }
    }

    // The parallelogram's edges against the triangle; edge parameter r gives (r, 0), (0, r),
    // (r, 1) and (1, r) on the parallelogram.
    const NiSegment akParEdges[4] = {NiSegment(kPO, kPE0), NiSegment(kPO, kPE1),
                                     NiSegment(kPO + kPE1, kPE0), NiSegment(kPO + kPE0, kPE1)};
    const float afS0[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const float afT0[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    const float afDS[4] = {1.0f, 0.0f, 1.0f, 0.0f};
    const float afDT[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    for (int i = 0; i < 4; i++) {
        float fR;
        float fS;
        float fT;
        const float fDist = SqrDistSegmentTriangle(akParEdges[i], kTriangle, fR, fS, fT);
        if (fDist < fBest) {
            fBest = fDist;
            fTriS = fS;
            fTriT = fT;
            fParS = afS0[i] + fR * afDS[i];
            fParT = afT0[i] + fR * afDT[i];
        }
    }
    return fBest;
}

float SqrDistPointBox(const NiPoint3& kPoint, const NiBox& kBox, float afCoord[3]) {
    const NiPoint3 kDiff = kPoint - kBox.m_kCenter;
    float fSqr = 0.0f;
    for (int k = 0; k < 3; k++) {
        afCoord[k] = kDiff.Dot(kBox.m_akAxis[k]);
        fSqr += ClampAxis(afCoord[k], kBox.m_afExtent[k]);
    }
    return fSqr;
}

float SqrDistSegmentBox(const NiSegment& kSegment, const NiBox& kBox, float& fSegment,
                        float afCoord[3]) {
    // The line in box coordinates, reflected so that it runs towards +extent on every axis.
    const NiPoint3 kDiff = kSegment.m_kOrigin - kBox.m_kCenter;
    float afQ[3];
    float afM[3];
    bool abReflect[3];
    for (int k = 0; k < 3; k++) {
        afQ[k] = kDiff.Dot(kBox.m_akAxis[k]);
        afM[k] = kSegment.m_kDirection.Dot(kBox.m_akAxis[k]);
        abReflect[k] = afM[k] < 0.0f;
        if (abReflect[k]) {
            afQ[k] = -afQ[k];
            afM[k] = -afM[k];
        }
    }
    const float* afE = kBox.m_afExtent;

    float fT = 0.0f;
    float fSqr = 0.0f;
    const bool bPos0 = afM[0] > 0.0f;
    const bool bPos1 = afM[1] > 0.0f;
    const bool bPos2 = afM[2] > 0.0f;
    const int iPositive = int(bPos0) + int(bPos1) + int(bPos2);
    if (iPositive == 3) {
        const float afQmE[3] = {afQ[0] - afE[0], afQ[1] - afE[1], afQ[2] - afE[2]};
        if (afM[1] * afQmE[0] >= afM[0] * afQmE[1]) {
            if (afM[2] * afQmE[0] >= afM[0] * afQmE[2]) {
                LineFace(0, 1, 2, afQ, afM, afE, fT, fSqr);
            } else {
                LineFace(2, 0, 1, afQ, afM, afE, fT, fSqr);
            }
        } else if (afM[2] * afQmE[1] >= afM[1] * afQmE[2]) {
            LineFace(1, 2, 0, afQ, afM, afE, fT, fSqr);
        } else {
            LineFace(2, 0, 1, afQ, afM, afE, fT, fSqr);
        }
    } else if (iPositive == 2) {
        if (!bPos2) {
            LineTwoAxes(0, 1, 2, afQ, afM, afE, fT, fSqr);
        } else if (!bPos1) {
            LineTwoAxes(0, 2, 1, afQ, afM, afE, fT, fSqr);
        } else {
            LineTwoAxes(1, 2, 0, afQ, afM, afE, fT, fSqr);
        }
    } else if (iPositive == 1) {
        const int i = bPos0 ? 0 : (bPos1 ? 1 : 2);
        fT = (afE[i] - afQ[i]) / afM[i];
        afQ[i] = afE[i];
        for (int k = 0; k < 3; k++) {
            if (k != i) {
                fSqr += ClampAxis(afQ[k], afE[k]);
            }
        }
    } else {
        for (int k = 0; k < 3; k++) {
            fSqr += ClampAxis(afQ[k], afE[k]);
        }
    }

    if (!(fT > 0.0f)) {
        fSegment = 0.0f;
        return SqrDistPointBox(kSegment.m_kOrigin, kBox, afCoord);
    }
    if (fT >= 1.0f) {
        fSegment = 1.0f;
        return SqrDistPointBox(kSegment.m_kOrigin + kSegment.m_kDirection, kBox, afCoord);
    }
    fSegment = fT;
    for (int k = 0; k < 3; k++) {
        afCoord[k] = abReflect[k] ? -afQ[k] : afQ[k];
    }
    return fSqr > 0.0f ? fSqr : 0.0f;
}
