/*
 * Feeds hand-made SDL events to TranslateSdlEvent and checks what Windows code would see: queued
 * or sent messages, key state, cursor and capture. Key state changes as soon as an event is
 * translated, while key and mouse messages wait in the queue until Pump takes them.
 * TranslateMessage is the step that turns a key-down into characters, so the text tests depend on
 * it running before dispatch. The fixture provides a main window with a render child over most of
 * it, and the recording class logs what their procedures receive.
 */
#include <SDL.h>

#include <cstring>

#include "platform/win32/detail/KeyTable.h"
#include "platform/win32/detail/SdlVideo.h"
#include "platform/win32/tests/Win32TestSupport.h"

namespace {

using namespace win32test;

class InputTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        RegisterRecordingClass();
        m_main = CreateMain(800, 600, WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
        // Covers only the top 580 rows; the mouse test uses the strip below it to hit the main
        // window itself.
        m_render = CreateChild(m_main, 0, 0, 800, 580);
        ASSERT_NE(m_render, nullptr);
        Log().clear();
    }

    // Takes every waiting message through the pump of the application.
    std::vector<MSG> Pump() {
        // Lists queued messages in the order they were taken. Characters posted by
        // TranslateMessage join the end of the queue and so appear later in the same list.
        // Messages sent straight to a window procedure are found in Log() only.
        std::vector<MSG> seen;
        MSG msg{};
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            seen.push_back(msg);
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        return seen;
    }

    HWND m_main = nullptr;
    HWND m_render = nullptr;
};

// Extended tells apart keys that share a virtual key, such as Return and keypad Enter, which are
// both VK_RETURN.
struct KeyCase {
    SDL_Scancode Scancode;
    int VirtualKey;
    bool Extended;
};

TEST_F(InputTest, ScancodesMapToVirtualKeys) {
    const KeyCase cases[] = {
        {SDL_SCANCODE_A, 'A', false},
        {SDL_SCANCODE_Q, 'Q', false},
        {SDL_SCANCODE_0, '0', false},
        {SDL_SCANCODE_9, '9', false},
        {SDL_SCANCODE_RETURN, VK_RETURN, false},
        {SDL_SCANCODE_KP_ENTER, VK_RETURN, true},
        {SDL_SCANCODE_ESCAPE, VK_ESCAPE, false},
        {SDL_SCANCODE_TAB, VK_TAB, false},
        {SDL_SCANCODE_LALT, VK_MENU, false},
        {SDL_SCANCODE_RALT, VK_MENU, true},
        {SDL_SCANCODE_LSHIFT, VK_SHIFT, false},
        {SDL_SCANCODE_RCTRL, VK_CONTROL, true},
        {SDL_SCANCODE_F10, VK_F10, false},
        {SDL_SCANCODE_F12, VK_F12, false},
        {SDL_SCANCODE_F13, VK_F13, false},
        {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, true},
        {SDL_SCANCODE_LEFT, VK_LEFT, true},
        {SDL_SCANCODE_PAGEDOWN, VK_NEXT, true},
        {SDL_SCANCODE_KP_5, VK_NUMPAD5, false},
        {SDL_SCANCODE_SEMICOLON, VK_OEM_1, false},
        {SDL_SCANCODE_GRAVE, VK_OEM_3, false},
        {SDL_SCANCODE_LANG1, VK_HANGUL, false},
        {SDL_SCANCODE_LANG2, VK_HANJA, false},
    };
    for (const KeyCase& key : cases) {
        const win32detail::KeyCode code = win32detail::KeyFromScancode(key.Scancode);
        EXPECT_EQ(code.VirtualKey, key.VirtualKey) << SDL_GetScancodeName(key.Scancode);
        EXPECT_EQ(code.Extended, key.Extended) << SDL_GetScancodeName(key.Scancode);
    }
    // Zero stands for no key. The unknown code, a negative one and the first one past the end of
    // SDL's range must all give it.
    EXPECT_EQ(win32detail::KeyFromScancode(SDL_SCANCODE_UNKNOWN).VirtualKey, 0);
    EXPECT_EQ(win32detail::KeyFromScancode(-1).VirtualKey, 0);
    EXPECT_EQ(win32detail::KeyFromScancode(SDL_NUM_SCANCODES).VirtualKey, 0);
}

