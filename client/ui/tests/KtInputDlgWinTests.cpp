// The name-input dialog on the interface data the writer makes ("Game\AddFriendList.nif"):
// its parts, the answers by Enter, Escape and the buttons with event 27 and the typed text,
// Tab and the 16-character limit, showing again, the close modes, and layouts that lack a
// node.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "client/services/DisplayText.h"
#include "client/ui/KtEditCtrl.h"
#include "client/ui/KtInputDlgWin.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinInputFocus.h"
#include "client/ui/tests/ImageSetTestSupport.h"
#include "client/ui/tests/InputDlgTestSupport.h"
#include "engine/core/object/NiObjectStream.h"
#include "platform/win32/WinInput.h"
#include "platform/win32/WinMessages.h"
#include "platform/win32/WinWindow.h"
#include "tools/uilayout/AddFriendListLayout.h"

namespace {

// A listener that keeps the answers of event 27 it hears: the answer and the text.
class AnswerLog : public KtEventNode {
public:
    // The text is copied into a string, because the answer carries only a pointer and the tests
    // read the log after the field was emptied or the dialog destroyed.
    struct Heard {
        std::uint32_t m_uiAnswer;
        std::string m_kText;
    };

    // The datum is cast only after the code has matched, since the type of pvData depends on the
    // event.
    void Notify(std::uint32_t uiCode, void* pvData, KtEventNode*) override {
        if (uiCode == KtInputDlgWin::kAnswerEvent) {
            const auto* pkAnswer = static_cast<const KtInputDlgAnswer*>(pvData);
            m_kHeard.push_back({pkAnswer->m_uiAnswer, pkAnswer->m_pcText});
        }
    }

    std::vector<Heard> m_kHeard;
};

class KtInputDlgWinTest : public inputdlgtest::InputDlgTest {
protected:
    // Made
    //   A dialog with the log as its listener, shown by the window manager.
    KtInputDlgWin* Made() {
        // A function that returns a value cannot use the ASSERT macros, so a failed creation is
        // recorded here and handed on as null. Each caller has to stop on null itself.
        KtInputDlgWin* pkDialog = KtInputDlgWin::CreateInputDlg();
        EXPECT_NE(pkDialog, nullptr);
        if (pkDialog != nullptr) {
            pkDialog->SetListener(&m_kLog);
            EXPECT_TRUE(Manager().ShowWindow(pkDialog));
        }
        return pkDialog;
    }

    static HWND EditWindow(KtInputDlgWin* pkDialog) {
        return pkDialog->GetInput()->GetEditCtrl()->GetWindow();
    }

    // Type
    //   The characters of the text into the dialog's edit window, each a key down, its
    //   character and a key up.
    static void Type(KtInputDlgWin* pkDialog, const std::string& kText) {
        // SendMessageA runs the window procedure directly, so no message loop turns a key into its
        // character and WM_CHAR has to be sent by hand. The cast through unsigned char keeps a
        // byte above 0x7F from being sign-extended into a huge WPARAM.
        const HWND hEdit = EditWindow(pkDialog);
        for (const char c : kText) {
            const auto uiChar = static_cast<WPARAM>(static_cast<unsigned char>(c));
            SendMessageA(hEdit, WM_KEYDOWN, uiChar, 0);
            SendMessageA(hEdit, WM_CHAR, uiChar, 0);
            SendMessageA(hEdit, WM_KEYUP, uiChar, 0);
        }
    }

    // Key
    //   A key down and up of the virtual key in the dialog's edit window, with its character
    //   between them when it has one.
    static void Key(KtInputDlgWin* pkDialog, int iKey, char cChar) {
        // A cChar of zero means that no WM_CHAR is sent, as the tests do for Escape. Enter and Tab
        // come with their characters, so the field has to cope with both the key and the
        // character.
        const HWND hEdit = EditWindow(pkDialog);
        SendMessageA(hEdit, WM_KEYDOWN, static_cast<WPARAM>(iKey), 0);
        if (cChar != '\0') {
            SendMessageA(hEdit, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(cChar)), 0);
        }
        SendMessageA(hEdit, WM_KEYUP, static_cast<WPARAM>(iKey), 0);
    }

    // A null text reads as empty here, so a check against "" does not tell a field without text
    // from an emptied one.
    static std::string Text(KtInputDlgWin* pkDialog) {
        const char* pcText = pkDialog->GetInput()->GetText();
        return pcText ? pcText : "";
    }

