#pragma once

// The Win32 file-system calls the client makes beyond opening files: listing a folder with
// each entry's attributes, deleting a file, making a folder, and the thread's last error. Every
// path goes through the client path mapping, so names match without regard to letter case.

#include <cstdint>

#include "platform/system/LastError.h"
#include "platform/system/Win32Types.h"

// The file attributes a listing reports.
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
// A symbolic link (what it names gives the other attributes); walks that must end do not
// enter such a folder.
constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x400;

inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(~std::uintptr_t{0});

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    char cFileName[MAX_PATH];
    char cAlternateFileName[14];
};
using LPWIN32_FIND_DATAA = WIN32_FIND_DATAA*;

// FindFirstFileA
//   Lists the folder of pattern, whose last component may hold '*' and '?' ("ResSystem\*.*"),
//   matched without regard to case; fills the first entry ("." and ".." come first, then the
//   names in case-blind order); a symbolic link also carries FILE_ATTRIBUTE_REPARSE_POINT.
//   INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND when nothing
//   matches, ERROR_PATH_NOT_FOUND when the folder is missing or the path refused.
HANDLE FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData);

// FindNextFileA
//   The next entry of the listing; FALSE with ERROR_NO_MORE_FILES after the last one, and
//   ERROR_INVALID_HANDLE for a handle that is no open listing.
BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData);

// FindClose
//   Ends a listing; FALSE for a handle that is no open listing.
BOOL FindClose(HANDLE hFindFile);

// DeleteFileA
//   Removes a file (not a folder); FALSE with the reason otherwise.
BOOL DeleteFileA(LPCSTR lpFileName);

// CreateDirectoryA
//   Makes a folder (the security attributes are not used); FALSE with ERROR_ALREADY_EXISTS when
//   something of that name exists, ERROR_PATH_NOT_FOUND when its parent does not.
BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
