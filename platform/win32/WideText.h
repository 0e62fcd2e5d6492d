#pragma once

// Multibyte to UTF-16 conversion. The program's multibyte texts are code page 949 (the ANSI
// code page here); UTF-8 is understood too.

#include "platform/win32/WinTypes.h"

constexpr UINT CP_ACP = 0;
constexpr UINT CP_OEMCP = 1;
constexpr UINT CP_UTF8 = 65001;
constexpr UINT CP_KOREAN = 949;

constexpr DWORD MB_PRECOMPOSED = 0x00000001;
constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;

// MultiByteToWideChar
//   Converts cbMultiByte bytes (-1: up to and with the NUL) of code page CP_ACP / 949 / UTF-8
//   text into UTF-16 and answers the code units written, or the units needed when cchWideChar
//   is 0. 0 for a null text, an unknown code page, bytes that are not text of that code page,
//   or a buffer too small.
int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                        LPWSTR lpWideCharStr, int cchWideChar);
