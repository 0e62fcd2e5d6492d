/*
 * Checks the constants, the square root table and the small numeric helpers against the standard
 * library or against known values. Results that must match to the last bit use EXPECT_EQ, and
 * rounded ones use a tolerance.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/math/NiMath.h"

namespace {

TEST(NiMathConstants, PiIsFourTimesTheArcTangentOfOne) {
    EXPECT_EQ(NI_PI, static_cast<float>(4.0 * std::atan2(1.0, 1.0)));
    EXPECT_EQ(NI_PI, 4.0f * std::atan2(1.0f, 1.0f));
    EXPECT_EQ(NI_HALF_PI, NI_PI * 0.5f);
    EXPECT_EQ(NI_TWO_PI, NI_PI + NI_PI);
}

TEST(NiFastSqrtTable, EveryEntryIsTheMantissaOfTheFloatRoot) {
    for (std::uint32_t ui = 0; ui < 128; ui++) {
        // The index supplies the top seven mantissa bits. The first half of the table covers 1 up
        // to 2 and the second 2 up to 4: index 64 stands for 1.5, and 128 + 64 for 3. The mask
        // keeps the 23 mantissa bits of the root.
        const float fEven = std::bit_cast<float>((ui | 0x3F80u) << 16);
        const float fOdd = std::bit_cast<float>((ui | 0x4000u) << 16);
        EXPECT_EQ(NiFastSqrtTable[ui], std::bit_cast<std::uint32_t>(std::sqrt(fEven)) & 0x7FFFFF)
            << "entry " << ui;
        EXPECT_EQ(NiFastSqrtTable[128 + ui],
                  std::bit_cast<std::uint32_t>(std::sqrt(fOdd)) & 0x7FFFFF)
            << "entry " << 128 + ui;
    }
    EXPECT_EQ(NiFastSqrtTable[0], 0u); // sqrt(1) = 1 has an empty mantissa
}

TEST(NiMathHelpers, ArcCosineClampsOutOfRangeCosines) {
    EXPECT_EQ(NiACos(-1.0f), NI_PI);
    // The float just below -1, as rounding in a dot product can produce. std::acos would return
    // NaN for it.
    EXPECT_EQ(NiACos(-1.0000001f), NI_PI);
    EXPECT_EQ(NiACos(1.0f), 0.0f);
    EXPECT_EQ(NiACos(1.5f), 0.0f);
    EXPECT_FLOAT_EQ(NiACos(0.0f), NI_HALF_PI);
    EXPECT_FLOAT_EQ(NiACos(0.5f), std::acos(0.5f));
}

TEST(NiMathHelpers, IntegerSqrtIsTheFloorOfTheRoot) {
    static_assert(NiIntegerSqrt(0) == 0);
    static_assert(NiIntegerSqrt(1) == 1);
    static_assert(NiIntegerSqrt(15) == 3);
    static_assert(NiIntegerSqrt(16) == 4);
    static_assert(NiIntegerSqrt(std::uint64_t(1) << 62) == std::uint64_t(1) << 31);
    // The root lies just under 2^24, and rounding it to float would give 2^24, one too many.
    EXPECT_EQ(NiIntegerSqrt((std::uint64_t(1) << 48) - 1), (std::uint64_t(1) << 24) - 1);
}

} // namespace

TEST(NiDecompressShortsToFloats, MapsTheShortRangeOntoOffsetAndHalfRange) {
    const std::int16_t asValues[] = {0, 32767, -32767, 16384};
    float afOut[4] = {};
    NiDecompressShortsToFloats(asValues, 4, 10.0f, 2.0f, afOut);
    EXPECT_FLOAT_EQ(afOut[0], 10.0f);
    EXPECT_NEAR(afOut[1], 12.0f, 1e-5f);
    EXPECT_NEAR(afOut[2], 8.0f, 1e-5f);
    // 16384 / 32767 is slightly over a half, so the result is 10 + 2 × 0.50001526, not exactly 11.
    EXPECT_NEAR(afOut[3], 11.0000305f, 1e-5f);
}
