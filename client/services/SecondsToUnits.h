#pragma once

// Counts of seconds as whole days, hours or minutes, as the buff window prints remaining
// times. Each multiplies by the unit's reciprocal (a double) and truncates toward zero, which
// gives whole units for whole multiples: 3600 s is exactly 1 hour.

#include <cstdint>

// SecondsToDays
//   dSeconds x (1/86400) truncated toward zero; 0 for NaN, and the i64 limit beyond it.
std::int64_t SecondsToDays(double dSeconds);

// SecondsToHours
//   dSeconds x (1/3600) truncated toward zero; 0 for NaN, and the i64 limit beyond it.
std::int64_t SecondsToHours(double dSeconds);

// SecondsToMinutes
//   dSeconds x (1/60) truncated toward zero; 0 for NaN, and the i64 limit beyond it.
std::int64_t SecondsToMinutes(double dSeconds);
