/*
 * Drives an IntervalTimer with absolute times and checks how many whole intervals Update counts,
 * when m_bFired changes, and what Start and Reset keep or clear. The interval is set on the field
 * first, Start then fixes the time base, and Update measures from the previous call plus the part
 * of an interval left over.
 */
#include "engine-ext/IntervalTimer.h"

#include <gtest/gtest.h>

TEST(IntervalTimerTest, CountsWholeIntervalsSinceTheLastCall) {
    IntervalTimer kTimer;
    kTimer.m_fInterval = 1.0f;
    EXPECT_FALSE(kTimer.Start(10.0f));
    struct Step {
        float m_fTime;
        std::uint32_t m_uiCount;
        bool m_bFired;
    };
    // The step to 14.25 adds 2.75 to the 0.5 left at 11.5, so 3.25 gives 3. The flag stays set
    // after a count of 0, and a time that runs back to 9 counts nothing.
    const Step akSteps[] = {{10.5f, 0, false}, {11.0f, 1, true}, {11.5f, 0, true},
                            {14.25f, 3, true}, {14.5f, 0, true}, {9.0f, 0, true}};
    for (const Step& kStep : akSteps) {
        EXPECT_EQ(kTimer.Update(kStep.m_fTime), kStep.m_uiCount) << kStep.m_fTime;
        EXPECT_EQ(kTimer.m_bFired, kStep.m_bFired) << kStep.m_fTime;
    }
    // A restart answers the flag it had and starts unfired.
    EXPECT_TRUE(kTimer.Start(20.0f));
    EXPECT_FALSE(kTimer.m_bFired);
    EXPECT_EQ(kTimer.Update(20.99f), 0u);
}

TEST(IntervalTimerTest, ANonPositiveIntervalNeverFiresAndResetClearsTheInterval) {
    IntervalTimer kTimer;
    kTimer.Start(0.0f);
    EXPECT_EQ(kTimer.Update(100.0f), 0u);
    kTimer.m_fInterval = -1.0f;
    EXPECT_EQ(kTimer.Update(200.0f), 0u);
    EXPECT_FALSE(kTimer.m_bFired);
    kTimer.m_fInterval = 2.0f;
    kTimer.Start(5.0f);
    kTimer.Update(7.0f);
    kTimer.Reset();
    EXPECT_EQ(kTimer.m_fInterval, 0.0f);
    EXPECT_EQ(kTimer.m_fStartTime, 0.0f);
    EXPECT_EQ(kTimer.m_fRemainder, 0.0f);
    EXPECT_FALSE(kTimer.m_bFired);
}

TEST(IntervalTimerTest, TheUnusedTimeIsCarriedToTheNextUpdate) {
    IntervalTimer kTimer;
    kTimer.m_fInterval = 0.5f;
    kTimer.Start(3.0f);
    EXPECT_EQ(kTimer.Update(3.3f), 0u);
    EXPECT_FALSE(kTimer.m_bFired);
    EXPECT_EQ(kTimer.Update(3.6f), 1u);
    EXPECT_TRUE(kTimer.m_bFired);
    EXPECT_EQ(kTimer.Update(4.7f), 2u);
    EXPECT_NEAR(kTimer.m_fRemainder, 0.2f, 1e-5f);
    EXPECT_NEAR(kTimer.m_fDelta, 1.1f, 1e-5f);
    EXPECT_NEAR(kTimer.m_fElapsed, 1.7f, 1e-5f);
    EXPECT_TRUE(kTimer.m_bFired);
    // A restart keeps the interval and clears the carried time.
    EXPECT_EQ(kTimer.Start(10.0f), 1);
    EXPECT_EQ(kTimer.m_fInterval, 0.5f);
    EXPECT_EQ(kTimer.m_fRemainder, 0.0f);
    // 0.4 alone is short of 0.5; with the earlier 0.2 still carried it would be 0.6 and count 1.
    EXPECT_EQ(kTimer.Update(10.4f), 0u);
}
