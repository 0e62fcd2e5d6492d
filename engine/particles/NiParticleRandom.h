#pragma once

// The random values of the particle systems. Every one comes from the C runtime's generator
// (msvcrt::rand, 0 to 32767), the one sequence the whole client shares, one call per draw in
// the order the modifiers take them; the scale factors are the floats nearest 1/32767 and
// 2/32767, so the values match the original's to the last bit.

// The factor that maps a draw onto 0 to 1.
inline constexpr float NI_UNIT_RANDOM_FACTOR = 1.0f / 32767.0f;

// The factor that maps a draw onto 0 to 2, before the shift to -1 to 1.
inline constexpr float NI_SIGNED_RANDOM_FACTOR = 2.0f / 32767.0f;

// NiRandom
//   The next value of the shared sequence, 0 to 32767; for draws that scale it themselves
//   (rand() x radius x NI_UNIT_RANDOM_FACTOR).
int NiRandom();

// NiUnitRandom
//   rand() x (1/32767): 0 to 1.
float NiUnitRandom();

// NiSignedRandom
//   rand() x (2/32767) - 1: -1 to 1.
float NiSignedRandom();
