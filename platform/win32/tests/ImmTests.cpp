/*
 * Drives the input-method side of the layer with injected compositions and commits and compares
 * the messages that reach the windows. The first fixture pumps the queue and filters the recording
 * log down to composition and character messages, so a test reads as an expected list of Seen
 * values. The second sends the same input to stock edit windows and checks the text they end up
 * with. Input goes to the focused window, which is why both fixtures set the focus first, and the
 * conversion mode of that window's context decides whether Hangul gets through.
 */
#include <ostream>
#include <string>
#include <vector>

#include "platform/win32/Imm.h"
#include "platform/win32/detail/ImeComposition.h"
#include "platform/win32/detail/SdlVideo.h"
#include "platform/win32/tests/Win32TestSupport.h"

namespace {

using namespace win32test;

// UTF-8 texts of the tests and their code page 949 characters.
constexpr const char* kJamoG = "\xE3\x84\xB1";   // U+3131, 0xA4 0xA1
// Three bytes in UTF-8 but two in code page 949, so one committed syllable is expected as two
// WM_CHAR messages.
constexpr const char* kGa = "\xEA\xB0\x80";      // U+AC00, 0xB0 0xA1
constexpr const char* kGak = "\xEA\xB0\x81";     // U+AC01, 0xB0 0xA2
// The hex escape ends at the z only because z is no hex digit; a letter from a to f there would be
// read as part of the escape.
constexpr const char* kMixed = "a\xEA\xB0\x80z"; // "a", U+AC00, "z"

// One input-method or character message a window got.
struct Seen {
    UINT Message;
    WPARAM WParam;
    LPARAM LParam;

    // Lets EXPECT_EQ compare whole vectors of Seen, so order, count and all parameters must match.
    bool operator==(const Seen& other) const {
        return Message == other.Message && WParam == other.WParam && LParam == other.LParam;
    }
};

// GoogleTest uses this to print a mismatch; hex makes the values look like the constants in the
// expectations.
std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    return out << "{" << std::hex << seen.Message << ", " << seen.WParam << ", " << seen.LParam
               << "}";
}

const Seen kStart{WM_IME_STARTCOMPOSITION, 0, 0};
const Seen kEnd{WM_IME_ENDCOMPOSITION, 0, 0};

// The whole character travels in wParam with the lead byte high: 0xB0 0xA1 becomes 0xB0A1. The
// flag in lParam tells a text still being composed from a finished one.
Seen Composing(WPARAM character) {
    return {WM_IME_COMPOSITION, character, GCS_COMPSTR};
}

Seen Result(WPARAM character) {
    return {WM_IME_COMPOSITION, character, GCS_RESULTSTR};
}

// A double-byte character takes two of these, lead byte first. The lParam of 1 is a repeat count
// of one with no scan code.
Seen Char(BYTE byte) {
    return {WM_CHAR, byte, 1};
}

class ImmTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        RegisterRecordingClass();
        m_main = CreateMain(800, 600, WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
        m_edit = CreateChild(m_main, 0, 0, 200, 20);
        ASSERT_NE(m_edit, nullptr);
        // Without this the main window would get the input, as the test without a focus shows.
        SetFocus(m_edit);
        // Drops what creating and focusing the windows logged, so the first Pump starts from an
        // empty record.
        Log().clear();
    }

    // Delivers every waiting message as the application's pump does and answers the input
    // method and character messages the window got, in order.
    std::vector<Seen> Pump(HWND window) {
        // The queue is drained for all windows, and only the log is filtered by window. Because
        // the log is then cleared as a whole, messages of another window are lost to later calls:
        // each call reports just what was logged since the last clear.
        MSG msg{};
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        std::vector<Seen> seen;
        for (const Received& received : Log()) {
            if (received.Window == window &&
                (received.Message == WM_IME_STARTCOMPOSITION ||
                 received.Message == WM_IME_COMPOSITION ||
                 received.Message == WM_IME_ENDCOMPOSITION || received.Message == WM_CHAR)) {
                seen.push_back({received.Message, received.WParam, received.LParam});
            }
        }
        Log().clear();
        return seen;
    }

    // Sets the mode on the window's own context. The ASSERT leaves only this helper when it fails,
    // so the calling test would go on.
    void SetNative(HWND window, bool native) {
        ASSERT_TRUE(ImmSetConversionStatus(ImmGetContext(window),
                                           native ? IME_CMODE_NATIVE : IME_CMODE_ALPHANUMERIC,
                                           IME_SMODE_NONE));
    }

    HWND m_main = nullptr;
    HWND m_edit = nullptr;
};