    // Buttons
    //   The dialog's buttons, in child order.
    static std::vector<KtWinBut*> Buttons(KtInputDlgWin* pkDialog) {
        std::vector<KtWinBut*> kButtons;
        std::int32_t iIndex = 0;
        // FirstChildWin moves iIndex on past the child it returns, so the same call walks all
        // children and gives null at the end. The index must start at 0 and not be changed in the
        // loop.
        while (KtWin* pkChild = pkDialog->FirstChildWin(iIndex)) {
            if (KtWinBut* pkButton = NiDynamicCast<KtWinBut>(pkChild)) {
                kButtons.push_back(pkButton);
            }
        }
        return kButtons;
    }

    // Texts
    //   The texts of the dialog's own text windows, in child order.
    static std::vector<std::string> Texts(KtInputDlgWin* pkDialog) {
        std::vector<std::string> kTexts;
        std::int32_t iIndex = 0;
        while (KtWin* pkChild = pkDialog->FirstChildWin(iIndex)) {
            KtWinText* pkText = NiDynamicCast<KtWinText>(pkChild);
            // The walk is narrowed to text windows whose parent is the dialog itself. A null text
            // is kept as an empty entry, so that the list still has one entry for each window.
            if (pkText != nullptr && pkChild->GetParentWin() == pkDialog) {
                kTexts.push_back(pkText->GetText() ? pkText->GetText() : "");
            }
        }
        return kTexts;
    }

    AnswerLog m_kLog;
};

TEST_F(KtInputDlgWinTest, TheDialogIsBuiltFromTheLayoutHiddenUntilShown) {
    // Created without Made(), which would show the dialog at once and hide its initial state from
    // the first check.
    KtInputDlgWin* pkDialog = KtInputDlgWin::CreateInputDlg();
    ASSERT_NE(pkDialog, nullptr);
    EXPECT_FALSE(pkDialog->IsShow()) << "a frame starts hidden";
    EXPECT_STREQ(pkDialog->GetName(), "InputBox");
    EXPECT_EQ(pkDialog->GetWidth(), static_cast<std::uint32_t>(kAddFriendListPanelRect.width));
    EXPECT_EQ(pkDialog->GetCloseMode(), KtInputDlgWin::kCloseHide);

    KtWinText* pkPrompt = pkDialog->GetPrompt();
    ASSERT_NE(pkPrompt, nullptr);
    EXPECT_EQ(pkPrompt->GetX(), kAddFriendListTextBoxRect.x);
    EXPECT_EQ(pkPrompt->GetWidth(), static_cast<std::uint32_t>(kAddFriendListTextBoxRect.width));
    EXPECT_FALSE(pkPrompt->IsEnable());
    pkDialog->SetPrompt("Whose name?");
    EXPECT_STREQ(pkPrompt->GetText(), "Whose name?");

    const std::vector<KtWinBut*> kButtons = Buttons(pkDialog);
    ASSERT_EQ(kButtons.size(), 2u);
    // Child order and command ids agree: button 0 is the one that confirms and button 1 the one
    // that cancels, which the answer test below relies on when it posts the bare ids.
    EXPECT_EQ(kButtons[0]->GetCommandId(), 0u);
    EXPECT_EQ(kButtons[0]->GetX(), kAddFriendListButton02Rect.x);
    EXPECT_EQ(kButtons[1]->GetCommandId(), 1u);
    EXPECT_EQ(kButtons[1]->GetX(), kAddFriendListButton03Rect.x);
    const std::vector<std::string> kTexts = Texts(pkDialog);
    // The labels are searched for by content, so neither their place among the children nor the
    // prompt's text matters.
    EXPECT_NE(std::find(kTexts.begin(), kTexts.end(), GetTextData(KtInputDlgWin::kConfirmText)),
              kTexts.end());
    EXPECT_NE(std::find(kTexts.begin(), kTexts.end(), GetTextData(KtInputDlgWin::kCancelText)),
              kTexts.end());

    KtWinInput* pkInput = pkDialog->GetInput();
    ASSERT_NE(pkInput, nullptr);
    EXPECT_EQ(pkInput->GetParentWin(), pkDialog);
    // The field starts 2 pixels to the right of the input box's edge in the layout.
    EXPECT_EQ(pkInput->GetX(), kAddFriendListInputBoxRect.x + 2);
    EXPECT_EQ(pkInput->GetEditCtrl()->GetKeyFlags(), 5u) << "Enter and Escape, not Tab";
    EXPECT_FALSE(pkInput->GetEditCtrl()->GetClearAfterCommit());
    EXPECT_EQ(Text(pkDialog), "");
}

