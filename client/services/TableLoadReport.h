#pragma once

// The trace a table load leaves when it fails: one line on the debugger output
// (OutputDebugStringA) that names the file and the cause,
//   Table not loaded: <path>: <cause>
// so that a start-up that stops on "... InitError!!" can be told why. Tests read it through a
// debug output sink.

#include <cstddef>

// The room of a cause text; longer causes are cut.
inline constexpr std::size_t kTableLoadCauseSize = 160;

// ReportTableLoadFailure
//   Writes the line for the file at path (shown as "(no path)" when null) with the cause
//   formatted like printf; a line too long for its buffer is cut.
void ReportTableLoadFailure(const char* path, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
