#pragma once

// The class lines: every class belongs to a line of five whose first class names it.

#include <cstdint>

// GetBaseClassId
//   The first class id of the class's line: 1-5 -> 1, 6-10 -> 6, 11-15 -> 11, 16-20 -> 16,
//   21-25 -> 21; 0 for any other id.
std::uint8_t GetBaseClassId(std::uint8_t ucClassId);

// GetClassName
//   The display name of the class: the text at offset 21 (up to 64 bytes) of the
//   "ClassName.brn" row whose index is the class id, in a buffer valid until the next call;
//   the empty text for a missing row or table.
const char* GetClassName(std::uint8_t ucClassId);
