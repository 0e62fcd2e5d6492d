#pragma once

// The input method's composition on SDL's text input: SDL's text-editing events become the
// WM_IME_* messages of the window that has the keyboard, and committed text becomes its code
// page 949 characters, as the window's input context (its native bit) allows. There is one
// composition at a time, as there is one SDL text input.

#include <string>

#include "platform/win32/WinTypes.h"

namespace win32detail {

// ImeNativeInput
//   Whether the window's input context has the native bit; false for an unknown window.
bool ImeNativeInput(HWND window);

// UpdateComposition
//   A text-editing event for the window. In native mode the first non-empty text starts a
//   composition there (WM_IME_STARTCOMPOSITION), each new text posts WM_IME_COMPOSITION (wParam
//   its first character as a double-byte character, lParam GCS_COMPSTR), and an empty text ends
//   it (WM_IME_ENDCOMPOSITION). In alphanumeric mode nothing is shown: a composition under way
//   ends. Each step that posts comes after the input method's key (PostImeKey). A composition
//   keeps the window it started on. True when a message was posted.
bool UpdateComposition(HWND window, const char* utf8);

// PostImeKey
//   WM_KEYDOWN with VK_PROCESSKEY to the window, as Windows gives a window for each key the input
//   method takes while composing (SDL sends no key event for those keys).
void PostImeKey(HWND window);

// ComposingWindow
//   The window of the composition under way; null when none (or its window is gone).
HWND ComposingWindow();

// CommittedBytes
//   The code page 949 bytes committed UTF-8 text gives the window: in alphanumeric mode only
//   its ASCII characters, in native mode all of it (false for text with characters outside the
//   code page). The first text after a cancel that equals the cancelled composition is SDL's
//   late commit of it and gives nothing. False when nothing is left.
bool CommittedBytes(HWND window, const char* utf8, std::string& bytes);

// FinishComposition
//   Ends the composition under way for its commit: WM_IME_COMPOSITION (GCS_RESULTSTR, wParam the
//   first committed character) when bytes is not empty, then WM_IME_ENDCOMPOSITION; nothing
//   without a composition.
void FinishComposition(const std::string& bytes);

// CancelComposition
//   Drops the composition under way (WM_IME_ENDCOMPOSITION to its window) and remembers its
//   text, so that SDL's commit of it is dropped; nothing without a composition.
void CancelComposition();

// ResetComposition
//   Forgets the composition and the cancelled text without messages.
void ResetComposition();

// DoubleByteParam
//   The first character of code page 949 text as Windows passes a character in wParam: lead
//   byte << 8 | trail byte, or the single byte; 0 for empty text.
WPARAM DoubleByteParam(const std::string& bytes);

} // namespace win32detail