TEST_F(InputTest, KeyEventsBecomeKeyMessagesAndKeyState) {
    SetFocus(m_render);
    Log().clear();
    win32detail::TranslateSdlEvent(KeyEvent(SDL_SCANCODE_Q, true));
    // The top bit of the SHORT marks a key as down, so a pressed key reads as negative. No message
    // has been pumped yet at this point.
    EXPECT_LT(GetAsyncKeyState('Q'), 0);
    // The second true marks the event as an auto-repeat.
    win32detail::TranslateSdlEvent(KeyEvent(SDL_SCANCODE_Q, true, true));
    win32detail::TranslateSdlEvent(KeyEvent(SDL_SCANCODE_Q, false));
    EXPECT_EQ(GetAsyncKeyState('Q'), 0);
    const std::vector<MSG> seen = Pump();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].hwnd, m_render) << "keys go to the focus";
    EXPECT_EQ(seen[0].message, WM_KEYDOWN);
    EXPECT_EQ(seen[0].wParam, static_cast<WPARAM>('Q'));
    // The low word of lParam is the repeat count.
    EXPECT_EQ(LOWORD(seen[0].lParam), 1);
    EXPECT_EQ((seen[0].lParam >> 16) & 0xFF, 0x10) << "the scan code";
    // Bit 30 holds the key's previous state: clear on the first press, set on the repeat.
    EXPECT_EQ(seen[0].lParam & (1 << 30), 0);
    EXPECT_NE(seen[1].lParam & (1 << 30), 0) << "a repeat had the key down before";
    EXPECT_EQ(seen[2].message, WM_KEYUP);
    // Bit 31 marks a release; the cast to DWORD keeps the test of the sign bit unsigned.
    EXPECT_NE(static_cast<DWORD>(seen[2].lParam) & 0x80000000u, 0u);
}

TEST_F(InputTest, AltMakesSystemKeysAndF10IsOneToo) {
    win32detail::TranslateSdlEvent(KeyEvent(SDL_SCANCODE_LALT, true));
    win32detail::TranslateSdlEvent(KeyEvent(SDL_SCANCODE_RETURN, true));
    EXPECT_LT(GetAsyncKeyState(VK_MENU), 0);
    // The left Alt key sets both the general code and its own left-hand one.
    EXPECT_LT(GetAsyncKeyState(VK_LMENU), 0);
    EXPECT_LT(GetAsyncKeyState(VK_RETURN), 0);
    win32detail::TranslateSdlEvent(KeyEvent(SDL_SCANCODE_RETURN, false));
    win32detail::TranslateSdlEvent(KeyEvent(SDL_SCANCODE_LALT, false));
    win32detail::TranslateSdlEvent(KeyEvent(SDL_SCANCODE_F10, true));
    const std::vector<MSG> seen = Pump();
    // Alt and Return give a press and a release each, and F10 adds a press. F10 comes after Alt
    // was released, so its WM_SYSKEYDOWN is due to the key itself.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].message, WM_SYSKEYDOWN);
    EXPECT_EQ(seen[0].wParam, static_cast<WPARAM>(VK_MENU));
    EXPECT_EQ(seen[1].message, WM_SYSKEYDOWN);
    EXPECT_EQ(seen[1].wParam, static_cast<WPARAM>(VK_RETURN));
    EXPECT_NE(seen[1].lParam & (1 << 29), 0) << "the context bit: Alt is down";
    EXPECT_EQ(seen[2].message, WM_SYSKEYUP);
    EXPECT_EQ(seen[3].message, WM_SYSKEYUP);
    EXPECT_EQ(seen[3].wParam, static_cast<WPARAM>(VK_MENU));
    EXPECT_EQ(seen[4].message, WM_SYSKEYDOWN);
    EXPECT_EQ(seen[4].wParam, static_cast<WPARAM>(VK_F10));
    EXPECT_EQ(GetAsyncKeyState(VK_MENU), 0);
}

