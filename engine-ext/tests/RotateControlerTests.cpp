// The direction turner and the signed angle it turns by, and the two rotations built from a
// direction.

#include "engine-ext/RotateControler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine-ext/DirectionFrames.h"
#include "platform/system/DebugOutput.h"

namespace {

// Checks a turner that swings a direction about an axis at constant angular speed, and two matrix
// builders that work from a direction. Start takes its signed angle from the two directions and
// the axis; Update then moves m_kCurrent by absolute time and returns false once the target is
// reached. The last update time is kept, since StartTo begins from it. Angles are in radians,
// positive meaning counter-clockwise about the axis.
constexpr float kPi = 3.14159265358979f;
const NiPoint3 kUp(0.0f, 0.0f, 1.0f);

void ExpectNear(const NiPoint3& kA, const NiPoint3& kB) {
    EXPECT_NEAR(kA.x, kB.x, 1e-4f);
    EXPECT_NEAR(kA.y, kB.y, 1e-4f);
    EXPECT_NEAR(kA.z, kB.z, 1e-4f);
}

} // namespace

// The angle is measured in the plane across the axis, so height and length drop out: (2,0,5) to
// (0,3,-1) is still a quarter turn. With the full-turn flag a negative angle is given as its
// positive equivalent, -90 degrees becoming 270.
TEST(RotateControlerTest, TheSignedAngleTellsTheSideAndTheFullTurn) {
    const struct {
        NiPoint3 kA;
        NiPoint3 kB;
        bool bFullTurn;
        float fAngle;
    } kCases[] = {
        {NiPoint3(1.0f, 0.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f), false, kPi / 2.0f},
        {NiPoint3(1.0f, 0.0f, 0.0f), NiPoint3(0.0f, -1.0f, 0.0f), false, -kPi / 2.0f},
        {NiPoint3(1.0f, 0.0f, 0.0f), NiPoint3(0.0f, -1.0f, 0.0f), true, 1.5f * kPi},
        {NiPoint3(2.0f, 0.0f, 5.0f), NiPoint3(0.0f, 3.0f, -1.0f), false, kPi / 2.0f},
        {NiPoint3(1.0f, 0.0f, 0.0f), NiPoint3(1.0f, 0.0f, 0.0f), false, 0.0f},
    };
    for (const auto& kCase : kCases) {
        EXPECT_NEAR(SignedAngleAround(kCase.kA, kCase.kB, kUp, kCase.bFullTurn), kCase.fAngle,
                    1e-4f);
    }
}

// A quarter turn at a quarter turn per second, started at 10, ends at 11. At 10.5 it is halfway,
// at 45 degrees, where both components are sqrt(0.5). Both signs run, since the angles carry the
// direction while the speed stays positive.
TEST(RotateControlerTest, ATurnRunsAtItsSpeedAndEndsOnTheTarget) {
    for (const float fSign : {1.0f, -1.0f}) {
        SCOPED_TRACE(fSign > 0.0f ? "counter-clockwise" : "clockwise");
        RotateControler kTurner;
        kTurner.m_fAngularSpeed = kPi / 2.0f;
        kTurner.Init();
        EXPECT_EQ(kTurner.m_fAngularSpeed, kPi / 2.0f) << "Init keeps the speed";
        const NiPoint3 kTarget(0.0f, fSign, 0.0f);
        kTurner.Start(10.0f, NiPoint3(1.0f, 0.0f, 0.0f), kTarget, kUp);
        EXPECT_NEAR(kTurner.m_fTotalAngle, fSign * kPi / 2.0f, 1e-5f);
        ASSERT_TRUE(kTurner.Update(10.5f));
        NiPoint3 kDirection;
        kTurner.GetDirection(kDirection);
        const float fHalf = std::sqrt(0.5f);
        ExpectNear(kDirection, NiPoint3(fHalf, fSign * fHalf, 0.0f));
        EXPECT_NEAR(kTurner.m_fRemainingAngle, fSign * kPi / 4.0f, 1e-5f);
        EXPECT_FALSE(kTurner.Update(11.01f));
        // No tolerance here: the finished turn must hold the target itself, not a rotated
        // approximation of it.
        EXPECT_EQ(kTurner.m_kCurrent, kTarget);
        EXPECT_EQ(kTurner.m_fRemainingAngle, 0.0f);
        EXPECT_FALSE(kTurner.Update(12.0f));
        // The clock moves on even when no turn is running.
        EXPECT_EQ(kTurner.m_fLastTime, 12.0f);
    }
}

