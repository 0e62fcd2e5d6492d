#pragma once

// The output seam: tests, benchmarks and fuzzing open the digital driver without an audio
// device and render the mix on demand, with no thread and no timing.

#include <cstddef>
#include <cstdint>

// MssUseDevicelessOutput
//   From the next AIL_quick_startup on, the driver opens without a device at uiRate (0: back to
//   the device); MssRenderOutput then makes the output.
void MssUseDevicelessOutput(std::uint32_t uiRate);

// MssUseProviderName
//   From the next enumeration on, the one 3D provider is listed under pcName ("" lists none,
//   null puts back "Miles Fast 2D Positional Audio"), for tests of machines without it.
void MssUseProviderName(const char* pcName);

// MssOutputRate
//   The rate the driver mixes at; 0 when it is closed.
std::uint32_t MssOutputRate();

// MssRenderOutput
//   Mixes uiFrames stereo frames (left, right) into psFrames and returns uiFrames; 0, nothing
//   written, when there is no deviceless driver.
std::size_t MssRenderOutput(std::int16_t* psFrames, std::size_t uiFrames);

// MssLiveBlockCount
//   How many blocks the library has handed out (file reads, decompressions) and not yet freed.
std::size_t MssLiveBlockCount();
