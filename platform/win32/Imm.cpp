#include "platform/win32/Imm.h"

#include "platform/win32/detail/WindowState.h"

#include <SDL.h>

#include <deque>

namespace {

constexpr std::size_t kKeptNotifications = 64;

std::deque<ImmNotification>& Notifications() {
    static std::deque<ImmNotification> s_kNotifications;
    return s_kNotifications;
}

} // namespace

HIMC ImmGetContext(HWND hWnd) {
    // The window is its own context (its modes are kept on it); every window shares SDL's one
    // text input.
    return win32detail::WindowExists(hWnd) ? hWnd : nullptr;
}

BOOL ImmReleaseContext(HWND, HIMC hIMC) {
    return hIMC != nullptr ? TRUE : FALSE;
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
    if (hIMC == nullptr || (dwAction != NI_COMPOSITIONSTR && dwAction != NI_CLOSECANDIDATE)) {
        return FALSE;
    }
    if (dwAction == NI_COMPOSITIONSTR && SDL_WasInit(SDL_INIT_VIDEO) != 0 &&
        SDL_IsTextInputActive() == SDL_TRUE) {
        // Restarting text input drops what the input method was composing.
        SDL_StopTextInput();
        SDL_StartTextInput();
    }
    std::deque<ImmNotification>& kList = Notifications();
    if (kList.size() == kKeptNotifications) {
        kList.pop_front();
    }
    kList.push_back({hIMC, dwAction, dwIndex});
    return TRUE;
}

unsigned GetImmNotificationCount() {
    return static_cast<unsigned>(Notifications().size());
}

ImmNotification GetImmNotification(unsigned uiIndex) {
    if (uiIndex >= Notifications().size()) {
        return {nullptr, 0, 0};
    }
    return Notifications()[uiIndex];
}

void ClearImmNotifications() {
    Notifications().clear();
}
