/*
 * Runs small routines on PlatformThread and checks suspension, resumption, exit codes and waiting.
 * Suspend and Resume both answer with the count before the call, or FAILED, and a thread runs only
 * while its count is zero. The spinning routine makes this visible: its tick count moves while it
 * runs and stands still while it is parked. Routine and test share their state through atomics,
 * and the state is declared before the thread object so that it is destroyed after it.
 */
#include "platform/system/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// The largest DWORD, which no valid suspension count reaches, so it cannot be mistaken for a
// previous count.
constexpr DWORD FAILED = static_cast<DWORD>(-1);

// A routine that counts as fast as it can until told to stop.
struct Spinner {
    std::atomic<bool> bStop{false};
    std::atomic<std::uint64_t> uiTicks{0};

    static DWORD Run(void* pvSpinner) {
        Spinner* pkSpinner = static_cast<Spinner*>(pvSpinner);
        while (!pkSpinner->bStop.load()) {
            pkSpinner->uiTicks.fetch_add(1);
        }
        return 42;
    }

    // Waits until the count moves, so the thread is known to be running.
    bool WaitForProgress() const {
        const std::uint64_t uiStart = uiTicks.load();
        // Gives up after 5000 sleeps of at least one millisecond, so a stuck thread fails the test
        // instead of blocking it.
        for (int i = 0; i < 5000; i++) {
            if (uiTicks.load() != uiStart) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
};

DWORD ReturnSeven(void*) {
    return 7;
}

// A routine that raises its flag as the last thing it does.
DWORD RaiseFlag(void* pvFlag) {
    static_cast<std::atomic<bool>*>(pvFlag)->store(true);
    return 7;
}

// Long enough for a routine that was not really parked to add ticks, which the comparisons after
// the pause would catch.
void Pause() {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
}

} // namespace

TEST(PlatformThread, CreateRefusesANullRoutine) {
    EXPECT_EQ(PlatformThread::Create(nullptr, nullptr), nullptr);
}

TEST(PlatformThread, ASuspendedThreadMakesNoProgressUntilResumed) {
    Spinner kSpinner;
    std::unique_ptr<PlatformThread> spThread = PlatformThread::Create(&Spinner::Run, &kSpinner);
    ASSERT_NE(spThread, nullptr);
    // Makes sure the suspension hits a routine already in its loop and not a thread that has yet
    // to start.
    ASSERT_TRUE(kSpinner.WaitForProgress());

    EXPECT_EQ(spThread->Suspend(), 0u);
    // Read only after Suspend has returned: the thread must be parked by then, or ticks added
    // later would break the comparison.
    const std::uint64_t uiParkedAt = kSpinner.uiTicks.load();
    Pause();
    EXPECT_EQ(kSpinner.uiTicks.load(), uiParkedAt);

    EXPECT_EQ(spThread->Resume(), 1u);
    EXPECT_TRUE(kSpinner.WaitForProgress());

    // Has to come before Wait, since the routine returns only once it sees the flag.
    kSpinner.bStop = true;
    EXPECT_TRUE(spThread->Wait());
    EXPECT_TRUE(spThread->IsFinished());
    EXPECT_EQ(spThread->GetExitCode(), 42u);
}

TEST(PlatformThread, CountsNestedSuspensions) {
    Spinner kSpinner;
    std::unique_ptr<PlatformThread> spThread = PlatformThread::Create(&Spinner::Run, &kSpinner);
    ASSERT_NE(spThread, nullptr);

    EXPECT_EQ(spThread->Suspend(), 0u);
    EXPECT_EQ(spThread->Suspend(), 1u);
    EXPECT_EQ(spThread->Suspend(), 2u);
    EXPECT_EQ(spThread->GetSuspendCount(), 3u);
    // Three suspensions need three resumptions: the answers 3 and 2 leave the count at 1, so the
    // thread must still stand still. The third answers 1 and sets it running.
    EXPECT_EQ(spThread->Resume(), 3u);
    EXPECT_EQ(spThread->Resume(), 2u);
    const std::uint64_t uiParkedAt = kSpinner.uiTicks.load();
    Pause();
    EXPECT_EQ(kSpinner.uiTicks.load(), uiParkedAt) << "still suspended once";
    EXPECT_EQ(spThread->Resume(), 1u);
    EXPECT_TRUE(kSpinner.WaitForProgress());
    EXPECT_EQ(spThread->Resume(), 0u) << "resuming a running thread changes nothing";
    EXPECT_EQ(spThread->GetSuspendCount(), 0u);
    kSpinner.bStop = true;
}

TEST(PlatformThread, RefusesASuspensionPastTheMaximum) {
    Spinner kSpinner;
    std::unique_ptr<PlatformThread> spThread = PlatformThread::Create(&Spinner::Run, &kSpinner);
    ASSERT_NE(spThread, nullptr);
    // The answers run from 0 to one below the maximum, leaving the count exactly at the maximum.
    // The next call is refused and must not change it.
    for (DWORD ui = 0; ui < MAXIMUM_SUSPEND_COUNT; ui++) {
        ASSERT_EQ(spThread->Suspend(), ui);
    }
    EXPECT_EQ(spThread->Suspend(), FAILED);
    EXPECT_EQ(spThread->GetSuspendCount(), MAXIMUM_SUSPEND_COUNT);
    kSpinner.bStop = true;
    // The destructor resumes it whatever the count and waits for the routine.
}

TEST(PlatformThread, AFinishedThreadCannotBeSuspendedOrResumed) {
    std::unique_ptr<PlatformThread> spThread = PlatformThread::Create(&ReturnSeven, nullptr);
    ASSERT_NE(spThread, nullptr);
    ASSERT_TRUE(spThread->Wait());
    EXPECT_EQ(spThread->GetExitCode(), 7u);
    EXPECT_EQ(spThread->Suspend(), FAILED);
    EXPECT_EQ(spThread->Resume(), FAILED);
    EXPECT_TRUE(spThread->Wait()) << "a second wait finds it joined";
}

TEST(PlatformThread, AThreadCanSuspendItself) {
    struct SelfSuspend {
        std::atomic<PlatformThread*> pkThread{nullptr};
        std::atomic<bool> bPastSuspend{false};
        static DWORD Run(void* pv) {
            SelfSuspend* pkSelf = static_cast<SelfSuspend*>(pv);
            // The routine may start before Create has returned, so it waits until the test has
            // stored the pointer it needs to suspend itself.
            while (!pkSelf->pkThread.load()) {
                std::this_thread::yield();
            }
            const DWORD uiPrevious = pkSelf->pkThread.load()->Suspend();
            pkSelf->bPastSuspend = true;
            // Passes Suspend's answer out as the exit code; it was the first suspension, so the
            // test expects 0 at the end.
            return uiPrevious;
        }
    } kSelf;
    std::unique_ptr<PlatformThread> spThread = PlatformThread::Create(&SelfSuspend::Run, &kSelf);
    ASSERT_NE(spThread, nullptr);
    kSelf.pkThread = spThread.get();
    // The parked routine cannot report anything itself, so the test polls the count from outside,
    // again with a limit.
    for (int i = 0; i < 5000 && spThread->GetSuspendCount() == 0; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(spThread->GetSuspendCount(), 1u);
    Pause();
    EXPECT_FALSE(kSelf.bPastSuspend.load());
    EXPECT_EQ(spThread->Resume(), 1u);
    ASSERT_TRUE(spThread->Wait());
    EXPECT_TRUE(kSelf.bPastSuspend.load());
    EXPECT_EQ(spThread->GetExitCode(), 0u);
}

TEST(PlatformThread, SurvivesManyQuickSuspensions) {
    Spinner kSpinner;
    std::unique_ptr<PlatformThread> spThread = PlatformThread::Create(&Spinner::Run, &kSpinner);
    ASSERT_NE(spThread, nullptr);
    // Every round has to start from a count of 0, so a single lost suspension or resumption shows
    // up in the next answer.
    for (int i = 0; i < 2000; i++) {
        ASSERT_EQ(spThread->Suspend(), 0u);
        ASSERT_EQ(spThread->Resume(), 1u);
    }
    EXPECT_TRUE(kSpinner.WaitForProgress());
    kSpinner.bStop = true;
    EXPECT_TRUE(spThread->Wait());
}

TEST(PlatformThread, SuspendingARoutineThatIsEndingNeverHangs) {
    // The routine ends at any point of the suspension; each answer is either a success or -1,
    // and the routine runs to its end either way.
    for (int i = 0; i < 200; i++) {
        SCOPED_TRACE(i);
        std::atomic<bool> bDone{false};
        std::unique_ptr<PlatformThread> spThread = PlatformThread::Create(&RaiseFlag, &bDone);
        ASSERT_NE(spThread, nullptr);
        const DWORD uiAnswer = spThread->Suspend();
        EXPECT_TRUE(uiAnswer == 0 || uiAnswer == FAILED) << uiAnswer;
        // The answer is ignored because it depends on the race: 1 if the thread was parked, FAILED
        // if it had already ended. The call itself is needed, since a parked routine would never
        // let Wait return.
        spThread->Resume();
        ASSERT_TRUE(spThread->Wait());
        EXPECT_TRUE(bDone.load());
        EXPECT_TRUE(spThread->IsFinished());
        EXPECT_EQ(spThread->GetExitCode(), 7u);
    }
}