// The composing text is shown through WM_IME_COMPOSITION alone. The commit then gives the result,
// the end of the composition and only after that the character's two bytes as WM_CHAR.
TEST_F(ImmTest, AHangulCompositionShowsNoCharacterUntilItIsCommitted) {
    EXPECT_TRUE(InjectImeComposition(kJamoG));
    EXPECT_TRUE(InjectImeComposition(kGa));
    EXPECT_FALSE(InjectImeComposition(kGa)); // the same text again changes nothing
    EXPECT_TRUE(InjectImeComposition(kGak));
    EXPECT_EQ(Pump(m_edit),
              (std::vector<Seen>{kStart, Composing(0xA4A1), Composing(0xB0A1), Composing(0xB0A2)}));
    EXPECT_TRUE(Pump(m_main).empty());

    EXPECT_TRUE(InjectImeCommit(kGak));
    EXPECT_EQ(Pump(m_edit), (std::vector<Seen>{Result(0xB0A2), kEnd, Char(0xB0), Char(0xA2)}));
    // The composition is over: an empty text after the commit ends nothing more.
    EXPECT_FALSE(InjectImeComposition(""));
    EXPECT_TRUE(Pump(m_edit).empty());
}

TEST_F(ImmTest, EachStepOfTheInputMethodComesAfterAKeyOfItsOwn) {
    // SDL sends no key for the keys the input method takes; the window gets VK_PROCESSKEY for
    // each, as on Windows, before the step's messages.
    InjectImeComposition(kJamoG);
    InjectImeComposition(kGa);
    InjectImeCommit(kGa);
    // Pumps by hand because the fixture's Pump filters out WM_KEYDOWN, which is what matters here.
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    std::vector<Seen> seen;
    for (const Received& received : Log()) {
        if (received.Window == m_edit &&
            (received.Message == WM_KEYDOWN || received.Message == WM_IME_STARTCOMPOSITION ||
             received.Message == WM_IME_COMPOSITION)) {
            seen.push_back({received.Message, received.WParam, received.LParam});
        }
    }
    // Two composition steps and one commit make three keys. The end and the WM_CHAR messages are
    // left out by the filter above, so the list stops at the result.
    const Seen key{WM_KEYDOWN, VK_PROCESSKEY, 1};
    EXPECT_EQ(seen, (std::vector<Seen>{key, kStart, Composing(0xA4A1), key, Composing(0xB0A1), key,
                                       Result(0xB0A1)}));
}

TEST_F(ImmTest, AnEmptiedCompositionEndsWithoutCharacters) {
    InjectImeComposition(kJamoG);
    // A null text while composing ends the composition: the window gets the end message but
    // neither a result nor a character.
    EXPECT_TRUE(InjectImeComposition(nullptr));
    EXPECT_EQ(Pump(m_edit), (std::vector<Seen>{kStart, Composing(0xA4A1), kEnd}));
    // The next composition starts anew.
    InjectImeComposition(kGa);
    EXPECT_EQ(Pump(m_edit), (std::vector<Seen>{kStart, Composing(0xB0A1)}));
}

