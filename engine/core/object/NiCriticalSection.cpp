#include "engine/core/object/NiCriticalSection.h"

NiCriticalSection::NiCriticalSection() : m_uiOwningThread(0), m_uiLockCount(0) {
    InitializeCriticalSection(&m_kCriticalSection);
}

NiCriticalSection::~NiCriticalSection() {
    DeleteCriticalSection(&m_kCriticalSection);
}

void NiCriticalSection::Lock() {
    EnterCriticalSection(&m_kCriticalSection);
    m_uiOwningThread.store(GetCurrentThreadId(), std::memory_order_relaxed);
    m_uiLockCount.store(m_uiLockCount.load(std::memory_order_relaxed) + 1,
                        std::memory_order_relaxed);
}

void NiCriticalSection::Unlock() {
    // The owner is cleared while the lock is still held, so the next holder's id cannot be
    // overwritten by ours.
    const std::uint32_t uiCount = m_uiLockCount.load(std::memory_order_relaxed) - 1;
    m_uiLockCount.store(uiCount, std::memory_order_relaxed);
    if (uiCount == 0) {
        m_uiOwningThread.store(0, std::memory_order_relaxed);
    }
    LeaveCriticalSection(&m_kCriticalSection);
}
