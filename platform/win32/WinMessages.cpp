#include "platform/win32/WinMessages.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>

#include "platform/win32/WinInput.h"
#include "platform/win32/WinWindow.h"
#include "platform/win32/detail/InputState.h"
#include "platform/win32/detail/MessageQueue.h"
#include "platform/win32/detail/SdlVideo.h"
#include "platform/win32/detail/WindowState.h"

using namespace win32detail;

namespace {

constexpr WPARAM kSysCommandClose = 0xF060; // SC_CLOSE

std::atomic<bool> g_quitRequested{false};
std::atomic<int> g_quitCode{0};

struct LastRemoved {
    DWORD Time = 0;
    POINT Pt{};
    bool HasKeyText = false;
    MSG Key{};
    std::uint8_t TextLength = 0;
    char Text[30] = {};
};

LastRemoved g_last;

bool SameMessage(const MSG& a, const MSG& b) {
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam &&
           a.lParam == b.lParam && a.time == b.time;
}

void NoteRemoved(const QueuedMessage& entry) {
    g_last.Time = entry.Msg.time;
    g_last.Pt = entry.Msg.pt;
    const UINT message = entry.Msg.message;
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
        g_last.HasKeyText = entry.TextLength > 0;
        g_last.Key = entry.Msg;
        g_last.TextLength = entry.TextLength;
        std::memcpy(g_last.Text, entry.Text, entry.TextLength);
    }
}

// ControlCharacter
//   The control character a key makes without text input (SDL gives none for these): Backspace
//   0x08 (with Ctrl 0x7F), Tab 0x09, Enter 0x0D (with Ctrl 0x0A), Escape 0x1B, Ctrl with a
//   letter 0x01 to 0x1A; 0 for other keys or with Alt held.
BYTE ControlCharacter(int vKey) {
    if (IsKeyDown(VK_MENU)) {
        return 0;
    }
    const bool ctrl = IsKeyDown(VK_CONTROL);
    switch (vKey) {
    case VK_BACK:
        return ctrl ? 0x7F : 0x08;
    case VK_TAB:
        return ctrl ? 0 : 0x09;
    case VK_RETURN:
        return ctrl ? 0x0A : 0x0D;
    case VK_ESCAPE:
        return 0x1B;
    default:
        break;
    }
    if (ctrl && vKey >= 'A' && vKey <= 'Z') {
        return static_cast<BYTE>(vKey - 'A' + 1);
    }
    return 0;
}

} // namespace

namespace win32detail {

void ResetMessages() {
    Queue().Clear();
    g_quitRequested.store(false);
    g_quitCode.store(0);
    g_last = LastRemoved{};
    ForgetPendingText();
}

} // namespace win32detail

BOOL PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
    if (lpMsg == nullptr) {
        return FALSE;
    }
    PumpSdlEvents();
    const bool remove = (wRemoveMsg & PM_REMOVE) != 0;
    QueuedMessage entry;
    const auto match = [hWnd](HWND target) {
        return target == hWnd || IsChild(hWnd, target) != FALSE;
    };
    if (Queue().Take(match, hWnd, wMsgFilterMin, wMsgFilterMax, remove, entry)) {
        *lpMsg = entry.Msg;
        if (remove) {
            NoteRemoved(entry);
        }
        return TRUE;
    }
    const bool quitInRange = (wMsgFilterMin == 0 && wMsgFilterMax == 0) ||
                             (WM_QUIT >= wMsgFilterMin && WM_QUIT <= wMsgFilterMax);
    if (quitInRange && g_quitRequested.load(std::memory_order_acquire)) {
        MSG quit{};
        quit.message = WM_QUIT;
        quit.wParam = static_cast<WPARAM>(static_cast<LONG_PTR>(g_quitCode.load()));
        quit.time = GetTickCount();
        quit.pt = Input().Cursor;
        *lpMsg = quit;
        if (remove) {
            g_quitRequested.store(false, std::memory_order_release);
        }
        return TRUE;
    }
    return FALSE;
}