// With equal start and target, Update keeps returning true however late it is called, so a caller
// waiting for false needs another way to end the turn.
TEST(RotateControlerTest, ATurnOfNoAngleStaysActiveWhereItIs) {
    RotateControler kTurner;
    kTurner.Init();
    kTurner.m_fAngularSpeed = 1.0f;
    kTurner.Start(0.0f, NiPoint3(0.0f, 1.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f), kUp);
    for (const float fTime : {1.0f, 5.0f, 100.0f}) {
        EXPECT_TRUE(kTurner.Update(fTime));
        EXPECT_EQ(kTurner.m_kCurrent, NiPoint3(0.0f, 1.0f, 0.0f));
    }
    // SetDirection ends it.
    kTurner.SetDirection(NiPoint3(1.0f, 0.0f, 0.0f), kUp);
    EXPECT_FALSE(kTurner.Update(101.0f));
    EXPECT_EQ(kTurner.m_kCurrent, NiPoint3(1.0f, 0.0f, 0.0f));

    // StartTo turns from the current direction at the last time.
    kTurner.StartTo(NiPoint3(-1.0f, 0.0f, 0.0f));
    // 101 is the time of the last Update, although that call returned false.
    EXPECT_EQ(kTurner.m_fStartTime, 101.0f);
    EXPECT_EQ(kTurner.m_kFrom, NiPoint3(1.0f, 0.0f, 0.0f));
    kTurner.StartAt(200.0f, NiPoint3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(kTurner.m_fStartTime, 200.0f);
    kTurner.SetTarget(NiPoint3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(kTurner.m_kTo, NiPoint3(0.0f, 0.0f, 1.0f));
}

TEST(RotateControlerTest, ZeroVectorsAreRefusedWithTheirDebugText) {
    std::string kText;
    // The sink holds a reference to the local kText, so the previous one must be put back before
    // this test returns.
    const DebugOutputSink kPrevious =
        SetDebugOutputSink([&kText](const char* pcText) { kText += pcText; });
    RotateControler kTurner;
    kTurner.Init();
    // A length of 0.005 already counts as zero, so m_kCurrent keeps its value from Init.
    kTurner.SetDirection(NiPoint3(0.005f, 0.0f, 0.0f), kUp);
    EXPECT_EQ(kTurner.m_kCurrent, NiPoint3(1.0f, 1.0f, 1.0f));
    kTurner.Start(0.0f, NiPoint3(1.0f, 0.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f),
                  NiPoint3(0.0f, 0.0f, 0.001f));
    EXPECT_EQ(kTurner.m_bActive, 0);
    kTurner.Start(0.0f, NiPoint3(1.0f, 0.0f, 0.0f), NiPoint3(0.0f, 0.0f, 0.0f), kUp);
    EXPECT_EQ(kTurner.m_bActive, 0);
    SetDebugOutputSink(kPrevious);
    EXPECT_NE(kText.find("RotateControler - INPUT ZERO VECTOR"), std::string::npos);
}

// The second direction, (0,2,3), must give the same matrix as (0,1,0): its height is ignored. The
// second column is the flattened direction negated.
TEST(DirectionFramesTest, TheLookRotationTurnsOnlyAboutTheVertical) {
    for (const NiPoint3& kDirection : {NiPoint3(0.0f, 1.0f, 0.0f), NiPoint3(0.0f, 2.0f, 3.0f)}) {
        NiMatrix3 kTurn;
        BuildLookRotation(kDirection, kTurn);
        ExpectNear(kTurn.GetCol(0), NiPoint3(-1.0f, 0.0f, 0.0f));
        ExpectNear(kTurn.GetCol(1), NiPoint3(0.0f, -1.0f, 0.0f));
        ExpectNear(kTurn.GetCol(2), kUp);
    }
}

// Unlike the look rotation, this frame follows the direction's height too, and its second column
// points along the direction rather than against it.
TEST(DirectionFramesTest, TheFrameHasTheDirectionAsItsSecondAxis) {
    for (const NiPoint3& kDirection : {NiPoint3(0.0f, 0.0f, 2.0f), NiPoint3(1.0f, 2.0f, 3.0f),
                                       NiPoint3(0.0f, 5.0f, 0.0f), NiPoint3(-3.0f, 0.5f, 0.2f)}) {
        NiMatrix3 kFrame;
        BuildFrameFromDirection(kDirection, kFrame);
        NiPoint3 kY = kDirection;
        kY.Normalize();
        ExpectNear(kFrame.GetCol(1), kY);
        const NiPoint3 kX = kFrame.GetCol(0);
        const NiPoint3 kZ = kFrame.GetCol(2);
        EXPECT_NEAR(kX.Length(), 1.0f, 1e-5f);
        EXPECT_NEAR(kX.Dot(kY), 0.0f, 1e-5f);
        ExpectNear(NiPoint3::Cross(kX, kY), kZ); // right-handed
    }
    // A vertical direction has no heading of its own, so the first column is pinned explicitly;
    // the third then works out as (0,1,0).
    NiMatrix3 kUpright;
    BuildFrameFromDirection(NiPoint3(0.0f, 0.0f, 2.0f), kUpright);
    ExpectNear(kUpright.GetCol(0), NiPoint3(-1.0f, 0.0f, 0.0f)); // e is the y axis
}