TEST_F(InputTest, TheToggleBitFlipsOnEveryPress) {
    EXPECT_EQ(GetKeyState(VK_CAPITAL), 0);
    win32detail::TranslateSdlEvent(KeyEvent(SDL_SCANCODE_CAPSLOCK, true));
    // Bit 15 is down and bit 0 is the toggle. The mask also removes the sign extension of the
    // SHORT, which would otherwise make the comparison with 0x8001 fail.
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 0x8001, 0x8001);
    win32detail::TranslateSdlEvent(KeyEvent(SDL_SCANCODE_CAPSLOCK, true, true));
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 0x0001, 0x0001) << "a repeat is no new press";
    win32detail::TranslateSdlEvent(KeyEvent(SDL_SCANCODE_CAPSLOCK, false));
    // After the release the toggle stays on; the second press and release below bring it back to
    // 0.
    EXPECT_EQ(GetKeyState(VK_CAPITAL), 0x0001);
    win32detail::TranslateSdlEvent(KeyEvent(SDL_SCANCODE_CAPSLOCK, true));
    win32detail::TranslateSdlEvent(KeyEvent(SDL_SCANCODE_CAPSLOCK, false));
    EXPECT_EQ(GetKeyState(VK_CAPITAL), 0);
    // Key codes outside the table of 256 read as up.
    EXPECT_EQ(GetKeyState(300), 0);
    EXPECT_EQ(GetAsyncKeyState(-1), 0);
    SetKeyStateForTesting(VK_SHIFT, true);
    BYTE keys[256] = {};
    ASSERT_TRUE(GetKeyboardState(keys));
    // In the keyboard array each key has one byte, so the down bit is 0x80 and not 0x8000.
    EXPECT_EQ(keys[VK_SHIFT] & 0x80, 0x80);
}

TEST_F(InputTest, TextInputBecomesCodePage949CharactersThroughTranslateMessage) {
    SetFocus(m_render);
    win32detail::TranslateSdlEvent(KeyEvent(SDL_SCANCODE_A, true));
    win32detail::TranslateSdlEvent(TextEvent("a"));
    win32detail::TranslateSdlEvent(KeyEvent(SDL_SCANCODE_A, false));
    win32detail::TranslateSdlEvent(TextEvent("\xEA\xB0\x80")); // U+AC00 after an IME
    // Removes the messages of the focus change, leaving the log to what Pump dispatches.
    Log().clear();
    std::vector<MSG> seen = Pump();
    std::vector<std::pair<UINT, WPARAM>> order;
    for (const MSG& msg : seen) {
        order.emplace_back(msg.message, msg.wParam);
    }
    // The key-down's text follows the key messages already queued; the text without a key
    // press comes at once, as its two code page 949 bytes.
    const std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_KEYDOWN, 'A'}, {WM_KEYUP, 'A'}, {WM_CHAR, 0xB0}, {WM_CHAR, 0xA1}, {WM_CHAR, 'a'}};
    EXPECT_EQ(order, expected);
    // One character for "a" and two bytes for the syllable, all delivered to the focused window.
    EXPECT_EQ(Messages(m_render, WM_CHAR).size(), 3u);
}

