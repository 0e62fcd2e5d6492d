#pragma once

// KtGetMainWindow: the application's main window, which parents the edit controls and the web
// control and takes the keyboard focus back from them.

#include "platform/win32/WinTypes.h"

// KtGetMainWindow
//   The running application's main window; null without an application or its window.
HWND KtGetMainWindow();
