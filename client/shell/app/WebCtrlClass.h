#pragma once

// The window class of the embedded web control, "WebCtrl32": a popup window whose title is the
// address to open. The application registers it at construction and unregisters it at
// destruction; the control's windows come with the web control.

// The class name.
inline constexpr const char* kWebCtrlClassName = "WebCtrl32";

// RegisterWebCtrlClass
//   Registers the class for the program instance; false when registration fails.
bool RegisterWebCtrlClass();

// UnregisterWebCtrlClass
//   Unregisters it; nothing when it is not registered.
void UnregisterWebCtrlClass();
