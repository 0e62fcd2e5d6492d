#pragma once

// Opening a web page in a "WebCtrl32" window: a visible popup over the given screen
// rectangle whose title is the address to open. The application registers the class at
// start-up; the screens that show a page (the sign-up notice, the play guide) create the
// window with this call and destroy it themselves.

#include <cstdint>

#include "platform/win32/WinTypes.h"

// The class name of the web control windows and their style (WS_POPUP | WS_VISIBLE).
inline constexpr const char* kWebCtrlWindowClass = "WebCtrl32";
inline constexpr DWORD kWebCtrlWindowStyle = 0x90000000;
// The show command the window is shown with (SW_SHOW).
inline constexpr int kWebCtrlShowCommand = 5;

// CreateWebCtrlWindow
//   Creates a "WebCtrl32" window with no extended style, the address as its name, style
//   kWebCtrlWindowStyle, the rectangle (iX, iY, iWidth, iHeight), the parent, no menu, the
//   instance and no creation data, then shows it with kWebCtrlShowCommand. The window, or
//   null when it cannot be made (the class not registered, for one).
HWND CreateWebCtrlWindow(HWND hParent, HINSTANCE hInstance, const char* pcAddress, std::int32_t iX,
                         std::int32_t iY, std::int32_t iWidth, std::int32_t iHeight);
