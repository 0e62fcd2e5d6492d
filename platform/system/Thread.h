#pragma once

// A thread that another thread can suspend and resume the way the Windows thread functions do:
// a suspend count, the previous count as the answer, (DWORD)-1 for a failure. Linux has no such
// call, so a suspension is a signal whose handler parks the thread in sigsuspend until its count
// is back at 0; Suspend returns once the thread is parked. As on Windows, a thread suspended
// while it holds a lock (the heap's, say) stops everyone who wants that lock until it resumes.
// The two real-time signals SIGRTMIN + 6 (suspend) and SIGRTMIN + 7 (wake) belong to this
// layer; a thread that blocks the first cannot be suspended.

#include <atomic>
#include <csignal>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <semaphore.h>

#include "platform/system/Win32Types.h"

// The largest suspend count, as Windows has it; a suspension beyond it fails.
constexpr DWORD MAXIMUM_SUSPEND_COUNT = 0x7F;

class PlatformThread {
public:
    using Routine = DWORD (*)(void* pvArgument);

    // Create
    //   Starts a thread running pfnRoutine(pvArgument); null for a null routine or when the
    //   system cannot make the thread.
    static std::unique_ptr<PlatformThread> Create(Routine pfnRoutine, void* pvArgument);

    // ~PlatformThread
    //   Resumes the thread whatever its count and waits until its routine has returned.
    ~PlatformThread();

    PlatformThread(const PlatformThread&) = delete;
    PlatformThread& operator=(const PlatformThread&) = delete;

    // Suspend
    //   Adds one to the suspend count and returns the previous count; the thread is parked when
    //   this returns. (DWORD)-1 once the routine has returned or at MAXIMUM_SUSPEND_COUNT.
    DWORD Suspend();

    // Resume
    //   Takes one from the suspend count and returns the previous count (0: nothing changed);
    //   the thread runs again when the count reaches 0. (DWORD)-1 once the routine has returned.
    DWORD Resume();

    // GetSuspendCount
    //   The current suspend count.
    DWORD GetSuspendCount() const;

    // Wait
    //   Waits until the routine has returned (a suspended thread never does); false when called
    //   from the thread itself.
    bool Wait();

    // IsFinished
    //   True once the routine has returned.
    bool IsFinished() const;

    // GetExitCode
    //   The routine's result; 0 until it has returned.
    DWORD GetExitCode() const;

private:
    PlatformThread(Routine pfnRoutine, void* pvArgument);

    static void* Entry(void* pvThread);
    static void OnSuspendSignal(int iSignal, siginfo_t* pkInfo, void* pvContext);
    static void OnWakeSignal(int iSignal);
    static bool InstallHandlers();

    Routine m_pfnRoutine;
    void* m_pvArgument;
    pthread_t m_kThread{};
    mutable std::mutex m_kLock; // the count's changes against the thread's end
    std::mutex m_kJoinLock;     // one joiner at a time
    std::atomic<DWORD> m_uiSuspendCount{0};
    std::atomic<bool> m_bParkPending{false}; // a suspension is waiting for the thread to park
    sem_t m_kParked{};
    bool m_bSemaphoreMade = false;
    std::atomic<bool> m_bFinished{true}; // until the thread has been started
    bool m_bJoined = true;
    DWORD m_uiExitCode = 0;
};
