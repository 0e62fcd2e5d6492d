#pragma once

// The Windows types of the window layer: message parameters, window and resource handles,
// window and dialog procedures, the message record and the word-packing helpers. Message
// parameters and window longs carry pointers (texts, item data, instance handles), so they are
// as wide as a pointer here; the 32-bit scalars stay those of platform/system/Win32Types.h.

#include <cstdint>

#include "platform/system/Win32Types.h"

#ifndef CALLBACK
#define CALLBACK
#endif
#ifndef WINAPI
#define WINAPI
#endif

using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;

using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;

using ATOM = WORD;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LPINT = int*;
using LPRECT = RECT*;
using LPPOINT = POINT*;
using LPDWORD = DWORD*;
using LPBYTE = BYTE*;

// A UTF-16 code unit, as the wide Windows calls take them (wchar_t is 32 bits on Linux).
using WCHAR = char16_t;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;

using HINSTANCE = HMODULE;
using HICON = void*;
using HCURSOR = void*;
using HBRUSH = void*;
using HMENU = void*;
using HGDIOBJ = void*;
using HACCEL = void*;
using HDC = void*;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

// A queued message as PeekMessageA hands it out.
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using LPMSG = MSG*;

// LOWORD / HIWORD / LOBYTE / HIBYTE
//   The low or high 16 bits (8 bits) of the lower 32 bits of a value.
template <typename T>
constexpr WORD LOWORD(T value) {
    return static_cast<WORD>(static_cast<std::uint64_t>(value) & 0xFFFFu);
}
template <typename T>
constexpr WORD HIWORD(T value) {
    return static_cast<WORD>((static_cast<std::uint64_t>(value) >> 16) & 0xFFFFu);
}
template <typename T>
constexpr BYTE LOBYTE(T value) {
    return static_cast<BYTE>(static_cast<std::uint64_t>(value) & 0xFFu);
}
template <typename T>
constexpr BYTE HIBYTE(T value) {
    return static_cast<BYTE>((static_cast<std::uint64_t>(value) >> 8) & 0xFFu);
}

// MAKELONG / MAKEWPARAM / MAKELPARAM / MAKELRESULT
//   low | high << 16 as the 32-bit value Windows packs (not sign-extended into the wide types).
constexpr DWORD MAKELONG(WORD low, WORD high) {
    return static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16);
}
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) {
    return static_cast<WPARAM>(MAKELONG(low, high));
}
constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
    return static_cast<LPARAM>(MAKELONG(low, high));
}
constexpr LRESULT MAKELRESULT(WORD low, WORD high) {
    return static_cast<LRESULT>(MAKELONG(low, high));
}

// GET_X_LPARAM / GET_Y_LPARAM
//   The signed x and y of a mouse message's position.
constexpr int GET_X_LPARAM(LPARAM value) {
    return static_cast<SHORT>(LOWORD(value));
}
constexpr int GET_Y_LPARAM(LPARAM value) {
    return static_cast<SHORT>(HIWORD(value));
}

// MAKEINTRESOURCEA
//   A resource id passed where a name is expected (the name pointer's value is the id).
inline LPSTR MAKEINTRESOURCEA(WORD id) {
    return reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(id));
}

// IS_INTRESOURCE
//   True when the name is a resource id (below 0x10000) rather than a text.
inline bool IS_INTRESOURCE(LPCSTR name) {
    return (reinterpret_cast<ULONG_PTR>(name) >> 16) == 0;
}
