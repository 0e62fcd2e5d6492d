/*
 * Serves both clocks from one source, the monotonic clock or an installed counter, held with its
 * frequency behind a mutex. The count and its frequency are read together, so timeGetTime never
 * scales a count by another source's frequency.
 */
#include "platform/system/PerformanceCounter.h"

#include <ctime>
#include <mutex>
#include <utility>

namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1000000000;

// Keeps the millisecond arithmetic of timeGetTime inside 64 bits.
constexpr std::int64_t kMaxFrequency = 1000000000000;

struct CounterState {
    std::mutex Lock;
    std::function<std::int64_t()> Counter; // empty: the monotonic clock
    std::int64_t Frequency = kNanosecondsPerSecond;
};

CounterState& State() {
    static CounterState state;
    return state;
}

// Seconds and nanoseconds join into one count: 2 s and 5 ns give 2000000005.
std::int64_t MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

void ReadCounter(std::int64_t& count, std::int64_t& frequency) {
    CounterState& state = State();
    std::function<std::int64_t()> counter;
    {
        // Only the copy is made under the lock. The counter runs after it is released, so it may
        // call these functions itself without deadlock.
        std::lock_guard<std::mutex> guard(state.Lock);
        counter = state.Counter;
        frequency = state.Frequency;
    }
    count = counter ? counter() : MonotonicNanoseconds();
}

} // namespace

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (count == nullptr) {
        return FALSE;
    }
    std::int64_t frequency = 0;
    ReadCounter(count->QuadPart, frequency);
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (frequency == nullptr) {
        return FALSE;
    }
    CounterState& state = State();
    std::lock_guard<std::mutex> guard(state.Lock);
    frequency->QuadPart = state.Frequency;
    return TRUE;
}

DWORD timeGetTime() {
    std::int64_t count = 0;
    std::int64_t frequency = 1;
    ReadCounter(count, frequency);
    // The whole seconds and the rest are scaled apart so that nothing overflows after a long
    // uptime; unsigned arithmetic then wraps the way the 32-bit result does.
    const std::uint64_t seconds = static_cast<std::uint64_t>(count / frequency);
    // With count 10 and frequency 3, seconds is 3 and rest is 1 * 1000 / 3 = 333, so 3333 ms. The
    // remainder stays below the frequency, at most 10^12, so the product stays below 10^15.
    const std::uint64_t rest = static_cast<std::uint64_t>((count % frequency) * 1000 / frequency);
    // The cast keeps the low 32 bits, so the result returns to 0 after about 49.7 days; compare
    // times by unsigned difference.
    return static_cast<DWORD>(seconds * 1000 + rest);
}

bool SetPerformanceCounterSource(std::function<std::int64_t()> counter, std::int64_t frequency) {
    CounterState& state = State();
    std::lock_guard<std::mutex> guard(state.Lock);
    // An empty counter resets both fields, and the frequency passed with it is ignored.
    if (!counter) {
        state.Counter = nullptr;
        state.Frequency = kNanosecondsPerSecond;
        return true;
    }
    // Refused before anything is stored, so the previous source stays in use; 0 would make
    // timeGetTime divide by zero.
    if (frequency < 1 || frequency > kMaxFrequency) {
        return false;
    }
    state.Counter = std::move(counter);
    state.Frequency = frequency;
    return true;
}
