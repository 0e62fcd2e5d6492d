/*
 * Runs sequences of keys, characters, pastes and selections against the "edit" control and
 * compares its text, selection and caret with expected values. Most sequences are rows of a table:
 * small builder functions make the steps, and the fixture turns each step into window messages,
 * pumps them and reads the result back. The remaining tests cover what a row cannot express, such
 * as replaced text, changed limits, very long text and a clipboard that is in use. The clipboard
 * and the key state are shared by all controls, so they are put back to a known state between
 * tests, cases or key presses.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/Clipboard.h"
#include "platform/win32/ClipboardTesting.h"
#include "platform/win32/detail/Controls.h"
#include "platform/win32/detail/EditControl.h"
#include "platform/win32/detail/SdlVideo.h"
#include "platform/win32/tests/Win32TestSupport.h"

namespace {

using namespace win32test;

// "가", "나" in code page 949.
#define GA "\xB0\xA1"
#define NA "\xB3\xAA"

// One step of a sequence: a key pressed and released (with Shift, Ctrl or Alt held), bytes
// typed as WM_CHAR, clipboard text pasted with Ctrl+V, or an EM_SETSEL.
struct Step {
    // Decides which fields count: Key reads VirtualKey and the three modifiers, Type and Paste
    // read Bytes, and Select reads From and To. The other fields keep their defaults and are
    // ignored.
    enum Kind { Key, Type, Paste, Select } What = Key;
    int VirtualKey = 0;
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
    std::string Bytes;
    // Signed, because -1 has a meaning at either end: Sel(2, -1) selects up to the end of the
    // text, and Sel(-1, 0) drops the selection.
    long From = 0;
    long To = 0;
};

Step KeyStep(int vk, bool shift, bool ctrl, bool alt) {
    Step step;
    step.What = Step::Key;
    step.VirtualKey = vk;
    step.Shift = shift;
    step.Ctrl = ctrl;
    step.Alt = alt;
    return step;
}
Step K(int vk) {
    return KeyStep(vk, false, false, false);
}
Step S(int vk) {
    return KeyStep(vk, true, false, false);
}
Step C(int vk) {
    return KeyStep(vk, false, true, false);
}
Step CS(int vk) {
    return KeyStep(vk, true, true, false);
}
Step A(int vk) {
    return KeyStep(vk, false, false, true);
}
// The bytes need not form whole characters. T("\xB0") leaves a lead byte waiting in the control,
// which is how the table tests what a following move does to it.
Step T(std::string bytes) {
    Step step;
    step.What = Step::Type;
    step.Bytes = std::move(bytes);
    return step;
}
Step P(std::string bytes) {
    Step step;
    step.What = Step::Paste;
    step.Bytes = std::move(bytes);
    return step;
}
Step Sel(long from, long to) {
    Step step;
    step.What = Step::Select;
    step.From = from;
    step.To = to;
    return step;
}

// One table row: how the control is created, the steps to run, and the state expected after the
// last step. Offsets count bytes, not characters, so "a" GA "b" ends at 4. SelStart is never above
// SelEnd; Caret tells which end moves. Shift+Left after typing "a" GA gives 1 and 3 with the caret
// at 1.
struct EditCase {
    const char* Name;
    DWORD Style;
    DWORD Limit;
    std::vector<Step> Steps;
    std::string Text;
    DWORD SelStart;
    DWORD SelEnd;
    std::size_t Caret;
};

EditCase E(const char* name, DWORD style, DWORD limit, std::vector<Step> steps, std::string text,
           DWORD selStart, DWORD selEnd, std::size_t caret) {
    return {name, style, limit, std::move(steps), std::move(text), selStart, selEnd, caret};
}

constexpr DWORD kMulti = ES_MULTILINE | ES_WANTRETURN;

// GA and NA stay separate literals because in "\xB0\xA1b" the b would be read as another hex
// digit. Two rows traced: in "one two  three" the words start at 0, 4 and 9, so from the end at 14
// Ctrl+Left goes to 9 and then 4, and Ctrl+Right returns to 9. With limit 3 and the "c" of "abc"
// selected, typing GA would give 3 - 1 + 2 = 4 bytes, so it is refused and the selection 2 to 3
// stays.
const EditCase kCases[] = {
    E("ascii typing", 0, 10, {T("abc")}, "abc", 3, 3, 3),
    E("ascii stops at the limit", 0, 3, {T("abcd")}, "abc", 3, 3, 3),
    E("double-byte is one caret step", 0, 10, {T("a" GA "b"), K(VK_LEFT), K(VK_LEFT)}, "a" GA "b",
      1, 1, 1),
    E("double-byte whose trail passes the limit is refused", 0, 3, {T("ab" GA), T("c")}, "abc", 3,
      3, 3),
    E("double-byte fills the limit exactly", 0, 4, {T("ab" GA)}, "ab" GA, 4, 4, 4),
    E("a lead without a trail byte is dropped", 0, 10, {T("\xB0\x31")}, "1", 1, 1, 1),
    E("a move drops a waiting lead", 0, 10, {T("\xB0"), K(VK_LEFT), T("\xA1")}, "", 0, 0, 0),
    E("backspace removes a double-byte whole", 0, 10, {T("a" GA), K(VK_BACK)}, "a", 1, 1, 1),
    E("delete removes a double-byte whole", 0, 10, {T(GA "a"), K(VK_HOME), K(VK_DELETE)}, "a", 0, 0,
      0),
    E("backspace at the start does nothing", 0, 10, {T("a"), K(VK_HOME), K(VK_BACK)}, "a", 0, 0, 0),
    E("delete at the end does nothing", 0, 10, {T("a"), K(VK_DELETE)}, "a", 1, 1, 1),
    E("typing replaces the selection", 0, 10, {T("hello"), S(VK_LEFT), S(VK_LEFT), T("p")}, "help",
      4, 4, 4),
    E("shift+left selects double-byte whole", 0, 10, {T("a" GA), S(VK_LEFT)}, "a" GA, 1, 3, 1),
    E("shift+home selects to the start", 0, 10, {T("abc"), S(VK_HOME)}, "abc", 0, 3, 0),
    E("shift+end selects to the end", 0, 10, {T("abc"), K(VK_HOME), K(VK_RIGHT), S(VK_END)}, "abc",
      1, 3, 3),
    E("left collapses a selection to its start", 0, 10,
      {T("abc"), S(VK_LEFT), S(VK_LEFT), K(VK_LEFT)}, "abc", 1, 1, 1),
    E("right collapses a selection to its end", 0, 10, {T("abc"), S(VK_HOME), K(VK_RIGHT)}, "abc",
      3, 3, 3),
    E("backspace removes the selection", 0, 10, {T("abcd"), S(VK_LEFT), S(VK_LEFT), K(VK_BACK)},
      "ab", 2, 2, 2),
    E("ctrl+left and ctrl+right move by words", 0, 20,
      {T("one two  three"), C(VK_LEFT), C(VK_LEFT), C(VK_RIGHT)}, "one two  three", 9, 9, 9),
    E("ctrl+left stops at the start", 0, 20, {T("  one"), C(VK_LEFT), C(VK_LEFT)}, "  one", 0, 0,
      0),
    E("ctrl+shift+left selects a word", 0, 20, {T("one " GA NA), CS(VK_LEFT)}, "one " GA NA, 4, 8,
      4),
    E("ctrl+a selects everything", 0, 10, {T("abc"), C('A'), T("x")}, "x", 1, 1, 1),
    E("copy and paste", 0, 10, {T("abc"), C('A'), C('C'), K(VK_END), C('V')}, "abcabc", 6, 6, 6),
    E("cut and paste", 0, 10, {T("abc"), S(VK_LEFT), C('X'), K(VK_HOME), C('V')}, "cab", 1, 1, 1),
    E("paste replaces the selection", 0, 10, {T("abc"), C('A'), P(GA)}, GA, 2, 2, 2),
    E("paste is cut at the limit on a character boundary", 0, 4, {T("a"), P("b" GA NA)}, "ab" GA, 4,
      4, 4),
    E("paste of a double-byte that does not fit does nothing", 0, 2, {T("a"), P(GA)}, "a", 1, 1, 1),
    E("paste into a single line stops at its line break", 0, 20, {P("one\r\ntwo")}, "one", 3, 3, 3),
    E("paste into a multi-line box keeps its lines", kMulti, 20, {P("one\r\ntwo")}, "one\r\ntwo", 8,
      8, 8),
    E("paste of nothing does nothing", 0, 10, {T("ab"), P("")}, "ab", 2, 2, 2),
    E("number box takes digits only", ES_NUMBER, 10, {T("1a2" GA "3")}, "123", 3, 3, 3),
    E("number box refuses a paste with a letter", ES_NUMBER, 10, {P("12a"), T("4"), P("56")}, "456",
      3, 3, 3),
    E("password box gives nothing to copy", ES_PASSWORD, 10,
      {T("pw"), C('A'), C('C'), K(VK_END), C('V')}, "pw", 2, 2, 2),
    E("password box does not cut", ES_PASSWORD, 10, {T("pw"), C('A'), C('X')}, "pw", 0, 2, 2),
    E("centred box edits as a plain one", ES_CENTER, 10, {T("ab"), K(VK_LEFT), T("c")}, "acb", 2, 2,
      2),
    E("undo takes back a typing run", 0, 10, {T("abc"), C('Z')}, "", 0, 0, 0),
    E("undo twice redoes", 0, 10, {T("abc"), C('Z'), C('Z')}, "abc", 3, 3, 3),
    E("undo takes back the typing after a move", 0, 10, {T("ab"), K(VK_LEFT), T("x"), C('Z')}, "ab",
      1, 1, 1),
    E("undo takes back a paste", 0, 10, {T("a"), P("bc"), C('Z')}, "a", 1, 1, 1),
    E("undo takes back a backspace run", 0, 10, {T("abcd"), K(VK_BACK), K(VK_BACK), C('Z')}, "abcd",
      4, 4, 4),
    E("undo takes back a cut", 0, 10, {T("abc"), C('A'), C('X'), C('Z')}, "abc", 0, 3, 3),
    E("alt+backspace undoes", 0, 10, {T("ab"), A(VK_BACK)}, "", 0, 0, 0),
    E("enter in a single line inserts nothing", 0, 10, {T("ab"), K(VK_RETURN)}, "ab", 2, 2, 2),
    E("enter in a multi-line box inserts CR LF", kMulti, 10, {T("ab"), K(VK_RETURN), T("c")},
      "ab\r\nc", 5, 5, 5),
    E("enter in a multi-line box without ES_WANTRETURN inserts CR LF too", ES_MULTILINE, 10,
      {T("a"), K(VK_RETURN)}, "a\r\n", 3, 3, 3),
    E("enter that passes the limit inserts nothing", kMulti, 3, {T("ab"), K(VK_RETURN)}, "ab", 2, 2,
      2),
    E("backspace removes CR LF whole", kMulti, 10, {T("ab"), K(VK_RETURN), K(VK_BACK)}, "ab", 2, 2,
      2),
    E("left steps over CR LF", kMulti, 10, {T("a"), K(VK_RETURN), K(VK_LEFT)}, "a\r\n", 1, 1, 1),
    E("up keeps the column", kMulti, 20, {T("abcd"), K(VK_RETURN), T("xy"), K(VK_UP)}, "abcd\r\nxy",
      2, 2, 2),
    E("down stops at a shorter line's end", kMulti, 20,
      {T("abcd"), K(VK_RETURN), T("xy"), K(VK_UP), K(VK_END), K(VK_DOWN)}, "abcd\r\nxy", 8, 8, 8),
    E("up on the first line stays", kMulti, 20, {T("ab"), K(VK_UP)}, "ab", 2, 2, 2),
    E("shift+up selects", kMulti, 20, {T("ab"), K(VK_RETURN), T("cd"), S(VK_UP)}, "ab\r\ncd", 2, 6,
      2),
    E("home and end keep to the line", kMulti, 20, {T("ab"), K(VK_RETURN), T("cd"), K(VK_HOME)},
      "ab\r\ncd", 4, 4, 4),
    E("ctrl+home goes to the text's start", kMulti, 20,
      {T("ab"), K(VK_RETURN), T("cd"), C(VK_HOME)}, "ab\r\ncd", 0, 0, 0),
    E("up and down do nothing in a single line", 0, 10, {T("ab"), K(VK_UP), K(VK_HOME), K(VK_DOWN)},
      "ab", 0, 0, 0),
    E("tab inserts only in a multi-line box", kMulti, 10, {T("a"), K(VK_TAB)}, "a\t", 2, 2, 2),
    E("tab and escape insert nothing in a single line", 0, 10, {T("a"), K(VK_TAB), K(VK_ESCAPE)},
      "a", 1, 1, 1),
    E("ctrl+backspace inserts nothing", 0, 10, {T("ab"), C(VK_BACK)}, "ab", 2, 2, 2),
    E("control bytes, 0x80 and 0xFF are not inserted", 0, 10, {T("\x02\x7F\x80\xFF\x61")}, "a", 1,
      1, 1),
    E("a double-byte in place of a selection at the limit is refused", 0, 3,
      {T("abc"), S(VK_LEFT), T(GA)}, "abc", 2, 3, 2),
    E("setsel inside a double-byte starts at its lead", 0, 10, {T("a" GA "b"), Sel(2, -1)},
      "a" GA "b", 1, 4, 4),
    E("setsel with start -1 keeps the caret", 0, 10, {T("abc"), Sel(0, 1), Sel(-1, 0)}, "abc", 1, 1,
      1),
    E("setsel anchor after caret", 0, 10, {T("abc"), Sel(3, 1)}, "abc", 1, 3, 1),
};

// Fixture that gives each test a main window to hang edits under and an empty text clipboard. The
// edits never get the focus here: messages go straight to their handles.
class EditControlTest : public LayerTest {
protected:
    void SetUp() override {
        // The base set-up comes first, since the steps below use the layer. A failed ASSERT in
        // SetUp makes gtest skip the test body, so a test can count on m_main being there.
        LayerTest::SetUp();
        RegisterRecordingClass();
        ASSERT_TRUE(win32detail::EnsureVideo());
        ResetClipboardForTesting();
        ASSERT_TRUE(SetClipboardDataForTesting(CF_TEXT, ""));
        m_main = CreateMain(800, 600, WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
        ASSERT_NE(m_main, nullptr);
    }

    void TearDown() override {
        ResetClipboardForTesting();
        LayerTest::TearDown();
    }

    // Needs m_main as the parent, so it works only after SetUp. The position lies far above the
    // client area, which does not matter to tests that talk to the control by messages.
    HWND CreateEdit(DWORD style, const char* text = "") {
        return CreateWindowExA(WS_EX_TRANSPARENT, "edit", text, WS_CHILD | WS_VISIBLE | style, 0,
                               -2780, 1600, 60, m_main, nullptr, GetModuleHandleA(nullptr),
                               nullptr);
    }

    // Takes every waiting message through the application's pump.
    static void Pump() {
        MSG msg{};
        // Runs until the queue is empty, not once per message, because TranslateMessage posts the
        // WM_CHAR of a key-down behind it and that character must be handled too.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    // Presses and releases one key. The key messages do not carry Shift or Ctrl, so the key state
    // has to be set before they are pumped and must hold until the key-down and its character are
    // handled. It is cleared at the end so that the next step starts without modifiers.
    static void Press(HWND edit, const Step& step) {
        SetKeyStateForTesting(VK_SHIFT, step.Shift);
        SetKeyStateForTesting(VK_CONTROL, step.Ctrl);
        SetKeyStateForTesting(VK_MENU, step.Alt);
        const WPARAM key = static_cast<WPARAM>(step.VirtualKey);
        // Bit 29 of a key message's LPARAM says that Alt is held. Such keys also arrive as
        // WM_SYSKEYDOWN and WM_SYSKEYUP, which is the path the Alt+Backspace case takes.
        const LPARAM altBit = step.Alt ? LPARAM{1} << 29 : 0;
        PostMessageA(edit, step.Alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, 1 | altBit);
        Pump();
        // Bits 30 and 31 mark a key that was down and is now released. With a repeat count of 1
        // and no Alt the value is 0xC0000001. The long long constant keeps the shift from
        // overflowing a 32-bit int.
        PostMessageA(edit, step.Alt ? WM_SYSKEYUP : WM_KEYUP, key, 1 | altBit | (3LL << 30));
        Pump();
        SetKeyStateForTesting(VK_SHIFT, false);
        SetKeyStateForTesting(VK_CONTROL, false);
        SetKeyStateForTesting(VK_MENU, false);
    }

    // Carries out one step. The ASSERT in the Paste branch returns from this function only, so
    // after a failure there the calling test still goes on with its next step.
    static void Run(HWND edit, const Step& step) {
        switch (step.What) {
        case Step::Key:
            Press(edit, step);
            break;
        case Step::Type:
            for (const char byte : step.Bytes) {
                // The cast through BYTE stops sign extension: where char is signed, 0xB0 is
                // negative and would otherwise become a huge WPARAM. All bytes are posted before
                // the pump, so a lead byte and its trail arrive one after the other.
                PostMessageA(edit, WM_CHAR, static_cast<BYTE>(byte), 1);
            }
            Pump();
            break;
        case Step::Paste:
            ASSERT_TRUE(SetClipboardDataForTesting(CF_TEXT, step.Bytes));
            // Pastes by Ctrl+V rather than by sending WM_PASTE, so the way from the key to the
            // paste is tested as well. The text stays on the clipboard after the step.
            Press(edit, C('V'));
            break;
        case Step::Select:
            SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(step.From), step.To);
            break;
        }
    }

    // Meant for short texts: the buffer holds 255 bytes and the terminator, and a longer text
    // fails the length comparison because the copy is cut. Tests with large texts ask for the
    // length only.
    static std::string TextOf(HWND edit) {
        char buffer[256] = {};
        const int length = GetWindowTextA(edit, buffer, sizeof(buffer));
        EXPECT_EQ(length, GetWindowTextLengthA(edit));
        return std::string(buffer, static_cast<std::size_t>(length));
    }

    // EM_GETSEL reports the selection in ascending order and cannot tell at which end the caret
    // stands, so the caret is read from the control's model. Without a model the result is the
    // largest size_t, which matches no expected caret and makes the case fail.
    static std::size_t CaretOf(HWND edit) {
        const auto* model = win32detail::ModelOf<win32detail::EditModel>(edit);
        return model != nullptr ? model->Edit.Caret() : ~std::size_t{0};
    }

    // Set by SetUp and used as the parent of each edit the tests create.
    HWND m_main = nullptr;
};

TEST_F(EditControlTest, KeyCharacterAndPasteSequences) {
    for (const EditCase& test : kCases) {
        SCOPED_TRACE(test.Name);
        // Each case gets a new control, so no undo step, waiting lead byte or selection carries
        // over from the case before.
        const HWND edit = CreateEdit(test.Style);
        ASSERT_NE(edit, nullptr);
        SendMessageA(edit, EM_LIMITTEXT, test.Limit, 0);
        // The clipboard outlives the control. Left filled, it would give the password-box copy
        // case something to paste from an earlier row, and its text would no longer be "pw".
        ASSERT_TRUE(SetClipboardDataForTesting(CF_TEXT, ""));
        for (const Step& step : test.Steps) {
            Run(edit, step);
        }
        EXPECT_EQ(TextOf(edit), test.Text);
        // No row expects an offset of 99, so an output the control fails to write shows up as a
        // mismatch.
        DWORD start = 99;
        DWORD end = 99;
        // EM_GETSEL answers in two ways at once, through the pointers and as two packed words; the
        // checks below require both to agree.
        const LRESULT packed = SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                                            reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, test.SelStart);
        EXPECT_EQ(end, test.SelEnd);
        EXPECT_EQ(packed, MAKELRESULT(static_cast<WORD>(start), static_cast<WORD>(end)));
        EXPECT_EQ(CaretOf(edit), test.Caret);
        DestroyWindow(edit);
    }
}

TEST_F(EditControlTest, SetTextIsCutAtTheLimitOnACharacterBoundaryAndForgetsUndo) {
    const HWND edit = CreateEdit(0, "created " GA);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(TextOf(edit), "created " GA) << "the creation title is the first text";
    SendMessageA(edit, EM_LIMITTEXT, 4, 0);
    EXPECT_EQ(TextOf(edit), "crea") << "a lower limit cuts the text";

    // Five leaves room for one more byte after "crea". The typed x gives the control something to
    // undo, without which the later check that undo is forgotten would prove nothing.
    SendMessageA(edit, EM_LIMITTEXT, 5, 0);
    SendMessageA(edit, WM_CHAR, 'x', 1);
    EXPECT_TRUE(SendMessageA(edit, EM_CANUNDO, 0, 0));
    EXPECT_TRUE(SetWindowTextA(edit, "ab" GA NA));
    // "ab" and the first double-byte take 4 of the 5 bytes; the second would end at 6. One byte
    // stays unused rather than holding half a character.
    EXPECT_EQ(TextOf(edit), "ab" GA) << "the second double-byte would pass the limit";
    EXPECT_FALSE(SendMessageA(edit, EM_CANUNDO, 0, 0));
    EXPECT_FALSE(SendMessageA(edit, WM_UNDO, 0, 0));
    EXPECT_EQ(SendMessageA(edit, EM_GETSEL, 0, 0), MAKELRESULT(0, 0)) << "the caret at the start";

    // These 4 bytes fit the limit of 5, so it is the missing trail byte, not the limit, that
    // removes the last one.
    EXPECT_TRUE(SetWindowTextA(edit, "abc\xB0"));
    EXPECT_EQ(TextOf(edit), "abc") << "a trailing lone lead byte is dropped";
    EXPECT_TRUE(SetWindowTextA(edit, nullptr));
    EXPECT_EQ(TextOf(edit), "");

    // GetWindowTextA copies what fits its buffer.
    SetWindowTextA(edit, "abcde");
    // Room for two characters and the terminator; the returned count leaves the terminator out.
    char small[3] = {};
    EXPECT_EQ(GetWindowTextA(edit, small, sizeof(small)), 2);
    EXPECT_STREQ(small, "ab");
}

TEST_F(EditControlTest, LimitStartsAt30000AndZeroMeansTheLargest) {
    const HWND edit = CreateEdit(0);
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 30000);
    SendMessageA(edit, EM_LIMITTEXT, 0, 0);
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
    // EM_SETLIMITTEXT and EM_LIMITTEXT are two names for the same message in the Windows headers.
    SendMessageA(edit, EM_SETLIMITTEXT, 12, 0);
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 12);
}

TEST_F(EditControlTest, LoweringTheLimitForgetsAnUndoTextThatNoLongerFits) {
    const HWND edit = CreateEdit(0);
    SetWindowTextA(edit, "abcdef");
    SendMessageA(edit, EM_SETSEL, 0, -1);
    // The whole text is selected, so the x replaces it and the undo text becomes the six bytes
    // "abcdef".
    SendMessageA(edit, WM_CHAR, 'x', 1);
    EXPECT_EQ(TextOf(edit), "x");
    // The current text "x" fits the new limit and stays, but undoing would bring back 6 bytes
    // where 3 are allowed, so the undo is dropped and EM_UNDO answers FALSE.
    SendMessageA(edit, EM_LIMITTEXT, 3, 0);
    EXPECT_FALSE(SendMessageA(edit, EM_UNDO, 0, 0));
    EXPECT_EQ(TextOf(edit), "x");
}

TEST_F(EditControlTest, SelectionPastAWordAnswersMinusOne) {
    const HWND edit = CreateEdit(0);
    // Zero lifts the limit from its starting 30000, which would otherwise cut the 70000 bytes set
    // below.
    SendMessageA(edit, EM_LIMITTEXT, 0, 0);
    const std::string big(70000, 'a');
    SetWindowTextA(edit, big.c_str());
    SendMessageA(edit, EM_SETSEL, 5, -1);
    DWORD start = 0;
    DWORD end = 0;
    // The packed answer has 16 bits for each end. 70000 is above 65535 and does not fit, so the
    // return value is -1, while the two pointers still receive the full offsets.
    EXPECT_EQ(SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                           reinterpret_cast<LPARAM>(&end)),
              -1);
    EXPECT_EQ(start, 5u);
    EXPECT_EQ(end, 70000u);
}

TEST_F(EditControlTest, FontIsKeptAndCursorIsTheClassCursor) {
    const HWND edit = CreateEdit(0);
    // Its address serves as a distinct handle value; the test only checks that the control hands
    // the same value back.
    int font = 0;
    EXPECT_EQ(SendMessageA(edit, WM_GETFONT, 0, 0), 0);
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(&font), TRUE);
    EXPECT_EQ(SendMessageA(edit, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(&font));

    // Clears the cursor first, so the I-beam found afterwards must have been set by WM_SETCURSOR.
    SetCursor(nullptr);
    EXPECT_EQ(SendMessageA(edit, WM_SETCURSOR, reinterpret_cast<WPARAM>(edit),
                           MAKELPARAM(HTCLIENT, static_cast<WORD>(WM_MOUSEMOVE))),
              TRUE);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_IBEAM));
    // Key-ups do nothing to the text.
    SendMessageA(edit, WM_CHAR, 'a', 1);
    EXPECT_EQ(SendMessageA(edit, WM_KEYUP, 'A', 0xC0000001), 0);
    EXPECT_EQ(TextOf(edit), "a");
}

// A box of the largest limit whose whole text is copied and pasted twice, round after round:
// the clipboard never passes its bound, so the rounds cannot double the text (and what each
// copy and paste costs) without end, and a cut of what cannot be copied keeps the text.
TEST_F(EditControlTest, CopyingAndPastingAgainAndAgainStaysWithinTheClipboardsBound) {
    const HWND edit = CreateEdit(0);
    SendMessageA(edit, EM_LIMITTEXT, 0, 0);
    SetWindowTextA(edit, std::string(1000, 'a').c_str());
    // Returns the length of the clipboard's text, or 0 when there is none. It measures while the
    // memory is locked and closes the clipboard before returning, because an open clipboard would
    // make the control's next copy fail.
    const auto fnClipboardSize = [] {
        EXPECT_TRUE(OpenClipboard(nullptr));
        const char* pcText = static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT)));
        const std::size_t uiSize = pcText != nullptr ? std::strlen(pcText) : 0;
        GlobalUnlock(GetClipboardData(CF_TEXT));
        EXPECT_TRUE(CloseClipboard());
        return uiSize;
    };
    std::size_t uiCopied = 0;
    for (int i = 0; i < 12; i++) {
        const auto uiBefore = static_cast<std::size_t>(GetWindowTextLengthA(edit));
        Press(edit, C('A'));
        Press(edit, C('C'));
        const std::size_t uiClipboard = fnClipboardSize();
        EXPECT_LE(uiClipboard, kClipboardTextLimit);
        // A text within the bound is copied whole. A longer one is not copied even in part, so the
        // clipboard keeps what the last successful copy left.
        EXPECT_EQ(uiClipboard, uiBefore <= kClipboardTextLimit ? uiBefore : uiCopied);
        uiCopied = uiClipboard;
        Press(edit, C('V'));
        Press(edit, C('V'));
        // After Ctrl+A the first paste replaces the whole text and the second adds to it. From
        // 1000 bytes the first round gives 2000 and the next 4000; once a copy is refused, the
        // length stays at twice the last copied size.
        EXPECT_EQ(static_cast<std::size_t>(GetWindowTextLengthA(edit)), 2 * uiCopied);
    }
    // The text stays whole when it is too long to be cut to the clipboard.
    const int iLength = GetWindowTextLengthA(edit);
    // Makes sure the rounds really passed the bound; otherwise the cut below would succeed and
    // test something else.
    ASSERT_GT(static_cast<std::size_t>(iLength), kClipboardTextLimit);
    Press(edit, C('A'));
    Press(edit, C('X'));
    EXPECT_EQ(GetWindowTextLengthA(edit), iLength);
    EXPECT_EQ(fnClipboardSize(), uiCopied);
}

TEST_F(EditControlTest, CopyAndCutNeedTheClipboardFree) {
    const HWND edit = CreateEdit(0);
    SetWindowTextA(edit, "abc");
    SendMessageA(edit, EM_SETSEL, 0, -1);
    // The test itself holds the clipboard open here, so the control can neither copy to it nor
    // paste from it.
    ASSERT_TRUE(OpenClipboard(nullptr));
    SendMessageA(edit, WM_CUT, 0, 0);
    EXPECT_EQ(TextOf(edit), "abc") << "nothing is cut that cannot be copied";
    SendMessageA(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(edit), "abc");
    ASSERT_TRUE(CloseClipboard());
    // Works without selecting again, because the refused cut and paste left the whole text
    // selected.
    SendMessageA(edit, WM_CUT, 0, 0);
    EXPECT_EQ(TextOf(edit), "");
    SendMessageA(edit, WM_PASTE, 0, 0);
    SendMessageA(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(edit), "abcabc");
}

} // namespace
