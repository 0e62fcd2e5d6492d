#pragma once

// The tables of the start-up load, in the order they are read. A step names its file, the text
// shown when it fails and its loader, which takes the file's path (the data directory joined
// with the file name). The start-up load runs other steps between some of these rows; they are
// placed by row number.

#include <cstdint>
#include <span>

struct StartupTableStep {
    int row;                        // 1 to 76
    const char* fileName;           // "ClassName.brn" ...
    const char* failureText;        // "ClassName.brn InitError!!" ...
    bool (*load)(const char* path); // the table's loader
};

// The number of start-up table steps.
inline constexpr int kStartupTableCount = 76;

// GetStartupTableSteps
//   Every start-up table step, rows 1 to 76 in order.
std::span<const StartupTableStep> GetStartupTableSteps();
