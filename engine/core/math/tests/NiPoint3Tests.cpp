/*
 * Tests the point types: plain arithmetic, the careful Normalize, and the table-driven UnitizeFast
 * with its array form UnitizeVectorsFast. UnitizeFast is first judged against exact unit vectors
 * within a tolerance. After that it serves as the reference itself, and the array form has to
 * reproduce its results bit for bit over many strides, counts and positions. Both work in place,
 * so the tests copy the input before the call and compute the expected values from the copy.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/math/NiMatrix3.h"
#include "engine/core/math/NiPoint2.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/math/tests/MathExpect.h"

namespace {

// fLength is what Normalize returns, which for a vector at or below the limit is 0 and not its
// true length.
struct NormalizeCase {
    NiPoint3 kInput;
    NiPoint3 kResult;
    float fLength;
};

TEST(NiPoint3, NormalizeReturnsTheOldLengthAndZeroesShortVectors) {
    const NormalizeCase akCases[] = {
        {NiPoint3(3.0f, 4.0f, 0.0f), NiPoint3(0.6f, 0.8f, 0.0f), 5.0f},
        {NiPoint3(0.0f, 0.0f, -2.0f), NiPoint3(0.0f, 0.0f, -1.0f), 2.0f},
        {NiPoint3(0.0f, 0.0f, 1e-7f), NiPoint3::ZERO, 0.0f},
        {NiPoint3(1e-6f, 0.0f, 0.0f), NiPoint3::ZERO, 0.0f}, // "at most" 1e-6
        {NiPoint3(2e-6f, 0.0f, 0.0f), NiPoint3(1.0f, 0.0f, 0.0f), 2e-6f},
        {NiPoint3::ZERO, NiPoint3::ZERO, 0.0f},
    };
    for (const NormalizeCase& kCase : akCases) {
        SCOPED_TRACE(testing::Message()
                     << kCase.kInput.x << "," << kCase.kInput.y << "," << kCase.kInput.z);
        // Normalize changes the point in place and returns the old length, so it works on a copy
        // of the table entry.
        NiPoint3 kPoint = kCase.kInput;
        EXPECT_FLOAT_EQ(kPoint.Normalize(), kCase.fLength);
        ExpectPointNear(kPoint, kCase.kResult, 1e-6f);
    }
}

TEST(NiPoint3, CrossProducts) {
    ExpectPointNear(NiPoint3::Cross(NiPoint3::UNIT_X, NiPoint3::UNIT_Y), NiPoint3::UNIT_Z, 0.0f);
    ExpectPointNear(NiPoint3::Cross(NiPoint3::UNIT_Y, NiPoint3::UNIT_X), -NiPoint3::UNIT_Z, 0.0f);
    // By components: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6 and 1*5 - 2*4 = -3.
    ExpectPointNear(NiPoint3::Cross(NiPoint3(1, 2, 3), NiPoint3(4, 5, 6)), NiPoint3(-3, 6, -3),
                    0.0f);
    ExpectPointNear(NiPoint3::NormalizedCross(NiPoint3(2, 0, 0), NiPoint3(0, 3, 0)),
                    NiPoint3::UNIT_Z);
    // Parallel inputs have no normal.
    EXPECT_EQ(NiPoint3::NormalizedCross(NiPoint3(1, 2, 3), NiPoint3(2, 4, 6)), NiPoint3::ZERO);
    // These inputs are perpendicular, yet their product is only 1e-7 long. That is under the limit
    // for short vectors, so the result is zero here too.
    EXPECT_EQ(NiPoint3::NormalizedCross(NiPoint3(1e-4f, 0, 0), NiPoint3(0, 1e-3f, 0)),
              NiPoint3::ZERO);
}

TEST(NiPoint3, ArithmeticAndExactComparison) {
    const NiPoint3 kA(1.0f, 2.0f, 3.0f);
    const NiPoint3 kB(0.5f, -1.0f, 4.0f);
    EXPECT_EQ(kA + kB, NiPoint3(1.5f, 1.0f, 7.0f));
    EXPECT_EQ(kA - kB, NiPoint3(0.5f, 3.0f, -1.0f));
    EXPECT_EQ(kA * 2.0f, NiPoint3(2.0f, 4.0f, 6.0f));
    EXPECT_EQ(2.0f * kA, kA * 2.0f);
    EXPECT_EQ(NiPoint3::Scale(-1.0f, kA), -kA);
    EXPECT_FLOAT_EQ(kA.Dot(kB), 0.5f - 2.0f + 12.0f);
    EXPECT_FLOAT_EQ(kA.Length(), std::sqrt(14.0f));

    NiPoint3 kC = kA;
    kC *= 3.0f;
    EXPECT_EQ(kC, NiPoint3(3.0f, 6.0f, 9.0f));
    kC += kB;
    kC -= kA;
    // (3, 6, 9) + (0.5, -1, 4) - (1, 2, 3). All of these values are exact in float.
    EXPECT_EQ(kC, NiPoint3(2.5f, 3.0f, 10.0f));

    // Any one component makes the difference.
    EXPECT_NE(kA, NiPoint3(1.5f, 2.0f, 3.0f));
    EXPECT_NE(kA, NiPoint3(1.0f, 2.5f, 3.0f));
    EXPECT_NE(kA, NiPoint3(1.0f, 2.0f, 3.5f));
    // Calls the inequality operator on equal points, which has to return false.
    EXPECT_FALSE(kA != NiPoint3(1.0f, 2.0f, 3.0f));
}

TEST(NiPoint3, TimesMatrixIsTheTransposeTimesThePoint) {
    // The matrix is not symmetric, so mixing up rows and columns shows: column 0 gives 1 - 4 + 14
    // = 11, while row 0 would give 1 - 2 + 6 = 5.
    const NiMatrix3 kM(1, 2, 3, 4, 5, 6, 7, 8, 10);
    const NiPoint3 kP(1.0f, -1.0f, 2.0f);
    // Column c of M dotted with p.
    EXPECT_EQ(NiPoint3::TimesMatrix(kP, kM), NiPoint3(1 - 4 + 14, 2 - 5 + 16, 3 - 6 + 20));
    EXPECT_EQ(NiPoint3::TimesMatrix(kP, kM), kM.Transpose().TimesPoint(kP));
}

TEST(NiPoint3, ConstantsAreTheAxes) {
    EXPECT_EQ(NiPoint3::ZERO, NiPoint3(0, 0, 0));
    EXPECT_EQ(NiPoint3::UNIT_X, NiPoint3(1, 0, 0));
    EXPECT_EQ(NiPoint3::UNIT_Y, NiPoint3(0, 1, 0));
    EXPECT_EQ(NiPoint3::UNIT_Z, NiPoint3(0, 0, 1));
    EXPECT_EQ(NiPoint3::UNIT_ALL, NiPoint3(1, 1, 1));
    EXPECT_EQ(NiPoint3(), NiPoint3::ZERO);
}

TEST(NiPoint3UnitizeFast, GivesUnitLengthWithinTheTableResolution) {
    // Odd and even exponents, huge and tiny lengths, and mantissas across the table.
    const NiPoint3 akInputs[] = {
        NiPoint3(1, 0, 0),          NiPoint3(0, 3, 4),           NiPoint3(1, 1, 1),
        NiPoint3(-7, 2, 0.5f),      NiPoint3(1e-10f, 0, 3e-10f), NiPoint3(1e15f, -2e15f, 3e14f),
        NiPoint3(0.3f, 0.3f, 0.1f), NiPoint3(0, 0, -1e-19f),     NiPoint3(5, 5, 5),
        NiPoint3(1e18f, 1e18f, 0),
    };
    for (const NiPoint3& kInput : akInputs) {
        SCOPED_TRACE(testing::Message() << kInput.x << "," << kInput.y << "," << kInput.z);
        NiPoint3 kPoint = kInput;
        NiPoint3::UnitizeFast(kPoint);
        // 7 mantissa bits of the squared length: about 0.4 % in the root.
        EXPECT_NEAR(kPoint.Length(), 1.0f, 0.005f);
        // The reference is worked out in double. For (0, 0, -1e-19) the squared length is 1e-38,
        // below the smallest normal float of about 1.18e-38, where float starts to lose bits.
        const double dLength = std::sqrt(static_cast<double>(kInput.x) * kInput.x +
                                         static_cast<double>(kInput.y) * kInput.y +
                                         static_cast<double>(kInput.z) * kInput.z);
        const NiPoint3 kExact(static_cast<float>(kInput.x / dLength),
                              static_cast<float>(kInput.y / dLength),
                              static_cast<float>(kInput.z / dLength));
        // Checking the length alone would miss a wrong direction, so each component is compared as
        // well.
        ExpectPointNear(kPoint, kExact, 0.005f);
    }
}

TEST(NiPoint3UnitizeFast, PowersOfFourAreExact) {
    // A squared length of 4^n has an empty mantissa and an even exponent: the root is exact.
    NiPoint3 kPoint(2.0f, 0.0f, 0.0f);
    NiPoint3::UnitizeFast(kPoint);
    EXPECT_EQ(kPoint, NiPoint3::UNIT_X);
    // The squared length is 0.0625 = 4^-2, so the exponent is even and negative.
    kPoint = NiPoint3(0.0f, 0.0f, 0.25f);
    NiPoint3::UnitizeFast(kPoint);
    EXPECT_EQ(kPoint, NiPoint3::UNIT_Z);
    // 0.5 has exponent -1: the odd half of the table and an arithmetic shift of the exponent.
    kPoint = NiPoint3(0.5f, 0.5f, 0.0f);
    NiPoint3::UnitizeFast(kPoint);
    EXPECT_NEAR(kPoint.x, std::sqrt(0.5f), 1e-6f);
}

TEST(NiPoint3UnitizeFast, ZeroStaysZeroAndSubnormalLengthsStillUnitize) {
    // Dividing zero by its own length would give NaN, so zero input needs a path of its own.
    NiPoint3 kZero = NiPoint3::ZERO;
    NiPoint3::UnitizeFast(kZero);
    EXPECT_EQ(kZero, NiPoint3::ZERO);

    // The squared length is subnormal: no implicit leading bit to look up.
    NiPoint3 kTiny(3e-20f, 4e-20f, 0.0f);
    // The squared length is about 9e-40 + 16e-40 = 2.5e-39. These two assertions check that it
    // really is subnormal and has not been flushed to zero; otherwise the test would exercise a
    // different path.
    ASSERT_LT(kTiny.SqrLength(), std::numeric_limits<float>::min());
    ASSERT_GT(kTiny.SqrLength(), 0.0f);
    NiPoint3::UnitizeFast(kTiny);
    ExpectPointNear(kTiny, NiPoint3(0.6f, 0.8f, 0.0f), 1e-3f);
}

TEST(NiPoint3UnitizeFast, VectorsAreWalkedByByteStride) {
    // The floats on either side of the normal act as guards: a wrong stride or a write that is too
    // wide changes them.
    struct Vertex {
        float fBefore;
        NiPoint3 kNormal;
        float fAfter;
    };
    Vertex akVertices[3] = {{7.0f, NiPoint3(0, 0, 5), 8.0f},
                            {7.0f, NiPoint3(2, 0, 0), 8.0f},
                            {7.0f, NiPoint3(0, -4, 0), 8.0f}};
    // The pointer is to the first normal, not to the first vertex, and the stride is the size of
    // the whole vertex in bytes. The count of 2 leaves the third vertex out.
    NiPoint3::UnitizeVectorsFast(&akVertices[0].kNormal, 2, sizeof(Vertex));
    EXPECT_NEAR(akVertices[0].kNormal.z, 1.0f, 0.005f);
    // A squared length of 4 is a power of four and gives an exact result, whereas the 25 of the
    // first vertex needs a tolerance.
    EXPECT_EQ(akVertices[1].kNormal, NiPoint3::UNIT_X);
    EXPECT_EQ(akVertices[2].kNormal, NiPoint3(0, -4, 0)); // beyond the count
    for (const Vertex& kVertex : akVertices) {
        EXPECT_EQ(kVertex.fBefore, 7.0f);
        EXPECT_EQ(kVertex.fAfter, 8.0f);
    }
    NiPoint3 akPacked[2] = {NiPoint3(0, 9, 0), NiPoint3(0, 0, -16)};
    NiPoint3::UnitizeVectorsFast(akPacked, 2, sizeof(NiPoint3));
    EXPECT_NEAR(akPacked[0].y, 1.0f, 0.005f);
    EXPECT_EQ(akPacked[1], -NiPoint3::UNIT_Z);
    // With a count of zero the pointer must not be read.
    NiPoint3::UnitizeVectorsFast(nullptr, 0, sizeof(NiPoint3)); // nothing to do
}

// The same bits, not just close values (NaNs included).
void ExpectSameBits(const NiPoint3& kActual, const NiPoint3& kExpected) {
    // Comparing floats with == would not do: NaN differs from itself, and 0.0f equals -0.0f.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(kActual.x), std::bit_cast<std::uint32_t>(kExpected.x));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(kActual.y), std::bit_cast<std::uint32_t>(kExpected.y));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(kActual.z), std::bit_cast<std::uint32_t>(kExpected.z));
}

// Points whose squared lengths reach every branch of the factor: zero (both signs), subnormal,
// the smallest normals, odd and even exponents, overflow to infinity, infinity and NaN.
std::vector<NiPoint3> EdgePoints() {
    const float fInf = std::numeric_limits<float>::infinity();
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fMin = std::numeric_limits<float>::min();
    // Squaring decides the branch. 1e-45 squared underflows to zero although the component is not
    // zero, 1.1e-19 squared is about 1.21e-38 and just normal, and 1e20 squared overflows to
    // infinity although the input is finite.
    return {
        NiPoint3(0.0f, 0.0f, 0.0f),     NiPoint3(-0.0f, 0.0f, -0.0f),
        NiPoint3(3e-20f, 4e-20f, 0.0f), NiPoint3(0.0f, 1e-45f, 0.0f),
        NiPoint3(1.1e-19f, 0.0f, 0.0f), NiPoint3(std::sqrt(fMin), 0.0f, 0.0f),
        NiPoint3(0.0f, -3.0f, 4.0f),    NiPoint3(0.5f, 0.5f, 0.0f),
        NiPoint3(1e15f, -2e15f, 3e14f), NiPoint3(1e20f, 0.0f, 1.0f),
        NiPoint3(3e38f, 3e38f, 3e38f),  NiPoint3(fInf, 0.0f, 1.0f),
        NiPoint3(-fInf, fInf, 2.0f),    NiPoint3(fNaN, 1.0f, 2.0f),
        NiPoint3(1.0f, -fNaN, 0.25f),   NiPoint3(fNaN, fNaN, fNaN),
        NiPoint3(-7.0f, 2.0f, 0.5f),    NiPoint3(0.3f, 0.3f, 0.1f),
        NiPoint3(2.0f, 0.0f, 0.0f),     NiPoint3(-1e-19f, 1e-19f, 1e-19f),
    };
}

// UnitizeVectorsFast must give UnitizeFast's bits point by point, packed and strided, for
// every count (a run of four or not) and wherever the edge points fall among the fours.
TEST(NiPoint3UnitizeFast, VectorsGiveTheSingleUnitizeBits) {
    std::vector<NiPoint3> kInputs = EdgePoints();
    // Mantissas and exponents across the table, one after another.
    std::uint32_t uiState = 12345;
    for (int i = 0; i < 400; i++) {
        float afLanes[3];
        for (float& fLane : afLanes) {
            // A fixed start value and unsigned wrap-around give the same sequence in every run, so
            // a failure can be repeated.
            uiState = uiState * 1664525u + 1013904223u;
            const std::uint32_t uiExponent = 64 + (uiState >> 26); // 2^-63 .. 2^0
            // The mask keeps the sign and the 23 mantissa bits, and the chosen exponent fills the
            // gap. With exponents of 64 to 127 the lanes are normal, finite numbers, and the
            // special values come from EdgePoints alone.
            fLane = std::bit_cast<float>((uiState & 0x807FFFFFu) | uiExponent << 23);
        }
        kInputs.push_back(NiPoint3(afLanes[0], afLanes[1], afLanes[2]));
    }
    // The single-point form provides the reference, computed once for the whole list and read
    // below at the same shift as the input.
    std::vector<NiPoint3> kExpected = kInputs;
    for (NiPoint3& kPoint : kExpected) {
        NiPoint3::UnitizeFast(kPoint);
    }

    // Dropping the first 0 to 3 points moves each later point to another place within its four. It
    // also changes the remainder: 420 inputs give counts of 420, 419, 418 and 417, leaving 0, 3, 2
    // and 1 points after the last full four.
    for (unsigned int uiShift = 0; uiShift < 4; uiShift++) {
        for (unsigned int uiStrideFloats : {3u, 4u, 7u}) {
            const unsigned int uiCount = static_cast<unsigned int>(kInputs.size()) - uiShift;
            // Filling with 9.5 marks the padding floats, so that a write beyond the three
            // components can be found afterwards.
            std::vector<float> kFloats(std::size_t{uiCount} * uiStrideFloats, 9.5f);
            for (unsigned int ui = 0; ui < uiCount; ui++) {
                const NiPoint3& kInput = kInputs[uiShift + ui];
                float* pfPoint = &kFloats[std::size_t{ui} * uiStrideFloats];
                pfPoint[0] = kInput.x;
                pfPoint[1] = kInput.y;
                pfPoint[2] = kInput.z;
            }
            // The stride is passed in bytes, four to a float: 12 for packed points, 16 and 28 for
            // padded ones.
            NiPoint3::UnitizeVectorsFast(reinterpret_cast<NiPoint3*>(kFloats.data()), uiCount,
                                         uiStrideFloats * 4);
            for (unsigned int ui = 0; ui < uiCount; ui++) {
                SCOPED_TRACE(testing::Message() << "shift " << uiShift << " stride "
                                                << uiStrideFloats << " point " << ui);
                const float* pfPoint = &kFloats[std::size_t{ui} * uiStrideFloats];
                const NiPoint3 kPoint(pfPoint[0], pfPoint[1], pfPoint[2]);
                ExpectSameBits(kPoint, kExpected[uiShift + ui]);
                // With a stride of 3 there is no padding and this loop does not run.
                for (unsigned int uiPad = 3; uiPad < uiStrideFloats; uiPad++) {
                    EXPECT_EQ(kFloats[std::size_t{ui} * uiStrideFloats + uiPad], 9.5f);
                }
            }
        }
    }
}

// Counts below, at and past a four, each with a subnormal or zero length at every place.
TEST(NiPoint3UnitizeFast, ShortRunsAndScalarFoursGiveTheSingleUnitizeBits) {
    const NiPoint3 akSpecial[] = {NiPoint3::ZERO, NiPoint3(3e-20f, 4e-20f, 0.0f)};
    // Up to 9 points make two fours and one left over, and uiAt puts the special point at each
    // index in turn.
    for (unsigned int uiCount = 1; uiCount <= 9; uiCount++) {
        for (unsigned int uiAt = 0; uiAt < uiCount; uiAt++) {
            for (const NiPoint3& kSpecial : akSpecial) {
                std::vector<NiPoint3> kPoints;
                for (unsigned int ui = 0; ui < uiCount; ui++) {
                    // The ordinary points have a squared length of at least 1 + 9 = 10, so the
                    // special point is the only one that needs separate treatment.
                    kPoints.push_back(ui == uiAt ? kSpecial
                                                 : NiPoint3(1.0f + static_cast<float>(ui),
                                                            -0.5f * static_cast<float>(ui), 3.0f));
                }
                std::vector<NiPoint3> kExpected = kPoints;
                for (NiPoint3& kPoint : kExpected) {
                    NiPoint3::UnitizeFast(kPoint);
                }
                NiPoint3::UnitizeVectorsFast(kPoints.data(), uiCount, sizeof(NiPoint3));
                for (unsigned int ui = 0; ui < uiCount; ui++) {
                    SCOPED_TRACE(testing::Message() << "count " << uiCount << " special at " << uiAt
                                                    << " point " << ui);
                    ExpectSameBits(kPoints[ui], kExpected[ui]);
                }
            }
        }
    }
}

TEST(NiPoint2, SumScaleAndComparison) {
    const NiPoint2 kA(1.0f, 2.0f);
    EXPECT_EQ(kA + NiPoint2(0.5f, -1.0f), NiPoint2(1.5f, 1.0f));
    EXPECT_EQ(kA - NiPoint2(0.5f, -1.0f), NiPoint2(0.5f, 3.0f));
    EXPECT_EQ(kA * 3.0f, NiPoint2(3.0f, 6.0f));
    // Only y differs, so a comparison that looked at x alone would fail here.
    EXPECT_NE(kA, NiPoint2(1.0f, 2.5f));
    EXPECT_EQ(NiPoint2(), NiPoint2(0.0f, 0.0f));
}

} // namespace
