#pragma once

// The client-area size of each window, as the windowing layer last reported it. Layers that
// need a window's size without drawing into it (a Direct3D device made with a back buffer of
// width 0) read it here.

#include "platform/system/Win32Types.h"

// SetWindowClientSize
//   Records the window's client size, replacing an earlier one; a null window is ignored.
void SetWindowClientSize(HWND hWnd, UINT width, UINT height);

// ForgetWindowClientSize
//   Drops the window's entry (when the window is destroyed); false when there was none.
bool ForgetWindowClientSize(HWND hWnd);

// FindWindowClientSize
//   The recorded size in width and height; false (both left alone) for an unknown window.
bool FindWindowClientSize(HWND hWnd, UINT& width, UINT& height);
