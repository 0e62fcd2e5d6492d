#pragma once

// The SDL window that shows each window's client area, as the windowing layer made it. The
// Direct3D 9 layer draws a device's frames into the SDL window of its device window when there
// is one (a display); windows that live in memory alone (no display) have none.

#include "platform/system/Win32Types.h"

struct SDL_Window;

// SetWindowSurface
//   Records the SDL window of hWnd, replacing an earlier one; a null hWnd is ignored, a null
//   window drops the entry.
void SetWindowSurface(HWND hWnd, SDL_Window* window);

// ForgetWindowSurface
//   Drops hWnd's entry (when the window is destroyed); false when there was none.
bool ForgetWindowSurface(HWND hWnd);

// FindWindowSurface
//   The SDL window of hWnd; null for a window without one.
SDL_Window* FindWindowSurface(HWND hWnd);
