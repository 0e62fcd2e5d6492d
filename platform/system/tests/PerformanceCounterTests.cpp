/*
 * Checks the performance counter calls and timeGetTime against the real clock and against a
 * replacement source. The source is a process-wide setting made of a function and a frequency, and
 * all three calls draw on it. With a fixed source the conversion to milliseconds can be checked
 * exactly, including counts whose plain multiplication by 1000 would overflow.
 */
#include "platform/system/PerformanceCounter.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Every test leaves the real clock in place.
class PerformanceCounterTest : public testing::Test {
protected:
    // An empty source restores the real clock, and the frequency of 0 given with it is not
    // refused.
    void TearDown() override { SetPerformanceCounterSource(nullptr, 0); }
};

} // namespace

TEST_F(PerformanceCounterTest, RealClockCountsNanosecondsAndNeverGoesBack) {
    LARGE_INTEGER frequency{0};
    ASSERT_EQ(QueryPerformanceFrequency(&frequency), TRUE);
    EXPECT_EQ(frequency.QuadPart, 1000000000);

    LARGE_INTEGER last{0};
    ASSERT_EQ(QueryPerformanceCounter(&last), TRUE);
    for (int i = 0; i < 1000; ++i) {
        LARGE_INTEGER now{0};
        ASSERT_EQ(QueryPerformanceCounter(&now), TRUE);
        // Equal readings are allowed, because two calls can fall within one tick of the clock.
        ASSERT_GE(now.QuadPart, last.QuadPart);
        last = now;
    }
}

TEST_F(PerformanceCounterTest, MillisecondsComeFromTheSameClock) {
    LARGE_INTEGER before{0};
    LARGE_INTEGER after{0};
    QueryPerformanceCounter(&before);
    // Read between two counter readings, so the result must lie between theirs; dividing
    // nanoseconds by 1000000 gives milliseconds.
    const DWORD milliseconds = timeGetTime();
    QueryPerformanceCounter(&after);
    EXPECT_GE(milliseconds, static_cast<DWORD>(before.QuadPart / 1000000));
    EXPECT_LE(milliseconds, static_cast<DWORD>(after.QuadPart / 1000000));
}

TEST_F(PerformanceCounterTest, NullArgumentsFail) {
    EXPECT_EQ(QueryPerformanceCounter(nullptr), FALSE);
    EXPECT_EQ(QueryPerformanceFrequency(nullptr), FALSE);
}

TEST_F(PerformanceCounterTest, ReplacementSourceDrivesEveryCall) {
    std::int64_t ticks = 2500;
    // The lambda refers to the local variable, so changing ticks moves the clock without
    // installing a new source.
    ASSERT_TRUE(SetPerformanceCounterSource([&] { return ticks; }, 1000));
    LARGE_INTEGER count{0};
    LARGE_INTEGER frequency{0};
    ASSERT_EQ(QueryPerformanceCounter(&count), TRUE);
    ASSERT_EQ(QueryPerformanceFrequency(&frequency), TRUE);
    EXPECT_EQ(count.QuadPart, 2500);
    EXPECT_EQ(frequency.QuadPart, 1000);
    EXPECT_EQ(timeGetTime(), 2500u);
    ticks = 2501;
    EXPECT_EQ(timeGetTime(), 2501u);
}

TEST_F(PerformanceCounterTest, MillisecondsOfLargeCounts) {
    struct Case {
        const char* name;
        std::int64_t count;
        std::int64_t frequency;
        DWORD expected;
    };
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // The result is count * 1000 / frequency, truncated and then cut to 32 bits. For example 1999
    // ticks at 2000 Hz are 999.5 ms and give 999, and 2^32 + 7 ms give 7. At 1 Hz the expected
    // product wraps in 64 bits, which leaves its low 32 bits correct. A count of -1500 at 1000 Hz
    // gives 2^32 - 1500.
    const Case cases[] = {
        {"fraction truncated", 1999, 2000, 999},
        {"odd frequency", 10, 3, 3333},
        {"wraps at 32 bits", (std::int64_t{1} << 32) + 7, 1000, 7},
        {"no overflow in ns", kMax, 1000000000, static_cast<DWORD>(kMax / 1000000)},
        {"no overflow at 1 Hz", kMax, 1,
         static_cast<DWORD>(static_cast<std::uint64_t>(kMax) * 1000)},
        {"fastest counter", kMax, 1000000000000, static_cast<DWORD>(kMax / 1000000000)},
        {"before the start", -1500, 1000, static_cast<DWORD>(-1500)},
    };
    for (const Case& c : cases) {
        // Copied into the lambda, because the last source stays installed until TearDown, when the
        // table no longer exists.
        const std::int64_t count = c.count;
        ASSERT_TRUE(SetPerformanceCounterSource([count] { return count; }, c.frequency));
        EXPECT_EQ(timeGetTime(), c.expected) << c.name;
    }
}

TEST_F(PerformanceCounterTest, BadFrequencyIsRefusedAndEmptyRestoresTheRealClock) {
    ASSERT_TRUE(SetPerformanceCounterSource([] { return std::int64_t{42}; }, 10));
    EXPECT_FALSE(SetPerformanceCounterSource([] { return std::int64_t{1}; }, 0));
    EXPECT_FALSE(SetPerformanceCounterSource([] { return std::int64_t{1}; }, -5));
    // One above the highest frequency used in the table of large counts, where 1000000000000 is
    // accepted.
    EXPECT_FALSE(SetPerformanceCounterSource([] { return std::int64_t{1}; }, 1000000000001));
    LARGE_INTEGER count{0};
    QueryPerformanceCounter(&count);
    // The three refused calls have left the first source in place.
    EXPECT_EQ(count.QuadPart, 42);

    ASSERT_TRUE(SetPerformanceCounterSource(nullptr, 0));
    LARGE_INTEGER frequency{0};
    QueryPerformanceFrequency(&frequency);
    EXPECT_EQ(frequency.QuadPart, 1000000000);
    QueryPerformanceCounter(&count);
    EXPECT_NE(count.QuadPart, 42);
}
