#include "engine/core/math/NiMatrix3.h"

#include <cmath>

#include "engine/core/math/NiMath.h"
#include "engine/core/math/NiMathStrings.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// A determinant this small counts as singular.
constexpr float SINGULAR_DETERMINANT = 1e-6f;

// A squared residual |M × axis - axis|² this large rejects a half-turn axis candidate.
constexpr float AXIS_RESIDUAL = 1e-6f;

// Below this |a02| the matrix is already tridiagonal and needs no reflection.
constexpr float TRIDIAGONAL_THRESHOLD = 1e-8f;

// Whether fOff is too small to change the float sum fScale (|d_i| + |d_i+1|) of its neighbours.
bool IsNegligible(float fOff, float fScale) {
    return std::fabs(fOff) + fScale == fScale;
}

// Diagonalises the symmetric block (d_i, d_j; e) with the smaller of the two Jacobi rotations, so
// a block that is already diagonal stays as it is, and turns columns i and j of kQ with it.
void SolveBlock(float afD[3], float& fE, unsigned int uiI, unsigned int uiJ, NiMatrix3& kQ) {
    if (fE == 0.0f) {
        return;
    }
    const float fTheta = (afD[uiJ] - afD[uiI]) / (2.0f * fE);
    const float fT = std::copysign(1.0f, fTheta) / (std::fabs(fTheta) + std::hypot(fTheta, 1.0f));
    const float fC = 1.0f / std::sqrt(fT * fT + 1.0f);
    const float fS = fT * fC;
    afD[uiI] -= fT * fE;
    afD[uiJ] += fT * fE;
    fE = 0.0f;
    for (unsigned int uiRow = 0; uiRow < 3; uiRow++) {
        const float fG = kQ.GetEntry(uiRow, uiI);
        const float fH = kQ.GetEntry(uiRow, uiJ);
        kQ.SetEntry(uiRow, uiI, fC * fG - fS * fH);
        kQ.SetEntry(uiRow, uiJ, fS * fG + fC * fH);
    }
}

// One implicit-shift QL step on the whole tridiagonal (d0, d1, d2; e0, e1), the plane rotations
// accumulated into the columns of kQ.
void QLStep(float afD[3], float afE[3], NiMatrix3& kQ) {
    float fG = (afD[1] - afD[0]) / (2.0f * afE[0]);
    float fR = std::hypot(fG, 1.0f);
    fG = afD[2] - afD[0] + afE[0] / (fG + std::copysign(fR, fG));
    float fS = 1.0f;
    float fC = 1.0f;
    float fP = 0.0f;
    for (int i = 1; i >= 0; i--) {
        const unsigned int uiI = static_cast<unsigned int>(i);
        const float fF = fS * afE[uiI];
        const float fB = fC * afE[uiI];
        fR = std::hypot(fF, fG);
        afE[uiI + 1] = fR;
        if (fR == 0.0f) {
            // The rotation underflowed: deflate and let the next sweep take the smaller block.
            afD[uiI + 1] -= fP;
            afE[2] = 0.0f;
            return;
        }
        fS = fF / fR;
        fC = fG / fR;
        fG = afD[uiI + 1] - fP;
        fR = (afD[uiI] - fG) * fS + 2.0f * fC * fB;
        fP = fS * fR;
        afD[uiI + 1] = fG + fP;
        fG = fC * fR - fB;
        for (unsigned int uiRow = 0; uiRow < 3; uiRow++) {
            const float fH = kQ.GetEntry(uiRow, uiI + 1);
            const float fK = kQ.GetEntry(uiRow, uiI);
            kQ.SetEntry(uiRow, uiI + 1, fS * fK + fC * fH);
            kQ.SetEntry(uiRow, uiI, fC * fK - fS * fH);
        }
    }
    afD[0] -= fP;
    afE[0] = fG;
    afE[2] = 0.0f;
}

} // namespace

