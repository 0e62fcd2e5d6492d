#pragma once

#include <cstdint>
#include <memory>

class PlatformThread;

// A thread of the engine running a procedure, which another thread can suspend and resume.
// The suspend count is the platform's: each Suspend needs its Resume before the thread runs.
class NiThread {
public:
    using Procedure = std::uint32_t (*)(void* pvArgument);

    enum Status { RUNNING = 0, SUSPENDED = 1, COMPLETE = 2 };

    // NiThread
    //   Starts a thread running pfnProcedure(pvArgument); without a procedure, or when the
    //   system cannot make one, the object has no thread.
    NiThread(Procedure pfnProcedure, void* pvArgument);

    // ~NiThread
    //   Resumes the thread and waits until its procedure has returned.
    ~NiThread();

    NiThread(const NiThread&) = delete;
    NiThread& operator=(const NiThread&) = delete;

    // Suspend
    //   Suspends the thread; -1 without a thread or when the platform refuses (the procedure
    //   has returned), else the previous suspend count. The thread is then SUSPENDED.
    int Suspend();

    // Resume
    //   Undoes one Suspend; -1 without a thread or when the platform refuses, else the previous
    //   suspend count (0: it was not suspended). At count 0 the thread is RUNNING again.
    int Resume();

    // WaitForCompletion
    //   Waits until the procedure has returned; false without a thread, for a suspended thread
    //   (it would never return) and from the thread itself.
    bool WaitForCompletion();

    // GetStatus
    //   RUNNING, SUSPENDED, or COMPLETE once the procedure has returned (and without a thread).
    Status GetStatus() const;

    // GetReturnValue
    //   The procedure's result; 0 until it has returned.
    std::uint32_t GetReturnValue() const;

    // HasThread
    //   Whether a thread was made.
    bool HasThread() const { return m_spThread != nullptr; }

private:
    std::unique_ptr<PlatformThread> m_spThread;
    Status m_eStatus;
};
