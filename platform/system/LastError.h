#pragma once

// The calling thread's last error code, as the Win32 calls of the platform layer leave it, and
// the codes they use.

#include "platform/system/Win32Types.h"

constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NO_MORE_FILES = 18;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;

// GetLastError / SetLastError
//   The calling thread's last error code; 0 until a call sets one.
DWORD GetLastError();
void SetLastError(DWORD dwErrCode);