void NiMatrix3::MakeIdentity() {
    *this = IDENTITY;
}

void NiMatrix3::MakeDiagonal(float fD0, float fD1, float fD2) {
    *this = NiMatrix3(fD0, 0.0f, 0.0f, 0.0f, fD1, 0.0f, 0.0f, 0.0f, fD2);
}

void NiMatrix3::MakeYRotation(float fAngle) {
    const float fC = std::cos(fAngle);
    const float fS = std::sin(fAngle);
    *this = NiMatrix3(fC, 0.0f, -fS, 0.0f, 1.0f, 0.0f, fS, 0.0f, fC);
}

void NiMatrix3::MakeZRotation(float fAngle) {
    const float fC = std::cos(fAngle);
    const float fS = std::sin(fAngle);
    *this = NiMatrix3(fC, fS, 0.0f, -fS, fC, 0.0f, 0.0f, 0.0f, 1.0f);
}

void NiMatrix3::MakeRotation(float fAngle, float fX, float fY, float fZ) {
    const float fC = std::cos(fAngle);
    const float fS = std::sin(fAngle);
    const float fT = 1.0f - fC;
    *this = NiMatrix3(fX * fX * fT + fC, fX * fY * fT + fZ * fS, fX * fZ * fT - fY * fS,
                      fX * fY * fT - fZ * fS, fY * fY * fT + fC, fY * fZ * fT + fX * fS,
                      fX * fZ * fT + fY * fS, fY * fZ * fT - fX * fS, fZ * fZ * fT + fC);
}

void NiMatrix3::MakeRotation(float fAngle, const NiPoint3& kAxis) {
    MakeRotation(fAngle, kAxis.x, kAxis.y, kAxis.z);
}

void NiMatrix3::FromColumns(const NiPoint3& kCol0, const NiPoint3& kCol1, const NiPoint3& kCol2) {
    SetCol(0, kCol0);
    SetCol(1, kCol1);
    SetCol(2, kCol2);
}

NiMatrix3 NiMatrix3::ScaledBy(float fScale) const {
    NiMatrix3 kScaled;
    for (unsigned int ui = 0; ui < 9; ui++) {
        kScaled.m_afEntry[ui] = m_afEntry[ui] * fScale;
    }
    return kScaled;
}

NiMatrix3 NiMatrix3::operator+(const NiMatrix3& kMatrix) const {
    NiMatrix3 kSum;
    for (unsigned int ui = 0; ui < 9; ui++) {
        kSum.m_afEntry[ui] = m_afEntry[ui] + kMatrix.m_afEntry[ui];
    }
    return kSum;
}

NiMatrix3 NiMatrix3::operator-(const NiMatrix3& kMatrix) const {
    NiMatrix3 kDifference;
    for (unsigned int ui = 0; ui < 9; ui++) {
        kDifference.m_afEntry[ui] = m_afEntry[ui] - kMatrix.m_afEntry[ui];
    }
    return kDifference;
}

bool NiMatrix3::operator==(const NiMatrix3& kMatrix) const {
    for (unsigned int ui = 0; ui < 9; ui++) {
        if (m_afEntry[ui] != kMatrix.m_afEntry[ui]) {
            return false;
        }
    }
    return true;
}

NiMatrix3 NiMatrix3::TransposeTimes(const NiMatrix3& kMatrix) const {
    NiMatrix3 kProduct;
    for (unsigned int uiRow = 0; uiRow < 3; uiRow++) {
        for (unsigned int uiCol = 0; uiCol < 3; uiCol++) {
            kProduct.SetEntry(uiRow, uiCol, GetCol(uiRow).Dot(kMatrix.GetCol(uiCol)));
        }
    }
    return kProduct;
}

