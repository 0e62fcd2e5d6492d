/*
 * Checks that a critical section counts nested entries by its owner, releases ownership on the
 * last leave and keeps other threads out meanwhile.
 */
#include "platform/system/CriticalSection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(CriticalSection, RecordsOwnerAndDepthWhileNested) {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EXPECT_EQ(section.OwningThread, 0u);

    EnterCriticalSection(&section);
    EnterCriticalSection(&section);
    EXPECT_EQ(section.OwningThread, GetCurrentThreadId());
    EXPECT_EQ(section.RecursionCount, 2);

    LeaveCriticalSection(&section);
    EXPECT_EQ(section.OwningThread, GetCurrentThreadId());
    EXPECT_EQ(section.RecursionCount, 1);

    LeaveCriticalSection(&section);
    EXPECT_EQ(section.OwningThread, 0u);
    EXPECT_EQ(section.RecursionCount, 0);
    DeleteCriticalSection(&section);
}

TEST(CriticalSection, OtherThreadCannotEnterWhileHeld) {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);

    // Starts as TRUE, so FALSE can come only from the failed attempt.
    std::atomic<BOOL> entered{TRUE};
    DWORD otherId = 0;
    std::thread other([&] {
        otherId = GetCurrentThreadId();
        // A plain enter would wait forever here, because this test holds the section until after
        // the join.
        entered = TryEnterCriticalSection(&section);
    });
    // otherId is not atomic, so it is read only after the join.
    other.join();
    EXPECT_EQ(entered.load(), FALSE);
    EXPECT_NE(otherId, GetCurrentThreadId());
    EXPECT_NE(otherId, 0u);

    LeaveCriticalSection(&section);
    DeleteCriticalSection(&section);
}