BOOL TranslateMessage(const MSG* lpMsg) {
    if (lpMsg == nullptr) {
        return FALSE;
    }
    const UINT message = lpMsg->message;
    if (message != WM_KEYDOWN && message != WM_KEYUP && message != WM_SYSKEYDOWN &&
        message != WM_SYSKEYUP) {
        return FALSE;
    }
    if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && g_last.HasKeyText &&
        SameMessage(g_last.Key, *lpMsg)) {
        g_last.HasKeyText = false;
        const UINT charMessage = message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
        const LPARAM charParam = lpMsg->lParam & 0x00FFFFFF;
        for (std::uint8_t i = 0; i < g_last.TextLength; ++i) {
            PostMessageA(lpMsg->hwnd, charMessage,
                         static_cast<WPARAM>(static_cast<BYTE>(g_last.Text[i])), charParam);
        }
    } else if (message == WM_KEYDOWN) {
        if (const BYTE control = ControlCharacter(static_cast<int>(lpMsg->wParam)); control != 0) {
            PostMessageA(lpMsg->hwnd, WM_CHAR, control, lpMsg->lParam & 0x00FFFFFF);
        }
    }
    return TRUE;
}

int TranslateAcceleratorA(HWND, HACCEL, LPMSG) {
    return 0;
}

LRESULT DispatchMessageA(const MSG* lpMsg) {
    if (lpMsg == nullptr || lpMsg->hwnd == nullptr) {
        return 0;
    }
    return Deliver(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    WindowRecord* window = FindWindowRecord(hWnd);
    if (window == nullptr) {
        return 0;
    }
    switch (Msg) {
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == kSysCommandClose) {
            SendMessageA(hWnd, WM_CLOSE, 0, 0);
        }
        return 0;
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lParam);
        window->Text = text != nullptr ? text : "";
        if (window->Sdl != nullptr) {
            SetSdlTitle(window->Sdl, window->Text);
        }
        return TRUE;
    }
    case WM_GETTEXT: {
        char* buffer = reinterpret_cast<char*>(lParam);
        if (buffer == nullptr || wParam == 0) {
            return 0;
        }
        const std::size_t count = std::min<std::size_t>(window->Text.size(), wParam - 1);
        std::memcpy(buffer, window->Text.data(), count);
        buffer[count] = '\0';
        return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(window->Text.size());
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT && window->Class != nullptr &&
            window->Class->Info.hCursor != nullptr) {
            SetCursor(window->Class->Info.hCursor);
            return TRUE;
        }
        return FALSE;
    default:
        return 0;
    }
}

LRESULT CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (lpPrevWndFunc == nullptr) {
        return 0;
    }
    return lpPrevWndFunc(hWnd, Msg, wParam, lParam);
}

BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (hWnd != nullptr && !WindowExists(hWnd)) {
        return FALSE;
    }
    MSG msg{};
    msg.hwnd = hWnd;
    msg.message = Msg;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = GetTickCount();
    msg.pt = Input().Cursor;
    Queue().Post(msg);
    return TRUE;
}

BOOL PostThreadMessageA(DWORD, UINT Msg, WPARAM wParam, LPARAM lParam) {
    return PostMessageA(nullptr, Msg, wParam, lParam);
}

LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    return Deliver(hWnd, Msg, wParam, lParam);
}

void PostQuitMessage(int nExitCode) {
    g_quitCode.store(nExitCode);
    g_quitRequested.store(true, std::memory_order_release);
}

LONG GetMessageTime() {
    return static_cast<LONG>(g_last.Time);
}

DWORD GetMessagePos() {
    return MAKELONG(static_cast<WORD>(g_last.Pt.x), static_cast<WORD>(g_last.Pt.y));
}

DWORD GetTickCount() {
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    return static_cast<DWORD>(static_cast<std::uint64_t>(elapsed.count()));
}
