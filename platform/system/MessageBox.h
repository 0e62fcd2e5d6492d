#pragma once

// The message box. There is no desktop to show one on, so the default hook writes the text and
// caption to stderr and answers 0 (as if OK was pressed); tests install their own hook.

#include <functional>

#include "platform/system/Win32Types.h"

constexpr UINT MB_OK = 0;
constexpr UINT MB_ICONHAND = 16;
constexpr UINT MB_TOPMOST = 0x00040000;

using MessageBoxHook = std::function<int(HWND, LPCSTR, LPCSTR, UINT)>;

// MessageBoxA
//   The hook's answer for the box; 0 from the default, which shows null texts as empty.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// SetMessageBoxHook
//   Installs a hook and returns the one it replaces; an empty hook restores the default.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);
