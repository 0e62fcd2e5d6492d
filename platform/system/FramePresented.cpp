/*
 * Calls one process-wide hook, which can be swapped from other threads without a lock.
 */
#include "platform/system/FramePresented.h"

#include <atomic>

namespace {

std::atomic<FramePresentedHook> g_hook{nullptr};

} // namespace

void NoteFramePresented() {
    // A single load serves both test and call.
    const FramePresentedHook hook = g_hook.load(std::memory_order_acquire);
    if (hook != nullptr) {
        hook();
    }
}

FramePresentedHook SetFramePresentedHook(FramePresentedHook hook) {
    return g_hook.exchange(hook, std::memory_order_acq_rel);
}
