#pragma once

// The high-resolution clock: a 64-bit counter of the monotonic clock in nanoseconds, and the
// millisecond clock taken from the same source. A test can put its own counter in its place.

#include <cstdint>
#include <functional>

#include "platform/system/Win32Types.h"

// QueryPerformanceCounter
//   Stores the current count and returns TRUE; FALSE for a null argument.
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);

// QueryPerformanceFrequency
//   Stores the counts per second (10^9 for the real clock), TRUE; FALSE for a null argument.
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);

// timeGetTime
//   Milliseconds of the counter, wrapping at 32 bits.
DWORD timeGetTime();

// SetPerformanceCounterSource
//   Counts with counter at frequency (empty: the real clock); false unless 1 <= frequency <= 10^12.
bool SetPerformanceCounterSource(std::function<std::int64_t()> counter, std::int64_t frequency);
