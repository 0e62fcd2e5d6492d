/*
 * Checks how a bounding sphere is computed from points, merged with another sphere, carried
 * through a transform and compared. The computing and merging tests run tables of named cases, and
 * SCOPED_TRACE puts the case's name into a failure. Centres are mostly compared within a small
 * tolerance, and radii by EXPECT_FLOAT_EQ or exactly. The expected values fix which sphere is
 * wanted, not just that it encloses its input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/math/NiBound.h"
#include "engine/core/math/NiMath.h"
#include "engine/core/math/NiTransform.h"
#include "engine/core/math/tests/MathExpect.h"

namespace {

struct ComputeCase {
    const char* pcName;
    std::vector<NiPoint3> kPoints;
    NiPoint3 kCenter;
    float fRadius;
};

TEST(NiBoundComputeFromData, SphereAroundTheBoxOfThePoints) {
    const ComputeCase akCases[] = {
        {"none", {}, NiPoint3::ZERO, 0.0f},
        {"one", {NiPoint3(1, 2, 3)}, NiPoint3(1, 2, 3), 0.0f},
        {"two", {NiPoint3(0, 0, 0), NiPoint3(2, 0, 0)}, NiPoint3(1, 0, 0), 1.0f},
        {"triangle",
         {NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(0, 1, 0)},
         NiPoint3(0.5f, 0.5f, 0),
         std::sqrt(0.5f)},
        // The box centre, not the smallest sphere: (-1,-1,-1)..(3,1,1) has centre (1,0,0), and
        // the farthest point is a corner of the box.
        {"box",
         {NiPoint3(3, 1, 1), NiPoint3(-1, -1, -1), NiPoint3(0, 0, 0)},
         NiPoint3(1, 0, 0),
         std::sqrt(6.0f)},
        {"lopsided",
         {NiPoint3(0, 0, 0), NiPoint3(10, 0, 0), NiPoint3(1, 0, 0), NiPoint3(2, 0, 0)},
         NiPoint3(5, 0, 0),
         5.0f},
    };
    // The lopsided case tells the box centre from the mean of the points: the box gives x = 5,
    // while the mean would be (0 + 10 + 1 + 2) / 4 = 3.25.
    for (const ComputeCase& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        // The bound starts with a centre and radius that no case expects, so a call that leaves
        // either one untouched fails, above all in the case with no points.
        NiBound kBound(NiPoint3(9, 9, 9), 9.0f);
        kBound.ComputeFromData(static_cast<int>(kCase.kPoints.size()), kCase.kPoints.data());
        ExpectPointNear(kBound.GetCenter(), kCase.kCenter, 1e-6f);
        EXPECT_FLOAT_EQ(kBound.GetRadius(), kCase.fRadius);
    }
}

// A bad count and a missing array are tested one at a time, each with the other argument valid.
// The bound is filled with nines again in between, since after the first call it is already empty
// and the second check would pass without any work.
TEST(NiBoundComputeFromData, NegativeCountsAndNullArraysGiveTheEmptyBound) {
    const NiPoint3 kPoint(1, 1, 1);
    NiBound kBound(NiPoint3(9, 9, 9), 9.0f);
    kBound.ComputeFromData(-3, &kPoint);
    EXPECT_EQ(kBound, NiBound());
    kBound.SetCenterAndRadius(NiPoint3(9, 9, 9), 9.0f);
    kBound.ComputeFromData(5, nullptr);
    EXPECT_EQ(kBound, NiBound());
}

struct MergeCase {
    const char* pcName;
    NiBound kThis;
    NiBound kOther;
    NiBound kResult;
};

TEST(NiBoundMerge, GrowsToHoldBothSpheres) {
    const MergeCase akCases[] = {
        {"other contains", NiBound(NiPoint3::ZERO, 1), NiBound(NiPoint3::ZERO, 2),
         NiBound(NiPoint3::ZERO, 2)},
        {"this contains", NiBound(NiPoint3::ZERO, 1), NiBound(NiPoint3::ZERO, 0.5f),
         NiBound(NiPoint3::ZERO, 1)},
        {"same centre 1 and 3", NiBound(NiPoint3(1, 2, 3), 1), NiBound(NiPoint3(1, 2, 3), 3),
         NiBound(NiPoint3(1, 2, 3), 3)},
        {"equal", NiBound(NiPoint3(1, 0, 0), 2), NiBound(NiPoint3(1, 0, 0), 2),
         NiBound(NiPoint3(1, 0, 0), 2)},
        {"apart", NiBound(NiPoint3::ZERO, 1), NiBound(NiPoint3(4, 0, 0), 1),
         NiBound(NiPoint3(2, 0, 0), 3)},
        {"apart, uneven", NiBound(NiPoint3::ZERO, 1), NiBound(NiPoint3(0, 4, 0), 3),
         NiBound(NiPoint3(0, 3, 0), 4)},
        {"overlapping", NiBound(NiPoint3::ZERO, 2), NiBound(NiPoint3(0, 0, 2), 1),
         NiBound(NiPoint3(0, 0, 0.5f), 2.5f)},
        {"inside, off centre", NiBound(NiPoint3::ZERO, 5), NiBound(NiPoint3(1, 1, 0), 1),
         NiBound(NiPoint3::ZERO, 5)},
        {"point into sphere", NiBound(NiPoint3(1, 0, 0), 0), NiBound(NiPoint3::ZERO, 2),
         NiBound(NiPoint3::ZERO, 2)},
    };
    // For spheres apart, the result spans both far ends. In the uneven case they reach from y = -1
    // to y = 7, which gives radius 4 and centre 3. The overlapping pair reaches from z = -2 to z =
    // 3, which gives 2.5 and 0.5.
    for (const MergeCase& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        NiBound kBound = kCase.kThis;
        kBound.Merge(kCase.kOther);
        ExpectPointNear(kBound.GetCenter(), kCase.kResult.GetCenter(), 1e-6f);
        EXPECT_FLOAT_EQ(kBound.GetRadius(), kCase.kResult.GetRadius());
        // Both inputs lie inside the result.
        for (const NiBound& kInput : {kCase.kThis, kCase.kOther}) {
            // A sphere lies inside another when the distance between centres plus its own radius
            // is at most the outer radius. The small slack absorbs rounding where the spheres
            // touch, as they do in the apart cases.
            EXPECT_LE((kInput.GetCenter() - kBound.GetCenter()).Length() + kInput.GetRadius(),
                      kBound.GetRadius() + 1e-5f);
        }
    }
}

TEST(NiBoundTransform, RotatesScalesAndTranslates) {
    NiMatrix3 kRotate;
    kRotate.MakeZRotation(NI_HALF_PI);
    const NiTransform kWorld(kRotate, NiPoint3(10, 0, 0), 2.0f);
    const NiBound kModel(NiPoint3(1, 0, 0), 1.5f);
    NiBound kBound;
    kBound.Transform(kModel, kWorld);
    // (1,0,0) turns to (0,-1,0), doubles to (0,-2,0), then moves by (10,0,0).
    ExpectPointNear(kBound.GetCenter(), NiPoint3(10, -2, 0), 1e-5f);
    // Only the scale changes the radius: 1.5 × 2 = 3, exact in floats, so no tolerance is needed.
    EXPECT_EQ(kBound.GetRadius(), 3.0f);
    // Zero tolerance: the centre must come out equal to what TimesPoint gives, so that a bound and
    // the points it holds move alike.
    ExpectPointNear(kBound.GetCenter(), kWorld.TimesPoint(kModel.GetCenter()), 0.0f);
}

// The radius and one coordinate of the centre are changed in turn, so an operator that ignored the
// radius or that coordinate would fail.
TEST(NiBound, ComparisonIsExact) {
    const NiBound kBound(NiPoint3(1, 2, 3), 4);
    EXPECT_EQ(kBound, NiBound(NiPoint3(1, 2, 3), 4));
    EXPECT_NE(kBound, NiBound(NiPoint3(1, 2, 3), 4.5f));
    EXPECT_NE(kBound, NiBound(NiPoint3(1, 2.5f, 3), 4));
    EXPECT_EQ(NiBound(), NiBound(NiPoint3::ZERO, 0));
}

} // namespace
