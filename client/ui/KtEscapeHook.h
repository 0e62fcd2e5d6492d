#pragma once

// The pending-Escape flag of the game framework, reached from the windows. The game keeps a
// flag that tells it the Escape key still waits to be acted on; a window that acts on Escape
// itself (the message box) clears it, so that the game does not act on the same key as well.
// The game stands above the window library, so the game installs the clearing step here at
// start-up and the windows call it.

// The step that clears the game framework's pending-Escape flag.
using KtClearPendingEscapeFn = void (*)();

// SetClearPendingEscapeHook
//   Installs the clearing step (null removes it) and returns the one it replaces.
KtClearPendingEscapeFn SetClearPendingEscapeHook(KtClearPendingEscapeFn pfnClear);

// ClearPendingEscape
//   Runs the installed clearing step; nothing happens without one.
void ClearPendingEscape();
