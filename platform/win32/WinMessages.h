#pragma once

// Window messages with their Windows numbers, and the calls that queue, fetch, translate and
// deliver them. One queue serves the program (the layer runs its windows on the main thread);
// PostMessageA may be called from any thread. With a display, PeekMessageA first turns the
// waiting SDL events into messages: keys become WM_KEYDOWN / WM_KEYUP / WM_SYSKEYDOWN /
// WM_SYSKEYUP with virtual-key codes (WinInput.h), SDL text input becomes WM_CHAR with code
// page 949 bytes through TranslateMessage, the mouse gives WM_MOUSEMOVE, button and wheel
// messages in client coordinates (preceded by WM_SETCURSOR), and the SDL window's events give
// WM_SIZE, WM_ACTIVATE and WM_CLOSE.

#include "platform/win32/WinTypes.h"

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_GETMINMAXINFO = 0x0024;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_KEYFIRST = 0x0100;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_DEADCHAR = 0x0103;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_KEYLAST = 0x0109;
constexpr UINT WM_IME_STARTCOMPOSITION = 0x010D;
constexpr UINT WM_IME_ENDCOMPOSITION = 0x010E;
constexpr UINT WM_IME_COMPOSITION = 0x010F;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_MOUSEFIRST = 0x0200;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_XBUTTONDOWN = 0x020B;
constexpr UINT WM_XBUTTONUP = 0x020C;
constexpr UINT WM_MOUSELAST = 0x020D;
constexpr UINT WM_IME_SETCONTEXT = 0x0281;
constexpr UINT WM_IME_NOTIFY = 0x0282;
constexpr UINT WM_IME_CHAR = 0x0286;
constexpr UINT WM_CUT = 0x0300;
constexpr UINT WM_COPY = 0x0301;
constexpr UINT WM_PASTE = 0x0302;
constexpr UINT WM_UNDO = 0x0304;
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

// WM_ACTIVATE states (low word of wParam).
constexpr WORD WA_INACTIVE = 0;
constexpr WORD WA_ACTIVE = 1;
constexpr WORD WA_CLICKACTIVE = 2;

// WM_SIZE kinds (wParam).
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

// WM_SETCURSOR hit-test code (low word of lParam) for the client area.
constexpr WORD HTCLIENT = 1;

// Mouse-message key flags (wParam).
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
constexpr WPARAM MK_XBUTTON1 = 0x0020;
constexpr WPARAM MK_XBUTTON2 = 0x0040;

// One notch of the wheel (high word of WM_MOUSEWHEEL's wParam, signed).
constexpr int WHEEL_DELTA = 120;

// GET_WHEEL_DELTA_WPARAM
//   The signed wheel distance of WM_MOUSEWHEEL.
constexpr int GET_WHEEL_DELTA_WPARAM(WPARAM value) {
    return static_cast<SHORT>(HIWORD(value));
}

// PeekMessageA flags.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

// PeekMessageA
//   TRUE with the first waiting message for hWnd (and its children; any window and thread
//   messages for null; thread messages only for -1) in the range [min, max] (0, 0 = all),
//   removed with PM_REMOVE; WM_QUIT comes once the posted messages are gone. FALSE (record
//   untouched) when none waits; an idle call allocates nothing.
BOOL PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);

// TranslateMessage
//   For the WM_KEYDOWN / WM_SYSKEYDOWN last removed, when SDL text input gave text to it: posts
//   one WM_CHAR (WM_SYSCHAR) per code page 949 byte of the text. A WM_KEYDOWN without text of a
//   key that makes a control character posts it as WM_CHAR, Alt not held: Backspace 0x08
//   (Ctrl: 0x7F), Tab 0x09, Enter 0x0D (Ctrl: 0x0A), Escape 0x1B, Ctrl with a letter 0x01 to
//   0x1A. TRUE for every key message (WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP), FALSE
//   for anything else.
BOOL TranslateMessage(const MSG* lpMsg);

// TranslateAcceleratorA
//   0: no accelerator table exists, so nothing is ever translated.
int TranslateAcceleratorA(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg);

// DispatchMessageA
//   The window procedure's result for the message; 0 for a thread message or a window gone.
LRESULT DispatchMessageA(const MSG* lpMsg);

// DefWindowProcA
//   The default handling: WM_CLOSE destroys the window, WM_SETTEXT / WM_GETTEXT /
//   WM_GETTEXTLENGTH keep the window text, WM_SETCURSOR over the client sets the class cursor
//   (TRUE), WM_NCCREATE answers TRUE; everything else answers 0.
LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

// CallWindowProcA
//   The procedure's result for the message; 0 for a null procedure.
LRESULT CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

// PostMessageA
//   Queues the message for the window (a thread message for null) and answers TRUE; FALSE for
//   a window that does not exist.
BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

// PostThreadMessageA
//   Queues a thread message (hwnd null); TRUE.
BOOL PostThreadMessageA(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam);

// SendMessageA
//   Calls the window procedure at once and answers its result; 0 for an unknown window.
LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

// PostQuitMessage
//   Asks for WM_QUIT (wParam = the exit code) once the queue holds no posted message.
void PostQuitMessage(int nExitCode);

// GetMessageTime / GetMessagePos
//   The time (milliseconds of the layer's clock) and the cursor position (x | y << 16) of the
//   message last removed by PeekMessageA.
LONG GetMessageTime();
DWORD GetMessagePos();

// GetTickCount
//   Milliseconds since the layer started, on the monotonic clock.
DWORD GetTickCount();
