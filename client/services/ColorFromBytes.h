#pragma once

// A colour of four floats made from four bytes, as the windows and the world give colours in
// their tables and messages.

#include <cstdint>

#include "engine/core/math/NiColor.h"

// ColorFromBytes
//   Writes each byte x 1/255 (0.003921569 in single precision) into kColor in the order red,
//   green, blue, alpha, and returns kColor.
NiColorRGBA& ColorFromBytes(NiColorRGBA& kColor, std::uint8_t ucRed, std::uint8_t ucGreen,
                            std::uint8_t ucBlue, std::uint8_t ucAlpha);