TEST_F(KtInputDlgWinTest, EveryAnswerRaisesEvent27WithTheTypedText) {
    // m_iKey picks the path: a nonzero key goes through the edit window and m_uiCommand is not
    // read, while 0 posts m_uiCommand to the dialog.
    struct Case {
        const char* m_pcName;
        int m_iKey;   // a key in the field, or 0 for a button
        char m_cChar; // its character
        std::uint32_t m_uiCommand;
        std::uint32_t m_uiAnswer;
    };
    const Case akCases[] = {
        {"Enter", VK_RETURN, '\r', 0, KtInputDlgWin::kConfirm},
        {"Escape", VK_ESCAPE, '\0', 0, KtInputDlgWin::kCancel},
        {"button 0", 0, '\0', 0, KtInputDlgWin::kConfirm},
        {"button 1", 0, '\0', 1, KtInputDlgWin::kCancel},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        m_kLog.m_kHeard.clear();
        // Each row gets a dialog of its own and a cleared log, so the count of one answer below
        // cannot include an earlier row. The row destroys its dialog at the end, because answering
        // only hides it.
        KtInputDlgWin* pkDialog = Made();
        ASSERT_NE(pkDialog, nullptr);
        Type(pkDialog, "Mirelle");
        Deliver();
        if (kCase.m_iKey != 0) {
            Key(pkDialog, kCase.m_iKey, kCase.m_cChar);
        } else {
            // Stands in for a click: the command goes straight to the dialog, so no pointer
            // position or button state is involved.
            KtWin::PostCommand(pkDialog, kCase.m_uiCommand, 0);
        }
        Deliver();
        ASSERT_EQ(m_kLog.m_kHeard.size(), 1u);
        EXPECT_EQ(m_kLog.m_kHeard[0].m_uiAnswer, kCase.m_uiAnswer);
        EXPECT_EQ(m_kLog.m_kHeard[0].m_kText, "Mirelle");
        EXPECT_FALSE(pkDialog->IsShow()) << "close mode 1 hides";
        EXPECT_TRUE(Manager().IsWindowAlive(pkDialog));
        Manager().DestroyWindow(pkDialog);
    }
}

TEST_F(KtInputDlgWinTest, EnterOnAnEmptyFieldConfirmsWithAnEmptyText) {
    KtInputDlgWin* pkDialog = Made();
    ASSERT_NE(pkDialog, nullptr);
    // Nothing was typed, so this shows that an empty name is not refused: the listener has to
    // check for it if it needs a name.
    Key(pkDialog, VK_RETURN, '\r');
    Deliver();
    ASSERT_EQ(m_kLog.m_kHeard.size(), 1u);
    EXPECT_EQ(m_kLog.m_kHeard[0].m_uiAnswer, KtInputDlgWin::kConfirm);
    EXPECT_EQ(m_kLog.m_kHeard[0].m_kText, "");
}

TEST_F(KtInputDlgWinTest, TabReportsNothingAndNamesStopAt16Characters) {
    KtInputDlgWin* pkDialog = Made();
    ASSERT_NE(pkDialog, nullptr);
    Type(pkDialog, "Abc");
    Key(pkDialog, VK_TAB, '\t');
    Deliver();
    EXPECT_TRUE(m_kLog.m_kHeard.empty());
    EXPECT_TRUE(pkDialog->IsShow());
    EXPECT_EQ(Text(pkDialog), "Abc") << "Tab inserts nothing";
    EXPECT_EQ(GetFocusedInputBox(), pkDialog->GetInput()) << "an unreported Tab keeps the focus";

    // Three letters are in the field and 23 more are sent. With a limit of 16 only 13 of them fit,
    // d to p, and the remaining ten are dropped while the earlier text stays.
    Type(pkDialog, "defghijklmnopqrstuvwxyz");
    Deliver();
    EXPECT_EQ(Text(pkDialog), "Abcdefghijklmnop");
    // The answer must carry the shortened text as well, not the 26 letters that were sent.
    Key(pkDialog, VK_RETURN, '\r');
    Deliver();
    ASSERT_EQ(m_kLog.m_kHeard.size(), 1u);
    EXPECT_EQ(m_kLog.m_kHeard[0].m_kText, "Abcdefghijklmnop");
}