NiMatrix3 NiMatrix3::Transpose() const {
    NiMatrix3 kTranspose;
    for (unsigned int uiRow = 0; uiRow < 3; uiRow++) {
        for (unsigned int uiCol = 0; uiCol < 3; uiCol++) {
            kTranspose.SetEntry(uiCol, uiRow, GetEntry(uiRow, uiCol));
        }
    }
    return kTranspose;
}

bool NiMatrix3::Inverse(NiMatrix3& kInverse) const {
    const float* m = m_afEntry;
    float* o = kInverse.m_afEntry;
    // The adjugate first; its first column and the first row give the determinant.
    o[0] = m[4] * m[8] - m[7] * m[5];
    o[1] = m[7] * m[2] - m[8] * m[1];
    o[2] = m[5] * m[1] - m[4] * m[2];
    o[3] = m[5] * m[6] - m[8] * m[3];
    o[4] = m[0] * m[8] - m[6] * m[2];
    o[5] = m[3] * m[2] - m[5] * m[0];
    o[6] = m[7] * m[3] - m[4] * m[6];
    o[7] = m[6] * m[1] - m[7] * m[0];
    o[8] = m[4] * m[0] - m[3] * m[1];
    const float fDet = m[0] * o[0] + m[2] * o[6] + m[1] * o[3];
    if (std::fabs(fDet) <= SINGULAR_DETERMINANT) {
        return false;
    }
    const float fInvDet = 1.0f / fDet;
    for (unsigned int ui = 0; ui < 9; ui++) {
        o[ui] *= fInvDet;
    }
    return true;
}

NiMatrix3 NiMatrix3::Inverse() const {
    NiMatrix3 kInverse;
    if (!Inverse(kInverse)) {
        return ZERO;
    }
    return kInverse;
}

void NiMatrix3::ExtractAngleAndAxis(float& fAngle, float& fX, float& fY, float& fZ) const {
    const float fTrace = GetEntry(0, 0) + GetEntry(1, 1) + GetEntry(2, 2);
    fAngle = NiACos((fTrace - 1.0f) * 0.5f);

    NiPoint3 kAxis(GetEntry(1, 2) - GetEntry(2, 1), GetEntry(2, 0) - GetEntry(0, 2),
                   GetEntry(0, 1) - GetEntry(1, 0));
    const float fLength = kAxis.Length();
    if (fLength > NI_NORMALIZE_EPSILON) {
        kAxis *= 1.0f / fLength;
    } else if (fAngle <= 1.0f) {
        // No rotation: any axis serves.
        kAxis = NiPoint3::UNIT_X;
    } else {
        // A half turn: the diagonal gives the axis up to the signs of its components, which
        // are found by testing the candidates against M × axis = axis. Rounding can push a
        // diagonal element a hair below -1, hence the clamp.
        kAxis = NiPoint3(std::sqrt(std::fmax((GetEntry(0, 0) + 1.0f) * 0.5f, 0.0f)),
                         std::sqrt(std::fmax((GetEntry(1, 1) + 1.0f) * 0.5f, 0.0f)),
                         std::sqrt(std::fmax((GetEntry(2, 2) + 1.0f) * 0.5f, 0.0f)));
        const auto Residual = [this](const NiPoint3& kCandidate) {
            return (TimesPoint(kCandidate) - kCandidate).SqrLength();
        };
        if (Residual(kAxis) >= AXIS_RESIDUAL) {
            kAxis.z = -kAxis.z;
            if (Residual(kAxis) >= AXIS_RESIDUAL) {
                kAxis.y = -kAxis.y;
                if (Residual(kAxis) >= AXIS_RESIDUAL) {
                    // The last sign pattern, (x, -y, z), is the one left.
                    kAxis.z = -kAxis.z;
                }
            }
        }
    }
    fX = kAxis.x;
    fY = kAxis.y;
    fZ = kAxis.z;
}

