#pragma once

// Glues a directory and a file name into one buffer shared by the whole program: the next call
// anywhere overwrites it, so callers use or copy the result at once.

#include <cstddef>

// The room of the join buffer, terminator included.
inline constexpr std::size_t kJoinPathBufferSize = 520;

// JoinPath
//   The join buffer holding directory followed by name (null reads as empty). A text longer
//   than 519 characters is cut there; cut, when given, tells whether that happened.
char* JoinPath(const char* directory, const char* name, bool* cut = nullptr);
