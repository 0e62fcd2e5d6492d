#pragma once

// The class lines: every class belongs to a line of five whose first class names it.

#include <cstdint>

// GetBaseClassId
//   The first class id of the class's line: 1-5 -> 1, 6-10 -> 6, 11-15 -> 11, 16-20 -> 16,
//   21-25 -> 21; 0 for any other id.
std::uint8_t GetBaseClassId(std::uint8_t ucClassId);
