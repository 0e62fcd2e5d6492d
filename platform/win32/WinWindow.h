#pragma once

// Windows: classes, creation, show state, geometry, texts, focus and the system metrics. One
// SDL window (OpenGL-capable) stands behind each top-level window when there is a display; its
// drawable area is the client area. Without a display, windows live in memory only. Every
// window records its client size (platform/system/WindowClientSize.h) and, when it has one,
// the SDL window that shows it (platform/system/WindowSurface.h); a child window shares the
// SDL window of its top-level window.

#include "platform/win32/WinTypes.h"

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_OWNDC = 0x0020;
constexpr UINT CS_CLASSDC = 0x0040;
constexpr UINT CS_NOCLOSE = 0x0200;
constexpr UINT CS_GLOBALCLASS = 0x4000;

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_SIZEBOX = WS_THICKFRAME;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;

// Extended window styles.
constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;

// The position and size that let the layer choose.
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;
constexpr int SW_FORCEMINIMIZE = 11;

// SetWindowPos flags.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOCOPYBITS = 0x0100;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;

// SetWindowPos insert-after values.
#define HWND_TOP (static_cast<HWND>(nullptr))
#define HWND_BOTTOM (reinterpret_cast<HWND>(static_cast<LONG_PTR>(1)))
#define HWND_TOPMOST (reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)))
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(static_cast<LONG_PTR>(-2)))

// Window longs (GetWindowLongA / SetWindowLongA).
constexpr int GWL_WNDPROC = -4;
constexpr int GWL_HINSTANCE = -6;
constexpr int GWL_HWNDPARENT = -8;
constexpr int GWL_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWL_USERDATA = -21;
constexpr int GWLP_WNDPROC = GWL_WNDPROC;
constexpr int GWLP_HINSTANCE = GWL_HINSTANCE;
constexpr int GWLP_HWNDPARENT = GWL_HWNDPARENT;
constexpr int GWLP_ID = GWL_ID;
constexpr int GWLP_USERDATA = GWL_USERDATA;

// Class longs (GetClassLongA / SetClassLongA).
constexpr int GCL_MENUNAME = -8;
constexpr int GCL_HBRBACKGROUND = -10;
constexpr int GCL_HCURSOR = -12;
constexpr int GCL_HICON = -14;
constexpr int GCL_WNDPROC = -24;
constexpr int GCL_STYLE = -26;
constexpr int GCL_HICONSM = -34;

// System metrics (GetSystemMetrics).
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CXFIXEDFRAME = SM_CXDLGFRAME;
constexpr int SM_CYFIXEDFRAME = SM_CYDLGFRAME;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_MOUSEPRESENT = 19;
constexpr int SM_CXMIN = 28;
constexpr int SM_CYMIN = 29;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXSIZEFRAME = SM_CXFRAME;
constexpr int SM_CYSIZEFRAME = SM_CYFRAME;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
constexpr int SM_CXMAXIMIZED = 61;
constexpr int SM_CYMAXIMIZED = 62;
constexpr int SM_CXVIRTUALSCREEN = 78;
constexpr int SM_CYVIRTUALSCREEN = 79;
constexpr int SM_CMONITORS = 80;

// A window class as RegisterClassA takes it.
struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

// The creation record WM_CREATE and WM_NCCREATE point at.
struct CREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

// RegisterClassA
//   The class atom (non-zero); 0 for a null record, procedure or name, or a name taken already
//   (names compare without regard to ASCII case).
ATOM RegisterClassA(const WNDCLASSA* lpWndClass);

// UnregisterClassA
//   TRUE when the class existed and no window of it is left; FALSE otherwise.
BOOL UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance);

// GetClassInfoA
//   TRUE with the class record filled in; FALSE for an unknown class.
BOOL GetClassInfoA(HINSTANCE hInstance, LPCSTR lpClassName, WNDCLASSA* lpWndClass);

// CreateWindowExA
//   The new window after WM_NCCREATE, WM_CREATE, WM_SIZE and WM_MOVE; null for an unknown
//   class, a child style without a parent, an invalid parent or a WM_CREATE answering -1.
//   x, y are screen coordinates for a top-level window and the parent's client coordinates
//   for a child; for a child hMenu is its control id.
HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X,
                     int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                     HINSTANCE hInstance, LPVOID lpParam);

// CreateWindowA
//   CreateWindowExA without extended style.
HWND CreateWindowA(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y, int nWidth,
                   int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam);

// DestroyWindow
//   Sends WM_DESTROY to the window and then its children, WM_NCDESTROY, and frees them all;
//   FALSE for a window that does not exist.
BOOL DestroyWindow(HWND hWnd);

// IsWindow
//   TRUE while the handle names an existing window.
BOOL IsWindow(HWND hWnd);

// IsWindowVisible
//   TRUE when the window and all its ancestors are visible.
BOOL IsWindowVisible(HWND hWnd);

// IsIconic / IsZoomed
//   TRUE for a minimised / maximised window.
BOOL IsIconic(HWND hWnd);
BOOL IsZoomed(HWND hWnd);

// GetParent
//   The parent of a child window; null for a top-level window or an unknown one.
HWND GetParent(HWND hWnd);

