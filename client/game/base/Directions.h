#pragma once

// The one-byte directions of the game's messages.

#include <cstdint>

#include "engine/core/math/NiPoint3.h"

// GetDirectionFromByte
//   The facing of direction byte d: the unit vector (0, 1, 0) rotated about the z axis by
//   2 d degrees.
NiPoint3 GetDirectionFromByte(std::uint8_t ucDirection);
