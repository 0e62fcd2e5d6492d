/*
 * Maps the input-method calls onto window records and SDL's text input. A context is the window
 * handle itself, so the conversion calls cast it back and read or write the modes on that window's
 * record. ImmNotifyIME ends compositions and logs what it accepted; that log and the context
 * counters live in function-level statics which the query functions at the end read.
 */
#include "platform/win32/Imm.h"

#include "platform/win32/detail/ImeComposition.h"
#include "platform/win32/detail/WindowState.h"

#include <SDL.h>

#include <deque>

namespace {

constexpr std::size_t kKeptNotifications = 64;

std::deque<ImmNotification>& Notifications() {
    static std::deque<ImmNotification> s_kNotifications;
    return s_kNotifications;
}

ImmContextCalls& ContextCalls() {
    static ImmContextCalls s_kCalls{};
    return s_kCalls;
}

} // namespace

HIMC ImmGetContext(HWND hWnd) {
    // The window is its own context (its modes are kept on it); every window shares SDL's one
    // text input.
    if (!win32detail::WindowExists(hWnd)) {
        return nullptr;
    }
    ++ContextCalls().Taken;
    return hWnd;
}

// Counts any non-null context without comparing it with hWnd, so the recorded window and context
// are just what the caller passed.
BOOL ImmReleaseContext(HWND hWnd, HIMC hIMC) {
    if (hIMC == nullptr) {
        return FALSE;
    }
    ImmContextCalls& kCalls = ContextCalls();
    ++kCalls.Released;
    kCalls.LastWindow = hWnd;
    kCalls.LastContext = hIMC;
    return TRUE;
}

BOOL ImmGetConversionStatus(HIMC hIMC, DWORD* pdwConversion, DWORD* pdwSentence) {
    const win32detail::WindowRecord* pkWindow =
        win32detail::FindWindowRecord(static_cast<HWND>(hIMC));
    if (pkWindow == nullptr) {
        return FALSE;
    }
    if (pdwConversion != nullptr) {
        *pdwConversion = pkWindow->ImeConversion;
    }
    if (pdwSentence != nullptr) {
        *pdwSentence = pkWindow->ImeSentence;
    }
    return TRUE;
}

BOOL ImmSetConversionStatus(HIMC hIMC, DWORD dwConversion, DWORD dwSentence) {
    win32detail::WindowRecord* pkWindow = win32detail::FindWindowRecord(static_cast<HWND>(hIMC));
    if (pkWindow == nullptr) {
        return FALSE;
    }
    pkWindow->ImeConversion = dwConversion;
    pkWindow->ImeSentence = dwSentence;
    return TRUE;
}

BOOL ImmNotifyIME(HIMC hIMC, DWORD dwAction, DWORD dwIndex, DWORD) {
    if (!win32detail::WindowExists(static_cast<HWND>(hIMC)) ||
        (dwAction != NI_COMPOSITIONSTR && dwAction != NI_CLOSECANDIDATE)) {
        return FALSE;
    }
    if (dwAction == NI_COMPOSITIONSTR && dwIndex == CPS_CANCEL) {
        // One SDL text input serves every window, so any context's cancel drops the composition.
        win32detail::CancelComposition();
    }
    // Restarts only when text input is already active, so a notification never switches it on by
    // itself.
    if (dwAction == NI_COMPOSITIONSTR && SDL_WasInit(SDL_INIT_VIDEO) != 0 &&
        SDL_IsTextInputActive() == SDL_TRUE) {
        // Restarting text input drops what the input method was composing.
        SDL_StopTextInput();
        SDL_StartTextInput();
    }
    std::deque<ImmNotification>& kList = Notifications();
    // Dropping the oldest entry keeps the log at 64, so after the 65th notification index 0 is the
    // second one and the count no longer grows.
    if (kList.size() == kKeptNotifications) {
        kList.pop_front();
    }
    kList.push_back({hIMC, dwAction, dwIndex});
    return TRUE;
}

unsigned GetImmNotificationCount() {
    return static_cast<unsigned>(Notifications().size());
}

// An index past the end gives an all-zero record, which no accepted notification equals, since its
// action is never 0.
ImmNotification GetImmNotification(unsigned uiIndex) {
    if (uiIndex >= Notifications().size()) {
        return {nullptr, 0, 0};
    }
    return Notifications()[uiIndex];
}

// Leaves the context counters as they are.
void ClearImmNotifications() {
    Notifications().clear();
}

ImmContextCalls GetImmContextCalls() {
    return ContextCalls();
}
