#pragma once

// The window foundation's focused input box: the one text input box that holds the keyboard
// focus, or none. The input box sets it when it takes the focus and clears it when it drops
// it; the frameworks' key action maps post nothing while it is set.

class KtWinInput;

// GetFocusedInputBox
//   The input box that holds the keyboard focus; null when none does.
KtWinInput* GetFocusedInputBox();

// SetFocusedInputBox
//   Makes pkBox the focused input box, silently replacing another; null clears it.
void SetFocusedInputBox(KtWinInput* pkBox);

// RestoreFocusedInputBox
//   The focused input box, if any, gives the Win32 focus back to its edit window
//   (KtWinInput::RestoreFocus); nothing without a focused box.
void RestoreFocusedInputBox();
