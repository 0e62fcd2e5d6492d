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
using INT = std::int32_t;
using ULONG = std::uint32_t;
using FLOAT = float;
using LPVOID = void*;
using LPCVOID = const void*;
using HANDLE = void*;
using HMODULE = void*;
using HMONITOR = void*;

// A COM or system result: negative values are failures.
using HRESULT = std::int32_t;

// An exported function as GetProcAddress hands it out; callers cast it to its real type.
// It takes and returns nothing here, the one function pointer type a cast may leave silently.
using FARPROC = void (*)();

// The longest path of the Windows calls, terminator included, and the count or time-out that
// means "no limit".
constexpr DWORD MAX_PATH = 260;
constexpr DWORD INFINITE = 0xFFFFFFFF;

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

// A rectangle in pixels; right and bottom lie just outside it.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

struct POINT {
    LONG x;
    LONG y;
};

// A 128-bit identifier of an interface or a class, in the Windows field layout.
// A palette colour: red, green, blue and a flags byte that Direct3D reads as alpha.
struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};

// A time in 100-nanosecond units since 1601, in two 32-bit halves (file times, device times).
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
