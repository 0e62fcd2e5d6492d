#pragma once

// The real time the calls that block the frame loop take (a connect, a close, the logout
// everywhere), told to an observer that tests and benchmarks install. With none installed a
// timed call costs one load of the observer and nothing else.

#include <chrono>
#include <cstdint>

// The calls timed.
enum class KtBlockingCall : std::uint8_t {
    Connect, // KtNetConnection::Connect and ConnectStored
    Close,   // KtNetConnection::Close of a connected connection
    Logout,  // KtNetManager::LogoutAll
};

// Told each timed call's kind and its real time in nanoseconds.
using KtBlockingCallObserver = void (*)(KtBlockingCall eCall, std::int64_t iNanoseconds);

// SetBlockingCallObserver
//   Installs the observer (null: none) and returns the one it replaces.
KtBlockingCallObserver SetBlockingCallObserver(KtBlockingCallObserver pfnObserver);

// KtBlockingCallTimer
//   Times its own life on the monotonic clock and tells the observer installed at its making
//   when it ends; nothing at all without one.
class KtBlockingCallTimer {
public:
    explicit KtBlockingCallTimer(KtBlockingCall eCall);
    ~KtBlockingCallTimer();

    KtBlockingCallTimer(const KtBlockingCallTimer&) = delete;
    KtBlockingCallTimer& operator=(const KtBlockingCallTimer&) = delete;

private:
    KtBlockingCallObserver m_pfnObserver;
    KtBlockingCall m_eCall;
    std::chrono::steady_clock::time_point m_kStart;
};
