/*
 * Checks the cubic B-spline basis against a slow double-precision recursion, hand-computed values
 * and index limits. A basis is used in a fixed order: SetNumControlPoints, then Compute with a
 * parameter t, which gives the range iMin to iMax of control points that matter, then GetValue(k)
 * for the weight of point iMin + k. With n points, t is stretched to u = (n - 3) * t over n - 3
 * unit intervals. The later tests cover the cache of the last parameter, the mapping from times to
 * parameters, and the stream object that carries a basis.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/animation/NiBSplineBasis.h"
#include "engine/animation/NiBSplineBasisData.h"
#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/startup/tests/SceneFileWriter.h"

namespace {

using BSplineBasisTest = AnimationTest;

// Knot
//   Knot j of the clamped uniform cubic knot vector of n control points.
double Knot(int iN, int j) {
    // For n = 7 the knots j = 0 to 10 are 0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4. The fourfold end knots
    // make the first and the last control point carry the full weight at the ends.
    return std::fmin(std::fmax(j - 3, 0), iN - 3);
}

// CoxDeBoor
//   N(j, p) at u by the plain recursion over the clamped knots (0/0 taken as 0); the last
//   non-empty interval is closed at u = n - 3.
double CoxDeBoor(int iN, int j, int p, double fU) {
    if (p == 0) {
        const double fLow = Knot(iN, j);
        const double fHigh = Knot(iN, j + 1);
        // Needed for the repeated knots at the end: at u = n - 3 the closing condition below would
        // otherwise also be true for the empty intervals there, and several functions would return
        // 1 instead of one.
        if (fLow == fHigh) {
            return 0.0;
        }
        // The conditional operator binds last, so the whole "or" picks 1 or 0. Without its second
        // half no interval would contain u = n - 3, and every basis value at t = 1 would be 0.
        return (fU >= fLow && fU < fHigh) || (fU == iN - 3 && fHigh == iN - 3) ? 1.0 : 0.0;
    }
    double fValue = 0.0;
    // Rising part, weighted by how far u has come into the support of N(j, p - 1). A zero span
    // means that function is 0 everywhere, so skipping the term also avoids the division by zero.
    const double fSpanA = Knot(iN, j + p) - Knot(iN, j);
    if (fSpanA != 0.0) {
        fValue += (fU - Knot(iN, j)) / fSpanA * CoxDeBoor(iN, j, p - 1, fU);
    }
    // Falling part from the right-hand neighbour. For n = 4, j = 0 and u = 0.5 only this part
    // counts on the way down from degree 3, giving 0.5 * 0.5 * 0.5 = 0.125.
    const double fSpanB = Knot(iN, j + p + 1) - Knot(iN, j + 1);
    if (fSpanB != 0.0) {
        fValue += (Knot(iN, j + p + 1) - fU) / fSpanB * CoxDeBoor(iN, j + 1, p - 1, fU);
    }
    return fValue;
}

TEST(NiBSplineBasis, TheClosedFormsEqualTheCoxDeBoorValues) {
    // The float evaluation loses more of u = (n - 3) * t as n grows.
    struct Tolerance {
        int m_iN;
        // Absolute error allowed for a single weight and also for the sum of the weights.
        double m_fTolerance;
    };
    const Tolerance akCounts[] = {{4, 2e-6}, {5, 3e-6}, {6, 3e-6}, {7, 4e-6},
                                  {8, 4e-6}, {9, 5e-6}, {10, 5e-6}};
    const float afParameters[] = {0.0f, 1e-6f, 0.05f, 0.1f, 0.2f,  0.25f, 0.3f,      0.4f,
                                  0.5f, 0.55f, 0.6f,  0.7f, 0.75f, 0.85f, 0.999999f, 1.0f};
    for (const Tolerance& kCount : akCounts) {
        std::vector<float> kTimes(std::begin(afParameters), std::end(afParameters));
        // Every interval boundary and midpoint too: each interval's own closed form is reached.
        for (int i = 0; i <= kCount.m_iN - 3; i++) {
            kTimes.push_back(static_cast<float>(i) / static_cast<float>(kCount.m_iN - 3));
            // For the last i the midpoint lies past 1 and is skipped below: n = 4 adds 0, 0.5, 1
            // and 1.5, and 1.5 is dropped.
            kTimes.push_back((static_cast<float>(i) + 0.5f) / static_cast<float>(kCount.m_iN - 3));
        }
        for (float fTime : kTimes) {
            if (fTime > 1.0f) {
                continue;
            }
            const std::string kLabel =
                "n = " + std::to_string(kCount.m_iN) + ", t = " + std::to_string(fTime);
            NiBSplineBasis kBasis;
            kBasis.SetNumControlPoints(kCount.m_iN);
            // Neither start value fits a valid result, so outputs that Compute left untouched
            // would fail the index checks.
            std::int32_t iMin = -7;
            std::int32_t iMax = -7;
            ASSERT_TRUE(kBasis.Compute(fTime, iMin, iMax)) << kLabel;
            ASSERT_EQ(iMax, iMin + 3) << kLabel;
            ASSERT_GE(iMin, 0) << kLabel;
            ASSERT_LE(iMax, kCount.m_iN - 1) << kLabel;

            // Multiplied in double so that the reference carries no float rounding of its own; the
            // tolerance then measures only the code under test.
            const double fU = (kCount.m_iN - 3) * static_cast<double>(fTime);
            double fSum = 0.0;
            for (int j = 0; j < kCount.m_iN; j++) {
                const double fExpected = CoxDeBoor(kCount.m_iN, j, 3, fU);
                // Weights are numbered from iMin, not from point 0: with iMin = 3, point 5 reads
                // weight 2.
                const double fActual =
                    (j >= iMin && j <= iMax)
                        ? static_cast<double>(kBasis.GetValue(static_cast<std::uint32_t>(j - iMin)))
                        : 0.0;
                // Outside imin .. imax the recursion must give 0: the indices are the right ones.
                EXPECT_NEAR(fActual, fExpected, kCount.m_fTolerance) << kLabel << ", j = " << j;
                fSum += fActual;
            }
            // The cubic basis functions add up to 1 at any parameter in the range, so a curve
            // through equal control points stays constant.
            EXPECT_NEAR(fSum, 1.0, kCount.m_fTolerance) << kLabel;
        }
    }
}

TEST(NiBSplineBasis, TheEndsAndTheMiddleGiveTheHandComputedBases) {
    struct Case {
        std::int32_t m_iN;
        float m_fTime;
        std::int32_t m_iMin;
        float m_afValue[4];
    };
    // With 4 points there is one interval, and t = 0.5 gives the Bernstein weights 1/8, 3/8, 3/8,
    // 1/8. At t = 1 the last interval is used rather than one past it, so iMin is n - 4 (3 for n =
    // 7) and the whole weight is on the last point. In the row for 10 points u = 7 * 3/7 = 3,
    // which starts the interval with iMin = 3.
    const Case akCases[] = {
        {4, 0.5f, 0, {0.125f, 0.375f, 0.375f, 0.125f}},
        {7, 1.0f, 3, {0.0f, 0.0f, 0.0f, 1.0f}},
        {7, 0.0f, 0, {1.0f, 0.0f, 0.0f, 0.0f}},
        // Uniform interior interval: (1/6, 2/3, 1/6, 0) at its start.
        {10, 3.0f / 7.0f, 3, {1.0f / 6.0f, 2.0f / 3.0f, 1.0f / 6.0f, 0.0f}},
        // Parameters outside [0, 1] are clamped; NaN reads as 0.
        {7, -0.5f, 0, {1.0f, 0.0f, 0.0f, 0.0f}},
        {7, 3.0f, 3, {0.0f, 0.0f, 0.0f, 1.0f}},
        {5, std::numeric_limits<float>::quiet_NaN(), 0, {1.0f, 0.0f, 0.0f, 0.0f}},
        {6, std::numeric_limits<float>::infinity(), 2, {0.0f, 0.0f, 0.0f, 1.0f}},
    };
    for (const Case& kCase : akCases) {
        NiBSplineBasis kBasis;
        kBasis.SetNumControlPoints(kCase.m_iN);
        std::int32_t iMin = 0;
        std::int32_t iMax = 0;
        ASSERT_TRUE(kBasis.Compute(kCase.m_fTime, iMin, iMax));
        EXPECT_EQ(iMin, kCase.m_iMin) << "n = " << kCase.m_iN << ", t = " << kCase.m_fTime;
        EXPECT_EQ(iMax, kCase.m_iMin + 3);
        for (std::uint32_t ui = 0; ui < 4; ui++) {
            EXPECT_NEAR(kBasis.GetValue(ui), kCase.m_afValue[ui], 1e-6f)
                << "n = " << kCase.m_iN << ", t = " << kCase.m_fTime << ", b" << ui;
        }
    }
}

TEST(NiBSplineBasis, IndicesStayInsideTheControlPointsForEveryCount) {
    // Counts below 4 evaluate nothing: no index range at all.
    for (std::int32_t iN : {3, 1, 0, -5, std::numeric_limits<std::int32_t>::min()}) {
        NiBSplineBasis kBasis;
        kBasis.SetNumControlPoints(iN);
        EXPECT_FALSE(kBasis.IsValid());
        // Start values that differ from the expected ones show that a failing Compute still writes
        // its outputs. The result 0 to -1 is an empty range, so a loop from iMin to iMax runs zero
        // times.
        std::int32_t iMin = 9;
        std::int32_t iMax = 9;
        EXPECT_FALSE(kBasis.Compute(0.5f, iMin, iMax)) << iN;
        EXPECT_EQ(iMin, 0);
        EXPECT_EQ(iMax, -1);
        for (std::uint32_t ui = 0; ui < 4; ui++) {
            EXPECT_EQ(kBasis.GetValue(ui), 0.0f);
        }
    }
    // Large counts where n * t rounds up to n - 3 just below t = 1.
    const float fBelowOne = std::nextafter(1.0f, 0.0f);
    // The largest count is the hard one: n - 3 = 2147483644 becomes 2147483648 as a float, one
    // more than a signed 32-bit index can hold, so the interval has to be limited before it is
    // used as an index.
    for (std::int32_t iN : {100000007, std::numeric_limits<std::int32_t>::max()}) {
        for (float fTime : {fBelowOne, 0.5f, 1.0f}) {
            NiBSplineBasis kBasis;
            kBasis.SetNumControlPoints(iN);
            std::int32_t iMin = 0;
            std::int32_t iMax = 0;
            ASSERT_TRUE(kBasis.Compute(fTime, iMin, iMax));
            EXPECT_GE(iMin, 0) << iN << " at " << fTime;
            EXPECT_EQ(iMax, iMin + 3);
            EXPECT_LE(iMax, iN - 1) << iN << " at " << fTime;
            for (std::uint32_t ui = 0; ui < 4; ui++) {
                EXPECT_TRUE(std::isfinite(kBasis.GetValue(ui)));
            }
        }
    }
}

TEST(NiBSplineBasis, TheCacheAnswersTheSameParameterAndIsEmptiedByANewCount) {
    NiBSplineBasis kBasis;
    // -1 lies outside the clamped range 0 to 1, so it marks an empty cache and can never match a
    // requested parameter.
    EXPECT_EQ(kBasis.GetLastParameter(), -1.0f);
    kBasis.SetNumControlPoints(8);
    std::int32_t iMin = 0;
    std::int32_t iMax = 0;
    ASSERT_TRUE(kBasis.Compute(0.3f, iMin, iMax));
    EXPECT_EQ(kBasis.GetLastParameter(), 0.3f);
    const float afFirst[4] = {kBasis.GetValue(0), kBasis.GetValue(1), kBasis.GetValue(2),
                              kBasis.GetValue(3)};
    // Fresh variables with other start values: the repeated call must fill in the indices even
    // when it needs no new evaluation.
    std::int32_t iMinAgain = -1;
    std::int32_t iMaxAgain = -1;
    ASSERT_TRUE(kBasis.Compute(0.3f, iMinAgain, iMaxAgain));
    EXPECT_EQ(iMinAgain, iMin);
    EXPECT_EQ(iMaxAgain, iMax);
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        EXPECT_EQ(kBasis.GetValue(ui), afFirst[ui]);
    }

    // The cache holds the clamped parameter: 1 and 5 share one evaluation.
    ASSERT_TRUE(kBasis.Compute(5.0f, iMin, iMax));
    EXPECT_EQ(kBasis.GetLastParameter(), 1.0f);
    ASSERT_TRUE(kBasis.Compute(1.0f, iMin, iMax));
    // n - 4 = 4 for 8 points; the range ends at point 7, the last one.
    EXPECT_EQ(iMin, 4);
    EXPECT_EQ(iMax, 7);

    // Indices cached for 8 points would leave 5 points: a new count recomputes.
    kBasis.SetNumControlPoints(5);
    EXPECT_EQ(kBasis.GetLastParameter(), -1.0f);
    ASSERT_TRUE(kBasis.Compute(1.0f, iMin, iMax));
    EXPECT_EQ(iMin, 1);
    EXPECT_EQ(iMax, 4);
    // Weight 3 belongs to point iMin + 3 = 4, the last of the five.
    EXPECT_FLOAT_EQ(kBasis.GetValue(3), 1.0f);
}

TEST(NiBSplineBasis, TimesMapToClampedParameters) {
    struct Case {
        float m_fTime;
        float m_fStart;
        float m_fEnd;
        float m_fParameter;
    };
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    // The parameter is (time - start) / (end - start), clamped: 3 in [2, 4] gives 1/2. A range of
    // no length gives 0 instead of a division by zero, and a NaN in the time or the start gives 0
    // too. A reversed range still works, as (3 - 4) / (2 - 4) = 0.5.
    const Case akCases[] = {
        {3.0f, 2.0f, 4.0f, 0.5f}, {2.0f, 2.0f, 4.0f, 0.0f}, {4.0f, 2.0f, 4.0f, 1.0f},
        {1.0f, 2.0f, 4.0f, 0.0f}, {9.0f, 2.0f, 4.0f, 1.0f}, {3.0f, 2.0f, 2.0f, 0.0f},
        {2.0f, 2.0f, 2.0f, 0.0f}, {fNaN, 2.0f, 4.0f, 0.0f}, {3.0f, 4.0f, 2.0f, 0.5f},
        {3.0f, fNaN, 4.0f, 0.0f},
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(NiBSplineBasis::TimeToParameter(kCase.m_fTime, kCase.m_fStart, kCase.m_fEnd),
                  kCase.m_fParameter)
            << kCase.m_fTime << " in [" << kCase.m_fStart << ", " << kCase.m_fEnd << "]";
    }
}

TEST_F(BSplineBasisTest, BasisDataRoundTripsTheCountAndClonesTheCache) {
    NiBSplineBasisDataPtr spData = new NiBSplineBasisData(9);
    std::int32_t iMin = 0;
    std::int32_t iMax = 0;
    // Fills the cache first, so that the checks below can tell a loaded object, whose cache is
    // empty, from a clone, which takes the cache along.
    ASSERT_TRUE(spData->GetBasis().Compute(0.4f, iMin, iMax));

    const std::vector<std::uint8_t> kBytes = SaveToBytes(spData);
    NiRefPtr<NiObject> spLoaded = RoundTrip(spData);
    NiBSplineBasisData* pkLoaded = NiDynamicCast<NiBSplineBasisData>(spLoaded);
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_EQ(pkLoaded->GetBasis().GetNumControlPoints(), 9);
    // The cache is not stored.
    EXPECT_EQ(pkLoaded->GetBasis().GetLastParameter(), -1.0f);
    // One cache is filled and the other empty at this point, so equality must depend on the stored
    // count and not on the cache.
    EXPECT_TRUE(spData->IsEqual(pkLoaded));
    EXPECT_EQ(SaveToBytes(pkLoaded), kBytes);
    ExpectEveryCutFails(kBytes);

    NiRefPtr<NiObject> spClone = spData->Clone();
    NiBSplineBasisData* pkClone = NiDynamicCast<NiBSplineBasisData>(spClone);
    ASSERT_NE(pkClone, nullptr);
    EXPECT_NE(pkClone, static_cast<NiBSplineBasisData*>(spData));
    EXPECT_TRUE(pkClone->IsEqual(spData));
    EXPECT_EQ(pkClone->GetBasis().GetLastParameter(), 0.4f);
    // Compute is not called on the clone, so these weights can only come from the copied cache.
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        EXPECT_EQ(pkClone->GetBasis().GetValue(ui), spData->GetBasis().GetValue(ui));
    }

    NiBSplineBasisDataPtr spOther = new NiBSplineBasisData(8);
    EXPECT_FALSE(spData->IsEqual(spOther));
    EXPECT_FALSE(spData->IsEqual(nullptr));

    NiDebugStringArray kStrings;
    spData->GetDebugStrings(kStrings);
    ASSERT_GE(kStrings.GetSize(), 1u);
    EXPECT_STREQ(kStrings.GetAt(kStrings.GetSize() - 1), "--- NiBSplineBasisData ---");
}

TEST_F(BSplineBasisTest, ALoadedCountPastTheSignedRangeIsUnusable) {
    SceneFile kFile(NiStreamVersion(20, 0, 0, 4), {"NiBSplineBasisData"});
    // As a signed 32-bit number this count is -2147483644, which is below the minimum of 4.
    // Loading still succeeds; the basis reports itself invalid and Compute refuses.
    kFile.BeginObject(0).Bytes().U32(0x80000004u);
    NiObjectStream kStream;
    ASSERT_TRUE(kFile.Load(kStream));
    NiBSplineBasisData* pkData = NiDynamicCast<NiBSplineBasisData>(kStream.GetObjectAt(0));
    ASSERT_NE(pkData, nullptr);
    EXPECT_FALSE(pkData->GetBasis().IsValid());
    std::int32_t iMin = 0;
    std::int32_t iMax = 0;
    EXPECT_FALSE(pkData->GetBasis().Compute(0.5f, iMin, iMax));
}

} // namespace
