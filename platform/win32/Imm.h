#pragma once

// The input-method calls the client makes: a window's input context and the notifications that
// cancel a composition and close the candidate list. Text input runs on SDL, which keeps no
// composition of its own beyond the text it hands over, so a notification ends the composition
// by restarting SDL's text input when there is a display, and is recorded for tests.

#include "platform/win32/WinTypes.h"

using HIMC = void*;

// ImmNotifyIME actions and their values.
constexpr DWORD NI_CLOSECANDIDATE = 0x0011;
constexpr DWORD NI_COMPOSITIONSTR = 0x0015;
constexpr DWORD CPS_CANCEL = 0x0004;

// Conversion and sentence modes of ImmGetConversionStatus / ImmSetConversionStatus: a context is
// either alphanumeric or native (Hangul) input.
constexpr DWORD IME_CMODE_ALPHANUMERIC = 0x0000;
constexpr DWORD IME_CMODE_NATIVE = 0x0001;
constexpr DWORD IME_SMODE_NONE = 0x0000;

// WM_IME_COMPOSITION lParam flags: the composition string changed / a result was committed.
constexpr LPARAM GCS_COMPSTR = 0x0008;
constexpr LPARAM GCS_RESULTSTR = 0x0800;

// WM_IME_NOTIFY commands.
constexpr WPARAM IMN_SETCONVERSIONMODE = 0x0006;
constexpr WPARAM IMN_SETOPENSTATUS = 0x0008;

// ImmGetContext
//   The input context of a window (counted for tests); null for a null or unknown window.
HIMC ImmGetContext(HWND hWnd);

// ImmReleaseContext
//   Releases a context of ImmGetContext (counted for tests); TRUE for a non-null context.
BOOL ImmReleaseContext(HWND hWnd, HIMC hIMC);

// ImmGetConversionStatus
//   Writes the context's conversion and sentence modes where the pointers are non-null; FALSE for
//   a null context.
BOOL ImmGetConversionStatus(HIMC hIMC, DWORD* pdwConversion, DWORD* pdwSentence);

// ImmSetConversionStatus
//   Sets the context's conversion and sentence modes (only IME_CMODE_NATIVE is acted on); FALSE
//   for a null context.
BOOL ImmSetConversionStatus(HIMC hIMC, DWORD dwConversion, DWORD dwSentence);

// ImmNotifyIME
//   NI_COMPOSITIONSTR with CPS_CANCEL cancels the composition under way (WM_IME_ENDCOMPOSITION
//   to its window; SDL's late commit of it is dropped), NI_CLOSECANDIDATE closes the candidate
//   list; TRUE for those two actions with a context, FALSE otherwise.
BOOL ImmNotifyIME(HIMC hIMC, DWORD dwAction, DWORD dwIndex, DWORD dwValue);

// ImmNotification
//   One notification ImmNotifyIME accepted, kept for tests.
struct ImmNotification {
    HIMC hIMC;
    DWORD dwAction;
    DWORD dwIndex;
};

// GetImmNotificationCount / GetImmNotification / ClearImmNotifications
//   The notifications accepted so far (the last 64), oldest first.
unsigned GetImmNotificationCount();
ImmNotification GetImmNotification(unsigned uiIndex);
void ClearImmNotifications();

// ImmContextCalls
//   How many contexts ImmGetContext gave and ImmReleaseContext took, and the window and
//   context of the last release, kept for tests.
struct ImmContextCalls {
    unsigned Taken;
    unsigned Released;
    HWND LastWindow;
    HIMC LastContext;
};

// GetImmContextCalls
//   The context calls since the program started.
ImmContextCalls GetImmContextCalls();
