#include "platform/system/CriticalSection.h"

#include <sys/syscall.h>
#include <unistd.h>

void InitializeCriticalSection(CRITICAL_SECTION* pSection) {
    pSection->OwningThread = 0;
    pSection->RecursionCount = 0;
}

void DeleteCriticalSection(CRITICAL_SECTION* pSection) {
    pSection->OwningThread = 0;
    pSection->RecursionCount = 0;
}

void EnterCriticalSection(CRITICAL_SECTION* pSection) {
    pSection->Mutex.lock();
    pSection->OwningThread = GetCurrentThreadId();
    pSection->RecursionCount = pSection->RecursionCount + 1;
}

BOOL TryEnterCriticalSection(CRITICAL_SECTION* pSection) {
    if (!pSection->Mutex.try_lock()) {
        return FALSE;
    }
    pSection->OwningThread = GetCurrentThreadId();
    pSection->RecursionCount = pSection->RecursionCount + 1;
    return TRUE;
}

void LeaveCriticalSection(CRITICAL_SECTION* pSection) {
    pSection->RecursionCount = pSection->RecursionCount - 1;
    if (pSection->RecursionCount == 0) {
        pSection->OwningThread = 0;
    }
    pSection->Mutex.unlock();
}

DWORD GetCurrentThreadId() {
    // The id never changes for a thread; asking the kernel on every lock would dominate the
    // cost of the engine's pool and registry locks.
    thread_local const DWORD uiThreadId = static_cast<DWORD>(syscall(SYS_gettid));
    return uiThreadId;
}
