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

// RestoreFocusHook
//   Gives the Win32 focus back to the edit window of an input box.
using RestoreFocusHook = void (*)(KtWinInput* pkBox);

// SetRestoreFocusHook
//   Installs the input box's focus restore (KtWinInput::RestoreFocus) and returns the one it
//   replaces; null uninstalls it.
RestoreFocusHook SetRestoreFocusHook(RestoreFocusHook pfnHook);

// RestoreFocusedInputBox
//   The focused input box, if any, gets the Win32 focus back for its edit window; nothing
//   without a focused box or without the hook.
void RestoreFocusedInputBox();
