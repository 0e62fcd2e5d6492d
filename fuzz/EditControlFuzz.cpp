// Arbitrary key, character and paste sequences into the system edit control. The first byte
// gives the styles (digits only, password, multi-line with Enter, centred), the next two the
// limit (0: the largest); the rest is a list of steps: characters, navigation and editing keys
// with Shift and Ctrl, Alt+Backspace, clipboard text pasted, selections, texts set and new
// limits. After each step the text never passes the limit, never ends in a lone lead byte,
// and the selection lies on character boundaries inside it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/system/CodePage949.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/ClipboardTesting.h"
#include "platform/win32/Win32Testing.h"
#include "platform/win32/Windows.h"

namespace {

constexpr const char* kMainClass = "Fuzz Main";

// The keys a step may press.
constexpr int kKeys[] = {VK_LEFT, VK_RIGHT,  VK_HOME, VK_END,    VK_UP,      VK_DOWN, VK_DELETE,
                         VK_BACK, VK_RETURN, VK_TAB,  VK_ESCAPE, 'A',        'C',     'V',
                         'X',     'Z',       'Q',     VK_F10,    VK_SNAPSHOT};

// Reads the steps' bytes; past the end every read is 0.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool AtEnd() const { return m_at >= m_size; }
    std::uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    std::string_view Bytes(std::size_t count) {
        const std::size_t taken = count < m_size - m_at ? count : m_size - m_at;
        const std::string_view bytes(reinterpret_cast<const char*>(m_data + m_at), taken);
        m_at += taken;
        return bytes;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

HWND MainWindow() {
    static HWND s_main = nullptr;
    if (s_main == nullptr) {
        // Starts SDL video (the dummy driver headless), which the clipboard's text needs.
        IsDisplayAvailable();
        WNDCLASSA info{};
        info.lpfnWndProc = &DefWindowProcA;
        info.lpszClassName = kMainClass;
        RegisterClassA(&info);
        s_main = CreateWindowExA(0, kMainClass, "main", WS_CAPTION | WS_VISIBLE, 0, 0, 640, 480,
                                 nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    return s_main;
}

void Pump() {
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// A key pressed and released with the modifiers of the bits (1 Shift, 2 Ctrl).
void Press(HWND edit, int key, std::uint8_t modifiers) {
    SetKeyStateForTesting(VK_SHIFT, (modifiers & 1) != 0);
    SetKeyStateForTesting(VK_CONTROL, (modifiers & 2) != 0);
    PostMessageA(edit, WM_KEYDOWN, static_cast<WPARAM>(key), 1);
    Pump();
    PostMessageA(edit, WM_KEYUP, static_cast<WPARAM>(key), static_cast<LPARAM>(0xC0000001u));
    Pump();
    SetKeyStateForTesting(VK_SHIFT, false);
    SetKeyStateForTesting(VK_CONTROL, false);
}

// Whether at is where a character of text starts (or its end), walking as the control does.
bool IsBoundary(const std::string& text, std::size_t at, bool multiLine) {
    std::size_t i = 0;
    while (i < at && i < text.size()) {
        if (i + 1 < text.size() && ((multiLine && text[i] == '\r' && text[i + 1] == '\n') ||
                                    IsDBCSLeadByte(static_cast<BYTE>(text[i])))) {
            i += 2;
        } else {
            i += 1;
        }
    }
    return i == at;
}

// Aborts unless the text fits the limit, does not end in a lone lead byte and the selection
// lies on its character boundaries.
void Check(HWND edit, bool multiLine) {
    const auto limit = static_cast<std::size_t>(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0));
    const int length = GetWindowTextLengthA(edit);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = GetWindowTextA(edit, text.data(), length + 1);
    if (copied != length) {
        std::abort();
    }
    text.resize(static_cast<std::size_t>(length));
    if (text.size() > limit) {
        std::abort();
    }
    std::size_t last = 0;
    for (std::size_t i = 0; i < text.size();
         i += IsDBCSLeadByte(static_cast<BYTE>(text[i])) ? 2 : 1) {
        last = i;
    }
    if (!text.empty() && last + 1 == text.size() && IsDBCSLeadByte(static_cast<BYTE>(text[last]))) {
        std::abort();
    }
    DWORD start = 0;
    DWORD end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    if (start > end || end > text.size() || !IsBoundary(text, start, multiLine) ||
        !IsBoundary(text, end, multiLine)) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    const HWND main = MainWindow();
    if (main == nullptr || uiSize < 3) {
        return 0;
    }
    Reader reader(pucData, uiSize);
    const std::uint8_t styleBits = reader.Byte();
    DWORD style = WS_CHILD | WS_VISIBLE;
    style |= (styleBits & 1) != 0 ? ES_NUMBER : 0;
    style |= (styleBits & 2) != 0 ? ES_PASSWORD : 0;
    style |= (styleBits & 4) != 0 ? ES_MULTILINE | ES_WANTRETURN : 0;
    style |= (styleBits & 8) != 0 ? ES_CENTER : 0;
    const bool multiLine = (style & ES_MULTILINE) != 0;
    const std::uint8_t high = reader.Byte();
    const WPARAM limit = ((static_cast<WPARAM>(high) << 8) | reader.Byte()) % 601;

    const HWND edit = CreateWindowExA(WS_EX_TRANSPARENT, "edit", "", style, 0, -2780, 1600, 60,
                                      main, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (edit == nullptr) {
        std::abort();
    }
    SendMessageA(edit, EM_LIMITTEXT, limit, 0);
    SetFocus(edit);
    while (!reader.AtEnd()) {
        const std::uint8_t op = reader.Byte();
        switch (op % 8) {
        case 0:
        case 1: // characters, as the text input gives them
            PostMessageA(edit, WM_CHAR, reader.Byte(), 1);
            Pump();
            break;
        case 2:
            Press(edit, kKeys[reader.Byte() % std::size(kKeys)],
                  static_cast<std::uint8_t>(op >> 3));
            break;
        case 3: { // clipboard text, then Ctrl+V
            const std::string_view bytes = reader.Bytes(reader.Byte() % 64);
            SetClipboardDataForTesting(CF_TEXT, bytes);
            Press(edit, 'V', 2);
            break;
        }
        case 4: {
            const auto from = static_cast<WPARAM>(static_cast<std::int8_t>(reader.Byte()));
            const auto to = static_cast<LPARAM>(static_cast<std::int8_t>(reader.Byte()));
            SendMessageA(edit, EM_SETSEL, from, to);
            break;
        }
        case 5:
            SetKeyStateForTesting(VK_MENU, true);
            SendMessageA(edit, WM_SYSKEYDOWN, VK_BACK, static_cast<LPARAM>(0x20000001));
            SetKeyStateForTesting(VK_MENU, false);
            break;
        case 6: {
            const std::string text(reader.Bytes(reader.Byte() % 64));
            SetWindowTextA(edit, text.c_str());
            break;
        }
        default:
            SendMessageA(edit, EM_LIMITTEXT, reader.Byte() % 65, 0);
            break;
        }
        Check(edit, multiLine);
    }
    DestroyWindow(edit);
    return 0;
}
