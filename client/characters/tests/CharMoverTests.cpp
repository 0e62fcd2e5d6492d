// The character movers: the start forms flat and with heights, the speed lock, and a speed
// change in the middle of a move.

#include "client/characters/CharMover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace {

// The tolerance covers the rounding in points worked out from a square root. pcWhat names the
// point that was off, as one test compares several.
void ExpectNear(const NiPoint3& kA, const NiPoint3& kB, const char* pcWhat) {
    EXPECT_NEAR(kA.x, kB.x, 1e-4f) << pcWhat;
    EXPECT_NEAR(kA.y, kB.y, 1e-4f) << pcWhat;
    EXPECT_NEAR(kA.z, kB.z, 1e-4f) << pcWhat;
}

std::unique_ptr<LinearMover> MakeFlatMover() {
    return std::make_unique<FlatMover>();
}

std::unique_ptr<LinearMover> MakeCharMover(std::uint8_t b3DMove) {
    // The flag is set before the mover is handed out, because the start forms use it to decide
    // whether heights are kept. The return type is the base class, so callers go through its
    // interface.
    auto spMover = std::make_unique<CharMover>();
    spMover->m_b3DMove = b3DMove;
    return spMover;
}

// The four ways to start a move from (0, 0, 5) to (10, 0, 9) at time 0. MoveTo starts from the
// current point, so the mover is first warped there.
struct StartForm {
    const char* pcName;
    std::function<void(LinearMover&, const NiPoint3&, const NiPoint3&)> kStart;
};

// Start and MoveFromCurrent are given time 0. MoveBetween and MoveTo take no time and use the
// mover's own, which is still 0 in a new mover, so all four must report the same start time.
const StartForm kStartForms[] = {
    {"Start", [](LinearMover& kMover, const NiPoint3& kFrom,
                 const NiPoint3& kTo) { kMover.Start(0.0f, kFrom, kTo); }},
    {"MoveBetween", [](LinearMover& kMover, const NiPoint3& kFrom,
                       const NiPoint3& kTo) { kMover.MoveBetween(kFrom, kTo); }},
    {"MoveTo",
     [](LinearMover& kMover, const NiPoint3& kFrom, const NiPoint3& kTo) {
         // Warp sets the current point without starting a move. Without it, MoveTo would begin at
         // the new mover's default point and not at kFrom.
         kMover.Warp(kFrom);
         kMover.MoveTo(kTo);
     }},
    {"MoveFromCurrent",
     [](LinearMover& kMover, const NiPoint3& kFrom, const NiPoint3& kTo) {
         kMover.Warp(kFrom);
         kMover.MoveFromCurrent(0.0f, kTo);
     }},
};

} // namespace

TEST(CharMoverTest, StartsFlatUnlockedWithNothingRequested) {
    CharMover kMover;
    EXPECT_EQ(kMover.m_fRequestedSpeed, 0.0f);
    EXPECT_EQ(kMover.m_bSpeedLocked, 0);
    EXPECT_EQ(kMover.m_b3DMove, 0);
    // The default speed of 10 units a second is what the distances and times in the other tests
    // are worked out from.
    EXPECT_EQ(kMover.GetSpeed(), 10.0f);
    EXPECT_FALSE(kMover.IsActive());
}

