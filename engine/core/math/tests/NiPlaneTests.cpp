/*
 * Pins down the plane's convention: the constant is the normal dotted with a point on the plane,
 * and Distance is the normal dotted with the point, less that constant. The second test covers
 * exact comparison and the setters.
 */
#include <gtest/gtest.h>

#include "engine/core/math/NiPlane.h"

namespace {

TEST(NiPlane, ConstructorsAndSides) {
    EXPECT_EQ(NiPlane().GetNormal(), NiPoint3::ZERO);
    EXPECT_EQ(NiPlane().GetConstant(), 0.0f);

    const NiPlane kPlane(NiPoint3(0, 1, 0), NiPoint3(5, 3, 1));
    // (0, 1, 0) dotted with (5, 3, 1) is 3, so (0, 4, 0) lies at 4 - 3 = 1.
    EXPECT_EQ(kPlane.GetConstant(), 3.0f);
    EXPECT_GT(kPlane.Distance(NiPoint3(0, 4, 0)), 0.0f);
    EXPECT_EQ(kPlane.Distance(NiPoint3(-7, 3, 2)), 0.0f); // on the plane: the positive side
    EXPECT_LT(kPlane.Distance(NiPoint3(0, 2, 0)), 0.0f);

    // The normal is kept as given, not normalised.
    const NiPlane kScaled(NiPoint3(0, 0, 2), NiPoint3(0, 0, 3));
    EXPECT_EQ(kScaled.GetNormal(), NiPoint3(0, 0, 2));
    EXPECT_EQ(kScaled.GetConstant(), 6.0f);
}

TEST(NiPlane, AnyDifferingFloatMakesThemUnequal) {
    const NiPlane kPlane(NiPoint3(1, 2, 3), 4.0f);
    EXPECT_FALSE(kPlane != NiPlane(NiPoint3(1, 2, 3), 4.0f));
    EXPECT_TRUE(kPlane != NiPlane(NiPoint3(1.5f, 2, 3), 4.0f));
    EXPECT_TRUE(kPlane != NiPlane(NiPoint3(1, 2.5f, 3), 4.0f));
    EXPECT_TRUE(kPlane != NiPlane(NiPoint3(1, 2, 3.5f), 4.0f));
    EXPECT_TRUE(kPlane != NiPlane(NiPoint3(1, 2, 3), 4.5f));
    // Built through the setters from a zero plane, it must equal the one built in a single step.
    NiPlane kOther;
    kOther.SetNormal(NiPoint3(1, 2, 3));
    kOther.SetConstant(4.0f);
    EXPECT_EQ(kOther, kPlane);
}

} // namespace
