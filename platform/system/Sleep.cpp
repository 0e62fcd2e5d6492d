#include "platform/system/Sleep.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <utility>

namespace {

struct SleepState {
    std::mutex Lock;
    SleepHook Hook;
};

SleepState& State() {
    static SleepState state;
    return state;
}

} // namespace

void Sleep(DWORD dwMilliseconds) {
    SleepState& state = State();
    SleepHook hook;
    {
        std::lock_guard<std::mutex> guard(state.Lock);
        hook = state.Hook;
    }
    if (hook) {
        hook(dwMilliseconds);
        return;
    }
    if (dwMilliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    // sleep_for runs on the steady clock and resumes after a signal until the time is up.
    std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds));
}

SleepHook SetSleepHook(SleepHook hook) {
    SleepState& state = State();
    std::lock_guard<std::mutex> guard(state.Lock);
    std::swap(state.Hook, hook);
    return hook;
}