// Every start form through the base's operations: the flat movers drop the heights of both
// points, the three-dimensional one keeps them.
TEST(CharMoverTest, EachStartFormMovesFlatOrKeepsTheHeights) {
    const NiPoint3 kFrom(0.0f, 0.0f, 5.0f);
    const NiPoint3 kTo(10.0f, 0.0f, 9.0f);
    // The points differ by 10 in x and 4 in z, so the length is the root of 100 + 16, about 10.77.
    // Flat, only the 10 in x counts.
    const float fLength3D = std::sqrt(116.0f);
    const struct {
        const char* pcMover;
        std::function<std::unique_ptr<LinearMover>()> kMake;
        float fDistance;
        NiPoint3 kStart;
        NiPoint3 kHalfSecond;
        NiPoint3 kEnd;
    } akMovers[] = {
        {"FlatMover", MakeFlatMover, 10.0f, NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(5.0f, 0.0f, 0.0f),
         NiPoint3(10.0f, 0.0f, 0.0f)},
        {"CharMover flat", [] { return MakeCharMover(0); }, 10.0f, NiPoint3(0.0f, 0.0f, 0.0f),
         NiPoint3(5.0f, 0.0f, 0.0f), NiPoint3(10.0f, 0.0f, 0.0f)},
        {"CharMover 3D", [] { return MakeCharMover(1); }, fLength3D, kFrom,
         kFrom + (kTo - kFrom) * (5.0f / fLength3D), kTo},
    };
    for (const auto& kMoverCase : akMovers) {
        for (const StartForm& kForm : kStartForms) {
            SCOPED_TRACE(std::string(kMoverCase.pcMover) + " " + kForm.pcName);
            // Each of the twelve pairs of mover and start form gets a new mover, so the time and
            // points of one cannot leak into the next.
            std::unique_ptr<LinearMover> spMover = kMoverCase.kMake();
            kForm.kStart(*spMover, kFrom, kTo);
            ASSERT_TRUE(spMover->IsActive());
            EXPECT_NEAR(spMover->GetDistance(), kMoverCase.fDistance, 1e-4f);
            EXPECT_EQ(spMover->GetStartTime(), 0.0f);
            ExpectNear(spMover->GetFrom(), kMoverCase.kStart, "from");
            ExpectNear(spMover->GetTarget(), kMoverCase.kEnd, "target");

            // Half a second at speed 10 covers 5 units. Flat that is half the way; in three
            // dimensions it is 5 / 10.77 of it, about (4.64, 0, 6.86).
            EXPECT_TRUE(spMover->Update(0.5f));
            ExpectNear(spMover->GetCurrent(), kMoverCase.kHalfSecond, "current after 0.5 s");
            ExpectNear(spMover->GetAdjusted(), kMoverCase.kHalfSecond, "adjusted after 0.5 s");
            // The flat move ends after 1 second and the other after about 1.08. At 2 seconds
            // Update reports the end and the point stays on the target instead of running past it.
            EXPECT_FALSE(spMover->Update(2.0f));
            ExpectNear(spMover->GetCurrent(), kMoverCase.kEnd, "current at the end");
        }
    }
}

TEST(CharMoverTest, SetSpeedRecordsTheRequestAndTheLockKeepsTheSpeed) {
    const struct {
        std::uint8_t bLocked;
        float fSpeed;
    } akCases[] = {{0, 300.0f}, {1, 10.0f}};
    for (const auto& kCase : akCases) {
        CharMover kMover;
        kMover.m_bSpeedLocked = kCase.bLocked;
        // The request is recorded either way. Unlocked, it also becomes the speed; locked, the
        // speed stays at its default of 10.
        kMover.SetSpeed(300.0f);
        // The cast matters for the message: a std::uint8_t would be printed as a character and not
        // as 0 or 1.
        EXPECT_EQ(kMover.m_fRequestedSpeed, 300.0f) << int{kCase.bLocked};
        EXPECT_EQ(kMover.GetSpeed(), kCase.fSpeed) << int{kCase.bLocked};
    }
}