void NiMatrix3::EigenSolve(float afValues[3], NiMatrix3& kVectors) const {
    const NiMatrix3& kA = *this;
    float afD[3];
    float afE[3];
    NiMatrix3 kQ = IDENTITY;
    bool bReflected = false;

    // Householder reduction to tridiagonal form; one reflection in the (1, 2) plane suffices.
    afD[0] = kA.GetEntry(0, 0);
    if (std::fabs(kA.GetEntry(0, 2)) < TRIDIAGONAL_THRESHOLD) {
        afD[1] = kA.GetEntry(1, 1);
        afD[2] = kA.GetEntry(2, 2);
        afE[0] = kA.GetEntry(0, 1);
        afE[1] = kA.GetEntry(1, 2);
    } else {
        const float fA01 = kA.GetEntry(0, 1);
        const float fA02 = kA.GetEntry(0, 2);
        const float fA11 = kA.GetEntry(1, 1);
        const float fA12 = kA.GetEntry(1, 2);
        const float fA22 = kA.GetEntry(2, 2);
        const float fL = std::sqrt(fA01 * fA01 + fA02 * fA02);
        const float fB = fA01 / fL;
        const float fC = fA02 / fL;
        const float fQ = 2.0f * fA12 * fB + (fA22 - fA11) * fC;
        afD[1] = fA11 + fQ * fC;
        afD[2] = fA22 - fQ * fC;
        afE[0] = fL;
        afE[1] = fA12 - fQ * fB;
        kQ = NiMatrix3(1.0f, 0.0f, 0.0f, 0.0f, fB, fC, 0.0f, fC, -fB);
        bReflected = true;
    }
    afE[2] = 0.0f;

    for (unsigned int uiSweep = 0; uiSweep < 32; uiSweep++) {
        if (IsNegligible(afE[0], std::fabs(afD[0]) + std::fabs(afD[1]))) {
            afE[0] = 0.0f;
            SolveBlock(afD, afE[1], 1, 2, kQ);
            break;
        }
        if (IsNegligible(afE[1], std::fabs(afD[1]) + std::fabs(afD[2]))) {
            afE[1] = 0.0f;
            SolveBlock(afD, afE[0], 0, 1, kQ);
            break;
        }
        QLStep(afD, afE, kQ);
    }

    afValues[0] = afD[0];
    afValues[1] = afD[1];
    afValues[2] = afD[2];
    kVectors = kQ.Transpose();
    if (bReflected) {
        // The reflection left the frame left-handed; turning the third vector rights it.
        kVectors.SetEntry(2, 0, -kVectors.GetEntry(2, 0));
        kVectors.SetEntry(2, 1, -kVectors.GetEntry(2, 1));
        kVectors.SetEntry(2, 2, -kVectors.GetEntry(2, 2));
    }
}

void NiMatrix3::SnapToZero() {
    for (float& fEntry : m_afEntry) {
        if (fEntry != 0.0f && std::fabs(fEntry) <= NI_SNAP_EPSILON) {
            fEntry = 0.0f;
        }
    }
}

char* NiMatrix3::DebugString(const char* pcLabel) const {
    const float* m = m_afEntry;
    return NiMakeSizedString(
        NiLabelLength(pcLabel) + 128, "%s = ((%g,%g,%g),(%g,%g,%g),(%g,%g,%g))",
        NiLabelText(pcLabel), static_cast<double>(m[0]), static_cast<double>(m[1]),
        static_cast<double>(m[2]), static_cast<double>(m[3]), static_cast<double>(m[4]),
        static_cast<double>(m[5]), static_cast<double>(m[6]), static_cast<double>(m[7]),
        static_cast<double>(m[8]));
}

void NiMatrix3::LoadBinary(NiObjectStream& kStream) {
    kStream.LoadBinary(m_afEntry, 9);
}

void NiMatrix3::SaveBinary(NiObjectStream& kStream) {
    // Rounding leaves rotations with elements a hair off zero; files get exact zeros.
    SnapToZero();
    kStream.SaveBinary(m_afEntry, 9);
}
