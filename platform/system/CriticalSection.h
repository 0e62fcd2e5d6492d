#pragma once

// A recursive lock in the shape of the Windows critical section: the thread that holds it
// and how deep it is nested can be read while it is held.

#include <mutex>

#include "platform/system/Win32Types.h"

struct CRITICAL_SECTION {
    std::recursive_mutex Mutex;
    volatile DWORD OwningThread = 0; // 0 when free
    volatile LONG RecursionCount = 0;
};

void InitializeCriticalSection(CRITICAL_SECTION* pSection);
void DeleteCriticalSection(CRITICAL_SECTION* pSection);
void EnterCriticalSection(CRITICAL_SECTION* pSection);
BOOL TryEnterCriticalSection(CRITICAL_SECTION* pSection);
void LeaveCriticalSection(CRITICAL_SECTION* pSection);

// GetCurrentThreadId
//   The kernel's id of the calling thread; never 0.
DWORD GetCurrentThreadId();