TEST_F(KtInputDlgWinTest, ShowingAgainAfterAHideEmptiesTheFieldAndFocusesIt) {
    KtInputDlgWin* pkDialog = Made();
    ASSERT_NE(pkDialog, nullptr);
    EXPECT_EQ(GetFocusedInputBox(), pkDialog->GetInput());
    EXPECT_EQ(GetFocus(), EditWindow(pkDialog));
    Type(pkDialog, "Torvald");
    Key(pkDialog, VK_RETURN, '\r');
    Deliver();
    ASSERT_FALSE(pkDialog->IsShow());
    EXPECT_EQ(GetFocusedInputBox(), nullptr);
    // Hiding leaves the committed text in place, so a caller can still read it after the answer.
    // It is the next showing that empties both this and the visible text.
    EXPECT_STREQ(pkDialog->GetInput()->GetCommittedText(), "Torvald");

    ASSERT_TRUE(Manager().ShowWindow(pkDialog));
    EXPECT_EQ(Text(pkDialog), "");
    EXPECT_STREQ(pkDialog->GetInput()->GetCommittedText(), "");
    EXPECT_EQ(GetFocusedInputBox(), pkDialog->GetInput());
    EXPECT_EQ(GetFocus(), EditWindow(pkDialog));
}

TEST_F(KtInputDlgWinTest, CloseModeTwoDestroysAndOtherModesLeaveTheDialogOpen) {
    KtInputDlgWin* pkDialog = Made();
    ASSERT_NE(pkDialog, nullptr);
    // Mode 0 is neither hide nor destroy, so the dialog answers and stays on screen, and the same
    // dialog can answer again further down.
    pkDialog->SetCloseMode(0);
    pkDialog->Confirm();
    Deliver();
    EXPECT_TRUE(pkDialog->IsShow());
    pkDialog->SetCloseMode(KtInputDlgWin::kCloseDestroy);
    pkDialog->Cancel();
    // Checked before Deliver, because the listener hears the answer during the call itself. Only
    // the closing waits for the delivery. The two entries are the Confirm in mode 0 and this
    // Cancel.
    EXPECT_EQ(m_kLog.m_kHeard.size(), 2u);
    Deliver();
    // The dialog is gone by now, so its pointer may only be looked up, not used to call it.
    EXPECT_FALSE(Manager().IsWindowAlive(pkDialog));
}

TEST_F(KtInputDlgWinTest, ALayoutWithoutANeededNodeFailsTheDialogLeavingNothing) {
    struct Case {
        const char* m_pcMissing;
        bool m_bMade;
    };
    // A needed panel, field or button node makes the creation fail, while the Theme node is
    // optional and the dialog is made without it.
    const Case akCases[] = {
        {"Panel01", false},   {"TextBox", false},  {"BtnNor02", false}, {"BtnClick02", false},
        {"BtnOver03", false}, {"InputBox", false}, {"Theme", true},     {"", true},
    };
    const std::string kPath = m_kData->Folder().PathOf("ResMenu/Game/AddFriendList.nif");
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcMissing);
        // The rewritten file replaces the one from the row before. This works only because each
        // creation reads the layout again.
        ASSERT_TRUE(
            ImageSetTestSupport::WriteLayoutWithout(kPath, kAddFriendListNodes, kCase.m_pcMissing));
        // Taken before the creation, so that a failure halfway through has to unregister whatever
        // parts it had already made.
        const std::size_t uiRegistered = Manager().GetRegisteredWindows().size();
        KtInputDlgWin* pkDialog = KtInputDlgWin::CreateInputDlg();
        EXPECT_EQ(pkDialog != nullptr, kCase.m_bMade);
        if (pkDialog != nullptr) {
            Manager().DestroyWindow(pkDialog);
        }
        EXPECT_EQ(Manager().GetRegisteredWindows().size(), uiRegistered) << "nothing is left";
    }
    ASSERT_EQ(std::remove(kPath.c_str()), 0);
    // With the file itself removed, the creation must give null as well, instead of falling back
    // on a layout read earlier.
    EXPECT_EQ(KtInputDlgWin::CreateInputDlg(), nullptr);
    EXPECT_TRUE(Manager().GetRegisteredWindows().empty());
}

} // namespace
