/*
 * Tests an edit control behind a program's own window procedure, and how the focus decides who
 * gets the keyboard. The fixture copies the system class "edit", puts a recording procedure in
 * front of its stock one and creates one such child in a main window. Key presses enter as SDL
 * events, are translated into window messages, pumped and recorded on their way to the stock
 * procedure. The tests then compare the shared message log with the control's text, so they clear
 * the log before the action they want to observe.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/detail/SdlVideo.h"
#include "platform/win32/tests/Win32TestSupport.h"

namespace {

using namespace win32test;

// The stock "edit" procedure, as GetClassInfoA gave it, for the subclass below.
WNDPROC g_stockEdit = nullptr;

// The subclass a program registers over "edit": records every message, swallows Tab
// characters and passes the rest to the stock procedure.
LRESULT CALLBACK SubclassProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Recorded before the Tab check, so a swallowed Tab still counts in the log although the stock
    // procedure never sees it.
    Log().push_back({hWnd, message, wParam, lParam});
    if (message == WM_CHAR && wParam == '\t') {
        return 1;
    }
    return CallWindowProcA(g_stockEdit, hWnd, message, wParam, lParam);
}

constexpr const char* kSubclassName = "Sivrenna Edit";

// Fixture with a main window and one subclassed edit below it; the focus is left for each test to
// move.
class EditFocusTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        RegisterRecordingClass();
        WNDCLASSA info{};
        ASSERT_TRUE(GetClassInfoA(nullptr, "edit", &info));
        // Must be saved before the next line replaces the pointer. Otherwise SubclassProc would
        // forward to itself without end.
        g_stockEdit = info.lpfnWndProc;
        info.lpfnWndProc = &SubclassProc;
        // With no class cursor the stock WM_SETCURSOR handling has nothing to set, which the first
        // test relies on.
        info.hCursor = nullptr;
        info.hbrBackground = nullptr;
        info.lpszClassName = kSubclassName;
        ASSERT_NE(RegisterClassA(&info), 0);
        m_main = CreateMain(800, 600, WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
        m_edit =
            CreateWindowExA(WS_EX_TRANSPARENT, kSubclassName, "", WS_CHILD | WS_VISIBLE, 0, -2780,
                            1600, 60, m_main, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(m_edit, nullptr);
        // Drops what was recorded while the windows were created, so a test sees only its own
        // messages.
        Log().clear();
    }

    void TearDown() override {
        g_stockEdit = nullptr;
        LayerTest::TearDown();
    }

    static void Pump() {
        MSG msg{};
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    // A key pressed and released through SDL, with the text SDL's text input gives for it.
    static void Key(SDL_Scancode scancode, const char* text = nullptr) {
        // The translated events wait in the message queue until Pump at the end, so the key-down,
        // its text and the key-up are handled in that order. Keys such as Backspace pass no text.
        win32detail::TranslateSdlEvent(KeyEvent(scancode, true));
        if (text != nullptr) {
            win32detail::TranslateSdlEvent(TextEvent(text));
        }
        win32detail::TranslateSdlEvent(KeyEvent(scancode, false));
        Pump();
    }

    std::string Text() const {
        char buffer[64] = {};
        GetWindowTextA(m_edit, buffer, sizeof(buffer));
        return buffer;
    }

    HWND m_main = nullptr;
    HWND m_edit = nullptr;
};

TEST_F(EditFocusTest, TheSystemClassGivesItsStockProcedureToASubclass) {
    WNDCLASSA info{};
    ASSERT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), "EDIT", &info));
    EXPECT_NE(info.lpfnWndProc, nullptr);
    EXPECT_EQ(info.lpfnWndProc, g_stockEdit);
    EXPECT_EQ(info.hCursor, LoadCursorA(nullptr, IDC_IBEAM));
    // The lookup ignores case: "EDIT" and "edit" find the same class, and the name comes back in
    // its registered spelling.
    EXPECT_STREQ(info.lpszClassName, "Edit");
    EXPECT_FALSE(UnregisterClassA("edit", nullptr)) << "a system class stays";

    // The subclass window is a child far above the client area, transparent and never drawn.
    EXPECT_EQ(GetParent(m_edit), m_main);
    EXPECT_EQ(GetWindowLongA(m_edit, GWL_EXSTYLE), static_cast<LONG_PTR>(WS_EX_TRANSPARENT));
    RECT rect{};
    ASSERT_TRUE(GetWindowRect(m_edit, &rect));
    POINT origin{0, 0};
    ClientToScreen(m_main, &origin);
    // GetWindowRect answers in screen coordinates, so the main window's client origin is
    // subtracted to get back the position given at creation.
    EXPECT_EQ(rect.top - origin.y, -2780);
    EXPECT_EQ(rect.right - rect.left, 1600);
    EXPECT_EQ(rect.bottom - rect.top, 60);

    // Messages pass through the subclass into the stock procedure.
    SendMessageA(m_edit, EM_LIMITTEXT, 8, 0);
    SendMessageA(m_edit, WM_CHAR, 'a', 1);
    SendMessageA(m_edit, WM_CHAR, '\t', 1);
    SendMessageA(m_edit, WM_CHAR, 'b', 1);
    EXPECT_EQ(Text(), "ab") << "the Tab the subclass swallowed never reached the stock procedure";
    EXPECT_EQ(Messages(m_edit, WM_CHAR).size(), 3u);
    EXPECT_EQ(SendMessageA(m_edit, EM_GETLIMITTEXT, 0, 0), 8);
    // The subclass has no cursor, so the stock WM_SETCURSOR sets none.
    EXPECT_EQ(SendMessageA(m_edit, WM_SETCURSOR, reinterpret_cast<WPARAM>(m_edit),
                           MAKELPARAM(HTCLIENT, static_cast<WORD>(WM_MOUSEMOVE))),
              FALSE);
    // Ctrl+V reaches the subclass as WM_PASTE, so it can block a paste.
    SendMessageA(m_edit, WM_CHAR, 0x16, 1);
    // 0x16 is the control character of Ctrl+V. The paste shows up in the log because the stock
    // procedure sends WM_PASTE to the window instead of pasting directly.
    EXPECT_EQ(Messages(m_edit, WM_PASTE).size(), 1u);
}

TEST_F(EditFocusTest, FocusMovesSendKillAndSetFocus) {
    ASSERT_EQ(GetFocus(), m_main);
    EXPECT_EQ(SetFocus(m_edit), m_main);
    EXPECT_EQ(GetFocus(), m_edit);
    const auto killed = Messages(m_main, WM_KILLFOCUS);
    ASSERT_EQ(killed.size(), 1u);
    // WM_KILLFOCUS names the window that gains the focus, and WM_SETFOCUS below names the one that
    // loses it.
    EXPECT_EQ(killed[0].WParam, reinterpret_cast<WPARAM>(m_edit));
    const auto set = Messages(m_edit, WM_SETFOCUS);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].WParam, reinterpret_cast<WPARAM>(m_main));

    Log().clear();
    EXPECT_EQ(SetFocus(m_edit), m_edit);
    EXPECT_TRUE(Log().empty()) << "focusing the focused window sends nothing";

    EXPECT_EQ(SetFocus(m_main), m_edit);
    ASSERT_EQ(Messages(m_edit, WM_KILLFOCUS).size(), 1u);
    EXPECT_EQ(Messages(m_edit, WM_KILLFOCUS)[0].WParam, reinterpret_cast<WPARAM>(m_main));
    EXPECT_EQ(Messages(m_main, WM_SETFOCUS).size(), 1u);
}

struct FocusLoss {
    const char* Name;
    // A plain function pointer is enough because the lambdas in the table capture nothing; each
    // gets both windows and acts on one.
    void (*Act)(HWND edit, HWND holder);
};

TEST_F(EditFocusTest, TheFocusLeavesAWindowThatIsHiddenDisabledOrDestroyed) {
    const FocusLoss cases[] = {
        {"the edit hidden", [](HWND edit, HWND) { ShowWindow(edit, SW_HIDE); }},
        {"its holder hidden", [](HWND, HWND holder) { ShowWindow(holder, SW_HIDE); }},
        {"the edit disabled", [](HWND edit, HWND) { EnableWindow(edit, FALSE); }},
        {"its holder disabled", [](HWND, HWND holder) { EnableWindow(holder, FALSE); }},
        {"the edit destroyed", [](HWND edit, HWND) { DestroyWindow(edit); }},
        {"its holder destroyed", [](HWND, HWND holder) { DestroyWindow(holder); }},
    };
    for (const FocusLoss& loss : cases) {
        SCOPED_TRACE(loss.Name);
        // Built anew for each case, since the action may hide, disable or destroy either window.
        const HWND holder = CreateChild(m_main, 0, 0, 100, 100);
        const HWND edit =
            CreateWindowExA(WS_EX_TRANSPARENT, kSubclassName, "", WS_CHILD | WS_VISIBLE, 0, 0, 50,
                            20, holder, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(edit, nullptr);
        SetFocus(edit);
        Log().clear();
        loss.Act(edit, holder);
        // The focus goes to no window at all, not back to the main window, and so the WM_KILLFOCUS
        // below names no successor.
        EXPECT_EQ(GetFocus(), nullptr);
        const auto killed = Messages(edit, WM_KILLFOCUS);
        ASSERT_EQ(killed.size(), 1u);
        EXPECT_EQ(killed[0].WParam, 0u);
        // Destroying the holder takes its child edit along. When the case has already destroyed
        // the holder, the result of this call is not looked at.
        DestroyWindow(holder);
    }
}

TEST_F(EditFocusTest, KeysAndCharactersGoToTheFocusedEdit) {
    SetFocus(m_edit);
    Key(SDL_SCANCODE_A, "a");
    Key(SDL_SCANCODE_B, "b");
    Key(SDL_SCANCODE_BACKSPACE);
    // A syllable the input method committed: its two code page 949 bytes.
    win32detail::TranslateSdlEvent(TextEvent("\xEA\xB0\x80"));
    Pump();
    // SDL gives text as UTF-8: the three bytes EA B0 80 arrive as the two code page bytes B0 A1,
    // each in its own WM_CHAR.
    EXPECT_EQ(Text(), "a\xB0\xA1");
    const auto characters = Messages(m_edit, WM_CHAR);
    // One each for a, b and Backspace and two for the syllable. A letter key adds no character of
    // its own besides the one from its text event.
    ASSERT_EQ(characters.size(), 5u);
    EXPECT_EQ(characters[2].WParam, 0x08u) << "Backspace arrives as its control character";
    EXPECT_EQ(characters[3].WParam, 0xB0u);
    EXPECT_EQ(characters[4].WParam, 0xA1u);
    EXPECT_EQ(Messages(m_main, WM_CHAR).size(), 0u);

    // Ctrl+A, then a letter replaces everything.
    win32detail::TranslateSdlEvent(KeyEvent(SDL_SCANCODE_LCTRL, true));
    // Key pumps before it returns, so the A is handled while Ctrl still counts as held; the
    // release comes only afterwards.
    Key(SDL_SCANCODE_A);
    win32detail::TranslateSdlEvent(KeyEvent(SDL_SCANCODE_LCTRL, false));
    Key(SDL_SCANCODE_Z, "z");
    EXPECT_EQ(Text(), "z");
    // Shift+Left selects through the key state the SDL events keep.
    win32detail::TranslateSdlEvent(KeyEvent(SDL_SCANCODE_LSHIFT, true));
    Key(SDL_SCANCODE_LEFT);
    win32detail::TranslateSdlEvent(KeyEvent(SDL_SCANCODE_LSHIFT, false));
    // The caret stood at 1, behind the z, so one step left with Shift held selects 0 to 1.
    EXPECT_EQ(SendMessageA(m_edit, EM_GETSEL, 0, 0), MAKELRESULT(0, 1));

    // With the focus back on the main window the edit gets nothing.
    SetFocus(m_main);
    Log().clear();
    Key(SDL_SCANCODE_X, "x");
    EXPECT_EQ(Text(), "z");
    EXPECT_TRUE(Messages(m_edit, WM_KEYDOWN).empty());
    EXPECT_EQ(Messages(m_main, WM_KEYDOWN).size(), 1u);
    EXPECT_EQ(Messages(m_main, WM_CHAR).size(), 1u);
}

TEST_F(EditFocusTest, CaretBlinksEvery500Milliseconds) {
    EXPECT_EQ(GetCaretBlinkTime(), 500u);
}

} // namespace
