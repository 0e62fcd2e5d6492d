#pragma once

// The window class of the embedded web control, "WebCtrl32": a popup window whose title is the
// address to open. Its procedure embeds a web view (platform/webview) in the window, opens the
// creation title there and every later window text, and places, shows and hides the view. The
// application registers the class at construction and unregisters it at destruction, with COM
// entered in between.

#include <cstddef>

#include "client/shell/login/WebCtrlWindow.h"
#include "platform/win32/WinTypes.h"

class IWebView;

// The class name, the one the login screen's notice opens its page windows with.
inline constexpr const char* kWebCtrlClassName = kWebCtrlWindowClass;

// The class style: CS_DBLCLKS | CS_OWNDC | CS_NOCLOSE | CS_GLOBALCLASS.
inline constexpr UINT kWebCtrlClassStyle = 0x4228;

// Messages of a web control window beyond the system's: show and hide the page.
inline constexpr UINT WM_WEBCTRL_SHOW = 0x0401; // WM_USER + 1
inline constexpr UINT WM_WEBCTRL_HIDE = 0x0402; // WM_USER + 2

// The window property that holds a web control window's data.
inline constexpr const char* kWebCtrlProperty = "this";

// The header text of every navigation.
inline constexpr const char* kWebCtrlFormHeaders =
    "Content-Type: application/x-www-form-urlencoded";

// The longest address text that is opened; longer ones are ignored.
inline constexpr std::size_t kWebCtrlMaxAddress = 255;

// RegisterWebCtrlClass
//   Enters COM, then registers the class for the program instance when it is not registered
//   yet; false when the registration fails (true when it was there already).
bool RegisterWebCtrlClass();

// UnregisterWebCtrlClass
//   Unregisters the class when it is registered, then leaves COM.
void UnregisterWebCtrlClass();

// WebCtrlProc
//   The window procedure of "WebCtrl32" windows; every message it does not handle, and every
//   message before WM_CREATE, goes to DefWindowProcA.
LRESULT CALLBACK WebCtrlProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// WebCtrlPostForm
//   Opens the address text in the browser: up to its first '?' as the address, the rest as a
//   form body posted with kWebCtrlFormHeaders; without '?' (or with nothing after it) as a
//   plain open with the same headers. Nothing for a null browser, a null or empty address or
//   a text longer than kWebCtrlMaxAddress.
void WebCtrlPostForm(IWebView* browser, LPCSTR address);
