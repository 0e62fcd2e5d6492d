#pragma once

// SkippedWaits
//   For its life the client's own waits take no real time: a sleep returns at once and moves
//   the high-resolution clock (and the millisecond clock taken from it) on by what it would
//   have waited, so code that sleeps until a time has passed still sees it pass. The clock
//   otherwise runs on real time. Puts the real sleep and clock back when it goes.

#include <atomic>
#include <cstdint>

#include "platform/system/Sleep.h"

class SkippedWaits {
public:
    SkippedWaits();
    ~SkippedWaits();

    SkippedWaits(const SkippedWaits&) = delete;
    SkippedWaits& operator=(const SkippedWaits&) = delete;

    // SkippedMilliseconds / SleepCount
    //   The waits skipped so far, in all, and how many sleeps asked for them.
    std::uint64_t SkippedMilliseconds() const { return m_uiSkippedMs.load(); }
    std::uint32_t SleepCount() const { return m_uiSleeps.load(); }

private:
    std::atomic<std::uint64_t> m_uiSkippedMs{0};
    std::atomic<std::uint32_t> m_uiSleeps{0};
    SleepHook m_kPrevious;
};
