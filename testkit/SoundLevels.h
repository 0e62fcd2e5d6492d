#pragma once

// Levels of rendered sound for tests and benchmarks.

#include <cstddef>
#include <cstdint>
#include <vector>

// StereoRms
//   The root mean square of channel uiChannel (0 left, 1 right) of interleaved stereo frames
//   [uiFrom, uiTo); 0 for an empty range.
double StereoRms(const std::vector<std::int16_t>& kFrames, std::size_t uiChannel,
                 std::size_t uiFrom, std::size_t uiTo);
