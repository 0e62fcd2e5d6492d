// The line-capsule crossing: the cylinder, the parallel case, misses, crossings behind the
// origin and a tangent line.

#include "engine-ext/LineCapsuleIntersect.h"

#include <gtest/gtest.h>

namespace {

// The capsule of the cases: from the origin up 10 units, radius 1.
const Capsule3d kCapsule({0.0, 0.0, 0.0}, {0.0, 0.0, 10.0}, 1.0);

} // namespace

// Runs each line through both entry points: FindLineCapsuleParams gives every crossing on the
// endless line, and IntersectLineCapsule keeps those from the origin forward.
TEST(LineCapsuleIntersectTest, TheParametersAndPointsOfTheCrossings) {
    const struct {
        Vector3d kOrigin;
        Vector3d kDirection;
        // Counts crossings on the whole line, negative parameters included, and bounds the
        // comparison of adT. A miss has 0, so its adT is not compared.
        std::int32_t iParams;
        // Parameters are multiples of kDirection, which need not have unit length: from x = 5 with
        // direction -2, x = 1 is reached at t = 2. Order matters too. Along the axis the crossing
        // at the lower end comes first, so the downward line from z = 20 gives 21 (z = -1) before
        // 9 (z = 11).
        double adT[2];
        // Crossings with a parameter of at least 0. From inside the capsule the line crosses at -1
        // and 1, so only one is left.
        std::int32_t iAhead;
        const char* pcWhat;
    } kCases[] = {
        {{5.0, 0.0, 5.0}, {-1.0, 0.0, 0.0}, 2, {4.0, 6.0}, 2, "across the cylinder"},
        {{5.0, 0.0, 5.0}, {-2.0, 0.0, 0.0}, 2, {2.0, 3.0}, 2, "in units of the direction"},
        {{0.0, 0.0, 20.0}, {0.0, 0.0, -1.0}, 2, {21.0, 9.0}, 2, "along the axis, downward"},
        {{0.0, 0.0, -5.0}, {0.0, 0.0, 1.0}, 2, {4.0, 16.0}, 2, "along the axis, upward"},
        {{2.0, 0.0, 20.0}, {0.0, 0.0, -1.0}, 0, {0.0, 0.0}, 0, "beside the axis"},
        {{5.0, 0.0, 5.0}, {1.0, 0.0, 0.0}, 2, {-6.0, -4.0}, 0, "behind the origin"},
        {{5.0, 1.0, 5.0}, {-1.0, 0.0, 0.0}, 1, {5.0, 0.0}, 1, "tangent to the cylinder"},
        {{0.0, 0.0, 5.0}, {1.0, 0.0, 0.0}, 2, {-1.0, 1.0}, 1, "from inside"},
        {{5.0, 0.0, 11.0}, {-1.0, 0.0, 0.0}, 1, {5.0, 0.0}, 1, "touching the top cap"},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        double adT[2] = {0.0, 0.0};
        ASSERT_EQ(FindLineCapsuleParams(kCase.kDirection, kCapsule, kCase.kOrigin, adT),
                  kCase.iParams);
        for (std::int32_t i = 0; i < kCase.iParams; i++) {
            EXPECT_NEAR(adT[i], kCase.adT[i], 1e-9) << i;
        }
        // Starts at a count no case expects, so a call that leaves it unset fails even where 0 is
        // right.
        std::int32_t iCount = -1;
        Vector3d akPoints[2];
        double adAhead[2] = {0.0, 0.0};
        // The line is handed over as a capsule of radius 0, whose first two arguments are its
        // origin and direction.
        EXPECT_EQ(IntersectLineCapsule(Capsule3d(kCase.kOrigin, kCase.kDirection, 0.0), kCapsule,
                                       iCount, akPoints, adAhead),
                  kCase.iAhead > 0);
        // Stops here on a wrong count, as the loop below indexes two-element arrays with it.
        ASSERT_EQ(iCount, kCase.iAhead);
        for (std::int32_t i = 0; i < iCount; i++) {
            EXPECT_GE(adAhead[i], 0.0);
            // The expected point is rebuilt from the returned parameter, so point i and parameter
            // i must belong together.
            const Vector3d kExpected =
                Vector3d::Add(kCase.kOrigin, Vector3d::Scale(adAhead[i], kCase.kDirection));
            EXPECT_NEAR(akPoints[i].x, kExpected.x, 1e-9);
            EXPECT_NEAR(akPoints[i].z, kExpected.z, 1e-9);
        }
    }
}

TEST(LineCapsuleIntersectTest, TheFirstCaseGivesItsTwoPoints) {
    std::int32_t iCount = 0;
    Vector3d akPoints[2];
    double adT[2] = {0.0, 0.0};
    // x = 5 - t meets the surface at x = 1 (t = 4) and x = -1 (t = 6), the entry point first.
    ASSERT_TRUE(IntersectLineCapsule(Capsule3d({5.0, 0.0, 5.0}, {-1.0, 0.0, 0.0}, 0.0), kCapsule,
                                     iCount, akPoints, adT));
    ASSERT_EQ(iCount, 2);
    EXPECT_NEAR(akPoints[0].x, 1.0, 1e-12);
    EXPECT_NEAR(akPoints[1].x, -1.0, 1e-12);
    EXPECT_NEAR(akPoints[1].z, 5.0, 1e-12);
}

TEST(LineCapsuleIntersectTest, NormalizeZeroesATinyVector) {
    Vector3d kTiny = {1e-8, 0.0, 0.0};
    // Normalize works in place and returns the former length. A length of 1e-8 counts as zero: the
    // vector is cleared instead of being divided by it.
    EXPECT_EQ(Vector3d::Normalize(kTiny), 0.0);
    EXPECT_EQ(kTiny.x, 0.0);
    Vector3d kLong = {3.0, 0.0, 4.0};
    EXPECT_DOUBLE_EQ(Vector3d::Normalize(kLong), 5.0);
    EXPECT_DOUBLE_EQ(kLong.z, 0.8);
}

TEST(LineCapsuleIntersectTest, TheBasisIsOrthonormal) {
    // The axes have different largest components and none has unit length.
    for (const Vector3d& kAxis :
         {Vector3d{0.0, 0.0, 3.0}, Vector3d{1.0, 2.0, 0.5}, Vector3d{0.0, 5.0, 1.0}}) {
        Vector3d kU;
        Vector3d kV;
        Vector3d kW = kAxis;
        // kW is input and output: it goes in with the axis's own length, 3 for the first, and must
        // come back with length 1, hence the copy of kAxis.
        GenerateOrthonormalBasis(kU, kV, kW, false);
        EXPECT_NEAR(Vector3d::Dot(kU, kU), 1.0, 1e-12);
        EXPECT_NEAR(Vector3d::Dot(kV, kV), 1.0, 1e-12);
        EXPECT_NEAR(Vector3d::Dot(kW, kW), 1.0, 1e-12);
        EXPECT_NEAR(Vector3d::Dot(kU, kV), 0.0, 1e-12);
        EXPECT_NEAR(Vector3d::Dot(kU, kW), 0.0, 1e-12);
        EXPECT_NEAR(Vector3d::Dot(kV, kW), 0.0, 1e-12);
    }
}
