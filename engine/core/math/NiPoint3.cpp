#include "engine/core/math/NiPoint3.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/math/NiMath.h"
#include "engine/core/math/NiMathStrings.h"
#include "engine/core/math/NiMatrix3.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// BuildMantissaReciprocals
//   Returns 1 / m for the mantissa value m in [1, 2) that each entry of NiFastSqrtTable stands
//   for. A table length 2^k · m then has the reciprocal 2^-k · (1 / m) exactly: for these
//   lengths the result stays a normal float, and scaling by a power of two rounds nothing.
constexpr std::array<float, 256> BuildMantissaReciprocals() {
    std::array<float, 256> afReciprocals{};
    for (std::size_t ui = 0; ui < afReciprocals.size(); ui++) {
        static_assert(sizeof(float) == sizeof(std::uint32_t));
        afReciprocals[ui] = 1.0f / std::bit_cast<float>(127u << 23 | NiFastSqrtTable[ui]);
    }
    return afReciprocals;
}
constexpr std::array<float, 256> MANTISSA_RECIPROCALS = BuildMantissaReciprocals();

// FastUnitizeFactor
//   Returns the factor that brings a point of squared length fSqrLength to about unit length:
//   1 over the length approximated from NiFastSqrtTable (the exponent halved, the root of the
//   leading 7 mantissa bits looked up; the odd-exponent half of the table carries the extra
//   factor sqrt(2)), taken from MANTISSA_RECIPROCALS and a power of two, the same float a
//   division would give. 0 for 0; subnormals (no implicit leading bit) divide by their root.
float FastUnitizeFactor(float fSqrLength) {
    if (fSqrLength == 0.0f) {
        return 0.0f;
    }
    const std::uint32_t uiBits = std::bit_cast<std::uint32_t>(fSqrLength);
    const std::int32_t iExponentField = static_cast<std::int32_t>((uiBits >> 23) & 0xFF);
    if (iExponentField == 0) {
        return 1.0f / std::sqrt(fSqrLength);
    }
    const std::int32_t iExponent = iExponentField - 127;
    std::uint32_t uiIndex = (uiBits & 0x7FFFFF) >> 16;
    if ((iExponent & 1) != 0) {
        uiIndex |= 0x80;
    }
    // The length is 2^(iExponent >> 1) · m, with iExponent >> 1 from -63 to 64.
    const std::uint32_t uiPowerExponent = static_cast<std::uint32_t>(127 - (iExponent >> 1));
    return MANTISSA_RECIPROCALS[uiIndex] * std::bit_cast<float>(uiPowerExponent << 23);
}

#if defined(__SSE2__)
// FastUnitizeFactors
//   FastUnitizeFactor for the four squared lengths of kSqrLengths, lane by lane, into
//   kFactors, with the same integer steps and the same one multiplication, so every factor
//   has the scalar one's bits. False, leaving kFactors alone, when a length is 0 or
//   subnormal (an exponent field of 0): those take the scalar path.
inline bool FastUnitizeFactors(__m128 kSqrLengths, __m128& kFactors) {
    const __m128i kBits = _mm_castps_si128(kSqrLengths);
    const __m128i kField = _mm_and_si128(_mm_srli_epi32(kBits, 23), _mm_set1_epi32(0xFF));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(kField, _mm_setzero_si128())) != 0) {
        return false;
    }
    // The odd-exponent half of the table for an even exponent field (the bias is odd).
    const __m128i kIndex =
        _mm_or_si128(_mm_and_si128(_mm_srli_epi32(kBits, 16), _mm_set1_epi32(0x7F)),
                     _mm_slli_epi32(_mm_andnot_si128(kField, _mm_set1_epi32(1)), 7));
    const __m128i kExponent = _mm_sub_epi32(kField, _mm_set1_epi32(127));
    const __m128i kPowerExponent = _mm_sub_epi32(_mm_set1_epi32(127), _mm_srai_epi32(kExponent, 1));
    alignas(16) std::uint32_t auiIndex[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(auiIndex), kIndex);
    const __m128 kReciprocals =
        _mm_setr_ps(MANTISSA_RECIPROCALS[auiIndex[0]], MANTISSA_RECIPROCALS[auiIndex[1]],
                    MANTISSA_RECIPROCALS[auiIndex[2]], MANTISSA_RECIPROCALS[auiIndex[3]]);
    kFactors = _mm_mul_ps(kReciprocals, _mm_castsi128_ps(_mm_slli_epi32(kPowerExponent, 23)));
    return true;
}

// SqrLengths
//   x² + y² + z² lane by lane, added in SqrLength's order.
inline __m128 SqrLengths(__m128 kX, __m128 kY, __m128 kZ) {
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(kX, kX), _mm_mul_ps(kY, kY)), _mm_mul_ps(kZ, kZ));
}

