#pragma once

// The open service: hands an address to the desktop's browser. Every request is recorded (tests
// read the record through platform/webview/DesktopBrowserTesting.h); with a real display the
// address is passed to xdg-open as its one argument, without a shell. Only http and https
// addresses without spaces or control bytes are passed on, so a server's text can neither
// start another program nor be read as an option.

#include "platform/win32/WinTypes.h"

// OpenInDesktopBrowser
//   Records the address; true when it is a web address that was handed on (started, or only
//   recorded without a display), false for null, empty or refused addresses or when xdg-open
//   could not be started.
bool OpenInDesktopBrowser(LPCSTR address);

// IsOpenableWebAddress
//   True for an address beginning "http://" or "https://" (any case) with no byte at or below
//   the space and no DEL.
bool IsOpenableWebAddress(LPCSTR address);
