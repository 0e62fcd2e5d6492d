#include "engine/animation/NiBSplineBasis.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float ONE_THIRD = 0.33333334f;

// ClampParameter
//   fTime clamped to [0, 1]; 0 for NaN.
float ClampParameter(float fTime) {
    if (!(fTime > 0.0f)) {
        return 0.0f;
    }
    return fTime < 1.0f ? fTime : 1.0f;
}

// EndFactor
//   The reciprocal of a knot span of 1, 2 or 3 intervals (1, 1/2, 1/3).
float EndFactor(std::int32_t iSpan) {
    return iSpan <= 1 ? 1.0f : (iSpan == 2 ? 0.5f : ONE_THIRD);
}

} // namespace

void NiBSplineBasis::SetNumControlPoints(std::int32_t iPointCount) {
    m_iPointCount = iPointCount;
    m_fLastTime = -1.0f;
    m_iLastMin = 0;
    m_iLastMax = 3;
}

bool NiBSplineBasis::Compute(float fTime, std::int32_t& iMin, std::int32_t& iMax) {
    if (!IsValid()) {
        m_afValue[0] = m_afValue[1] = m_afValue[2] = m_afValue[3] = 0.0f;
        iMin = 0;
        iMax = -1;
        return false;
    }
    const float fT = ClampParameter(fTime);
    if (fT == m_fLastTime) {
        iMin = m_iLastMin;
        iMax = m_iLastMax;
        return true;
    }
    m_fLastTime = fT;

    const std::int32_t iLast = m_iPointCount - 1;
    const float fU = static_cast<float>(m_iPointCount - 3) * fT;
    std::int64_t iIntervalEnd = iLast;
    if (fT < 1.0f) {
        // Rounding of a large n times a parameter just below 1 can reach n - 3: the last
        // interval holds it.
        iIntervalEnd = std::min<std::int64_t>(static_cast<std::int64_t>(fU) + 3, iLast);
    }
    m_iLastMax = static_cast<std::int32_t>(iIntervalEnd);
    m_iLastMin = m_iLastMax - 3;
    iMin = m_iLastMin;
    iMax = m_iLastMax;

    const float fS = std::clamp(fU - static_cast<float>(m_iLastMin), 0.0f, 1.0f);
    ComputeValues(m_iLastMin, fS);
    return true;
}

void NiBSplineBasis::ComputeValues(std::int32_t iMin, float fS) {
    const float fR = 1.0f - fS;
    const float fS2 = fS * fS;
    const float fS3 = fS2 * fS;
    const float fR2 = fR * fR;
    const float fR3 = fR2 * fR;
    float* pfB = m_afValue;

    if (m_iPointCount == 4) {
        // One segment: the Bernstein polynomials.
        pfB[0] = fR3;
        pfB[1] = 3.0f * fS * fR2;
        pfB[2] = 3.0f * fS2 * fR;
        pfB[3] = fS3;
        return;
    }
    if (m_iPointCount == 5) {
        if (iMin == 0) {
            pfB[0] = fR3;
            pfB[1] = 0.25f * fS * (7.0f * fS2 - 18.0f * fS + 12.0f);
            pfB[2] = 0.5f * fS2 * (3.0f - 2.0f * fS);
            pfB[3] = 0.25f * fS3;
        } else {
            pfB[0] = 0.25f * fR3;
            pfB[1] = 0.5f * fR2 * (2.0f * fS + 1.0f);
            pfB[2] = 0.25f * fR * (7.0f * fS2 + 4.0f * fS + 1.0f);
            pfB[3] = fS3;
        }
        return;
    }
    if (m_iPointCount == 6) {
        constexpr float ONE_TWELFTH = 1.0f / 12.0f;
        constexpr float ONE_SIXTH = 1.0f / 6.0f;
        if (iMin == 0) {
            pfB[0] = fR3;
            pfB[1] = 0.25f * fS * (7.0f * fS2 - 18.0f * fS + 12.0f);
            pfB[2] = ONE_TWELFTH * fS2 * (18.0f - 11.0f * fS);
            pfB[3] = ONE_SIXTH * fS3;
        } else if (iMin == 1) {
            pfB[0] = 0.25f * fR3;
            pfB[1] = ONE_TWELFTH * (7.0f * fS3 - 15.0f * fS2 + 3.0f * fS + 7.0f);
            pfB[2] = ONE_TWELFTH * (-7.0f * fS3 + 6.0f * fS2 + 6.0f * fS + 2.0f);
            pfB[3] = 0.25f * fS3;
        } else {
            pfB[0] = ONE_SIXTH * fR3;
            pfB[1] = ONE_TWELFTH * fR2 * (11.0f * fS + 7.0f);
            pfB[2] = 0.25f * fR * (7.0f * fS2 + 4.0f * fS + 1.0f);
            pfB[3] = fS3;
        }
        return;
    }

    // From 7 control points no knot span of the four values touches both clamped ends, so each
    // span is 1, 2 or 3 intervals by the distance of the interval from the nearer end. These are
    // the Cox-de Boor products written out: fA and fB weigh the quadratic level, fC, fD and fE
    // the cubic one; the offsets are the distances from u to the span ends.
    const std::int32_t iFromEnd = m_iPointCount - 4 - iMin;
    const float fA = iMin == 0 ? 1.0f : 0.5f;
    const float fB = iFromEnd == 0 ? 1.0f : 0.5f;
    const float fC = EndFactor(std::min(iMin, 2) + 1);
    const float fD = (iMin == 0 || iFromEnd == 0) ? 0.5f : ONE_THIRD;
    const float fE = EndFactor(std::min(iFromEnd, 2) + 1);
    const float fBack1 = fS + (iMin >= 1 ? 1.0f : 0.0f);
    const float fBack2 = fS + static_cast<float>(std::min(iMin, 2));
    const float fAhead2 = fR + (iFromEnd >= 1 ? 1.0f : 0.0f);
    const float fAhead3 = fR + static_cast<float>(std::min(iFromEnd, 2));

    const float fQ0 = fR2 * fA;
    const float fQ1 = fBack1 * fA * fR + fAhead2 * fB * fS;
    const float fQ2 = fS2 * fB;
    pfB[0] = fR * fC * fQ0;
    pfB[1] = fBack2 * fC * fQ0 + fAhead2 * fD * fQ1;
    pfB[2] = fBack1 * fD * fQ1 + fAhead3 * fE * fQ2;
    pfB[3] = fS * fE * fQ2;
}

float NiBSplineBasis::TimeToParameter(float fTime, float fStart, float fEnd) {
    if (fStart == fEnd) {
        return 0.0f;
    }
    return ClampParameter((fTime - fStart) / (fEnd - fStart));
}
