/*
 * Implements quaternion rotation maths: conversion to and from angle-axis and matrix form,
 * logarithm and exponential, interpolation, and streaming. The interpolation path runs through two
 * inlined helpers: Squad nests three SlerpApprox calls, and each ends in FastNormalized, so no
 * square root or sine is taken there. Intermediate prepares Squad's control points with Log and
 * Exp. Most of the formulas assume unit quaternions and do not check for them. Components go to
 * and from streams in the order w, x, y, z.
 */
#include "engine/core/math/NiQuaternion.h"

#include <cmath>
#include <initializer_list>

#include "engine/core/math/NiMath.h"
#include "engine/core/math/NiMathStrings.h"
#include "engine/core/math/NiMatrix3.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// FastNormalize's estimate of 1/sqrt(s) is the tangent line at s = 0.959066 of the curve
// 1.000311/sqrt(s): k0 = 1.000311/sqrt(0.959066), k1 = -0.5·1.000311/(sqrt(0.959066)·0.959066).
constexpr float FAST_NORMALIZE_CENTRE = 0.959066f;
constexpr float FAST_NORMALIZE_K0 = 1.0214351457600153f;
constexpr float FAST_NORMALIZE_K1 = -0.5325155650184739f;

// Below these squared lengths one estimate is too rough and the correction is applied again.
constexpr float FAST_NORMALIZE_ONCE = 0.915212f;
constexpr float FAST_NORMALIZE_TWICE = 0.6521197f;

// The slerp approximation's constants.
constexpr float SLERP_COSINE_FACTOR = 0.8227969f;
constexpr float SLERP_CORRECTION = 0.5854922f;

// Where |sin| falls below this, Log and Exp take the factor as 1 rather than divide.
constexpr float SINE_EPSILON = 0.001f;

// FastNormalized
//   kQ scaled by FastNormalize's estimate of 1 / length; inlined into Slerp and Squad.
[[gnu::always_inline]] inline NiQuaternion FastNormalized(const NiQuaternion& kQ) {
    // The estimate suits squared lengths near 1 or below. The tangent line reaches zero at about
    // 2.88, so longer inputs are outside its range. A zero quaternion stays zero because the
    // factor is finite.
    const float fSqrLength = kQ.w * kQ.w + kQ.x * kQ.x + kQ.y * kQ.y + kQ.z * kQ.z;
    float fFactor = FAST_NORMALIZE_K0 + FAST_NORMALIZE_K1 * (fSqrLength - FAST_NORMALIZE_CENTRE);
    // Each refinement estimates the length left after the current factor and multiplies that in.
    // For a squared length of 0.25 the exact factor is 2, and the passes give about 1.399, 1.779
    // and 1.976.
    if (fSqrLength < FAST_NORMALIZE_ONCE) {
        fFactor *= FAST_NORMALIZE_K0 +
                   FAST_NORMALIZE_K1 * (fFactor * fFactor * fSqrLength - FAST_NORMALIZE_CENTRE);
        if (fSqrLength < FAST_NORMALIZE_TWICE) {
            fFactor *= FAST_NORMALIZE_K0 +
                       FAST_NORMALIZE_K1 * (fFactor * fFactor * fSqrLength - FAST_NORMALIZE_CENTRE);
        }
    }
    return NiQuaternion(kQ.w * fFactor, kQ.x * fFactor, kQ.y * fFactor, kQ.z * fFactor);
}

// SlerpApprox
//   Slerp's body, inlined into Slerp and three times into Squad so that Squad's quaternions stay
//   in registers between its interpolations. A cubic correction of
//   the linear parameter stands in for the sines of true slerp; it is applied from the nearer
//   end so that the result is symmetric about t = 0.5.
[[gnu::always_inline]] inline NiQuaternion SlerpApprox(float fT, const NiQuaternion& kP,
                                                       const NiQuaternion& kQ) {
    const float fCos = NiQuaternion::Dot(kP, kQ);
    // The correction grows as the inputs move apart: fKK is about 0.018 for a cosine of 1 and
    // 0.585 for a cosine of 0.
    const float fK = 1.0f - SLERP_COSINE_FACTOR * fCos;
    const float fKK = SLERP_CORRECTION * fK * fK;
    float fTPrime;
    // The cubic equals (2t - 1)(t - 1), so it vanishes at 0.5 and the two branches meet there.
    // With a cosine of 0, t = 0.25 becomes about 0.305 and t = 0.75 becomes about 0.695.
    if (fT > 0.5f) {
        const float fU = 1.0f - fT;
        fTPrime = 1.0f - fU * (1.0f + fKK * ((2.0f * fU - 3.0f) * fU + 1.0f));
    } else {
        fTPrime = fT * (1.0f + fKK * ((2.0f * fT - 3.0f) * fT + 1.0f));
    }
    // The straight blend cuts inside the unit sphere, so its result is shorter than 1 for distinct
    // unit inputs and has to be scaled back.
    return FastNormalized(kP + (kQ - kP).Scale(fTPrime));
}

} // namespace