TEST_F(ImmTest, CommittedTextFollowsTheConversionMode) {
    struct Case {
        const char* Name;
        bool Native;
        const char* Text;
        std::vector<Seen> Expected;
    };
    // No row composes first, so only WM_CHAR is expected. In alphanumeric mode the ASCII part of a
    // text survives and the syllable is dropped: "a", U+AC00, "z" gives 'a' and 'z'. A character
    // that code page 949 lacks gives nothing even in native mode.
    const Case cases[] = {
        {"native syllable", true, kGa, {Char(0xB0), Char(0xA1)}},
        {"native ASCII", true, "ok", {Char('o'), Char('k')}},
        {"native mixed", true, kMixed, {Char('a'), Char(0xB0), Char(0xA1), Char('z')}},
        {"alphanumeric syllable", false, kGa, {}},
        {"alphanumeric ASCII", false, "ok", {Char('o'), Char('k')}},
        {"alphanumeric mixed", false, kMixed, {Char('a'), Char('z')}},
        {"native outside code page 949", true, "\xF0\x9F\x98\x80", {}},
    };
    for (const Case& test : cases) {
        SetNative(m_edit, test.Native);
        // The commit answers true exactly when at least one character results, so the expected
        // return value follows from the expected list.
        EXPECT_EQ(InjectImeCommit(test.Text), !test.Expected.empty()) << test.Name;
        EXPECT_EQ(Pump(m_edit), test.Expected) << test.Name;
    }
}

TEST_F(ImmTest, AlphanumericModeShowsNoCompositionAndDropsItsCommit) {
    SetNative(m_edit, false);
    EXPECT_FALSE(InjectImeComposition(kJamoG));
    EXPECT_FALSE(InjectImeComposition(kGa));
    EXPECT_FALSE(InjectImeCommit(kGa));
    // Nothing was ever shown, so the empty text has no composition to end and answers false as
    // well.
    EXPECT_FALSE(InjectImeComposition(""));
    EXPECT_TRUE(Pump(m_edit).empty());
    EXPECT_TRUE(Pump(m_main).empty());
}

TEST_F(ImmTest, SwitchingToAlphanumericEndsACompositionUnderWay) {
    InjectImeComposition(kGa);
    SetNative(m_edit, false);
    // Answers true although kGak never shows up in a message: the window sees the composition of
    // kGa and its end, and the commit that follows is refused.
    EXPECT_TRUE(InjectImeComposition(kGak));
    EXPECT_FALSE(InjectImeCommit(kGak));
    EXPECT_EQ(Pump(m_edit), (std::vector<Seen>{kStart, Composing(0xB0A1), kEnd}));
}

TEST_F(ImmTest, TheModeIsThatOfTheFocusedWindow) {
    const HWND other = CreateChild(m_main, 0, 30, 200, 20);
    // The other window's alphanumeric mode must not touch a commit made while m_edit, still in
    // native mode, has the focus.
    SetNative(other, false);
    InjectImeCommit(kGa);
    EXPECT_EQ(Pump(m_edit), (std::vector<Seen>{Char(0xB0), Char(0xA1)}));
    SetFocus(other);
    // Moving the focus logs messages too; they are removed so that the check below sees just the
    // commit.
    Log().clear();
    EXPECT_FALSE(InjectImeCommit(kGa));
    EXPECT_TRUE(Pump(other).empty());
}

TEST_F(ImmTest, ACompositionStaysWithTheWindowItStartedOn) {
    const HWND other = CreateChild(m_main, 0, 30, 200, 20);
    InjectImeComposition(kGa);
    // The focus moves in the middle of the composition. The later step, the result and the
    // characters must still go to m_edit, the window that got the start message.
    SetFocus(other);
    InjectImeComposition(kGak);
    InjectImeCommit(kGak);
    EXPECT_EQ(Pump(m_edit), (std::vector<Seen>{kStart, Composing(0xB0A1), Composing(0xB0A2),
                                               Result(0xB0A2), kEnd, Char(0xB0), Char(0xA2)}));
    EXPECT_TRUE(Pump(other).empty());
}

