#pragma once

// Formats short-lived texts into a ring of eight buffers: a result stays valid for the next
// seven calls and is never freed by its caller. Formats are usually display texts from the
// tables, so the compiler cannot check them against their arguments.

#include <cstddef>

// The room of each ring buffer, terminator included.
inline constexpr std::size_t kTempFormatBufferSize = 512;

// The number of ring buffers.
inline constexpr std::size_t kTempFormatBufferCount = 8;

// TempFormat
//   The next ring buffer holding format printf-style with its arguments, cut after 511
//   characters; the 64-bit length of the game's texts ("%I64d") is understood. A null
//   format writes nothing and returns buffer 0 or 1 as it stands.
char* TempFormat(const char* format, ...);