// IsChild
//   TRUE when hWnd is a descendant of hWndParent.
BOOL IsChild(HWND hWndParent, HWND hWnd);

// EnableWindow
//   Sets WS_DISABLED from the flag; TRUE when the window was disabled before.
BOOL EnableWindow(HWND hWnd, BOOL bEnable);

// ShowWindow
//   Applies the show command (every SW_ value: hide, show, activate, minimise, maximise,
//   restore) with the WM_SIZE and WM_ACTIVATE it causes; TRUE when the window was visible.
BOOL ShowWindow(HWND hWnd, int nCmdShow);

// UpdateWindow
//   Sends WM_PAINT to a visible window; FALSE for an unknown window.
BOOL UpdateWindow(HWND hWnd);

// InvalidateRect
//   Nothing is drawn by the layer; TRUE for an existing window.
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);

// GetWindowLongA / SetWindowLongA
//   Reads or replaces one of the GWL_ values (style, extended style, instance, id, procedure,
//   user data, parent); the set answers the previous value. 0 for an unknown window or index.
//   The values are pointer-wide so that instance handles and procedures survive.
LONG_PTR GetWindowLongA(HWND hWnd, int nIndex);
LONG_PTR SetWindowLongA(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
LONG_PTR GetWindowLongPtrA(HWND hWnd, int nIndex);
LONG_PTR SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong);

// GetClassLongA / SetClassLongA
//   Reads or replaces a GCL_ value of the window's class (icon, cursor, brush, style,
//   procedure); the set answers the previous value; 0 for an unknown window or index.
ULONG_PTR GetClassLongA(HWND hWnd, int nIndex);
ULONG_PTR SetClassLongA(HWND hWnd, int nIndex, LONG_PTR dwNewLong);

// GetWindowRect
//   The window's outer rectangle in screen coordinates, empty (right = left, bottom = top) while
//   it is minimised; FALSE (rect untouched) when unknown.
BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);

// GetClientRect
//   (0, 0, client width, client height); a minimised window's client is empty. FALSE when
//   the window is unknown.
BOOL GetClientRect(HWND hWnd, LPRECT lpRect);

// AdjustWindowRect / AdjustWindowRectEx
//   Grows a client rectangle to the window rectangle of that style: the border or frame
//   (SM_CXBORDER, SM_CXDLGFRAME or SM_CXFRAME), the caption (SM_CYCAPTION), a menu bar
//   (SM_CYMENU) and a client edge (SM_CXEDGE). FALSE for a null rectangle.
BOOL AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu);
BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle);

// MoveWindow
//   Moves and sizes the window (WM_MOVE and WM_SIZE when they change); FALSE when unknown.
BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint);

// SetWindowPos
//   Moves, sizes, shows or hides the window as the SWP_ flags say; FALSE when unknown.
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags);

// SetWindowTextA
//   Sends WM_SETTEXT (the default procedure stores the text and titles the SDL window); FALSE
//   for an unknown window.
BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString);

// GetWindowTextA
//   Copies at most nMaxCount - 1 bytes of the text (WM_GETTEXT) and NUL; the count copied.
int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount);

// GetWindowTextLengthA
//   The text's length in bytes; 0 for an unknown window.
int GetWindowTextLengthA(HWND hWnd);

// SetFocus
//   Gives the keyboard focus to the window (WM_KILLFOCUS, WM_SETFOCUS), activating its
//   top-level window; the window that had it, null when none or when hWnd is unknown.
HWND SetFocus(HWND hWnd);

// SetPropA
//   Keeps the value under the name (ASCII case-blind) in the window's property list, replacing
//   one of that name; FALSE for an unknown window or a null name.
BOOL SetPropA(HWND hWnd, LPCSTR lpString, HANDLE hData);

// GetPropA
//   The value kept under the name; null when the window or the property does not exist.
HANDLE GetPropA(HWND hWnd, LPCSTR lpString);

// RemovePropA
//   Takes the property out of the list and answers its value; null when it did not exist. The
//   layer forgets a window's properties when the window is destroyed; freeing what they point
//   at stays with the program, as WM_DESTROY's work.
HANDLE RemovePropA(HWND hWnd, LPCSTR lpString);

// GetFocus
//   The window with the keyboard focus; null when none.
HWND GetFocus();

// SetForegroundWindow
//   Activates the window's top-level window and raises its SDL window; FALSE when unknown.
BOOL SetForegroundWindow(HWND hWnd);

// GetForegroundWindow / GetActiveWindow
//   The active top-level window; null when none.
HWND GetForegroundWindow();
HWND GetActiveWindow();

// GetSystemMetrics
//   The screen size of the current display mode, the frame metrics that AdjustWindowRect uses
//   and a few fixed sizes; 0 for an index not listed above.
int GetSystemMetrics(int nIndex);

// ScreenToClient / ClientToScreen
//   Converts a point between screen coordinates and the window's client coordinates; FALSE
//   (point untouched) for an unknown window or a null point.
BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint);
BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint);

// IsDisplayAvailable
//   True when the layer runs on a real display (SDL video with a driver other than "dummy");
//   false headless, where windows live in memory only.
bool IsDisplayAvailable();
