#pragma once

#include <atomic>
#include <cstdint>

#include "platform/system/CriticalSection.h"

// A recursive lock that knows which thread holds it and how deeply. The owner and depth are
// written only by the holder; other threads may read them (to ask "do I hold it?").
class NiCriticalSection {
public:
    // NiCriticalSection
    //   Starts free: no owner, depth 0.
    NiCriticalSection();

    // ~NiCriticalSection
    //   Releases the platform lock; it must not be held.
    ~NiCriticalSection();

    NiCriticalSection(const NiCriticalSection&) = delete;
    NiCriticalSection& operator=(const NiCriticalSection&) = delete;

    // Lock
    //   Waits until no other thread holds the lock, then takes it once more for this thread.
    void Lock();

    // Unlock
    //   Gives back one level; the lock is free (owner 0) when the depth reaches 0.
    void Unlock();

    // GetOwningThreadId
    //   Returns the id of the thread that holds the lock, or 0 when it is free.
    DWORD GetOwningThreadId() const { return m_uiOwningThread.load(std::memory_order_relaxed); }

    // GetLockCount
    //   Returns how many times the holder has taken the lock, 0 when it is free.
    std::uint32_t GetLockCount() const { return m_uiLockCount.load(std::memory_order_relaxed); }

private:
    CRITICAL_SECTION m_kCriticalSection;
    std::atomic<DWORD> m_uiOwningThread;
    std::atomic<std::uint32_t> m_uiLockCount;
};
