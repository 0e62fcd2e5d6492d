#pragma once

// The screen position of each window's client area, as the windowing layer last reported it.
// A windowed Direct3D device reads it to place its frames on the screen picture its front
// buffer stands for.

#include "platform/system/Win32Types.h"

// SetWindowClientOrigin
//   Records the window's client origin in screen coordinates, replacing an earlier one; a
//   null window is ignored.
void SetWindowClientOrigin(HWND hWnd, POINT origin);

// ForgetWindowClientOrigin
//   Drops the window's entry (when the window is destroyed); false when there was none.
bool ForgetWindowClientOrigin(HWND hWnd);

// FindWindowClientOrigin
//   The recorded origin in origin; false (origin left alone) for an unknown window.
bool FindWindowClientOrigin(HWND hWnd, POINT& origin);