void NiQuaternion::Normalize() {
    const float fRecip = 1.0f / std::sqrt(w * w + x * x + y * y + z * z);
    w *= fRecip;
    x *= fRecip;
    y *= fRecip;
    z *= fRecip;
}

void NiQuaternion::FastNormalize() {
    *this = FastNormalized(*this);
}

// The half angle is used because a quaternion acts twice in a rotation: 90 degrees about z gives w
// = z = 0.7071. The result has unit length only if kAxis has.
void NiQuaternion::FromAngleAxis(float fAngle, const NiPoint3& kAxis) {
    const float fHalf = fAngle * 0.5f;
    const float fSin = std::sin(fHalf);
    w = std::cos(fHalf);
    x = fSin * kAxis.x;
    y = fSin * kAxis.y;
    z = fSin * kAxis.z;
}

void NiQuaternion::ToAngleAxis(float& fAngle, NiPoint3& kAxis) const {
    const float fLength = std::sqrt(x * x + y * y + z * z);
    // This test comes before the division by fLength. A vector part this short has no dependable
    // direction.
    if (fLength < SINE_EPSILON) {
        fAngle = 0.0f;
        kAxis = NiPoint3::ZERO;
        return;
    }
    fAngle = 2.0f * NiACos(w);
    const float fRecip = 1.0f / fLength;
    kAxis = NiPoint3(x * fRecip, y * fRecip, z * fRecip);
}

// Solves for one component from the diagonal, then gets the other three from sums or differences
// of mirrored off-diagonal entries. The matrix must be a pure rotation, without scale.
void NiQuaternion::FromRotation(const NiMatrix3& kRotation) {
    const float fTrace =
        kRotation.GetEntry(0, 0) + kRotation.GetEntry(1, 1) + kRotation.GetEntry(2, 2);
    if (fTrace > 0.0f) {
        // For a rotation, trace + 1 is 4w², so fRoot is 2w and fF is 1 / (4w). The positive trace
        // keeps fRoot above 1. The identity has trace 3, which gives fRoot = 2 and w = 1.
        const float fRoot = std::sqrt(fTrace + 1.0f);
        const float fF = 0.5f / fRoot;
        w = 0.5f * fRoot;
        x = (kRotation.GetEntry(2, 1) - kRotation.GetEntry(1, 2)) * fF;
        y = (kRotation.GetEntry(0, 2) - kRotation.GetEntry(2, 0)) * fF;
        z = (kRotation.GetEntry(1, 0) - kRotation.GetEntry(0, 1)) * fF;
        return;
    }

    // Build from the largest diagonal element, the best-conditioned of the three roots.
    unsigned int i = 0;
    if (kRotation.GetEntry(1, 1) > kRotation.GetEntry(0, 0)) {
        i = 1;
    }
    if (kRotation.GetEntry(2, 2) > kRotation.GetEntry(i, i)) {
        i = 2;
    }
    // i, j and k stay in cyclic order, which keeps the sign of w below consistent with the first
    // branch.
    const unsigned int j = (i + 1) % 3;
    const unsigned int k = (j + 1) % 3;
    // This is twice the magnitude of component i, and at least 1 for a rotation whose trace is not
    // positive. A half turn about x has diagonal (1, -1, -1), so fRoot = 2, x = 1 and w = 0.
    const float fRoot = std::sqrt(kRotation.GetEntry(i, i) - kRotation.GetEntry(j, j) -
                                  kRotation.GetEntry(k, k) + 1.0f);
    const float fF = 0.5f / fRoot;
    float* apfVector[3] = {&x, &y, &z};
    *apfVector[i] = 0.5f * fRoot;
    w = (kRotation.GetEntry(k, j) - kRotation.GetEntry(j, k)) * fF;
    *apfVector[j] = (kRotation.GetEntry(i, j) + kRotation.GetEntry(j, i)) * fF;
    *apfVector[k] = (kRotation.GetEntry(i, k) + kRotation.GetEntry(k, i)) * fF;
}

