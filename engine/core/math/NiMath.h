#pragma once

#include <array>
#include <cstdint>

// The engine's math constants, the square-root table behind the fast unitize, and the small
// helpers the value types share. Every constant here is fixed at compile time, so it exists
// before any engine code runs.

inline constexpr float NI_PI = 3.14159265358979323846f;
inline constexpr float NI_HALF_PI = NI_PI * 0.5f;
inline constexpr float NI_TWO_PI = NI_PI + NI_PI;

// Vectors this short normalise to zero; matrices and quaternions snap to zero below the second.
inline constexpr float NI_NORMALIZE_EPSILON = 1e-6f;
inline constexpr float NI_SNAP_EPSILON = 1e-8f;

// NiIntegerSqrt
//   Returns the floor of the square root of uiValue; 0 for 0.
constexpr std::uint64_t NiIntegerSqrt(std::uint64_t uiValue) {
    std::uint64_t uiRoot = 0;
    std::uint64_t uiBit = std::uint64_t(1) << 62;
    while (uiBit > uiValue) {
        uiBit >>= 2;
    }
    while (uiBit != 0) {
        if (uiValue >= uiRoot + uiBit) {
            uiValue -= uiRoot + uiBit;
            uiRoot = (uiRoot >> 1) + uiBit;
        } else {
            uiRoot >>= 1;
        }
        uiBit >>= 2;
    }
    return uiRoot;
}

// NiSqrtMantissa
//   Returns the 23-bit mantissa field of the correctly rounded float sqrt(uiNumerator / 128),
//   for numerators from 128 up to (not including) 512, where the root lies in [1, 2).
constexpr std::uint32_t NiSqrtMantissa(std::uint32_t uiNumerator) {
    // sqrt(n / 128) * 2^23 = sqrt(n * 2^39); round to nearest (a square root is never a tie).
    const std::uint64_t uiScaled = static_cast<std::uint64_t>(uiNumerator) << 39;
    std::uint64_t uiRoot = NiIntegerSqrt(uiScaled);
    if (uiScaled - uiRoot * uiRoot > uiRoot) {
        uiRoot++;
    }
    return static_cast<std::uint32_t>(uiRoot - (std::uint64_t(1) << 23));
}

// NiBuildFastSqrtTable
//   Returns the 256 mantissas: entry i is that of sqrt(1 + i/128), entry 128 + i that of
//   sqrt(2 * (1 + i/128)), for i from 0 to 127.
constexpr std::array<std::uint32_t, 256> NiBuildFastSqrtTable() {
    std::array<std::uint32_t, 256> auiTable{};
    for (std::uint32_t ui = 0; ui < 128; ui++) {
        auiTable[ui] = NiSqrtMantissa(128 + ui);
        auiTable[128 + ui] = NiSqrtMantissa(2 * (128 + ui));
    }
    return auiTable;
}

// The mantissa of the square root for each of the 128 leading mantissa values of an even (first
// half) or odd (second half) exponent; NiPoint3::UnitizeFast looks lengths up here.
inline constexpr std::array<std::uint32_t, 256> NiFastSqrtTable = NiBuildFastSqrtTable();
static_assert(NiFastSqrtTable[127] < 1u << 23 && NiFastSqrtTable[255] < 1u << 23,
              "the largest entries of each half leave the exponent bits alone");

// NiACos
//   Returns acos(fValue), with NI_PI for values at or below -1 and 0 at or above 1, so that a
//   cosine pushed out of range by rounding never gives NaN.
float NiACos(float fValue);

// NiDecompressShortsToFloats
//   pfOut[i] = fOffset + fHalfRange * (psValues[i] / 32767) for uiCount values.
void NiDecompressShortsToFloats(const std::int16_t* psValues, std::uint32_t uiCount, float fOffset,
                                float fHalfRange, float* pfOut);
