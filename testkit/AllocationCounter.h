#pragma once

#include <cstddef>
#include <cstdint>

// Counts what the program takes from the heap. A program linking testkit_allocations and
// calling any of these replaces the global operator new and delete, so every allocation of
// the program is seen. Only programs of their own should link it.
namespace AllocationCounter {

// Bytes currently taken (by operator new, not yet given back).
std::size_t GetLiveBytes();

// The highest number of live bytes since the last ResetPeak.
std::size_t GetPeakBytes();

// Makes the peak the current live bytes.
void ResetPeak();

// Allocations made since the program started.
std::uint64_t GetAllocationCount();

} // namespace AllocationCounter
