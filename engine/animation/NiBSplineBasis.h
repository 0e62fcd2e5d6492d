#pragma once

#include <cstdint>

// The basis of uniform cubic B-spline curves with n control points over the clamped knot vector
// 0, 0, 0, 0, 1, 2, ..., n - 4, n - 3, n - 3, n - 3, n - 3: at a parameter in [0, 1] it gives
// the four non-zero basis values and the indices of the control points they weigh. The last
// evaluation is cached, so that the channels of one curve set sampled at one parameter compute
// the basis once.
class NiBSplineBasis {
public:
    // The fewest control points a cubic curve needs; a basis with fewer evaluates nothing.
    static constexpr std::int32_t MIN_POINT_COUNT = 4;

    // NiBSplineBasis
    //   No control points (an unusable basis), zero values, an empty cache.
    NiBSplineBasis() = default;

    // GetNumControlPoints
    //   n, the number of control points of each curve.
    std::int32_t GetNumControlPoints() const { return m_iPointCount; }

    // SetNumControlPoints
    //   Sets n and empties the cache, whose indices belong to the old count.
    void SetNumControlPoints(std::int32_t iPointCount);

    // IsValid
    //   Whether n is at least 4, so that Compute gives indices inside n control points.
    bool IsValid() const { return m_iPointCount >= MIN_POINT_COUNT; }

    // Compute
    //   The basis at fTime, clamped to [0, 1] (NaN reads as 0): true with the first and last
    //   control-point index of the four values (iMax = iMin + 3 <= n - 1); a parameter equal to
    //   the cached one answers the cached indices without recomputing. False with iMin 0, iMax
    //   -1 and zero values when n is below 4.
    bool Compute(float fTime, std::int32_t& iMin, std::int32_t& iMax);

    // GetValue
    //   Basis value uiIndex (0 .. 3) of the last Compute, for control point iMin + uiIndex; 0
    //   past 3.
    float GetValue(std::uint32_t uiIndex) const { return uiIndex < 4 ? m_afValue[uiIndex] : 0.0f; }

    // GetValues
    //   The four basis values of the last Compute.
    const float* GetValues() const { return m_afValue; }

    // GetLastParameter
    //   The parameter of the cached evaluation; -1 while nothing is cached.
    float GetLastParameter() const { return m_fLastTime; }

    // TimeToParameter
    //   (fTime - fStart) / (fEnd - fStart) clamped to [0, 1]; 0 when the start equals the end
    //   or the quotient is not a number.
    static float TimeToParameter(float fTime, float fStart, float fEnd);

private:
    // ComputeValues
    //   The four values of interval iMin at u = (n - 3) * t, with s = u - iMin in [0, 1].
    void ComputeValues(std::int32_t iMin, float fS);

    std::int32_t m_iPointCount = 0;
    float m_afValue[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_fLastTime = -1.0f;
    std::int32_t m_iLastMin = 0;
    std::int32_t m_iLastMax = 3;
};
