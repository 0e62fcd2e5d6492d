/*
 * Checks Sleep with the real wait and with a hook in its place. The hook stays set between calls,
 * so the fixture clears it after each test; the one set here refers to a local vector.
 */
#include "platform/system/Sleep.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

// Every test leaves the real wait in place.
class SleepTest : public testing::Test {
protected:
    void TearDown() override { SetSleepHook(nullptr); }
};

} // namespace

TEST_F(SleepTest, RealSleepWaitsAtLeastTheTimeAsked) {
    const auto start = std::chrono::steady_clock::now();
    Sleep(15);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(15));
    Sleep(0); // yields, returns
}

TEST_F(SleepTest, HookTakesEveryCallAndIsHandedBack) {
    std::vector<DWORD> calls;
    EXPECT_FALSE(SetSleepHook([&](DWORD ms) { calls.push_back(ms); }));

    const auto start = std::chrono::steady_clock::now();
    // A real wait would take a minute, so finishing within ten seconds proves that the hook
    // replaced it.
    Sleep(60000);
    Sleep(0);
    Sleep(1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(calls, (std::vector<DWORD>{60000, 0, 1}));

    SleepHook previous = SetSleepHook(nullptr);
    ASSERT_TRUE(previous);
    previous(7);
    EXPECT_EQ(calls.back(), 7u);
    Sleep(1); // the real wait again: the old hook sees nothing
    EXPECT_EQ(calls.size(), 4u);
}
