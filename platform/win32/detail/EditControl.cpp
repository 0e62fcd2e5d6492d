#include "platform/win32/detail/EditControl.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "platform/win32/Clipboard.h"
#include "platform/win32/WinEdit.h"
#include "platform/win32/WinInput.h"
#include "platform/win32/WinMessages.h"
#include "platform/win32/WinWindow.h"
#include "platform/win32/detail/ClipboardStore.h"

namespace win32detail {

namespace {

// The control characters of WM_CHAR that are editing commands.
constexpr BYTE kCtrlA = 0x01;
constexpr BYTE kCtrlC = 0x03;
constexpr BYTE kBackspace = 0x08;
constexpr BYTE kCtrlV = 0x16;
constexpr BYTE kCtrlX = 0x18;
constexpr BYTE kCtrlZ = 0x1A;

// The context-code bit of a system key message: Alt is held.
constexpr LPARAM kAltHeld = LPARAM{1} << 29;

bool IsHeld(int vKey) {
    return GetKeyState(vKey) < 0;
}

// ReadClipboardText
//   The clipboard's text (CF_TEXT), empty when it cannot be opened or holds none.
std::string ReadClipboardText(HWND hWnd) {
    std::string text;
    if (!OpenClipboard(hWnd)) {
        return text;
    }
    const HANDLE block = GetClipboardData(CF_TEXT);
    if (const char* bytes = static_cast<const char*>(GlobalLock(block))) {
        text = bytes;
        GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
}

// CopySelection
//   Puts the selection on the clipboard (not from a password box); true when it did.
bool CopySelection(HWND hWnd, const WindowRecord& window, const EditText& edit) {
    if ((window.Style & ES_PASSWORD) != 0 || edit.SelectionStart() == edit.SelectionEnd()) {
        return false;
    }
    if (!OpenClipboard(hWnd)) {
        return false;
    }
    const bool copied = SetDesktopClipboardText(edit.SelectedText());
    CloseClipboard();
    return copied;
}

LRESULT KeyDown(EditText& edit, WPARAM key) {
    const bool shift = IsHeld(VK_SHIFT);
    const bool ctrl = IsHeld(VK_CONTROL);
    switch (static_cast<int>(key)) {
    case VK_LEFT:
        edit.MoveCaret(EditText::Move::Left, shift, ctrl);
        break;
    case VK_RIGHT:
        edit.MoveCaret(EditText::Move::Right, shift, ctrl);
        break;
    case VK_HOME:
        edit.MoveCaret(EditText::Move::Home, shift, ctrl);
        break;
    case VK_END:
        edit.MoveCaret(EditText::Move::End, shift, ctrl);
        break;
    case VK_UP:
        edit.MoveCaret(EditText::Move::Up, shift, ctrl);
        break;
    case VK_DOWN:
        edit.MoveCaret(EditText::Move::Down, shift, ctrl);
        break;
    case VK_DELETE:
        edit.DeleteForward();
        break;
    default:
        break;
    }
    return 0;
}

LRESULT Character(HWND hWnd, EditText& edit, WPARAM value) {
    if (value > 0xFF) {
        return 0;
    }
    const auto byte = static_cast<BYTE>(value);
    switch (byte) {
    case kCtrlA:
        edit.SelectAll();
        return 0;
    case kCtrlC:
        edit.ForgetPendingLead();
        SendMessageA(hWnd, WM_COPY, 0, 0);
        return 0;
    case kCtrlX:
        edit.ForgetPendingLead();
        SendMessageA(hWnd, WM_CUT, 0, 0);
        return 0;
    case kCtrlV:
        edit.ForgetPendingLead();
        SendMessageA(hWnd, WM_PASTE, 0, 0);
        return 0;
    case kCtrlZ:
        edit.ForgetPendingLead();
        SendMessageA(hWnd, WM_UNDO, 0, 0);
        return 0;
    case kBackspace:
        edit.Backspace();
        return 0;
    default:
        edit.TypeByte(byte);
        return 0;
    }
}

LRESULT CopyText(const std::string& text, WPARAM capacity, LPARAM buffer) {
    char* out = reinterpret_cast<char*>(buffer);
    if (out == nullptr || capacity == 0) {
        return 0;
    }
    const std::size_t count = std::min<std::size_t>(text.size(), capacity - 1);
    std::memcpy(out, text.data(), count);
    out[count] = '\0';
    return static_cast<LRESULT>(count);
}

LRESULT Selection(const EditText& edit, WPARAM startOut, LPARAM endOut) {
    const auto start = static_cast<DWORD>(edit.SelectionStart());
    const auto end = static_cast<DWORD>(edit.SelectionEnd());
    if (DWORD* out = reinterpret_cast<DWORD*>(startOut)) {
        *out = start;
    }
    if (DWORD* out = reinterpret_cast<DWORD*>(endOut)) {
        *out = end;
    }
    if (start > 0xFFFF || end > 0xFFFF) {
        return -1;
    }
    return MAKELRESULT(static_cast<WORD>(start), static_cast<WORD>(end));
}

} // namespace

LRESULT EditProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* window = FindWindowRecord(hWnd);
    if (window == nullptr) {
        return DefWindowProcA(hWnd, message, wParam, lParam);
    }
    if (message == WM_NCCREATE) {
        auto model = std::make_unique<EditModel>();
        model->Edit.SetStyle(window->Style);
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        model->Edit.SetText(create != nullptr ? create->lpszName : nullptr);
        window->Model = std::move(model);
        return DefWindowProcA(hWnd, message, wParam, lParam);
    }
    auto* model = dynamic_cast<EditModel*>(window->Model.get());
    if (model == nullptr) {
        return DefWindowProcA(hWnd, message, wParam, lParam);
    }
    EditText& edit = model->Edit;
    edit.SetStyle(window->Style);
    switch (message) {
    case WM_SETTEXT:
        edit.SetText(reinterpret_cast<const char*>(lParam));
        return TRUE;
    case WM_GETTEXT:
        return CopyText(edit.Text(), wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(edit.Text().size());
    case WM_SETFONT:
        model->Font = wParam;
        return 0;
    case WM_GETFONT:
        return static_cast<LRESULT>(model->Font);
    case EM_GETSEL:
        return Selection(edit, wParam, lParam);
    case EM_SETSEL:
        // The ends are 32-bit ints, as Windows reads them.
        edit.Select(static_cast<std::int32_t>(static_cast<std::uint32_t>(wParam)),
                    static_cast<std::int32_t>(static_cast<std::uint32_t>(lParam)));
        return 0;
    case EM_LIMITTEXT:
        edit.SetLimit(static_cast<DWORD>(wParam));
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(edit.Limit());
    case EM_CANUNDO:
        return edit.CanUndo() ? TRUE : FALSE;
    case EM_UNDO:
    case WM_UNDO:
        return edit.Undo() ? TRUE : FALSE;
    case WM_COPY:
        CopySelection(hWnd, *window, edit);
        return 0;
    case WM_CUT:
        if (CopySelection(hWnd, *window, edit)) {
            edit.DeleteSelection();
        }
        return 0;
    case WM_PASTE: {
        const std::string text = ReadClipboardText(hWnd);
        // The clipboard calls reach no window procedure, so the model is still there.
        edit.Paste(text);
        return 0;
    }
    case WM_KEYDOWN:
        return KeyDown(edit, wParam);
    case WM_CHAR:
        return Character(hWnd, edit, wParam);
    case WM_KEYUP:
        return 0;
    case WM_SYSKEYDOWN:
        if (static_cast<int>(wParam) == VK_BACK && (lParam & kAltHeld) != 0) {
            SendMessageA(hWnd, WM_UNDO, 0, 0);
            return 0;
        }
        return DefWindowProcA(hWnd, message, wParam, lParam);
    case WM_KILLFOCUS:
        edit.ForgetPendingLead();
        return 0;
    default:
        return DefWindowProcA(hWnd, message, wParam, lParam);
    }
}

} // namespace win32detail
