/*
 * Drives a countdown timer with times passed in by hand, so no clock is involved and each step is
 * exact. The duration is set first, Start then takes the start time and the auto-reset flag and
 * returns the state it replaced, and each Update returns the state at its time.
 */
#include "engine-ext/CountdownTimer.h"

#include <gtest/gtest.h>

TEST(CountdownTimerTest, WithAutoResetTheExpiryIsReportedOnce) {
    CountdownTimer kTimer;
    kTimer.m_fDuration = 2.0f;
    EXPECT_EQ(kTimer.Start(10.0f, 1), CountdownTimer::kIdle);
    // The timer starts at 10 with a duration of 2. At 12.0 the elapsed time equals the duration
    // and it still runs (-1); 12.1 is past it (1), and the next update finds it idle (0).
    const struct {
        float fTime;
        std::int32_t iState;
    } akSteps[] = {{10.5f, -1}, {12.0f, -1}, {12.1f, 1}, {12.2f, 0}, {20.0f, 0}};
    for (const auto& kStep : akSteps) {
        EXPECT_EQ(kTimer.Update(kStep.fTime), kStep.iState) << kStep.fTime;
    }
    // Back to idle: zero times, the duration kept.
    EXPECT_EQ(kTimer.m_fStartTime, 0.0f);
    EXPECT_EQ(kTimer.m_fElapsed, 0.0f);
    EXPECT_EQ(kTimer.m_fDuration, 2.0f);
}

TEST(CountdownTimerTest, WithoutAutoResetTheTimerStaysExpiredUntilRestarted) {
    CountdownTimer kTimer;
    kTimer.m_fDuration = 1.0f;
    kTimer.Start(0.0f, 0);
    EXPECT_EQ(kTimer.Update(0.25f), CountdownTimer::kRunning);
    EXPECT_FLOAT_EQ(kTimer.m_fDelta, 0.25f);
    EXPECT_EQ(kTimer.Update(0.75f), CountdownTimer::kRunning);
    EXPECT_FLOAT_EQ(kTimer.m_fElapsed, 0.75f);
    // The delta counts from the previous update, 0.75 - 0.25, while the elapsed time counts from
    // the start.
    EXPECT_FLOAT_EQ(kTimer.m_fDelta, 0.5f);
    EXPECT_EQ(kTimer.Update(1.5f), CountdownTimer::kExpired);
    EXPECT_EQ(kTimer.Update(3.0f), CountdownTimer::kExpired);

    // A restart answers the old state and runs again with the same duration.
    EXPECT_EQ(kTimer.Start(5.0f, 1), CountdownTimer::kExpired);
    EXPECT_EQ(kTimer.m_fElapsed, 0.0f);
    EXPECT_EQ(kTimer.Update(5.5f), CountdownTimer::kRunning);
    EXPECT_EQ(kTimer.Update(6.5f), CountdownTimer::kExpired);
    // The restart passed 1, so this time the expiry lasts for one update.
    EXPECT_EQ(kTimer.Update(6.6f), CountdownTimer::kIdle);
}

TEST(CountdownTimerTest, ResetMakesItIdleWithoutADuration) {
    CountdownTimer kTimer;
    kTimer.m_fDuration = 4.0f;
    kTimer.Start(1.0f, 1);
    kTimer.Update(2.0f);
    kTimer.Reset();
    EXPECT_EQ(kTimer.m_iState, CountdownTimer::kIdle);
    EXPECT_EQ(kTimer.m_fDuration, 0.0f);
    EXPECT_EQ(kTimer.m_iAutoResetState, 0);
    EXPECT_EQ(kTimer.Update(100.0f), CountdownTimer::kIdle);
    EXPECT_EQ(kTimer.m_fElapsed, 0.0f);
}
