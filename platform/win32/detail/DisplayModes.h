#pragma once

// The display-mode model behind EnumDisplaySettingsA, ChangeDisplaySettingsA and the screen
// metrics.

namespace win32detail {

// ScreenSize
//   The size of the display mode in use.
void ScreenSize(int& width, int& height);

// ResetDisplayModes
//   Back to the built-in (headless) or SDL's (display) list, desktop mode in use.
void ResetDisplayModes();

} // namespace win32detail