TEST(CharMoverTest, ChangeSpeedOnAnInactiveMoverChangesOnlyTheSpeed) {
    CharMover kMover;
    kMover.m_bSpeedLocked = 1;
    // 4 units at speed 10 take 0.4 seconds, so the move that starts at 1.0 ends at 1.4, well
    // before the update at 3.0.
    kMover.Start(1.0f, NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(4.0f, 0.0f, 0.0f));
    EXPECT_FALSE(kMover.Update(3.0f)); // ended at (4, 0, 0)
    kMover.SetSpeed(50.0f);            // locked: only recorded

    // Unlike SetSpeed, this ignores the lock and leaves the recorded request at 50. With no move
    // running there is nothing to restart, so the start time and points stay as they were.
    kMover.ChangeSpeed(25.0f);
    EXPECT_EQ(kMover.GetSpeed(), 25.0f); // the lock is not consulted
    EXPECT_EQ(kMover.m_fRequestedSpeed, 50.0f);
    EXPECT_FALSE(kMover.IsActive());
    EXPECT_EQ(kMover.GetStartTime(), 1.0f);
    EXPECT_EQ(kMover.GetFrom(), NiPoint3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(kMover.GetCurrent(), NiPoint3(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(kMover.GetTarget(), NiPoint3(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(kMover.GetDistance(), 4.0f);
}

// A move at 10 units a second, its speed changed after one second: the rest runs from the
// point reached, at the last update time, at the new speed, to the same end.
TEST(CharMoverTest, ChangeSpeedRestartsARunningMoveFromTheCurrentPoint) {
    const struct {
        std::uint8_t b3DMove;
        float fNewSpeed;
        NiPoint3 kAfterOne;
        NiPoint3 kAfterTwo;
        NiPoint3 kEnd;
    } akCases[] = {
        // Flat: (12, 0, 0) is 12 away; at 1 a second the last 2 units take two seconds.
        {0, 1.0f, NiPoint3(10.0f, 0.0f, 0.0f), NiPoint3(11.0f, 0.0f, 0.0f),
         NiPoint3(12.0f, 0.0f, 0.0f)},
        // With heights: 20 units, 10 of them left at 5 a second.
        {1, 5.0f, NiPoint3(6.0f, 0.0f, 8.0f), NiPoint3(9.0f, 0.0f, 12.0f),
         NiPoint3(12.0f, 0.0f, 16.0f)},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(int{kCase.b3DMove});
        CharMover kMover;
        kMover.m_b3DMove = kCase.b3DMove;
        kMover.m_bSpeedLocked = 1;
        // The move is 20 long with heights, as 12, 16 and 20 form a right triangle, and 12 long
        // when flat. One second at speed 10 therefore reaches (6, 0, 8) or (10, 0, 0).
        kMover.Start(0.0f, NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(12.0f, 0.0f, 16.0f));
        ASSERT_TRUE(kMover.Update(1.0f));
        ExpectNear(kMover.GetCurrent(), kCase.kAfterOne, "after one second");

        kMover.ChangeSpeed(kCase.fNewSpeed);
        EXPECT_EQ(kMover.GetSpeed(), kCase.fNewSpeed);
        EXPECT_TRUE(kMover.IsActive());
        // The start time must move up to the last update. Had it stayed 0, the flat move at speed
        // 1 would already count 2 units from (10, 0, 0) at time 2 and stand at the end, not at 11.
        EXPECT_EQ(kMover.GetStartTime(), 1.0f);
        ExpectNear(kMover.GetFrom(), kCase.kAfterOne, "restart point");
        ExpectNear(kMover.GetTarget(), kCase.kEnd, "end point");

        EXPECT_TRUE(kMover.Update(2.0f));
        ExpectNear(kMover.GetCurrent(), kCase.kAfterTwo, "after two seconds");
        // Both moves finish exactly at 3 seconds: 2 units at speed 1 and 10 units at speed 5.
        // Reaching the full length already counts as ended, so Update returns false.
        EXPECT_FALSE(kMover.Update(3.0f));
        ExpectNear(kMover.GetCurrent(), kCase.kEnd, "after three seconds");
    }
}

TEST(CharMoverTest, OnMoveFlattensTheAdjustedPointUnlessThreeDimensional) {
    const struct {
        std::uint8_t b3DMove;
        NiPoint3 kAdjusted;
    } akCases[] = {{0, NiPoint3(3.0f, 4.0f, 0.0f)}, {1, NiPoint3(3.0f, 4.0f, 5.0f)}};
    for (const auto& kCase : akCases) {
        CharMover kMover;
        kMover.m_b3DMove = kCase.b3DMove;
        // OnMove is called without starting a move, so the only thing that can alter the point is
        // the flattening itself. FlatMover has no switch and drops the height in any case.
        kMover.OnMove(NiPoint3(3.0f, 4.0f, 5.0f));
        EXPECT_EQ(kMover.GetAdjusted(), kCase.kAdjusted) << int{kCase.b3DMove};
    }
    FlatMover kFlat;
    kFlat.OnMove(NiPoint3(3.0f, 4.0f, 5.0f));
    EXPECT_EQ(kFlat.GetAdjusted(), NiPoint3(3.0f, 4.0f, 0.0f));
}
