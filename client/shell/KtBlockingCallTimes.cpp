/*
 * Measures a blocking call by the lifetime of a timer object and reports it to one process-wide
 * observer.
 */
#include "client/shell/KtBlockingCallTimes.h"

#include <atomic>

namespace {

std::atomic<KtBlockingCallObserver> s_pfnObserver{nullptr};

} // namespace

KtBlockingCallObserver SetBlockingCallObserver(KtBlockingCallObserver pfnObserver) {
    return s_pfnObserver.exchange(pfnObserver);
}

// The observer is loaded once and kept, so replacing it during the call cannot leave the
// destructor with an unset start time.
KtBlockingCallTimer::KtBlockingCallTimer(KtBlockingCall eCall)
    : m_pfnObserver(s_pfnObserver.load(std::memory_order_relaxed)), m_eCall(eCall) {
    if (m_pfnObserver != nullptr) {
        m_kStart = std::chrono::steady_clock::now();
    }
}

KtBlockingCallTimer::~KtBlockingCallTimer() {
    if (m_pfnObserver != nullptr) {
        const auto kTaken = std::chrono::steady_clock::now() - m_kStart;
        m_pfnObserver(m_eCall,
                      std::chrono::duration_cast<std::chrono::nanoseconds>(kTaken).count());
    }
}
