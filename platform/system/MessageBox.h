#pragma once

// The message box. A hook installed by tests answers first. Otherwise the display installed by
// the window layer (an SDL message box, when there is a real display) shows it; without one,
// or when it cannot show the box, the text and caption go to stderr and the answer is 0 (as if
// OK was pressed).

#include <functional>

#include "platform/system/Win32Types.h"

constexpr UINT MB_OK = 0;
constexpr UINT MB_OKCANCEL = 1;
constexpr UINT MB_ABORTRETRYIGNORE = 2;
constexpr UINT MB_YESNOCANCEL = 3;
constexpr UINT MB_YESNO = 4;
constexpr UINT MB_RETRYCANCEL = 5;
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONHAND = 16;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x000000F0;
constexpr UINT MB_SYSTEMMODAL = 0x00001000;
constexpr UINT MB_TASKMODAL = 0x00002000;
constexpr UINT MB_SETFOREGROUND = 0x00010000;
constexpr UINT MB_TOPMOST = 0x00040000;

// The answers of a message box (and the standard dialog button ids).
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

using MessageBoxHook = std::function<int(HWND, LPCSTR, LPCSTR, UINT)>;

// A box shown on the screen: the answer (IDOK...), or 0 when it could not be shown.
using MessageBoxDisplay = int (*)(HWND, LPCSTR, LPCSTR, UINT);

// MessageBoxA
//   The hook's answer, else the display's, else 0 from the default, which shows null texts as
//   empty.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// SetMessageBoxHook
//   Installs a hook and returns the one it replaces; an empty hook restores the default.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

// SetMessageBoxDisplay
//   Installs the on-screen box (null removes it) and returns the one it replaces.
MessageBoxDisplay SetMessageBoxDisplay(MessageBoxDisplay display);
