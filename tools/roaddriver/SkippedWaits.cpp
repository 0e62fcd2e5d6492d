/*
 * Replaces the sleep with a counter that the clock source adds to real time.
 */
#include "tools/roaddriver/SkippedWaits.h"

#include <chrono>

#include "platform/system/PerformanceCounter.h"

SkippedWaits::SkippedWaits() {
    SetPerformanceCounterSource(
        [this] {
            const auto kNow = std::chrono::steady_clock::now().time_since_epoch();
            // In nanoseconds, matching the 1000000000 per second given below: Sleep(1000) adds
            // 1000 * 1000000, one second.
            return std::chrono::duration_cast<std::chrono::nanoseconds>(kNow).count() +
                   static_cast<std::int64_t>(m_uiSkippedMs.load()) * 1000000;
        },
        1000000000);
    m_kPrevious = SetSleepHook([this](DWORD uiMs) {
        m_uiSkippedMs += uiMs;
        m_uiSleeps++;
    });
}

SkippedWaits::~SkippedWaits() {
    SetSleepHook(m_kPrevious);
    SetPerformanceCounterSource({}, 0);
}
