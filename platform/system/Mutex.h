#pragma once

// Named mutexes, as the single-instance check uses them. A named mutex is a lock file named
// after it in $XDG_RUNTIME_DIR (the temporary folder when that is unset): the handle that
// creates the mutex holds an exclusive flock on the file, and a later CreateMutexA of the same
// name, in this process or another, finds the lock taken and answers ERROR_ALREADY_EXISTS.
// The mutex exists as long as the handle that made it is open; the system drops the lock when
// that process ends, however it ends. Waiting on a mutex is not offered (nothing waits on it).

#include <string>

#include "platform/system/FileSystem.h"
#include "platform/system/Win32Types.h"

// CreateMutexA
//   A handle to the mutex of that name (the security attributes and the initial owner are not
//   used). When the name is free, the lock file is made and locked and the last error is
//   ERROR_SUCCESS; when another handle holds it, a handle is still answered, with
//   ERROR_ALREADY_EXISTS as the last error. A null or empty name makes a mutex of its own.
//   Null when the lock file cannot be opened (the last error says why).
HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCSTR lpName);

// CloseHandle
//   Closes a handle of CreateMutexA; closing the handle that made the mutex frees its name.
//   FALSE with ERROR_INVALID_HANDLE for anything that is no open handle.
BOOL CloseHandle(HANDLE hObject);

// GetMutexLockPath
//   The lock file of a mutex name: the folder above joined with the name, '/' and '\' turned
//   into '_', and ".lock"; empty for a null or empty name.
std::string GetMutexLockPath(LPCSTR lpName);
