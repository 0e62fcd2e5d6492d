#pragma once

// The running process and its memory. Memory is read through process_vm_readv, so a bad address
// is a failed read and never a second fault: safe inside a signal handler.

#include "platform/dump/ExceptionHandling.h"

// GetCurrentProcess / GetCurrentThread
//   The pseudo handles of the running process and thread; never null.
HANDLE GetCurrentProcess();
HANDLE GetCurrentThread();

// GetCurrentProcessId
//   The process id.
DWORD GetCurrentProcessId();

// ReadProcessMemory
//   Copies size bytes from address of the running process (hProcess must be
//   GetCurrentProcess()) into buffer, page by page; stops at the first page that cannot be read.
//   TRUE when every byte was copied; *bytesRead (when not null) gets the count copied.
BOOL ReadProcessMemory(HANDLE hProcess, LPCVOID address, LPVOID buffer, SIZE_T size,
                       SIZE_T* bytesRead);
