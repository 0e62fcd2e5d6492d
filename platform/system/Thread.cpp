#include "platform/system/Thread.h"

#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

constexpr DWORD kFailed = static_cast<DWORD>(-1);

int SuspendSignal() {
    return SIGRTMIN + 6;
}

int WakeSignal() {
    return SIGRTMIN + 7;
}

} // namespace

std::unique_ptr<PlatformThread> PlatformThread::Create(Routine pfnRoutine, void* pvArgument) {
    if (pfnRoutine == nullptr || !InstallHandlers()) {
        return nullptr;
    }
    std::unique_ptr<PlatformThread> spThread(new PlatformThread(pfnRoutine, pvArgument));
    if (sem_init(&spThread->m_kParked, 0, 0) != 0) {
        return nullptr;
    }
    spThread->m_bSemaphoreMade = true;
    spThread->m_bFinished = false;
    spThread->m_bJoined = false;
    if (pthread_create(&spThread->m_kThread, nullptr, &PlatformThread::Entry, spThread.get()) !=
        0) {
        // Nothing to join: the destructor must not wait for a thread that never was.
        spThread->m_bFinished = true;
        spThread->m_bJoined = true;
        return nullptr;
    }
    return spThread;
}

PlatformThread::PlatformThread(Routine pfnRoutine, void* pvArgument)
    : m_pfnRoutine(pfnRoutine), m_pvArgument(pvArgument) {}

PlatformThread::~PlatformThread() {
    {
        std::lock_guard<std::mutex> kGuard(m_kLock);
        if (!m_bFinished && m_uiSuspendCount.exchange(0) != 0) {
            pthread_kill(m_kThread, WakeSignal());
        }
    }
    Wait();
    if (m_bSemaphoreMade) {
        sem_destroy(&m_kParked);
    }
}

DWORD PlatformThread::Suspend() {
    DWORD uiPrevious = 0;
    {
        std::lock_guard<std::mutex> kGuard(m_kLock);
        if (m_bFinished) {
            return kFailed;
        }
        uiPrevious = m_uiSuspendCount.load();
        if (uiPrevious >= MAXIMUM_SUSPEND_COUNT) {
            return kFailed;
        }
        m_uiSuspendCount.store(uiPrevious + 1);
        if (uiPrevious != 0) {
            return uiPrevious;
        }
        // Set under the lock, so a thread that ends before the signal lands still sees it and
        // releases the wait below in the handler's place.
        m_bParkPending.store(true);
    }
    // Sent outside the lock: a thread suspending itself parks inside this call.
    sigval kValue{};
    kValue.sival_ptr = this;
    if (pthread_sigqueue(m_kThread, SuspendSignal(), kValue) != 0) {
        std::lock_guard<std::mutex> kGuard(m_kLock);
        if (m_bParkPending.exchange(false)) {
            m_uiSuspendCount.fetch_sub(1);
            return kFailed;
        }
        // Else the thread ended in between and has already answered in the handler's place.
    } else {
        // A thread still parked from the suspension before, whose wake-up this one overtook,
        // has the suspend signal blocked; the wake makes it see the new suspension.
        pthread_kill(m_kThread, WakeSignal());
    }
    while (sem_wait(&m_kParked) != 0 && errno == EINTR) {
    }
    return uiPrevious;
}

DWORD PlatformThread::Resume() {
    std::lock_guard<std::mutex> kGuard(m_kLock);
    if (m_bFinished) {
        return kFailed;
    }
    const DWORD uiPrevious = m_uiSuspendCount.load();
    if (uiPrevious == 0) {
        return 0;
    }
    m_uiSuspendCount.store(uiPrevious - 1);
    if (uiPrevious == 1) {
        pthread_kill(m_kThread, WakeSignal());
    }
    return uiPrevious;
}

DWORD PlatformThread::GetSuspendCount() const {
    return m_uiSuspendCount.load();
}

bool PlatformThread::Wait() {
    std::lock_guard<std::mutex> kGuard(m_kJoinLock);
    if (m_bJoined) {
        return true;
    }
    if (pthread_equal(m_kThread, pthread_self())) {
        return false;
    }
    if (pthread_join(m_kThread, nullptr) != 0) {
        return false;
    }
    m_bJoined = true;
    return true;
}

bool PlatformThread::IsFinished() const {
    return m_bFinished.load();
}

DWORD PlatformThread::GetExitCode() const {
    std::lock_guard<std::mutex> kGuard(m_kLock);
    return m_uiExitCode;
}

void* PlatformThread::Entry(void* pvThread) {
    PlatformThread* pkThread = static_cast<PlatformThread*>(pvThread);
    const DWORD uiExitCode = pkThread->m_pfnRoutine(pkThread->m_pvArgument);

    // From here on the thread cannot park: a suspension that is under way is answered here.
    sigset_t kMask;
    sigemptyset(&kMask);
    sigaddset(&kMask, SuspendSignal());
    pthread_sigmask(SIG_BLOCK, &kMask, nullptr);

    std::lock_guard<std::mutex> kGuard(pkThread->m_kLock);
    pkThread->m_uiExitCode = uiExitCode;
    pkThread->m_bFinished.store(true);
    if (pkThread->m_bParkPending.exchange(false)) {
        sem_post(&pkThread->m_kParked);
    }
    return nullptr;
}

// Runs on the suspended thread with the wake signal blocked except inside sigsuspend, so a
// wake that comes between the tests and sigsuspend stays pending and ends the sigsuspend at
// once. Every wake looks for a suspension to answer as well as for the count.
void PlatformThread::OnSuspendSignal(int, siginfo_t* pkInfo, void*) {
    const int iSavedErrno = errno;
    PlatformThread* pkThread = static_cast<PlatformThread*>(pkInfo->si_value.sival_ptr);
    if (pkInfo->si_code == SI_QUEUE && pkThread != nullptr) {
        sigset_t kWaitMask;
        sigprocmask(SIG_BLOCK, nullptr, &kWaitMask);
        sigdelset(&kWaitMask, WakeSignal());
        for (;;) {
            if (pkThread->m_bParkPending.exchange(false)) {
                sem_post(&pkThread->m_kParked);
            }
            if (pkThread->m_uiSuspendCount.load() == 0) {
                break;
            }
            sigsuspend(&kWaitMask);
        }
    }
    errno = iSavedErrno;
}

void PlatformThread::OnWakeSignal(int) {}

bool PlatformThread::InstallHandlers() {
    static const bool s_bInstalled = [] {
        struct sigaction kWake;
        std::memset(&kWake, 0, sizeof(kWake));
        kWake.sa_handler = &PlatformThread::OnWakeSignal;
        kWake.sa_flags = SA_RESTART;
        sigemptyset(&kWake.sa_mask);

        struct sigaction kSuspend;
        std::memset(&kSuspend, 0, sizeof(kSuspend));
        kSuspend.sa_sigaction = &PlatformThread::OnSuspendSignal;
        kSuspend.sa_flags = SA_RESTART | SA_SIGINFO;
        sigemptyset(&kSuspend.sa_mask);
        sigaddset(&kSuspend.sa_mask, WakeSignal());

        return sigaction(WakeSignal(), &kWake, nullptr) == 0 &&
               sigaction(SuspendSignal(), &kSuspend, nullptr) == 0;
    }();
    return s_bInstalled;
}
