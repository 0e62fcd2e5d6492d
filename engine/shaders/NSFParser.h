#pragma once

#include <cstdint>

// The text shader compiler's start-up run: every ".NSF" file of a directory becomes binary
// ".NSB" shader files beside it.
class NSFParser {
public:
    // CompileDirectory
    //   The number of binary shader files written. The text shader compiler is not part of this
    //   build yet, so nothing is compiled and the answer is 0.
    static std::uint32_t CompileDirectory(const char* pcDirectory, bool bRecurse);
};
