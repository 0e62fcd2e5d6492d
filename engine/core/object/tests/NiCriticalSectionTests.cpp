/*
 * Checks that one thread can take the lock repeatedly, that the lock reports its owner and depth,
 * and that another thread gets in only after as many Unlock() calls as Lock() calls. The tests
 * with threads pass their observations through atomics or read them after join().
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/object/NiCriticalSection.h"

namespace {

TEST(NiCriticalSection, StartsFree) {
    NiCriticalSection kLock;
    EXPECT_EQ(kLock.GetOwningThreadId(), 0u);
    EXPECT_EQ(kLock.GetLockCount(), 0u);
}

TEST(NiCriticalSection, NestedLocksCountTheDepthAndKeepTheOwner) {
    NiCriticalSection kLock;
    const DWORD uiMe = GetCurrentThreadId();
    for (std::uint32_t ui = 1; ui <= 3; ui++) {
        kLock.Lock();
        EXPECT_EQ(kLock.GetLockCount(), ui);
        EXPECT_EQ(kLock.GetOwningThreadId(), uiMe);
    }
    // Going down from 3, the owner has to stay set at depths 2 and 1; the final Unlock() is
    // checked apart because it clears the owner.
    for (std::uint32_t ui = 3; ui > 1; ui--) {
        kLock.Unlock();
        EXPECT_EQ(kLock.GetLockCount(), ui - 1);
        EXPECT_EQ(kLock.GetOwningThreadId(), uiMe);
    }
    kLock.Unlock();
    EXPECT_EQ(kLock.GetLockCount(), 0u);
    EXPECT_EQ(kLock.GetOwningThreadId(), 0u);
}

TEST(NiCriticalSection, AnotherThreadWaitsUntilTheLastUnlock) {
    NiCriticalSection kLock;
    std::atomic<bool> bEntered{false};
    std::atomic<DWORD> uiOwnerSeen{0};
    std::atomic<std::uint32_t> uiDepthSeen{0};
    std::atomic<bool> bRelease{false};

    kLock.Lock();
    kLock.Lock();
    std::thread kOther([&] {
        kLock.Lock();
        uiOwnerSeen = kLock.GetOwningThreadId();
        uiDepthSeen = kLock.GetLockCount();
        bEntered = true; // last: the main thread reads what was seen once this is set
        // Keeps the lock held until the main thread has compared the reported owner with the one
        // seen here.
        while (!bRelease) {
            std::this_thread::yield();
        }
        kLock.Unlock();
    });

    // Gives the other thread time to reach its Lock() call, which has to block while the depth is
    // 2.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(bEntered);
    kLock.Unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(bEntered); // still held once
    EXPECT_EQ(kLock.GetOwningThreadId(), GetCurrentThreadId());
    kLock.Unlock();

    while (!bEntered) {
        std::this_thread::yield();
    }
    EXPECT_NE(uiOwnerSeen, 0u);
    EXPECT_NE(uiOwnerSeen, GetCurrentThreadId());
    EXPECT_EQ(uiDepthSeen, 1u);
    EXPECT_EQ(kLock.GetOwningThreadId(), uiOwnerSeen);
    // Must come before join(), otherwise the other thread would spin forever and join() would not
    // return.
    bRelease = true;
    kOther.join();
    EXPECT_EQ(kLock.GetOwningThreadId(), 0u);
    EXPECT_EQ(kLock.GetLockCount(), 0u);
}

TEST(NiCriticalSection, GuardsASharedCounter) {
    NiCriticalSection kLock;
    // A plain int on purpose of the check: the nested lock alone keeps the increments apart, so 4
    // threads with 10000 rounds must give 40000.
    int iCounter = 0;
    std::vector<std::thread> kThreads;
    for (int i = 0; i < 4; i++) {
        kThreads.emplace_back([&] {
            for (int j = 0; j < 10000; j++) {
                kLock.Lock();
                kLock.Lock();
                iCounter++;
                kLock.Unlock();
                kLock.Unlock();
            }
        });
    }
    for (std::thread& kThread : kThreads) {
        kThread.join();
    }
    EXPECT_EQ(iCounter, 40000);
    EXPECT_EQ(kLock.GetLockCount(), 0u);
}

} // namespace