void NiQuaternion::ToRotation(NiMatrix3& kRotation) const {
    const float fTx = 2.0f * x;
    const float fTy = 2.0f * y;
    const float fTz = 2.0f * z;
    const float fTwx = fTx * w;
    const float fTwy = fTy * w;
    const float fTwz = fTz * w;
    const float fTxx = fTx * x;
    const float fTxy = fTy * x;
    const float fTxz = fTz * x;
    const float fTyy = fTy * y;
    const float fTyz = fTz * y;
    const float fTzz = fTz * z;
    kRotation =
        NiMatrix3(1.0f - (fTyy + fTzz), fTxy - fTwz, fTxz + fTwy, fTxy + fTwz, 1.0f - (fTxx + fTzz),
                  fTyz - fTwx, fTxz - fTwy, fTyz + fTwx, 1.0f - (fTxx + fTyy));
}

// For a unit quaternion the vector part has length sin(angle), so the factor turns it into axis
// times half the rotation angle. Exp reverses this.
NiQuaternion NiQuaternion::Log() const {
    const float fAngle = NiACos(w);
    const float fSin = std::sin(fAngle);
    const float fFactor = std::fabs(fSin) >= SINE_EPSILON ? fAngle / fSin : 1.0f;
    return NiQuaternion(0.0f, fFactor * x, fFactor * y, fFactor * z);
}

NiQuaternion NiQuaternion::Exp() const {
    const float fAngle = std::sqrt(x * x + y * y + z * z);
    const float fSin = std::sin(fAngle);
    // A zero vector has sine 0 and takes the factor 1, which avoids 0 / 0 and yields the identity.
    const float fFactor = std::fabs(fSin) >= SINE_EPSILON ? fSin / fAngle : 1.0f;
    return NiQuaternion(std::cos(fAngle), fFactor * x, fFactor * y, fFactor * z);
}

NiQuaternion NiQuaternion::Slerp(float fT, const NiQuaternion& kP, const NiQuaternion& kQ) {
    return SlerpApprox(fT, kP, kQ);
}

NiQuaternion NiQuaternion::Squad(float fT, const NiQuaternion& kP, const NiQuaternion& kA,
                                 const NiQuaternion& kB, const NiQuaternion& kQ) {
    // The outer parameter is 0 at both ends and peaks at 0.5 for t = 0.5. The curve therefore
    // starts at kP and ends at kQ, while kA and kB only bend it in between.
    return SlerpApprox(2.0f * fT * (1.0f - fT), SlerpApprox(fT, kP, kQ), SlerpApprox(fT, kA, kB));
}

NiQuaternion NiQuaternion::Intermediate(const NiQuaternion& kQ0, const NiQuaternion& kQ1,
                                        const NiQuaternion& kQ2) {
    // UnitInverse is a true inverse only for unit length, so kQ1 must be normalised.
    const NiQuaternion kInverse = UnitInverse(kQ1);
    const NiQuaternion kSum = (kInverse * kQ2).Log() + (kInverse * kQ0).Log();
    // When the neighbours lie symmetrically about kQ1 their logarithms cancel, Exp gives the
    // identity and the control point is kQ1 itself.
    return kQ1 * kSum.Scale(-0.25f).Exp();
}

void NiQuaternion::SnapToZero() {
    for (float* pfValue : {&x, &y, &z, &w}) {
        // NaN fails the magnitude test and is kept, and a negative zero is left as it is by the
        // first test.
        if (*pfValue != 0.0f && std::fabs(*pfValue) <= NI_SNAP_EPSILON) {
            *pfValue = 0.0f;
        }
    }
}

char* NiQuaternion::DebugString(const char* pcLabel) const {
    // The 128 extra characters leave ample room: the fixed text and four %g floats need fewer than
    // 70.
    return NiMakeSizedString(NiLabelLength(pcLabel) + 128, "%s: (w=%g,x=%g,y=%g,z=%g)",
                             NiLabelText(pcLabel), static_cast<double>(w), static_cast<double>(x),
                             static_cast<double>(y), static_cast<double>(z));
}

// The read order must match SaveBinary. Nothing is normalised here.
void NiQuaternion::LoadBinary(NiObjectStream& kStream) {
    kStream.LoadBinary(w);
    kStream.LoadBinary(x);
    kStream.LoadBinary(y);
    kStream.LoadBinary(z);
}

void NiQuaternion::SaveBinary(NiObjectStream& kStream) {
    // This changes the object itself, so the values in memory equal the ones written, and it is
    // why the method is not const.
    SnapToZero();
    kStream.SaveBinary(w);
    kStream.SaveBinary(x);
    kStream.SaveBinary(y);
    kStream.SaveBinary(z);
}
