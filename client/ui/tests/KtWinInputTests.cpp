/*
 * Tests the input box, which joins a Win32 edit window, holding the real text, selection and
 * keyboard focus, with a mirror text and a caret drawn in the scene. Text, keys and clicks reach
 * the edit window, and its state comes back to the mirror through the edit control and to the
 * caret through the window manager's Update, so the tests call Update before they read the caret.
 * Two records of focus have to agree: the Win32 focus and the one focused box known to the UI. The
 * clock g_dNow is shared and set by hand, which makes blinking exact.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/services/Fonts.h"
#include "client/services/KtSlotFont.h"
#include "client/ui/KtCaretTextNode.h"
#include "client/ui/KtEditCtrl.h"
#include "client/ui/KtWinEditText.h"
#include "client/ui/KtWinInput.h"
#include "client/ui/KtWinInputFocus.h"
#include "client/ui/tests/InputTestSupport.h"
#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"
#include "platform/win32/Imm.h"
#include "platform/win32/WinEdit.h"
#include "platform/win32/WinInput.h"
#include "platform/win32/WinMessages.h"
#include "platform/win32/WinWindow.h"

namespace {

using inputtest::g_dNow;
using inputtest::InputBoxTest;
using testwindows::Calls;
using testwindows::CallsNamed;

// CaretShown
//   Whether the box's caret is drawn.
bool CaretShown(const KtWinInput* pkBox) {
    // Culling hides the caret without detaching it, so it stays a child of the box in either
    // state.
    return !pkBox->GetCaret()->GetAppCulled();
}

// CaretX / CaretY
//   Where the box placed its caret.
float CaretX(const KtWinInput* pkBox) {
    // The translation is relative to the box, the caret's parent, so 0 is the box's left edge and
    // a negative y lies above its top.
    return pkBox->GetCaret()->GetTranslate().x;
}
float CaretY(const KtWinInput* pkBox) {
    return pkBox->GetCaret()->GetTranslate().y;
}

// Selection
//   The edit window's selection start and end.
std::pair<DWORD, DWORD> Selection(HWND hEdit) {
    DWORD dwStart = 0;
    DWORD dwEnd = 0;
    // The positions are fetched through pointers because the message's return value packs both
    // into 16 bits each. Equal start and end mean a bare caret with nothing selected.
    SendMessageA(hEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart),
                 reinterpret_cast<LPARAM>(&dwEnd));
    return {dwStart, dwEnd};
}

TEST_F(InputBoxTest, TheCaretBlinksAtTheSystemTimeAndShowsRightAfterSetFocus) {
    KtWin* pkDialog = Shown(0, 0, 300, 100);
    KtWinInput* pkBox = Box(pkDialog);
    ASSERT_NE(pkBox, nullptr);
    EXPECT_EQ(KtWinInput::GetCaretBlinkMs(), 500u);
    // Without the focus the caret stays hidden.
    Manager().Update(Now());
    EXPECT_FALSE(CaretShown(pkBox));

    pkBox->SetFocus();
    EXPECT_TRUE(pkBox->HasFocus());
    struct Step {
        double m_dTime;
        bool m_bShown;
    };
    // The phase lasts 0.5 seconds and each boundary belongs to the new one: 10.499 is still shown,
    // 10.5 is hidden and 11.0 is shown again.
    const Step akSteps[] = {{10.0, true},  {10.499, true}, {10.5, false},
                            {10.9, false}, {11.0, true},   {11.5, false}};
    for (const Step& kStep : akSteps) {
        g_dNow = kStep.m_dTime;
        Manager().Update(Now());
        EXPECT_EQ(CaretShown(pkBox), kStep.m_bShown) << kStep.m_dTime;
    }
    // Taking the focus again shows the caret at the next frame, whatever its phase was.
    g_dNow = 11.6;
    // At 11.6 the caret is in the hidden phase that began at 11.5, so only a restart of the blink
    // by SetFocus can make it visible.
    pkBox->SetFocus();
    Manager().Update(Now());
    EXPECT_TRUE(CaretShown(pkBox));
    // A box that lost the focus hides its caret.
    pkBox->KillFocus(true);
    Manager().Update(Now());
    EXPECT_FALSE(CaretShown(pkBox));
}

TEST_F(InputBoxTest, TheCaretStandsBehindTheTextUpToTheCaretIndex) {
    KtWin* pkDialog = Shown(0, 0, 300, 100);
    struct Case {
        DWORD m_dwStyle;
        const char* m_pcText;
        std::uint32_t m_uiWidth;
        float m_fX;
    };
    // Box font: blank 4, ASCII 8, 'W' 12, Hangul 16 wide.
    const Case akCases[] = {
        {KtWinInput::kStylePlain, "", 120, 0.0f},
        {KtWinInput::kStylePlain, "ab", 120, 16.0f},
        {KtWinInput::kStylePlain, "WW", 120, 24.0f},
        {KtWinInput::kStylePlain, "a b", 120, 20.0f},
        {KtWinInput::kStylePlain, "\xB0\xA1", 120, 16.0f},
        // A password box measures a star (8) for every byte, not the letters.
        {KtWinInput::kStylePassword, "WW", 120, 16.0f},
        {KtWinInput::kStylePassword, "\xB0\xA1", 120, 16.0f},
        // A caret beyond the box's width stands at width - 1.
        {KtWinInput::kStylePlain, "WWWWWW", 40, 39.0f},
        {KtWinInput::kStylePassword, "abcdef", 40, 39.0f},
        {KtWinInput::kStylePlain, "abcde", 40, 39.0f},
    };
    for (const Case& kCase : akCases) {
        KtWinInput* pkBox = Box(pkDialog, kCase.m_dwStyle, kCase.m_uiWidth);
        ASSERT_NE(pkBox, nullptr);
        pkBox->SetFocus();
        pkBox->SetTextCaretEnd(kCase.m_pcText);
        // The edit window counts bytes here, so the two-byte Hangul letter puts the caret at index
        // 2.
        EXPECT_EQ(Selection(EditWindow(pkBox)).first, std::strlen(kCase.m_pcText));
        Manager().Update(Now());
        EXPECT_EQ(CaretX(pkBox), kCase.m_fX) << kCase.m_pcText;
        EXPECT_EQ(CaretY(pkBox), -2.0f) << kCase.m_pcText;
        // Each round removes its box, which also gives up the focus, so the next one starts
        // without a focused box.
        Manager().DestroyWindow(pkBox);
    }
}

TEST_F(InputBoxTest, TheCaretFollowsTheSelectionStart) {
    KtWin* pkDialog = Shown(0, 0, 300, 100);
    KtWinInput* pkBox = Box(pkDialog);
    pkBox->SetFocus();
    pkBox->SetTextCaretEnd("abcd");
    // With characters 1 to 3 selected, the caret stands at the start of the selection, behind one
    // letter of width 8, and not at its end.
    SendMessageA(EditWindow(pkBox), EM_SETSEL, 1, 3);
    Manager().Update(Now());
    EXPECT_EQ(CaretX(pkBox), 8.0f);
    // SetText leaves the caret at the start.
    pkBox->SetText("abcd");
    Manager().Update(Now());
    EXPECT_EQ(CaretX(pkBox), 0.0f);
}

TEST_F(InputBoxTest, TheCaretIsAsHighAsABarOfTheFontAndWhite) {
    KtWin* pkDialog = Shown(0, 0, 300, 100);
    KtWinInput* pkBox = Box(pkDialog);
    NiScreenElements* pkCaret = pkBox->GetCaret();
    ASSERT_NE(pkCaret, nullptr);
    EXPECT_EQ(pkCaret->GetParent(), pkBox);
    float fLeft = 0.0f;
    float fTop = 0.0f;
    float fWidth = 0.0f;
    float fHeight = 0.0f;
    auto* pkData = static_cast<NiScreenElementsData*>(pkCaret->GetModelData());
    // The caret is a quad of screen elements, and its size is read from the geometry and not from
    // the window.
    ASSERT_TRUE(pkData->GetRectangle(0, fLeft, fTop, fWidth, fHeight));
    EXPECT_EQ(fWidth, 2.0f);
    EXPECT_EQ(fHeight, 18.0f);
    EXPECT_EQ(CaretY(pkBox), -2.0f);
    // The caret's colour lives in the emittance of its material, the one value SetCaretColor is
    // seen to change.
    auto* pkMaterial = static_cast<NiMaterialProperty*>(pkCaret->GetProperty(NiProperty::MATERIAL));
    ASSERT_NE(pkMaterial, nullptr);
    EXPECT_EQ(pkMaterial->GetEmittance(), NiColor(1.0f, 1.0f, 1.0f));
    const std::uint32_t uiRevision = pkMaterial->GetRevisionID();
    pkBox->SetCaretColor(NiColor(1.0f, 0.5f, 0.0f));
    EXPECT_EQ(pkMaterial->GetEmittance(), NiColor(1.0f, 0.5f, 0.0f));
    // The colour change must raise the revision, as a material edited in place otherwise looks
    // unchanged to code that compares revisions.
    EXPECT_EQ(pkMaterial->GetRevisionID(), uiRevision + 1);
    auto* pkVertexColor =
        static_cast<NiVertexColorProperty*>(pkCaret->GetProperty(NiProperty::VERTEX_COLOR));
    ASSERT_NE(pkVertexColor, nullptr);
    // Ignoring vertex colours and lighting with the emittance alone makes the caret show exactly
    // the material's colour, whatever lights the scene has.
    EXPECT_EQ(pkVertexColor->GetSourceMode(), NiVertexColorProperty::SOURCE_IGNORE);
    EXPECT_EQ(pkVertexColor->GetLightingMode(), NiVertexColorProperty::LIGHTING_E);
}

TEST_F(InputBoxTest, EnterPostsMessage4ToTheParentAndDropsTheFocus) {
    KtWin* pkDialog = Shown(0, 0, 300, 100);
    KtWinInput* pkBox = Box(pkDialog);
    pkBox->SetFocus();
    const HWND hEdit = EditWindow(pkBox);
    ASSERT_EQ(GetFocus(), hEdit);
    // WM_CHAR is the message that inserts the letter; the key messages around it complete a real
    // key press. They carry the virtual key 'A', while the character is 'a'.
    SendMessageA(hEdit, WM_KEYDOWN, 'A', 0);
    SendMessageA(hEdit, WM_CHAR, 'a', 0);
    SendMessageA(hEdit, WM_KEYUP, 'A', 0);
    // The mirror learns of the new text only once the pending messages are delivered.
    Deliver();
    EXPECT_STREQ(pkBox->GetMirrorText()->GetText(), "a");
    // Typing may have recorded calls of its own, so the list is emptied to leave just those caused
    // by Enter.
    Calls().clear();
    PressKey(hEdit, VK_RETURN);
    const std::vector<testwindows::Call> kKeys = CallsNamed("OnEditKey");
    ASSERT_EQ(kKeys.size(), 1u);
    EXPECT_EQ(kKeys[0].m_pkWin, pkDialog);
    EXPECT_EQ(kKeys[0].m_a, 1u);
    // The second argument is the box's address as an integer, which tells the dialog which of its
    // boxes was confirmed.
    EXPECT_EQ(kKeys[0].m_b, reinterpret_cast<std::uintptr_t>(pkBox));
    EXPECT_FALSE(pkBox->HasFocus());
    EXPECT_EQ(GetFocusedInputBox(), nullptr);
    EXPECT_EQ(GetFocus(), m_hMain);
    // Enter ends the input like KillFocus(true): the mirror stays visible. The text is committed
    // and also stays in the box; clearing it is left to others.
    EXPECT_TRUE(pkBox->GetMirrorText()->IsShow());
    EXPECT_STREQ(pkBox->GetCommittedText(), "a");
    EXPECT_STREQ(pkBox->GetText(), "a");
}

TEST_F(InputBoxTest, HidingTheDialogReturnsTheFocusToTheMainWindow) {
    KtWin* pkDialog = Shown(0, 0, 300, 100);
    KtWinInput* pkBox = Box(pkDialog);
    pkBox->SetFocus();
    ASSERT_EQ(GetFocus(), EditWindow(pkBox));
    // Hiding the dialog has to take the focus from a box inside it, or key presses would still go
    // to an edit window the user can no longer see.
    ASSERT_TRUE(Manager().HideWindow(pkDialog));
    EXPECT_EQ(GetFocus(), m_hMain);
    EXPECT_EQ(GetFocusedInputBox(), nullptr);
    EXPECT_TRUE(pkBox->GetMirrorText()->IsShow());
}

TEST_F(InputBoxTest, KillFocusShowsOrHidesTheTextAndChangesNothingOnAnotherBox) {
    KtWin* pkDialog = Shown(0, 0, 300, 100);
    KtWinInput* pkFirst = Box(pkDialog);
    KtWinInput* pkSecond = Box(pkDialog);
    pkFirst->SetFocus();
    // The false argument would hide the text of a focused box. The second box does not have the
    // focus, so its text stays visible and the first keeps the focus.
    pkSecond->KillFocus(false);
    EXPECT_EQ(GetFocusedInputBox(), pkFirst);
    EXPECT_EQ(GetFocus(), EditWindow(pkFirst));
    EXPECT_TRUE(pkSecond->GetMirrorText()->IsShow());
    // On the box that does hold the focus, false hides the mirror text, and the Win32 focus goes
    // to the main window.
    pkFirst->KillFocus(false);
    EXPECT_FALSE(pkFirst->GetMirrorText()->IsShow());
    EXPECT_EQ(GetFocus(), m_hMain);
    // SetFocus shows the text again.
    pkFirst->SetFocus();
    EXPECT_TRUE(pkFirst->GetMirrorText()->IsShow());
}

TEST_F(InputBoxTest, OneBoxAtATimeHoldsTheFocus) {
    KtWin* pkDialog = Shown(0, 0, 300, 100);
    KtWinInput* pkFirst = Box(pkDialog);
    KtWinInput* pkSecond = Box(pkDialog);
    pkFirst->SetFocus();
    Manager().Update(Now());
    EXPECT_TRUE(CaretShown(pkFirst));
    // The first box is not told to give up the focus. Taking it for the second replaces the
    // recorded box, and the next Update hides the first caret.
    pkSecond->SetFocus();
    EXPECT_EQ(GetFocusedInputBox(), pkSecond);
    EXPECT_FALSE(pkFirst->HasFocus());
    EXPECT_TRUE(pkSecond->HasFocus());
    EXPECT_EQ(GetFocus(), EditWindow(pkSecond));
    Manager().Update(Now());
    EXPECT_FALSE(CaretShown(pkFirst));
    EXPECT_TRUE(CaretShown(pkSecond));
    // Without any Win32 focus no box has the focus.
    ::SetFocus(nullptr);
    // The second box is still the one that took the focus last, but HasFocus also needs the Win32
    // focus and so turns false.
    EXPECT_FALSE(pkSecond->HasFocus());
}

TEST_F(InputBoxTest, AClickGivesTheFocusOnlyToAnEditableBoxWithClickToFocus) {
    struct Case {
        bool m_bClickToFocus;
        bool m_bEditable;
        bool m_bFocused;
    };
    // Both flags are needed: clearing either one makes the click fail to focus the box.
    const Case akCases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const Case& kCase : akCases) {
        KtWin* pkDialog = Shown(0, 0, 300, 100);
        KtWinInput* pkBox = Box(pkDialog, KtWinInput::kStylePlain, 120, kCase.m_bClickToFocus);
        ASSERT_NE(pkBox, nullptr);
        pkBox->SetEditable(kCase.m_bEditable);
        EXPECT_EQ(pkBox->IsClickToFocus(), kCase.m_bClickToFocus);
        Click(50, 30);
        // The click reaches the box as a command that waits until messages are delivered.
        Deliver();
        EXPECT_EQ(pkBox->HasFocus(), kCase.m_bFocused) << kCase.m_bClickToFocus;
        EXPECT_EQ(GetFocus() == EditWindow(pkBox), kCase.m_bFocused);
        // A click beside the box does nothing.
        pkBox->KillFocus(true);
        Click(200, 80);
        Deliver();
        EXPECT_FALSE(pkBox->HasFocus());
        // Every case uses the same place on the screen, so the old dialog has to go before the
        // next one receives clicks.
        Manager().DestroyWindow(pkDialog);
    }
}

TEST_F(InputBoxTest, OtherCommandsDoNotFocus) {
    KtWin* pkDialog = Shown(0, 0, 300, 100);
    KtWinInput* pkBox = Box(pkDialog, KtWinInput::kStylePlain, 120, true);
    // The box allows click to focus, so it is the command number 1 alone that keeps it from taking
    // the focus. Command 0 is the one that focuses.
    pkBox->OnCommand(1, 0);
    EXPECT_FALSE(pkBox->HasFocus());
    pkBox->OnCommand(0, 0);
    EXPECT_TRUE(pkBox->HasFocus());
}

TEST_F(InputBoxTest, ANonEditableBoxNeverTakesTheFocus) {
    KtWin* pkDialog = Shown(0, 0, 300, 100);
    KtWinInput* pkBox = Box(pkDialog);
    EXPECT_TRUE(pkBox->IsEditable());
    pkBox->SetFocus();
    // Switching editing off while the box has the focus gives the focus back at once, and SetFocus
    // then has no effect until editing is on again.
    pkBox->SetEditable(false);
    EXPECT_EQ(GetFocusedInputBox(), nullptr);
    EXPECT_EQ(GetFocus(), m_hMain);
    pkBox->SetFocus();
    EXPECT_EQ(GetFocusedInputBox(), nullptr);
    pkBox->SetEditable(true);
    pkBox->SetFocus();
    EXPECT_EQ(GetFocusedInputBox(), pkBox);
}

TEST_F(InputBoxTest, RestoreFocusGivesTheEditWindowTheFocusBack) {
    KtWin* pkDialog = Shown(0, 0, 300, 100);
    KtWinInput* pkBox = Box(pkDialog);
    KtWinInput* pkOther = Box(pkDialog);
    pkBox->SetFocus();
    ::SetFocus(m_hMain);
    // Only the focused box acts.
    pkOther->RestoreFocus();
    EXPECT_EQ(GetFocus(), m_hMain);
    pkBox->RestoreFocus();
    EXPECT_EQ(GetFocus(), EditWindow(pkBox));
    ::SetFocus(m_hMain);
    // The free function reaches the recorded box without the caller knowing which one it is.
    RestoreFocusedInputBox();
    EXPECT_EQ(GetFocus(), EditWindow(pkBox));
    // Without a focused box nothing happens.
    pkBox->KillFocus(true);
    // KillFocus has emptied the record, so there is no box to restore and the main window keeps
    // the focus.
    RestoreFocusedInputBox();
    EXPECT_EQ(GetFocus(), m_hMain);
}

TEST_F(InputBoxTest, TheImeModeIsZeroWithoutAContext) {
    // A box made with new has no edit window and hence no IME context. Reading or setting the mode
    // must then do nothing and report 0.
    NiRefPtr<KtWinInput> spBare = new KtWinInput;
    EXPECT_EQ(spBare->GetImeMode(), 0u);
    spBare->SetImeNativeMode(1);
    EXPECT_EQ(spBare->GetImeMode(), 0u);

    KtWinInput* pkBox = Box(nullptr);
    ASSERT_NE(pkBox, nullptr);
    // This is the Win32 call. It removes the edit window while the box lives on, and the mode must
    // again fall back to 0.
    ASSERT_TRUE(DestroyWindow(EditWindow(pkBox)));
    EXPECT_EQ(pkBox->GetImeMode(), 0u);
}

TEST_F(InputBoxTest, SetImeNativeModeSwitchesTheConversionAndKeepsTheSentenceMode) {
    KtWinInput* pkBox = Box(nullptr);
    ASSERT_NE(pkBox, nullptr);
    const HWND hEdit = EditWindow(pkBox);
    HIMC hContext = ImmGetContext(hEdit);
    ASSERT_NE(hContext, nullptr);
    // Starting in native mode makes the first step, which asks for 0, a real change. The sentence
    // mode gets a value other than zero so that a switch overwriting it with 0 would show.
    ASSERT_TRUE(ImmSetConversionStatus(hContext, IME_CMODE_NATIVE, 0x0008));
    struct Step {
        std::uint32_t m_uiMode;
        std::uint32_t m_uiImeMode;
        DWORD m_dwConversion;
    };
    // Only 1 selects native input; 0 and 2 both select alphanumeric. GetImeMode reports these as 1
    // and 2, never 0 while a context exists. Each step flips the mode, so none can pass on what
    // the last one left.
    const Step akSteps[] = {{0, 2, IME_CMODE_ALPHANUMERIC},
                            {1, 1, IME_CMODE_NATIVE},
                            {2, 2, IME_CMODE_ALPHANUMERIC},
                            {1, 1, IME_CMODE_NATIVE}};
    for (const Step& kStep : akSteps) {
        pkBox->SetImeNativeMode(kStep.m_uiMode);
        EXPECT_EQ(pkBox->GetImeMode(), kStep.m_uiImeMode) << kStep.m_uiMode;
        // Start values that match no expectation reveal an output that was not filled in.
        DWORD dwConversion = 0xFF;
        DWORD dwSentence = 0xFF;
        ASSERT_TRUE(ImmGetConversionStatus(hContext, &dwConversion, &dwSentence));
        EXPECT_EQ(dwConversion, kStep.m_dwConversion);
        EXPECT_EQ(dwSentence, 0x0008u);
    }
    // A context taken with ImmGetContext has to be released for the same window.
    ImmReleaseContext(hEdit, hContext);
}

TEST_F(InputBoxTest, EachStyleMakesItsEditWindowAndMirror) {
    struct Case {
        DWORD m_dwStyle;
        bool m_bPassword;
        bool m_bMultiLine;
    };
    const Case akCases[] = {
        {KtWinInput::kStylePlain, false, false},
        {KtWinInput::kStylePassword, true, false},
        {KtWinInput::kStyleMultiLine, false, true},
        {WS_CHILD | WS_VISIBLE | ES_NUMBER, false, false},
        {WS_CHILD | WS_VISIBLE | ES_CENTER, false, false},
    };
    POINT kOrigin = {0, 0};
    // GetWindowRect answers in screen coordinates, so the main window's client origin is
    // subtracted to compare positions within it.
    ClientToScreen(m_hMain, &kOrigin);
    for (const Case& kCase : akCases) {
        KtWinInput* pkBox = KtWinInput::CreateInputWin(30, 40, 200, 60, nullptr, kCase.m_dwStyle,
                                                       64, 0, false, 0, false);
        ASSERT_NE(pkBox, nullptr);
        EXPECT_EQ(pkBox->GetStyle(), kCase.m_dwStyle);
        EXPECT_EQ(pkBox->GetFont(), m_spFont);
        const HWND hEdit = EditWindow(pkBox);
        ASSERT_NE(hEdit, nullptr);
        EXPECT_EQ(GetParent(hEdit), m_hMain);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hEdit, GWL_STYLE)), kCase.m_dwStyle);
        RECT kRect{};
        ASSERT_TRUE(GetWindowRect(hEdit, &kRect));
        // A multi-line edit window keeps the box's place and size, moved up by 2780: top 40 - 2780
        // = -2740 and bottom 100 - 2780 = -2680. The other styles use x 0 and a width of 1600
        // whatever the box's width, with its height of 60. Either way the window lies far above
        // the client area, and the user sees only the mirror.
        const RECT kExpected =
            kCase.m_bMultiLine ? RECT{30, 40 - 2780, 230, 100 - 2780} : RECT{0, -2780, 1600, -2720};
        EXPECT_EQ(kRect.left - kOrigin.x, kExpected.left);
        EXPECT_EQ(kRect.top - kOrigin.y, kExpected.top);
        EXPECT_EQ(kRect.right - kOrigin.x, kExpected.right);
        EXPECT_EQ(kRect.bottom - kOrigin.y, kExpected.bottom);
        const HFONT hFont = reinterpret_cast<HFONT>(SendMessageA(hEdit, WM_GETFONT, 0, 0));
        // WM_GETFONT returns null for an edit window that was never given a font, so only the
        // multi-line one uses the box's font.
        EXPECT_EQ(hFont, kCase.m_bMultiLine ? m_spFont->GetFont() : nullptr);

        KtWinEditText* pkMirror = pkBox->GetMirrorText();
        ASSERT_NE(pkMirror, nullptr);
        EXPECT_EQ(pkMirror->GetParentWin(), pkBox);
        // The edit control reports to the mirror and not to the box itself.
        EXPECT_EQ(pkBox->GetEditCtrl()->GetOwner(), pkMirror);
        EXPECT_EQ(pkMirror->GetWidth(), 200u);
        EXPECT_EQ(pkMirror->GetHeight(), 60u);
        // A password box is recognised by the class of its mirror, which is KtWinEditBox only for
        // that style.
        EXPECT_EQ(dynamic_cast<KtWinEditBox*>(pkMirror) != nullptr, kCase.m_bPassword);
        EXPECT_EQ(pkMirror->GetTextNode()->GetWrap(), kCase.m_bMultiLine);
        // Not every mirror has to use a caret text node, so the flag is checked only where the
        // cast succeeds.
        if (auto* pkCaretNode = dynamic_cast<KtCaretTextNode*>(pkMirror->GetTextNode())) {
            EXPECT_EQ(pkCaretNode->GetCaretFlag(), !kCase.m_bMultiLine);
        }
        Manager().DestroyWindow(pkBox);
    }
}

TEST_F(InputBoxTest, AMultiLineBoxPlacesItsCaretOnTheLineOfTheCaret) {
    KtWin* pkDialog = Shown(0, 0, 300, 100);
    KtWinInput* pkBox = Box(pkDialog, KtWinInput::kStyleMultiLine, 120);
    const HWND hEdit = EditWindow(pkBox);
    pkBox->SetFocus();
    // End goes to the end of the caret's line in a multi-line box.
    pkBox->SetTextCaretEnd("ab\r\ncd");
    // The first line holds 2 letters, so the caret stops at index 2, before the line break, with x
    // = 2 * 8 = 16.
    EXPECT_EQ(Selection(hEdit).first, 2u);
    Manager().Update(Now());
    EXPECT_EQ(CaretX(pkBox), 16.0f);
    EXPECT_EQ(CaretY(pkBox), -2.0f);
    // Index 6 counts "ab", the two characters of the line break and "cd". The caret is again
    // behind two letters but one line of 16 lower: -2 + 16 = 14.
    SendMessageA(hEdit, EM_SETSEL, 6, 6);
    Manager().Update(Now());
    EXPECT_EQ(CaretX(pkBox), 16.0f);
    EXPECT_EQ(CaretY(pkBox), 14.0f);
    // A long line wraps at the mirror's width (119): 14 letters on the first line, the caret
    // after the other 3 on the second.
    pkBox->SetTextCaretEnd("aaaaaaaaaaaaaaaaa");
    Manager().Update(Now());
    EXPECT_EQ(CaretX(pkBox), 24.0f);
    EXPECT_EQ(CaretY(pkBox), 14.0f);
}

TEST_F(InputBoxTest, WithoutAFontInTheSlotNothingIsMade) {
    // With no factory, no slot can be given a font. The old factory is kept because it is global
    // state that later tests rely on.
    const KtSlotFontFactory pfnPrevious = SetSlotFontFactory(nullptr);
    const std::size_t uiRegistered = Manager().GetRegisteredWindows().size();
    KtWin* pkDialog = Shown(0, 0, 300, 100);
    for (const std::uint32_t uiSlot : {1u, 13u, 0xFFFFFFFFu}) {
        EXPECT_EQ(KtWinInput::CreateInputWin(0, 0, 100, 20, pkDialog, KtWinInput::kStylePlain, 16,
                                             1, false, uiSlot, true),
                  nullptr)
            << uiSlot;
    }
    // The one extra window is the dialog, created after the count was taken. None of the three
    // failed boxes may add to it.
    EXPECT_EQ(Manager().GetRegisteredWindows().size(), uiRegistered + 1);
    std::int32_t iIndex = 0;
    EXPECT_EQ(pkDialog->FirstChildWin(iIndex), nullptr);
    // A failure must also leave no edit control in the global map, where it would outlive its box.
    EXPECT_EQ(KtEditCtrlMap::GetInstance().GetCount(), 0u);
    // Only EXPECT checks come before this, so the factory is restored even when one of them fails.
    SetSlotFontFactory(pfnPrevious);
    ResetFontState();
}

TEST_F(InputBoxTest, WithoutAMainWindowNothingIsMade) {
    // The main window goes away with the application object, and with it the parent that the edit
    // window needs.
    m_spApp.reset();
    const std::size_t uiRegistered = Manager().GetRegisteredWindows().size();
    EXPECT_EQ(Box(nullptr, KtWinInput::kStylePlain, 120, true), nullptr);
    EXPECT_EQ(Manager().GetRegisteredWindows().size(), uiRegistered);
}

TEST_F(InputBoxTest, TextOperationsGoThroughTheEditControl) {
    KtWin* pkDialog = Shown(0, 0, 300, 100);
    KtWinInput* pkBox = Box(pkDialog);
    const HWND hEdit = EditWindow(pkBox);
    pkBox->SetText("hello");
    EXPECT_STREQ(pkBox->GetText(), "hello");
    EXPECT_STREQ(pkBox->GetMirrorText()->GetText(), "hello");
    // SetText leaves the caret at index 0, while SetTextCaretEnd below moves it behind the last
    // letter.
    EXPECT_EQ(Selection(hEdit), (std::pair<DWORD, DWORD>{0, 0}));
    pkBox->SelectAll();
    EXPECT_EQ(Selection(hEdit), (std::pair<DWORD, DWORD>{0, 5}));
    pkBox->SetTextCaretEnd("abc");
    EXPECT_EQ(Selection(hEdit), (std::pair<DWORD, DWORD>{3, 3}));
    // The committed text is a separate copy that follows the current text only on a commit;
    // ClearText empties both.
    pkBox->GetEditCtrl()->CommitText();
    EXPECT_STREQ(pkBox->GetCommittedText(), "abc");
    pkBox->ClearText();
    EXPECT_STREQ(pkBox->GetText(), "");
    EXPECT_STREQ(pkBox->GetCommittedText(), "");
    pkBox->SetTextColor(NiColorRGBA(1.0f, 0.0f, 0.0f, 0.5f));
    float fRed = 0.0f;
    float fGreen = 0.0f;
    float fBlue = 0.0f;
    // The colour is split on its way to the text node: red, green and blue are read here, and the
    // alpha of 0.5 arrives through GetAlpha.
    pkBox->GetMirrorText()->GetTextNode()->GetColor(fRed, fGreen, fBlue);
    EXPECT_EQ(fRed, 1.0f);
    EXPECT_EQ(fGreen, 0.0f);
    EXPECT_EQ(pkBox->GetMirrorText()->GetTextNode()->GetAlpha(), 0.5f);
}

TEST_F(InputBoxTest, TheSizeReachesTheMirrorText) {
    KtWinInput* pkBox = Box(nullptr);
    // The mirror draws the text, so a box resized without it would keep clipping or wrapping at
    // the old size.
    pkBox->SetWidth(77);
    pkBox->SetHeight(33);
    EXPECT_EQ(pkBox->GetWidth(), 77u);
    EXPECT_EQ(pkBox->GetMirrorText()->GetWidth(), 77u);
    EXPECT_EQ(pkBox->GetMirrorText()->GetHeight(), 33u);
}

TEST_F(InputBoxTest, ABoxThatGoesAwayIsNoLongerTheFocusedOne) {
    NiRefPtr<KtWinInput> spBare = new KtWinInput;
    // Even a box without an edit window is recorded as the focused one, so the record does not
    // depend on Win32 accepting the focus.
    spBare->SetFocus();
    EXPECT_EQ(GetFocusedInputBox(), spBare);
    // This drops the last reference and deletes the box. The record must be emptied with it, or it
    // would point to freed memory.
    spBare = nullptr;
    EXPECT_EQ(GetFocusedInputBox(), nullptr);

    KtWinInput* pkBox = Box(nullptr);
    pkBox->SetFocus();
    // Destruction through the manager must clear the record in the same way for a complete box
    // with an edit window.
    Manager().DestroyWindow(pkBox);
    EXPECT_EQ(GetFocusedInputBox(), nullptr);
}

} // namespace
