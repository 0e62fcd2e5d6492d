#pragma once

// The application main window the edit windows of input boxes need as their parent: an
// application of the given size whose window class is registered and whose main window is
// made, with a test instance handle. Tests take it down with CloseTestApp.

#include <cstdint>
#include <memory>

#include "engine/app/NiAppWindow.h"
#include "engine/app/NiApplication.h"
#include "platform/win32/WinWindow.h"

namespace apptest {

// MakeTestApp
//   A new application named pcName, uiWidth x uiHeight, with its main window in rhMain (null
//   when the window could not be made).
inline std::unique_ptr<NiApplication> MakeTestApp(const char* pcName, std::uint32_t uiWidth,
                                                  std::uint32_t uiHeight, HWND& rhMain) {
    static int s_iInstance = 0;
    NiApplication::ms_hInstance = &s_iInstance;
    WNDCLASSA kClass{};
    kClass.lpfnWndProc = NiApplication::WndProc;
    kClass.lpszClassName = NiAppWindow::WINDOW_CLASS_NAME;
    RegisterClassA(&kClass);
    std::unique_ptr<NiApplication> spApp =
        std::make_unique<NiApplication>(pcName, uiWidth, uiHeight);
    rhMain = spApp->GetAppWindow()->Create(SW_SHOWDEFAULT, nullptr);
    return spApp;
}

// CloseTestApp
//   Deletes the application and forgets the test instance handle.
inline void CloseTestApp(std::unique_ptr<NiApplication>& rspApp) {
    rspApp.reset();
    NiApplication::ms_hInstance = nullptr;
}

} // namespace apptest
