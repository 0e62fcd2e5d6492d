/*
 * Hands each debug text to an installed sink, or to stderr when there is none. Sink and switch
 * share one lock-guarded state, built on first use.
 */
#include "platform/system/DebugOutput.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace {

struct DebugOutputState {
    std::mutex Lock;
    DebugOutputSink Sink;
    bool Enabled = true;
};

DebugOutputState& State() {
    static DebugOutputState state;
    return state;
}

} // namespace

void OutputDebugStringA(LPCSTR text) {
    if (text == nullptr) {
        return;
    }
    DebugOutputState& state = State();
    DebugOutputSink sink;
    bool enabled;
    {
        // The sink runs outside the lock so that it may write debug output itself.
        std::lock_guard<std::mutex> guard(state.Lock);
        // The copy keeps the callable alive while it runs, even if another thread replaces the
        // sink meanwhile.
        sink = state.Sink;
        enabled = state.Enabled;
    }
    if (sink) {
        sink(text);
    } else if (enabled) {
        std::fputs(text, stderr);
    }
}

DebugOutputSink SetDebugOutputSink(DebugOutputSink sink) {
    DebugOutputState& state = State();
    std::lock_guard<std::mutex> guard(state.Lock);
    // The old sink is moved out to the caller, so it is not destroyed while the lock is held.
    return std::exchange(state.Sink, std::move(sink));
}

void SetDebugOutputEnabled(bool enabled) {
    DebugOutputState& state = State();
    std::lock_guard<std::mutex> guard(state.Lock);
    state.Enabled = enabled;
}

bool IsDebugOutputEnabled() {
    DebugOutputState& state = State();
    std::lock_guard<std::mutex> guard(state.Lock);
    return state.Enabled;
}
