#pragma once

// The C runtime's random numbers as the original platform makes them: the same sequence for
// the same seed, 0 to 32767, one generator per thread. Later code relies on the exact values.

namespace msvcrt {

constexpr int RAND_MAX_VALUE = 0x7FFF;

// srand
//   Restarts the calling thread's sequence; an unseeded thread runs as if seeded with 1.
void srand(unsigned int seed);

// rand
//   The next value of the calling thread's sequence, 0 to RAND_MAX_VALUE.
int rand();

} // namespace msvcrt
