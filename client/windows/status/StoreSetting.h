#pragma once

// The private store's slot count, a program-wide byte that the private-store window reads: 5
// at program start; the world manager and the zone server may name another count at login.

#include <cstdint>

// The largest count a login message may set.
inline constexpr std::uint8_t kMaxStoreSlotCount = 20;

// GetStoreSlotCount
//   The private store's slot count.
std::uint8_t GetStoreSlotCount();

// SetStoreSlotCount
//   Takes a count of 20 or less and answers true; a larger one changes nothing and answers
//   false.
bool SetStoreSlotCount(std::uint8_t ucCount);
