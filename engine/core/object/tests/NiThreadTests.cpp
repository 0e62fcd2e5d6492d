/*
 * Tests a thread wrapper that starts its procedure on construction and offers nested suspension.
 * Suspend and Resume return the suspend count from before the call, or -1 when there is no thread
 * to act on. The Worker spins and counts, so a changing tick count proves that it runs and a
 * steady one that it is parked. Its stop flag must be raised before a test waits for completion,
 * or the routine would never return.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/object/NiThread.h"

namespace {

struct Worker {
    std::atomic<bool> bStop{false};
    std::atomic<std::uint64_t> uiTicks{0};
    std::atomic<bool> bDone{false}; // raised as the routine returns

    static std::uint32_t Run(void* pvWorker) {
        Worker* pkWorker = static_cast<Worker*>(pvWorker);
        while (!pkWorker->bStop.load()) {
            pkWorker->uiTicks.fetch_add(1);
        }
        pkWorker->bDone = true;
        return 5;
    }

    // Polls up to 5000 times with a 1 ms sleep and returns on the first change, so a slow machine
    // costs time rather than a false failure.
    bool WaitForProgress() const {
        const std::uint64_t uiStart = uiTicks.load();
        for (int i = 0; i < 5000; i++) {
            if (uiTicks.load() != uiStart) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
};

std::uint32_t ReturnNine(void*) {
    return 9;
}

} // namespace

TEST(NiThread, WithoutAThreadSuspendAnswersMinusOne) {
    // With no procedure there is nothing to run, and the object counts as complete with a return
    // value of 0.
    NiThread kThread(nullptr, nullptr);
    EXPECT_FALSE(kThread.HasThread());
    EXPECT_EQ(kThread.Suspend(), -1);
    EXPECT_EQ(kThread.Resume(), -1);
    EXPECT_FALSE(kThread.WaitForCompletion());
    EXPECT_EQ(kThread.GetStatus(), NiThread::COMPLETE);
    EXPECT_EQ(kThread.GetReturnValue(), 0u);
}

TEST(NiThread, SuspendStopsTheThreadAndRecordsIt) {
    Worker kWorker;
    NiThread kThread(&Worker::Run, &kWorker);
    ASSERT_TRUE(kThread.HasThread());
    ASSERT_TRUE(kWorker.WaitForProgress());
    EXPECT_EQ(kThread.GetStatus(), NiThread::RUNNING);

    EXPECT_EQ(kThread.Suspend(), 0);
    EXPECT_EQ(kThread.GetStatus(), NiThread::SUSPENDED);
    EXPECT_EQ(kThread.Suspend(), 1);
    // Read after Suspend has returned: the thread must be parked by then, or a late tick would
    // break the comparison below.
    const std::uint64_t uiParkedAt = kWorker.uiTicks.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(kWorker.uiTicks.load(), uiParkedAt);
    EXPECT_FALSE(kThread.WaitForCompletion()) << "a suspended thread never completes";

    // Two suspends need two resumes. The returned counts are 2 and then 1, and the status goes
    // back to running when the count reaches 0.
    EXPECT_EQ(kThread.Resume(), 2);
    EXPECT_EQ(kThread.GetStatus(), NiThread::SUSPENDED);
    EXPECT_EQ(kThread.Resume(), 1);
    EXPECT_EQ(kThread.GetStatus(), NiThread::RUNNING);
    EXPECT_TRUE(kWorker.WaitForProgress());

    kWorker.bStop = true;
    EXPECT_TRUE(kThread.WaitForCompletion());
    EXPECT_EQ(kThread.GetStatus(), NiThread::COMPLETE);
    EXPECT_EQ(kThread.GetReturnValue(), 5u);
    EXPECT_EQ(kThread.Suspend(), -1) << "nothing left to suspend";
}

TEST(NiThread, DestroyingASuspendedThreadLetsItFinish) {
    // Declared outside the inner scope because the thread uses it until the destructor has joined.
    Worker kWorker;
    {
        NiThread kThread(&Worker::Run, &kWorker);
        ASSERT_EQ(kThread.Suspend(), 0);
        // Raised while the thread is parked, so the routine can see it after a resume. A
        // destructor that joined without resuming would hang here.
        kWorker.bStop = true;
        EXPECT_FALSE(kWorker.bDone.load()) << "parked before it could end";
    }
    EXPECT_TRUE(kWorker.bDone.load()) << "the destructor resumed and joined it";
}

TEST(NiThread, AShortProcedureCompletesWithItsResult) {
    NiThread kThread(&ReturnNine, nullptr);
    // The thread may have ended before this call, and waiting must succeed in either case.
    EXPECT_TRUE(kThread.WaitForCompletion());
    EXPECT_EQ(kThread.GetReturnValue(), 9u);
    EXPECT_EQ(kThread.GetStatus(), NiThread::COMPLETE);
}
