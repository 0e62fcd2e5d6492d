#pragma once

// The Windows scalar types and handles that the client's interfaces are written in.
// Widths are those of the 32-bit Windows program: a DWORD is 32 bits, a LONG is 32 bits.

#include <cstdint>

using BOOL = std::int32_t;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = std::uint32_t;
using LPCSTR = const char*;
using LPSTR = char*;
using HWND = void*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// A 64-bit signed value as the performance counter functions pass it.
struct LARGE_INTEGER {
    std::int64_t QuadPart;
};
