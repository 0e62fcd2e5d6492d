/*
 * Checks the moving-sphere queries of NiBound and the array helper AddScaledPoints. A table of
 * named cases feeds one parameterised test, which gives the same input to the yes-or-no query and
 * to the one that also reports time, point and normal, so a disagreement between the two shows up.
 * Output arguments hold marker values before the call, which reveals what the find query leaves
 * alone. The array test stands apart from the table and walks counts around multiples of four.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/math/NiBound.h"
#include "engine/core/math/tests/MathExpect.h"

namespace {

struct MovingCase {
    const char* m_pcName;
    float m_fTime;
    NiBound m_kA;
    NiPoint3 m_kVelocityA;
    NiBound m_kB;
    NiPoint3 m_kVelocityB;
    // When this is false the contact fields below are placeholders, because the test returns
    // before reading them.
    bool m_bTouch;
    // When they touch: the first contact time, the point and the normal.
    float m_fContactTime;
    NiPoint3 m_kPoint;
    // Unit vector from b's centre towards a's at the moment of contact. In UnequalRadii a has
    // reached x = 3 and b x = 7, so the normal is (-1, 0, 0).
    NiPoint3 m_kNormal;
};

// Cases print as their names, so that test names stay the same from run to run.
void PrintTo(const MovingCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.m_pcName;
}

// Contact starts when the distance between centres falls to the sum of the radii. In UnequalRadii
// the gap is 10 - 4 = 6 and the closing speed 2, giving time 3 and the point 3 + 3 = 6 on x.
// Spheres that overlap at the start report time 0, whichever way they move.
const MovingCase kMovingCases[] = {
    {"ApproachingTooSlowly", 1.0f, NiBound(NiPoint3(0, 0, 0), 1), NiPoint3(0, 0, 0),
     NiBound(NiPoint3(4, 0, 0), 1), NiPoint3(-1, 0, 0), false, 0, NiPoint3(), NiPoint3()},
    {"ApproachingInTime", 3.0f, NiBound(NiPoint3(0, 0, 0), 1), NiPoint3(0, 0, 0),
     NiBound(NiPoint3(4, 0, 0), 1), NiPoint3(-1, 0, 0), true, 2, NiPoint3(1, 0, 0),
     NiPoint3(-1, 0, 0)},
    // The closest approach lies inside the span; contact at 8, before it.
    {"PassingThroughWithinSpan", 20.0f, NiBound(NiPoint3(0, 0, 0), 1), NiPoint3(0, 0, 0),
     NiBound(NiPoint3(10, 0, 0), 1), NiPoint3(-1, 0, 0), true, 8, NiPoint3(1, 0, 0),
     NiPoint3(-1, 0, 0)},
    // Unequal radii place the point at a's share of the line of centres.
    {"UnequalRadii", 10.0f, NiBound(NiPoint3(0, 0, 0), 3), NiPoint3(1, 0, 0),
     NiBound(NiPoint3(10, 0, 0), 1), NiPoint3(-1, 0, 0), true, 3, NiPoint3(6, 0, 0),
     NiPoint3(-1, 0, 0)},
    {"OverlappingMovingApart", 1.0f, NiBound(NiPoint3(0, 0, 0), 1), NiPoint3(0, 0, 0),
     NiBound(NiPoint3(0, 1, 0), 1), NiPoint3(0, 1, 0), true, 0, NiPoint3(0, 0.5f, 0),
     NiPoint3(0, -1, 0)},
    {"OverlappingApproaching", 1.0f, NiBound(NiPoint3(0, 0, 0), 1), NiPoint3(0, 0, 0),
     NiBound(NiPoint3(0, 0, 1), 1), NiPoint3(0, 0, -1), true, 0, NiPoint3(0, 0, 0.5f),
     NiPoint3(0, 0, -1)},
    {"TouchingOnlyAfterTheSpan", 5.0f, NiBound(NiPoint3(0, 0, 0), 1), NiPoint3(0, 0, 0),
     NiBound(NiPoint3(10, 0, 0), 1), NiPoint3(-1, 0, 0), false, 0, NiPoint3(), NiPoint3()},
    {"PassingBesideEachOther", 20.0f, NiBound(NiPoint3(0, 0, 0), 1), NiPoint3(0, 0, 0),
     NiBound(NiPoint3(10, 5, 0), 1), NiPoint3(-1, 0, 0), false, 0, NiPoint3(), NiPoint3()},
    {"EqualVelocitiesOverlapping", 10.0f, NiBound(NiPoint3(0, 0, 0), 1), NiPoint3(1, 1, 0),
     NiBound(NiPoint3(1.5f, 0, 0), 1), NiPoint3(1, 1, 0), true, 0, NiPoint3(0.75f, 0, 0),
     NiPoint3(-1, 0, 0)},
    {"EqualVelocitiesApart", 10.0f, NiBound(NiPoint3(0, 0, 0), 1), NiPoint3(1, 1, 0),
     NiBound(NiPoint3(3, 0, 0), 1), NiPoint3(1, 1, 0), false, 0, NiPoint3(), NiPoint3()},
};

class MovingSphereTest : public ::testing::TestWithParam<MovingCase> {};

TEST_P(MovingSphereTest, TestAndFindAgree) {
    const MovingCase& kCase = GetParam();
    EXPECT_EQ(NiBound::TestMovingIntersect(kCase.m_fTime, kCase.m_kA, kCase.m_kVelocityA,
                                           kCase.m_kB, kCase.m_kVelocityB),
              kCase.m_bTouch);

    // Values that no case expects, so an output the query did not write can be told from a real
    // result.
    float fContact = -1.0f;
    NiPoint3 kPoint(9, 9, 9);
    NiPoint3 kNormal(9, 9, 9);
    const bool bFound =
        NiBound::FindMovingIntersect(kCase.m_fTime, kCase.m_kA, kCase.m_kVelocityA, kCase.m_kB,
                                     kCase.m_kVelocityB, fContact, kPoint, true, kNormal);
    // An assertion rather than an expectation: with the wrong answer here the comparisons below
    // would be made against placeholders.
    ASSERT_EQ(bFound, kCase.m_bTouch);
    if (!bFound) {
        EXPECT_EQ(fContact, -1.0f);
        ExpectPointNear(kPoint, NiPoint3(9, 9, 9));
        return;
    }
    EXPECT_NEAR(fContact, kCase.m_fContactTime, 1e-5f);
    ExpectPointNear(kPoint, kCase.m_kPoint);
    ExpectPointNear(kNormal, kCase.m_kNormal);

    // Without the normal asked for, it is left alone.
    NiPoint3 kUntouched(7, 7, 7);
    ASSERT_TRUE(NiBound::FindMovingIntersect(kCase.m_fTime, kCase.m_kA, kCase.m_kVelocityA,
                                             kCase.m_kB, kCase.m_kVelocityB, fContact, kPoint,
                                             false, kUntouched));
    ExpectPointNear(kUntouched, NiPoint3(7, 7, 7));
}

INSTANTIATE_TEST_SUITE_P(Cases, MovingSphereTest, ::testing::ValuesIn(kMovingCases),
                         [](const ::testing::TestParamInfo<MovingCase>& kInfo) {
                             // The name becomes part of the test name, so it has to be unique in
                             // the table and made of letters, digits and underscores only.
                             return std::string(kInfo.param.m_pcName);
                         });

TEST(AddScaledPointsTest, AddsEveryPointAndLeavesTheSource) {
    // Ten points are allocated and the largest count is 9, so at least one point past the count is
    // there to show an overrun.
    for (unsigned int uiCount : {0u, 1u, 3u, 4u, 5u, 9u}) {
        std::vector<NiPoint3> kDest(10, NiPoint3(1, 2, 3));
        std::vector<NiPoint3> kSource;
        for (unsigned int ui = 0; ui < 10; ui++) {
            const float f = static_cast<float>(ui);
            kSource.emplace_back(f, -f, 2 * f);
        }
        const std::vector<NiPoint3> kSourceBefore = kSource;
        AddScaledPoints(kDest.data(), 0.5f, kSource.data(), uiCount);
        for (unsigned int ui = 0; ui < 10; ui++) {
            // Point 2 within the count becomes (1, 2, 3) + (2, -2, 4) * 0.5 = (2, 1, 5). Halves of
            // small integers are exact in float, which allows the comparison without a tolerance.
            const NiPoint3 kExpected =
                ui < uiCount ? NiPoint3(1, 2, 3) + kSource[ui] * 0.5f : NiPoint3(1, 2, 3);
            EXPECT_EQ(kDest[ui], kExpected) << "count " << uiCount << " point " << ui;
        }
        EXPECT_EQ(kSource, kSourceBefore);
    }

    // A scale of zero has to leave the destination as it was, however large the source values are.
    std::vector<NiPoint3> kDest(5, NiPoint3(4, 5, 6));
    const std::vector<NiPoint3> kSource(5, NiPoint3(100, 100, 100));
    AddScaledPoints(kDest.data(), 0.0f, kSource.data(), 5);
    EXPECT_EQ(kDest, std::vector<NiPoint3>(5, NiPoint3(4, 5, 6)));
}

} // namespace
