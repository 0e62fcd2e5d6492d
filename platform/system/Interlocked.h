#pragma once

// Atomic increment and decrement of a 32-bit value; each returns the new value.

#include "platform/system/Win32Types.h"

LONG InterlockedIncrement(volatile LONG* pAddend);
LONG InterlockedDecrement(volatile LONG* pAddend);
std::uint32_t InterlockedIncrement(volatile std::uint32_t* pAddend);
std::uint32_t InterlockedDecrement(volatile std::uint32_t* pAddend);
