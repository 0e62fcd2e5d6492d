/*
 * Keeps one process-wide observer in an atomic pointer, so events are handed on without a lock.
 */
#include "platform/system/InputEventSink.h"

#include <atomic>

namespace {

std::atomic<SdlEventObserver> g_observer{nullptr};

} // namespace

void NoteSdlEvent(const SDL_Event& event) {
    // Loaded once, so the pointer tested is the one called.
    const SdlEventObserver observer = g_observer.load(std::memory_order_acquire);
    if (observer != nullptr) {
        observer(event);
    }
}

SdlEventObserver SetSdlEventObserver(SdlEventObserver observer) {
    return g_observer.exchange(observer, std::memory_order_acq_rel);
}
