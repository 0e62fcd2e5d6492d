#pragma once

// The shell's execute call, for opening a web address with the desktop's browser.

#include "platform/win32/WinTypes.h"

// ShellExecuteA results at or below 32 are failures.
constexpr INT_PTR SE_ERR_NOASSOC = 31;
constexpr INT_PTR SE_ERR_ACCESSDENIED = 5;

// ShellExecuteA
//   With the operation "open", hands lpFile to the open service (OpenInDesktopBrowser) and
//   answers a value above 32 when it was handed on; SE_ERR_ACCESSDENIED when the service
//   refused or could not start it, SE_ERR_NOASSOC for any other operation or a null file.
//   The window, parameters, folder and show command are not used.
HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                        LPCSTR lpDirectory, INT nShowCmd);
