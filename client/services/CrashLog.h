#pragma once

// The crash report's lines. Each line is appended to the crash log file (opened and closed for
// each line) and handed to the log listener; with no crash log file set, lines go nowhere.
// Formatting and writing allocate nothing and take no lock, as lines are written from inside
// the crash handler.

#include <cstddef>

// The room of the crash log file path and of the formatting line, terminators included.
inline constexpr std::size_t kCrashLogPathSize = 260;
inline constexpr std::size_t kCrashLogLineSize = 1024;

// Receives each report line.
class CrashLogListener {
public:
    virtual ~CrashLogListener() = default;

    // OnCrashLogLine
    //   line ends with a line feed.
    virtual void OnCrashLogLine(const char* line) = 0;
};

// SetCrashLogFile
//   The file report lines are appended to (a Linux path, '\' also separating); null or empty
//   stores none. A longer path than the room is cut.
void SetCrashLogFile(const char* path);

// GetCrashLogFile
//   The crash log file; empty when none is set.
const char* GetCrashLogFile();

// SetCrashLogListener
//   The listener of the report lines; null removes it.
void SetCrashLogListener(CrashLogListener* listener);

// CrashLog
//   Does nothing while the crash log file is empty. Otherwise formats the line (printf-style,
//   cut to 1023 characters), ends it with a line feed when it does not end with one (the last
//   character gives way on a full line), appends it to the file and gives it to the listener.
void CrashLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