TEST_F(ImmTest, WithoutAFocusTheKeyTargetGetsTheComposition) {
    // With no focus at all, the main window takes the full sequence that the edit would have had.
    SetFocus(nullptr);
    Log().clear();
    InjectImeComposition(kGa);
    InjectImeCommit(kGa);
    EXPECT_EQ(Pump(m_main), (std::vector<Seen>{kStart, Composing(0xB0A1), Result(0xB0A1), kEnd,
                                               Char(0xB0), Char(0xA1)}));
}

TEST_F(ImmTest, ACancelDropsTheCompositionAndItsLateCommit) {
    InjectImeComposition(kGa);
    const HIMC context = ImmGetContext(m_edit);
    // The cancel ends the composition on the window with kEnd and no result. Closing the candidate
    // list is accepted too but adds no message.
    EXPECT_TRUE(ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_CANCEL, 0));
    EXPECT_TRUE(ImmNotifyIME(context, NI_CLOSECANDIDATE, 0, 0));
    ImmReleaseContext(m_edit, context);
    EXPECT_EQ(Pump(m_edit), (std::vector<Seen>{kStart, Composing(0xB0A1), kEnd}));
    // SDL's commit of the cancelled text is dropped, once; later text passes.
    EXPECT_FALSE(InjectImeCommit(kGa));
    EXPECT_TRUE(Pump(m_edit).empty());
    // The same text a second time is ordinary input. No composition is under way, so it arrives as
    // plain characters without a result message.
    EXPECT_TRUE(InjectImeCommit(kGa));
    EXPECT_EQ(Pump(m_edit), (std::vector<Seen>{Char(0xB0), Char(0xA1)}));
}

TEST_F(ImmTest, AfterACancelOtherTextAndNewCompositionsPass) {
    const HIMC context = ImmGetContext(m_edit);
    InjectImeComposition(kGa);
    ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_CANCEL, 0);
    // Only a commit of the cancelled text itself is swallowed; "x" differs from it and passes.
    EXPECT_TRUE(InjectImeCommit("x"));
    EXPECT_EQ(Pump(m_edit), (std::vector<Seen>{kStart, Composing(0xB0A1), kEnd, Char('x')}));

    InjectImeComposition(kGa);
    ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_CANCEL, 0);
    InjectImeComposition(kGak); // a new composition: the cancelled text is no longer awaited
    // Commits the very text that was cancelled, which would be dropped if the layer still waited
    // for it. It also shows that the result carries the committed text, 0xB0A1, and not the last
    // composed one, 0xB0A2.
    InjectImeCommit(kGa);
    EXPECT_EQ(Pump(m_edit),
              (std::vector<Seen>{kStart, Composing(0xB0A1), kEnd, kStart, Composing(0xB0A2),
                                 Result(0xB0A1), kEnd, Char(0xB0), Char(0xA1)}));
}

TEST_F(ImmTest, ACancelWithoutACompositionPostsNothing) {
    // The call succeeds, but with nothing cancelled there is no late commit to expect, so the next
    // kGa must pass.
    EXPECT_TRUE(ImmNotifyIME(ImmGetContext(m_edit), NI_COMPOSITIONSTR, CPS_CANCEL, 0));
    EXPECT_TRUE(InjectImeCommit(kGa));
    EXPECT_EQ(Pump(m_edit), (std::vector<Seen>{Char(0xB0), Char(0xA1)}));
}

