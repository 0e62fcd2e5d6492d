/*
 * Measures the same sleeps on two clocks: the client's millisecond clock, which has to move, and
 * steady_clock, which must hardly move.
 */
#include "tools/roaddriver/SkippedWaits.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/system/PerformanceCounter.h"
#include "platform/system/Sleep.h"

namespace {

TEST(SkippedWaitsTest, ASleepTakesNoRealTimeButTheClockSeesItPass) {
    const auto kRealStart = std::chrono::steady_clock::now();
    {
        const SkippedWaits kWaits;
        const DWORD uiStart = timeGetTime();
        Sleep(1000);
        Sleep(0);
        // At least, not exactly: real time still runs on top of the skipped 1000.
        EXPECT_GE(timeGetTime() - uiStart, 1000u);
        EXPECT_EQ(kWaits.SkippedMilliseconds(), 1000u);
        // Sleep(0) adds no milliseconds but counts as a sleep.
        EXPECT_EQ(kWaits.SleepCount(), 2u);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - kRealStart, std::chrono::milliseconds(500));
    // Afterwards sleeps wait for real again, and the clock is the real one.
    const auto kBefore = std::chrono::steady_clock::now();
    Sleep(20);
    EXPECT_GE(std::chrono::steady_clock::now() - kBefore, std::chrono::milliseconds(20));
}

} // namespace