// UnitizePackedFours
//   UnitizeFast on the first uiCount / 4 * 4 of uiCount packed points, four at a time;
//   returns how many it did. A four with a zero or subnormal squared length goes point by
//   point through the scalar factor.
unsigned int UnitizePackedFours(NiPoint3* pkFirst, unsigned int uiCount) {
    static_assert(sizeof(NiPoint3) == 3 * sizeof(float));
    unsigned int ui = 0;
    for (; ui + 4 <= uiCount; ui += 4) {
        float* pfFloats = reinterpret_cast<float*>(pkFirst) + std::size_t{3} * ui;
        // a = x0 y0 z0 x1, b = y1 z1 x2 y2, c = z2 x3 y3 z3.
        const __m128 kA = _mm_loadu_ps(pfFloats);
        const __m128 kB = _mm_loadu_ps(pfFloats + 4);
        const __m128 kC = _mm_loadu_ps(pfFloats + 8);
        const __m128 kB2C1 = _mm_shuffle_ps(kB, kC, _MM_SHUFFLE(1, 1, 2, 2));
        const __m128 kX = _mm_shuffle_ps(kA, kB2C1, _MM_SHUFFLE(2, 0, 3, 0));
        const __m128 kA1B0 = _mm_shuffle_ps(kA, kB, _MM_SHUFFLE(0, 0, 1, 1));
        const __m128 kB3C2 = _mm_shuffle_ps(kB, kC, _MM_SHUFFLE(2, 2, 3, 3));
        const __m128 kY = _mm_shuffle_ps(kA1B0, kB3C2, _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 kA2B1 = _mm_shuffle_ps(kA, kB, _MM_SHUFFLE(1, 1, 2, 2));
        const __m128 kZ = _mm_shuffle_ps(kA2B1, kC, _MM_SHUFFLE(3, 0, 2, 0));
        __m128 kFactors;
        if (!FastUnitizeFactors(SqrLengths(kX, kY, kZ), kFactors)) {
            for (unsigned int uiPoint = ui; uiPoint < ui + 4; uiPoint++) {
                pkFirst[uiPoint] *= FastUnitizeFactor(pkFirst[uiPoint].SqrLength());
            }
            continue;
        }
        // Each float times its own point's factor: f0 f0 f0 f1, f1 f1 f2 f2, f2 f3 f3 f3.
        _mm_storeu_ps(pfFloats,
                      _mm_mul_ps(kA, _mm_shuffle_ps(kFactors, kFactors, _MM_SHUFFLE(1, 0, 0, 0))));
        _mm_storeu_ps(pfFloats + 4,
                      _mm_mul_ps(kB, _mm_shuffle_ps(kFactors, kFactors, _MM_SHUFFLE(2, 2, 1, 1))));
        _mm_storeu_ps(pfFloats + 8,
                      _mm_mul_ps(kC, _mm_shuffle_ps(kFactors, kFactors, _MM_SHUFFLE(3, 3, 3, 2))));
    }
    return ui;
}

// StoreThree
//   The first three lanes of kValue to pfPoint[0..2]; the float after them is left alone.
inline void StoreThree(float* pfPoint, __m128 kValue) {
    _mm_storel_pi(reinterpret_cast<__m64*>(pfPoint), kValue);
    _mm_store_ss(pfPoint + 2, _mm_movehl_ps(kValue, kValue));
}

// UnitizeStridedFours
//   UnitizePackedFours for points uiStride bytes apart, while a later point follows each four:
//   each point is read with the float after it (inside the array, as a later point's bytes
//   or what lies between), and only its own twelve bytes are written.
unsigned int UnitizeStridedFours(std::byte* pkBytes, unsigned int uiCount, unsigned int uiStride) {
    unsigned int ui = 0;
    for (; ui + 4 < uiCount; ui += 4) {
        float* pf0 = reinterpret_cast<float*>(pkBytes + static_cast<std::size_t>(ui) * uiStride);
        float* pf1 = reinterpret_cast<float*>(reinterpret_cast<std::byte*>(pf0) + uiStride);
        float* pf2 = reinterpret_cast<float*>(reinterpret_cast<std::byte*>(pf1) + uiStride);
        float* pf3 = reinterpret_cast<float*>(reinterpret_cast<std::byte*>(pf2) + uiStride);
        const __m128 kP0 = _mm_loadu_ps(pf0);
        const __m128 kP1 = _mm_loadu_ps(pf1);
        const __m128 kP2 = _mm_loadu_ps(pf2);
        const __m128 kP3 = _mm_loadu_ps(pf3);
        const __m128 kLow01 = _mm_unpacklo_ps(kP0, kP1);  // x0 x1 y0 y1
        const __m128 kLow23 = _mm_unpacklo_ps(kP2, kP3);  // x2 x3 y2 y3
        const __m128 kHigh01 = _mm_unpackhi_ps(kP0, kP1); // z0 z1 . .
        const __m128 kHigh23 = _mm_unpackhi_ps(kP2, kP3); // z2 z3 . .
        __m128 kFactors;
        if (!FastUnitizeFactors(SqrLengths(_mm_movelh_ps(kLow01, kLow23),
                                           _mm_movehl_ps(kLow23, kLow01),
                                           _mm_movelh_ps(kHigh01, kHigh23)),
                                kFactors)) {
            for (float* pfPoint : {pf0, pf1, pf2, pf3}) {
                NiPoint3& kPoint = *reinterpret_cast<NiPoint3*>(pfPoint);
                kPoint *= FastUnitizeFactor(kPoint.SqrLength());
            }
            continue;
        }
        StoreThree(pf0,
                   _mm_mul_ps(kP0, _mm_shuffle_ps(kFactors, kFactors, _MM_SHUFFLE(0, 0, 0, 0))));
        StoreThree(pf1,
                   _mm_mul_ps(kP1, _mm_shuffle_ps(kFactors, kFactors, _MM_SHUFFLE(1, 1, 1, 1))));
        StoreThree(pf2,
                   _mm_mul_ps(kP2, _mm_shuffle_ps(kFactors, kFactors, _MM_SHUFFLE(2, 2, 2, 2))));
        StoreThree(pf3,
                   _mm_mul_ps(kP3, _mm_shuffle_ps(kFactors, kFactors, _MM_SHUFFLE(3, 3, 3, 3))));
    }
    return ui;
}
#endif

} // namespace

