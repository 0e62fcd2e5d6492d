/*
 * Opens the page window and leaves its destruction to the caller.
 */
#include "client/shell/login/WebCtrlWindow.h"

#include "platform/win32/WinWindow.h"

HWND CreateWebCtrlWindow(HWND hParent, HINSTANCE hInstance, const char* pcAddress, std::int32_t iX,
                         std::int32_t iY, std::int32_t iWidth, std::int32_t iHeight) {
    // For a popup, iX and iY are screen coordinates and hParent acts as owner, so the window is
    // not clipped to it.
    HWND hWnd = CreateWindowExA(0, kWebCtrlWindowClass, pcAddress, kWebCtrlWindowStyle, iX, iY,
                                iWidth, iHeight, hParent, nullptr, hInstance, nullptr);
    if (hWnd != nullptr) {
        ShowWindow(hWnd, kWebCtrlShowCommand);
    }
    return hWnd;
}
