// The linear mover: its start values, a move over the clock to its exact end, the short move
// that keeps the active flag, an owner's hook, and the start forms.

#include "engine-ext/LinearMover.h"

#include <gtest/gtest.h>

namespace {

// A mover whose hook lifts every point by one unit, as an owner that keeps it on the ground.
class LiftingMover : public LinearMover {
public:
    void OnMove(const NiPoint3& kPoint) override {
        LinearMover::OnMove(kPoint);
        m_kCurrent.z = kPoint.z + 1.0f;
        m_uiMoves++;
    }
    std::uint32_t m_uiMoves = 0;
};

void ExpectNear(const NiPoint3& kA, const NiPoint3& kB) {
    EXPECT_NEAR(kA.x, kB.x, 1e-4f);
    EXPECT_NEAR(kA.y, kB.y, 1e-4f);
    EXPECT_NEAR(kA.z, kB.z, 1e-4f);
}

} // namespace

TEST(LinearMoverTest, StartsInactiveAtOneOneOneWithSpeedTen) {
    LinearMover kMover;
    EXPECT_FALSE(kMover.IsActive());
    EXPECT_FALSE(kMover.IsMoving());
    EXPECT_EQ(kMover.GetSpeed(), 10.0f);
    EXPECT_EQ(kMover.GetCurrent(), NiPoint3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(kMover.GetDirection(), NiPoint3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(kMover.GetPrevious(), NiPoint3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(kMover.GetTarget(), NiPoint3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(kMover.GetDistance(), 0.0f);
    EXPECT_FALSE(kMover.Update(5.0f)); // inactive: the point stays
    EXPECT_EQ(kMover.GetCurrent(), NiPoint3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(kMover.GetLastTime(), 5.0f);
}

TEST(LinearMoverTest, AMoveRunsAtItsSpeedAndEndsExactlyAtTheTarget) {
    LinearMover kMover;
    kMover.SetSpeed(4.0f);
    kMover.StartMove(2.0f, NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(10.0f, 0.0f, 0.0f));
    EXPECT_TRUE(kMover.IsMoving());
    EXPECT_EQ(kMover.GetDistance(), 10.0f);
    EXPECT_EQ(kMover.GetDirection(), NiPoint3(1.0f, 0.0f, 0.0f));

    EXPECT_TRUE(kMover.Update(3.0f));
    ExpectNear(kMover.GetCurrent(), NiPoint3(4.0f, 0.0f, 0.0f));
    ExpectNear(kMover.GetAdjusted(), NiPoint3(4.0f, 0.0f, 0.0f));
    EXPECT_TRUE(kMover.Update(4.0f));
    ExpectNear(kMover.GetPrevious(), NiPoint3(4.0f, 0.0f, 0.0f));
    ExpectNear(kMover.GetCurrent(), NiPoint3(8.0f, 0.0f, 0.0f));

    // 12 units would overshoot: the move ends on the target.
    EXPECT_FALSE(kMover.Update(5.0f));
    EXPECT_EQ(kMover.GetCurrent(), NiPoint3(10.0f, 0.0f, 0.0f));
    EXPECT_FALSE(kMover.IsActive());
    NiPoint3 kOut;
    kMover.GetCurrent(kOut);
    EXPECT_EQ(kOut, NiPoint3(10.0f, 0.0f, 0.0f));
}

TEST(LinearMoverTest, AMoveShorterThanTheMinimumKeepsTheActiveFlagAndStaysPut) {
    LinearMover kMover;
    kMover.Start(0.0f, NiPoint3(5.0f, 5.0f, 0.0f), NiPoint3(5.005f, 5.0f, 0.0f));
    EXPECT_FALSE(kMover.IsActive()); // was inactive, stays so
    EXPECT_EQ(kMover.GetDirection(), NiPoint3(0.0f, 0.0f, 0.0f));

    kMover.Start(0.0f, NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, 10.0f, 0.0f));
    ASSERT_TRUE(kMover.IsActive());
    kMover.Start(1.0f, NiPoint3(3.0f, 3.0f, 3.0f), NiPoint3(3.0f, 3.0f, 3.001f));
    EXPECT_TRUE(kMover.IsActive()); // was active, stays so, without a direction
    EXPECT_TRUE(kMover.Update(2.0f));
    EXPECT_EQ(kMover.GetCurrent(), NiPoint3(3.0f, 3.0f, 3.0f));
}

TEST(LinearMoverTest, AnAdjustingHookStillEndsAtTheTarget) {
    LiftingMover kMover;
    kMover.SetSpeed(1.0f);
    kMover.Start(0.0f, NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(2.0f, 0.0f, 0.0f));
    EXPECT_TRUE(kMover.Update(1.0f));
    EXPECT_EQ(kMover.GetCurrent().z, 1.0f); // the hook's lift
    EXPECT_FALSE(kMover.Update(2.0f));      // the unadjusted distance reached 2
    EXPECT_EQ(kMover.GetCurrent(), NiPoint3(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(kMover.m_uiMoves, 2u);
}

TEST(LinearMoverTest, TheStartFormsTakeTheirPointsAndTimes) {
    LinearMover kMover;
    kMover.Warp(NiPoint3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(kMover.GetCurrent(), NiPoint3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(kMover.GetAdjusted(), NiPoint3(1.0f, 2.0f, 3.0f));
    kMover.Update(7.0f);

    kMover.MoveTo(NiPoint3(1.0f, 12.0f, 3.0f)); // from the current point at the last time
    EXPECT_EQ(kMover.GetFrom(), NiPoint3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(kMover.GetStartTime(), 7.0f);
    kMover.Update(7.5f);
    ExpectNear(kMover.GetCurrent(), NiPoint3(1.0f, 7.0f, 3.0f));

    kMover.MoveFromCurrent(9.0f, NiPoint3(1.0f, 7.0f, 13.0f));
    EXPECT_EQ(kMover.GetFrom(), kMover.GetCurrent());
    EXPECT_EQ(kMover.GetStartTime(), 9.0f);

    kMover.MoveBetween(NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, 0.0f, 10.0f));
    EXPECT_EQ(kMover.GetStartTime(), 7.5f);
    kMover.Stop();
    EXPECT_FALSE(kMover.Update(100.0f));
    EXPECT_EQ(kMover.GetCurrent(), NiPoint3(0.0f, 0.0f, 0.0f));

    // A new target alone starts nothing.
    kMover.SetTarget(NiPoint3(50.0f, 0.0f, 0.0f));
    EXPECT_FALSE(kMover.IsActive());
    EXPECT_EQ(kMover.GetTarget(), NiPoint3(50.0f, 0.0f, 0.0f));
}
