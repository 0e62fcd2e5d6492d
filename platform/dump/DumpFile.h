#pragma once

// The file calls of the crash path in forms that are safe inside a signal handler: straight
// system calls, no allocation, no lock. Paths are Linux paths in which '\' also separates; they
// do not go through the client path mapping, whose case-blind lookup allocates. A handle is
// the file descriptor plus one. The names live in namespace dump, beside the general file
// layer's.

#include <cstdint>

#include "platform/system/Win32Types.h"

namespace dump {

constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD FILE_APPEND_DATA = 0x0004;
constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_GEN_FAILURE = 31;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_DISK_FULL = 112;
constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;

inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

// CreateFileA
//   Opens path for writing: CREATE_ALWAYS makes it new or empties it, OPEN_ALWAYS keeps it
//   (made when missing); FILE_APPEND_DATA as the access appends every write. The share mode,
//   attributes and the two pointers are taken as given. INVALID_HANDLE_VALUE on failure
//   (GetLastError says why).
HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD shareMode, void* security, DWORD disposition,
                   DWORD flagsAndAttributes, HANDLE templateFile);

// WriteFile
//   Writes size bytes; TRUE when all were written (*written, when not null, gets the count).
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD size, DWORD* written, void* overlapped);

// CloseHandle
//   Closes a handle of CreateFileA; FALSE for one that is not open.
BOOL CloseHandle(HANDLE handle);

// CreateDirectoryA
//   Makes the folder (its parent must exist); FALSE when it cannot, ERROR_ALREADY_EXISTS when
//   it is there already.
BOOL CreateDirectoryA(LPCSTR path, void* security);

// GetLastError
//   The Windows error code of this thread's last failed call above.
DWORD GetLastError();

} // namespace dump