float NiPoint3::Length() const {
    return std::sqrt(x * x + y * y + z * z);
}

float NiPoint3::Normalize() {
    const float fLength = Length();
    if (fLength > NI_NORMALIZE_EPSILON) {
        const float fRecip = 1.0f / fLength;
        x *= fRecip;
        y *= fRecip;
        z *= fRecip;
        return fLength;
    }
    x = 0.0f;
    y = 0.0f;
    z = 0.0f;
    return 0.0f;
}

NiPoint3 NiPoint3::NormalizedCross(const NiPoint3& kA, const NiPoint3& kB) {
    NiPoint3 kCross = Cross(kA, kB);
    kCross.Normalize();
    return kCross;
}

NiPoint3 NiPoint3::TimesMatrix(const NiPoint3& kPoint, const NiMatrix3& kMatrix) {
    return NiPoint3(kPoint.Dot(kMatrix.GetCol(0)), kPoint.Dot(kMatrix.GetCol(1)),
                    kPoint.Dot(kMatrix.GetCol(2)));
}

void NiPoint3::UnitizeFast(NiPoint3& kPoint) {
    kPoint *= FastUnitizeFactor(kPoint.SqrLength());
}

void NiPoint3::UnitizeVectorsFast(NiPoint3* pkFirst, unsigned int uiCount, unsigned int uiStride) {
    // Normals, binormals and tangents sit inside interleaved vertex records, hence the stride.
    std::byte* pkBytes = reinterpret_cast<std::byte*>(pkFirst);
    unsigned int uiDone = 0;
#if defined(__SSE2__)
    // Four at a time, with the scalar path's bits; the last count % 4 points below.
    uiDone = uiStride == sizeof(NiPoint3) ? UnitizePackedFours(pkFirst, uiCount)
                                          : UnitizeStridedFours(pkBytes, uiCount, uiStride);
#endif
    for (unsigned int ui = uiDone; ui < uiCount; ui++) {
        NiPoint3& kPoint =
            *reinterpret_cast<NiPoint3*>(pkBytes + static_cast<std::size_t>(ui) * uiStride);
        kPoint *= FastUnitizeFactor(kPoint.SqrLength());
    }
}

char* NiPoint3::DebugString(const char* pcLabel) const {
    return NiMakeSizedString(NiLabelLength(pcLabel) + 64, "%s = (%g,%g,%g)", NiLabelText(pcLabel),
                             static_cast<double>(x), static_cast<double>(y),
                             static_cast<double>(z));
}

void NiPoint3::LoadBinary(NiObjectStream& kStream) {
    kStream.LoadBinary(x);
    kStream.LoadBinary(y);
    kStream.LoadBinary(z);
}

void NiPoint3::SaveBinary(NiObjectStream& kStream) const {
    kStream.SaveBinary(x);
    kStream.SaveBinary(y);
    kStream.SaveBinary(z);
}

void AddScaledPoints(NiPoint3* pkDest, float fScale, const NiPoint3* pkSource,
                     unsigned int uiCount) {
    // Four points a step, then the rest one by one; each point is independent of the others.
    unsigned int ui = 0;
    for (; ui + 4 <= uiCount; ui += 4) {
        pkDest[ui] += pkSource[ui] * fScale;
        pkDest[ui + 1] += pkSource[ui + 1] * fScale;
        pkDest[ui + 2] += pkSource[ui + 2] * fScale;
        pkDest[ui + 3] += pkSource[ui + 3] * fScale;
    }
    for (; ui < uiCount; ui++) {
        pkDest[ui] += pkSource[ui] * fScale;
    }
}