TEST_F(ImmTest, TheConversionStatusIsKeptPerContext) {
    const HWND other = CreateChild(m_main, 0, 30, 200, 20);
    const HIMC editContext = ImmGetContext(m_edit);
    const HIMC otherContext = ImmGetContext(other);
    // 0xFF differs from every value expected below, so an output that was never written would
    // show.
    DWORD conversion = 0xFF;
    DWORD sentence = 0xFF;
    ASSERT_TRUE(ImmGetConversionStatus(editContext, &conversion, &sentence));
    EXPECT_EQ(conversion, IME_CMODE_NATIVE); // the desktop's input method decides at first
    EXPECT_EQ(sentence, IME_SMODE_NONE);

    // Both modes must read back as they were set, while the other window's context keeps its
    // native mode.
    EXPECT_TRUE(ImmSetConversionStatus(editContext, IME_CMODE_ALPHANUMERIC, 0x0008));
    ASSERT_TRUE(ImmGetConversionStatus(editContext, &conversion, &sentence));
    EXPECT_EQ(conversion, IME_CMODE_ALPHANUMERIC);
    EXPECT_EQ(sentence, 0x0008u);
    ASSERT_TRUE(ImmGetConversionStatus(otherContext, &conversion, nullptr));
    EXPECT_EQ(conversion, IME_CMODE_NATIVE);
    // Either output pointer may be null; the call still succeeds for a valid context.
    EXPECT_TRUE(ImmGetConversionStatus(otherContext, nullptr, nullptr));
    // A context taken again reads the same modes.
    ASSERT_TRUE(ImmGetConversionStatus(ImmGetContext(m_edit), &conversion, nullptr));
    EXPECT_EQ(conversion, IME_CMODE_ALPHANUMERIC);
}

TEST_F(ImmTest, NullAndStaleContextsFail) {
    const HWND gone = CreateChild(m_main, 0, 30, 200, 20);
    // Taken while the window lives and kept past its destruction, so that a handle that was once
    // good can be tried along with null.
    const HIMC stale = ImmGetContext(gone);
    ASSERT_NE(stale, nullptr);
    DestroyWindow(gone);
    EXPECT_EQ(ImmGetContext(nullptr), nullptr);
    EXPECT_EQ(ImmGetContext(gone), nullptr);
    for (const HIMC context : {static_cast<HIMC>(nullptr), stale}) {
        DWORD conversion = 0xFF;
        EXPECT_FALSE(ImmGetConversionStatus(context, &conversion, nullptr));
        // A failing call must leave the caller's variable as it was.
        EXPECT_EQ(conversion, 0xFFu);
        EXPECT_FALSE(ImmSetConversionStatus(context, IME_CMODE_NATIVE, IME_SMODE_NONE));
        EXPECT_FALSE(ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_CANCEL, 0));
    }
    EXPECT_FALSE(ImmReleaseContext(m_edit, nullptr));
    // The context is valid here, so it is the action value that gets refused.
    EXPECT_FALSE(ImmNotifyIME(ImmGetContext(m_edit), 0x0013, 0, 0));
}

TEST_F(ImmTest, InjectedTextIsCutAtACharacterBoundary) {
    std::string text;
    for (int i = 0; i < 11; ++i) {
        text += kGa; // 33 bytes: the event holds 31
    }
    EXPECT_TRUE(InjectImeCommit(text.c_str()));
    const std::vector<Seen> seen = Pump(m_edit);
    // Ten syllables fill 30 of the 31 bytes, and the eleventh would not fit whole, so it is
    // dropped. Ten characters of two bytes each give 20 messages. The ASSERT also keeps back()
    // from running on an empty vector.
    ASSERT_EQ(seen.size(), 20u);
    EXPECT_EQ(seen.back(), Char(0xA1));
}

// The input method's messages and characters reaching stock "edit" windows through the pump.
class ImeEditTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        RegisterRecordingClass();
        m_main = CreateMain(800, 600, WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
        m_edit = CreateEdit();
        ASSERT_NE(m_edit, nullptr);
        SetFocus(m_edit);
    }

    // The edit lies wholly above the parent's client area, from y -2780 to -2720. Its text arrives
    // through the focus, so the position does not matter to these tests.
    HWND CreateEdit() {
        return CreateWindowExA(WS_EX_TRANSPARENT, "edit", "", WS_CHILD | WS_VISIBLE, 0, -2780, 1600,
                               60, m_main, nullptr, GetModuleHandleA(nullptr), nullptr);
    }

    // Collects nothing, unlike the Pump of ImmTest: here the edit's own text is the result to
    // check.
    static void Pump() {
        MSG msg{};
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    // The returned length leaves out the terminator, so at most 63 bytes come back from this
    // buffer.
    static std::string TextOf(HWND edit) {
        char buffer[64] = {};
        const int length = GetWindowTextA(edit, buffer, sizeof(buffer));
        return std::string(buffer, static_cast<std::size_t>(length));
    }

    HWND m_main = nullptr;
    HWND m_edit = nullptr;
};