TEST_F(InputTest, TranslatingAKeyDownWithoutTextPostsNothing) {
    PostMessageA(m_main, WM_KEYDOWN, 'A', 1);
    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    // The answer is TRUE for a key message even if no character comes of it, so it cannot be used
    // to tell whether one was posted.
    EXPECT_TRUE(TranslateMessage(&msg));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

struct ControlCase {
    int VirtualKey;
    bool Ctrl;
    bool Alt;
    WPARAM Character; // 0: none
};

TEST_F(InputTest, KeysWithoutTextBecomeTheirControlCharacters) {
    // Ctrl with a letter gives the letter's place in the alphabet: 'C' is 3 and 'Z' is 26, or
    // 0x1A. Adding Alt suppresses it, and a plain letter gives nothing here because its character
    // would come from a text event.
    const ControlCase cases[] = {
        {VK_BACK, false, false, 0x08},   {VK_BACK, true, false, 0x7F},
        {VK_TAB, false, false, 0x09},    {VK_TAB, true, false, 0},
        {VK_RETURN, false, false, 0x0D}, {VK_RETURN, true, false, 0x0A},
        {VK_ESCAPE, false, false, 0x1B}, {'C', true, false, 0x03},
        {'A', true, false, 0x01},        {'Z', true, false, 0x1A},
        {'C', false, false, 0},          {'C', true, true, 0},
        {VK_LEFT, true, false, 0},       {VK_DELETE, false, false, 0},
    };
    for (const ControlCase& test : cases) {
        SCOPED_TRACE(test.VirtualKey);
        SetKeyStateForTesting(VK_CONTROL, test.Ctrl);
        SetKeyStateForTesting(VK_MENU, test.Alt);
        // The lParam is the same in every row and must come back unchanged on the WM_CHAR.
        PostMessageA(m_render, WM_KEYDOWN, static_cast<WPARAM>(test.VirtualKey), 0x001C0001);
        MSG msg{};
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_TRUE(TranslateMessage(&msg));
        MSG character{};
        const BOOL posted = PeekMessageA(&character, nullptr, 0, 0, PM_REMOVE);
        EXPECT_EQ(posted != FALSE, test.Character != 0);
        if (posted != FALSE) {
            EXPECT_EQ(character.message, WM_CHAR);
            EXPECT_EQ(character.hwnd, m_render);
            EXPECT_EQ(character.wParam, test.Character);
            EXPECT_EQ(character.lParam, 0x001C0001);
        }
        // Both modifiers are released again so that they do not carry over into the next row.
        SetKeyStateForTesting(VK_CONTROL, false);
        SetKeyStateForTesting(VK_MENU, false);
    }
    // A system key is never translated into one.
    SetKeyStateForTesting(VK_MENU, true);
    // Backspace as a plain key-down gives 0x08 in the table above, so the missing character here
    // is due to the system message. Bit 29 of the lParam says that Alt is down.
    PostMessageA(m_render, WM_SYSKEYDOWN, VK_BACK, 0x20000001);
    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_TRUE(TranslateMessage(&msg));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(InputTest, MouseEventsGoToTheWindowUnderTheCursorInItsClientCoordinates) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 120;
    motion.motion.y = 590; // below the render window: the main window's own client area
    win32detail::TranslateSdlEvent(motion);
    // Moves up into the render child, so the second motion must go to another window than the
    // first.
    motion.motion.y = 40;
    win32detail::TranslateSdlEvent(motion);
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_LEFT;
    button.button.clicks = 1;
    button.button.x = 120;
    button.button.y = 40;
    win32detail::TranslateSdlEvent(button);
    EXPECT_LT(GetAsyncKeyState(VK_LBUTTON), 0);
    button.type = SDL_MOUSEBUTTONUP;
    // Releases the right button only. The left one has had no release, so its flag must still be
    // set in the message.
    button.button.button = SDL_BUTTON_RIGHT;
    win32detail::TranslateSdlEvent(button);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    win32detail::TranslateSdlEvent(wheel);

    const std::vector<MSG> seen = Pump();
    // Each motion gives a WM_SETCURSOR and then a WM_MOUSEMOVE, which makes four; the two button
    // events and the wheel add one each.
    ASSERT_EQ(seen.size(), 7u);
    EXPECT_EQ(seen[0].message, WM_SETCURSOR);
    EXPECT_EQ(seen[0].hwnd, m_main);
    EXPECT_EQ(LOWORD(seen[0].lParam), HTCLIENT);
    EXPECT_EQ(seen[1].message, WM_MOUSEMOVE);
    EXPECT_EQ(seen[1].hwnd, m_main);
    EXPECT_EQ(GET_Y_LPARAM(seen[1].lParam), 590);
    EXPECT_EQ(seen[3].message, WM_MOUSEMOVE);
    EXPECT_EQ(seen[3].hwnd, m_render);
    EXPECT_EQ(GET_X_LPARAM(seen[3].lParam), 120);
    EXPECT_EQ(GET_Y_LPARAM(seen[3].lParam), 40);
    EXPECT_EQ(seen[4].message, WM_LBUTTONDOWN);
    EXPECT_EQ(seen[4].wParam & MK_LBUTTON, MK_LBUTTON);
    EXPECT_EQ(seen[5].message, WM_RBUTTONUP);
    EXPECT_EQ(seen[5].wParam & MK_LBUTTON, MK_LBUTTON) << "the left button is still held";
    EXPECT_EQ(seen[6].message, WM_MOUSEWHEEL);
    // One SDL wheel step is one WHEEL_DELTA of 120, so -2 becomes -240, and the sign is kept.
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(seen[6].wParam), -2 * WHEEL_DELTA);

    // The cursor follows in screen coordinates; ScreenToClient gives it back.
    POINT cursor{};
    ASSERT_TRUE(GetCursorPos(&cursor));
    ScreenToClient(m_render, &cursor);
    EXPECT_EQ(cursor.x, 120);
    EXPECT_EQ(cursor.y, 40);
}

