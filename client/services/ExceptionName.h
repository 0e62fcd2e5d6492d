#pragma once

// The names of the exception codes in the crash report.

#include "platform/system/Win32Types.h"

// GetExceptionName
//   The name of an exception code ("Access Violation" for 0xC0000005); "Unknown" for a code
//   without one.
const char* GetExceptionName(DWORD code);