TEST_F(ImeEditTest, CommittedTextEndsUpInTheEditAsWholeCharacters) {
    struct Case {
        const char* Name;
        DWORD Limit;
        bool Native;
        bool Composed; // through a composition, else with the key SDL sends it for
        std::vector<const char*> Commits;
        std::string Text;
    };
    // Limits count bytes. With a limit of 3, "ab" leaves one byte free, too little for a syllable,
    // yet "c" still fits and gives "abc". In the next row kGa takes two bytes and kGak is refused
    // whole, so no half character is left behind.
    const Case cases[] = {
        {"composed syllable", 10, true, true, {kGa}, "\xB0\xA1"},
        {"syllable with its key", 10, true, false, {kGa}, "\xB0\xA1"},
        {"mixed text", 10, true, false, {kMixed}, "a\xB0\xA1z"},
        {"a lead at the limit is refused, the text after it goes in",
         3,
         true,
         true,
         {"ab", kGa, "c"},
         "abc"},
        {"the limit keeps whole characters", 3, true, true, {kGa, kGak}, "\xB0\xA1"},
        {"alphanumeric drops the syllable", 10, false, true, {kGa, "x"}, "x"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        // The rows share one edit, so text, limit and mode are set afresh for each.
        SendMessageA(m_edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
        SendMessageA(m_edit, EM_LIMITTEXT, test.Limit, 0);
        ASSERT_TRUE(ImmSetConversionStatus(ImmGetContext(m_edit),
                                           test.Native ? IME_CMODE_NATIVE : IME_CMODE_ALPHANUMERIC,
                                           IME_SMODE_NONE));
        for (const char* commit : test.Commits) {
            if (test.Composed) {
                InjectImeComposition(commit);
                // Pumped between composing and committing, so the edit handles the composition
                // before the commit is injected.
                Pump();
                InjectImeCommit(commit);
            } else {
                // The text event comes while its key is down and nothing is pumped in between, so
                // the characters must come out right even with the key-up queued.
                win32detail::TranslateSdlEvent(KeyEvent(SDL_SCANCODE_R, true));
                win32detail::TranslateSdlEvent(TextEvent(commit));
                win32detail::TranslateSdlEvent(KeyEvent(SDL_SCANCODE_R, false));
            }
            Pump();
        }
        EXPECT_EQ(TextOf(m_edit), test.Text);
    }
}

TEST_F(ImeEditTest, ACompositionWhoseWindowGoesAwayLeavesTheNextToTheFocus) {
    const HWND other = CreateEdit();
    InjectImeComposition(kGa);
    Pump();
    // The focus moves on: the composition under way stays with its edit.
    SetFocus(other);
    InjectImeCommit(kGa);
    Pump();
    EXPECT_EQ(TextOf(m_edit), "\xB0\xA1");
    EXPECT_EQ(TextOf(other), "");

    SetFocus(m_edit);
    InjectImeComposition(kGak);
    // Destroys the window while its composition is still open. The layer must forget it, or the
    // next composition would go to a window that no longer exists.
    DestroyWindow(m_edit);
    SetFocus(other);
    EXPECT_EQ(win32detail::ComposingWindow(), nullptr);
    InjectImeComposition(kGa);
    InjectImeCommit(kGa);
    Pump();
    EXPECT_EQ(TextOf(other), "\xB0\xA1");
}

} // namespace