TEST_F(InputTest, WindowEventsResizeActivateAndClose) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    event.window.data1 = 1024;
    event.window.data2 = 768;
    win32detail::TranslateSdlEvent(event);
    RECT client{};
    GetClientRect(m_main, &client);
    EXPECT_EQ(client.right, 1024);
    EXPECT_EQ(client.bottom, 768);
    // Nothing has been pumped so far, so WM_SIZE reached the window during the translation of the
    // event. The same holds for the WM_ACTIVATE messages below.
    const auto sizes = Messages(m_main, WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(LOWORD(sizes[0].LParam), 1024);

    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    win32detail::TranslateSdlEvent(event);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    win32detail::TranslateSdlEvent(event);
    EXPECT_EQ(GetActiveWindow(), m_main);
    const auto activations = Messages(m_main, WM_ACTIVATE);
    ASSERT_EQ(activations.size(), 2u);
    EXPECT_EQ(LOWORD(activations[0].WParam), WA_INACTIVE);
    EXPECT_EQ(LOWORD(activations[1].WParam), WA_ACTIVE);

    event.window.event = SDL_WINDOWEVENT_CLOSE;
    win32detail::TranslateSdlEvent(event);
    // The close needs the pump: the window is gone only after its message has been dispatched.
    Pump();
    EXPECT_FALSE(IsWindow(m_main)) << "WM_CLOSE reached the default procedure";
}

TEST_F(InputTest, CursorShapeAndShowCount) {
    const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    // SetCursor answers the previous cursor: none at first, then the arrow when null replaces it.
    EXPECT_EQ(SetCursor(arrow), nullptr);
    EXPECT_EQ(SetCursor(nullptr), arrow);
    EXPECT_EQ(GetCursor(), nullptr);
    // The counter starts at 0; each hide takes one off and each show adds one, so a single show
    // after two hides still leaves it at -1.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_TRUE(SetCursorPos(300, 200));
    POINT point{};
    GetCursorPos(&point);
    EXPECT_EQ(point.x, 300);
    EXPECT_EQ(point.y, 200);
    // SetCapture answers the window that held the capture before, and here there was none.
    EXPECT_EQ(SetCapture(m_render), nullptr);
    EXPECT_EQ(GetCapture(), m_render);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
}

} // namespace
