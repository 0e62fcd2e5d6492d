// The login panel on the sample data's "Account\LoginInputPanel.nif": its parts and place, the
// validation and its boxes, the focus moves of the edit keys, locking, the launcher auto-login,
// and layouts or textures that are missing.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/characters/PlayerData.h"
#include "client/services/DisplayText.h"
#include "client/services/IconTextures.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/login/AccountFrameWork.h"
#include "client/shell/login/AccountWin.h"
#include "client/shell/login/PlaceAtRatio.h"
#include "client/shell/login/tests/LoginWindowsTestSupport.h"
#include "client/ui/KtEditCtrl.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinInputFocus.h"
#include "client/ui/KtWinText.h"
#include "tools/uilayout/LoginScreenData.h"

namespace {

// Drives the login panel through direct calls to OnCommand, OnEditKey and Update, then reads back
// its focus, validation result and boxes. Each case makes its own panel with CreateAccountWin, so
// a changed layout or a removed texture has to be in place before that call. All tests but one
// pass a null owner; the exception hands the typed texts to a real AccountFrameWork. Answers from
// message boxes come back as posted commands and take effect only once Deliver has run. PlayerData
// and KtSessionInfo are shared by the whole process, so what one case writes there is visible to
// the next until it is reset.
class AccountWinTest : public loginwintest::LoginWindowsTest {
protected:
    void TearDown() override {
        PlayerData::Get().Reset();
        loginwintest::LoginWindowsTest::TearDown();
    }

    // Buttons
    //   The panel's buttons (not the boxes' own), in child order.
    static std::vector<KtWinBut*> Buttons(KtWin* pkWin) {
        std::vector<KtWinBut*> kFound;
        std::int32_t iIndex = 0;
        // The loop never changes iIndex itself: FirstChildWin moves it on through the reference
        // and returns null after the last child, which ends the walk.
        while (KtWin* pkChild = pkWin->FirstChildWin(iIndex)) {
            // Only direct children are visited, and those of another type, such as the edit boxes,
            // fail the cast and are skipped.
            if (KtWinBut* pkButton = NiDynamicCast<KtWinBut>(pkChild)) {
                kFound.push_back(pkButton);
            }
        }
        return kFound;
    }

    // WritePanelWithout
    //   Replaces the sample panel layout by one lacking the node pcMissing.
    void WritePanelWithout(const char* pcMissing) {
        // These nine names make up the full panel. Each must exist in the login screen data,
        // because the looked-up node is dereferenced below. Leaving out "ID" writes eight nodes; a
        // name that is not in the list writes all nine.
        const char* const apcNodes[] = {"InputPanel", "ID",   "Password",  "Login",   "LoginClick",
                                        "LoginOver",  "Quit", "QuitClick", "QuitOver"};
        std::vector<UiLayoutNode> kNodes;
        for (const char* pcNode : apcNodes) {
            if (std::strcmp(pcNode, pcMissing) != 0) {
                kNodes.push_back(*FindLoginScreenNode(kLoginInputPanelLayoutFile, pcNode));
            }
        }
        std::string kError;
        // A fatal assertion in a helper returns from the helper only, so the calling test still
        // runs on after a failed write.
        ASSERT_TRUE(WriteUiLayout(m_kData->Folder().Path(), kLoginInputPanelLayoutFile,
                                  "LoginInputPanel", kNodes.data(), kNodes.size(), kError))
            << kError;
    }

    // ModalBoxText
    //   The first line of the modal message box; empty without one.
    static std::string ModalBoxText() {
        // A modal window of another type fails the cast and reads as empty, just like no box at
        // all.
        KtMsgBoxWin* pkBox = NiDynamicCast<KtMsgBoxWin>(Manager().GetModalWindow());
        if (pkBox == nullptr || pkBox->GetLine(0) == nullptr) {
            return "";
        }
        const char* pcText = pkBox->GetLine(0)->GetText();
        // A std::string must not be built from a null pointer, so a line without text becomes an
        // empty string.
        return pcText != nullptr ? pcText : "";
    }
};

TEST_F(AccountWinTest, ThePanelHoldsBothButtonsAndBothBoxesAndSitsAtItsRatios) {
    AccountWin* pkWin = AccountWin::CreateAccountWin(nullptr);
    ASSERT_NE(pkWin, nullptr);
    EXPECT_STREQ(pkWin->GetName(), "AccountWin");
    EXPECT_FALSE(pkWin->IsDraggable());
    EXPECT_EQ(pkWin->GetTexture(), GetSlotTexture(AccountWin::kTextureSlot));

    // Child order is part of what is checked here: index 0 has to be the Login button with command
    // 0, index 1 the Quit button with command 1.
    const std::vector<KtWinBut*> kButtons = Buttons(pkWin);
    ASSERT_EQ(kButtons.size(), 2u);
    EXPECT_EQ(kButtons[0]->GetCommandId(), 0u);
    EXPECT_EQ(kButtons[0]->GetX(), kLoginButtonRect.x);
    EXPECT_EQ(kButtons[1]->GetCommandId(), 1u);
    EXPECT_EQ(kButtons[1]->GetX(), kQuitButtonRect.x);
    EXPECT_EQ(kButtons[0]->GetImageSet()->GetFrameCount(), 3u);

    KtWinInput* pkName = pkWin->GetNameBox();
    KtWinInput* pkPassword = pkWin->GetPasswordBox();
    ASSERT_NE(pkName, nullptr);
    ASSERT_NE(pkPassword, nullptr);
    // Both edit boxes sit 2 pixels right of and 4 pixels below the corner of their layout
    // rectangle, while the name box's width is taken over unchanged.
    EXPECT_EQ(pkName->GetX(), kLoginNameRect.x + 2);
    EXPECT_EQ(pkName->GetY(), kLoginNameRect.y + 4);
    EXPECT_EQ(pkName->GetWidth(), static_cast<std::uint32_t>(kLoginNameRect.width));
    EXPECT_EQ(pkName->GetEditCtrl()->GetMaxLength(), 18u);
    EXPECT_EQ(pkName->GetStyle(), 0x50000000u);
    EXPECT_EQ(pkPassword->GetX(), kLoginPasswordRect.x + 2);
    EXPECT_EQ(pkPassword->GetY(), kLoginPasswordRect.y + 4);
    EXPECT_EQ(pkPassword->GetEditCtrl()->GetMaxLength(), 16u);
    // The password box's style differs from the name box's only in bit 0x20.
    EXPECT_EQ(pkPassword->GetStyle(), 0x50000020u);
    EXPECT_TRUE(pkName->IsClickToFocus());
    EXPECT_EQ(GetFocusedInputBox(), pkName);

    std::int32_t iX = 0;
    std::int32_t iY = 0;
    // The expected corner is computed from the sample panel's size in a 1024 by 768 area, so the
    // check follows a resized sample panel but pins the ratios 0.836 and 0.781.
    PlaceAtRatioClamped(1024, 768, kLoginPanelRect.width, kLoginPanelRect.height, 0.836f, 0.781f,
                        iX, iY);
    EXPECT_EQ(pkWin->GetX(), iX);
    EXPECT_EQ(pkWin->GetY(), iY);
}

TEST_F(AccountWinTest, ValidationNamesTheFirstEmptyFieldAndItsBoxGivesThatFieldTheFocus) {
    struct Case {
        const char* pcName;
        const char* pcPassword;
        bool bValid;
        std::int32_t iResult;
        std::uint32_t uiText;
        std::int32_t iFocusAfterOk;
    };
    // The first row leaves both fields empty and expects the name error, which fixes the order of
    // the checks: the password is looked at only once the name is filled.
    const Case akCases[] = {
        {"", "", false, AccountWin::VALIDATION_NAME_EMPTY, AccountWin::kNameEmptyText,
         AccountWin::FOCUS_NAME},
        {"", "secret", false, AccountWin::VALIDATION_NAME_EMPTY, AccountWin::kNameEmptyText,
         AccountWin::FOCUS_NAME},
        {"player", "", false, AccountWin::VALIDATION_PASSWORD_EMPTY, AccountWin::kPasswordEmptyText,
         AccountWin::FOCUS_PASSWORD},
        {"player", "secret", true, AccountWin::VALID, 0, AccountWin::FOCUS_NONE},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(std::string(kCase.pcName) + "/" + kCase.pcPassword);
        AccountWin* pkWin = AccountWin::CreateAccountWin(nullptr);
        ASSERT_NE(pkWin, nullptr);
        pkWin->GetNameBox()->SetText(kCase.pcName);
        pkWin->GetPasswordBox()->SetText(kCase.pcPassword);
        EXPECT_EQ(pkWin->Validate(), kCase.bValid);
        EXPECT_EQ(pkWin->GetValidationResult(), kCase.iResult);
        // A valid row opens no box, so it ends here; pressing Login would go past validation.
        if (kCase.bValid) {
            Manager().DestroyWindow(pkWin);
            continue;
        }
        // The Login button: the box of the empty field, both boxes without the focus.
        pkWin->OnCommand(AccountWin::kLoginCommand, 0);
        KtMsgBoxWin* pkBox = NiDynamicCast<KtMsgBoxWin>(Manager().GetModalWindow());
        ASSERT_NE(pkBox, nullptr);
        EXPECT_EQ(pkBox->GetKind(), 1);
        EXPECT_EQ(ModalBoxText(), GetTextData(kCase.uiText));
        EXPECT_EQ(pkBox->GetTargetWindow(), pkWin);
        EXPECT_EQ(pkWin->GetFocus(), AccountWin::FOCUS_NONE);
        EXPECT_EQ(GetFocusedInputBox(), nullptr);
        // OK posts command 2 back: the field takes the focus, the result is cleared.
        pkBox->Answer0();
        // Answer0 only queues the command. Without this delivery the focus would still be
        // FOCUS_NONE and the validation result still set.
        Deliver();
        EXPECT_EQ(pkWin->GetFocus(), kCase.iFocusAfterOk);
        // Anything other than FOCUS_NAME is taken to mean the password box, which holds because
        // the one FOCUS_NONE row has already left the loop.
        EXPECT_EQ(GetFocusedInputBox(), kCase.iFocusAfterOk == AccountWin::FOCUS_NAME
                                            ? pkWin->GetNameBox()
                                            : pkWin->GetPasswordBox());
        EXPECT_EQ(pkWin->GetValidationResult(), AccountWin::VALID);
        Manager().DestroyWindow(pkWin);
    }
}

TEST_F(AccountWinTest, EditKeysMoveTheFocusAndEnterWithAnEmptyFieldGoesBackWithoutABox) {
    AccountWin* pkWin = AccountWin::CreateAccountWin(nullptr);
    ASSERT_NE(pkWin, nullptr);
    ASSERT_TRUE(Manager().ShowWindow(pkWin));
    EXPECT_EQ(pkWin->GetFocus(), AccountWin::FOCUS_NAME);
    // Any key in the name box goes on to the password box.
    pkWin->OnEditKey(KtEditCtrl::KEY_TAB, 0);
    EXPECT_EQ(pkWin->GetFocus(), AccountWin::FOCUS_PASSWORD);
    EXPECT_EQ(GetFocusedInputBox(), pkWin->GetPasswordBox());
    // Tab in the password box goes back to the name box.
    pkWin->OnEditKey(KtEditCtrl::KEY_TAB, 0);
    EXPECT_EQ(pkWin->GetFocus(), AccountWin::FOCUS_NAME);
    // Enter with an empty name: back to the name box, no box.
    pkWin->OnEditKey(KtEditCtrl::KEY_ENTER, 0);
    // Two presses are needed: the first, in the name box, only moves on to the password box; the
    // second, in the password box, validates, finds the name empty and moves back.
    pkWin->OnEditKey(KtEditCtrl::KEY_ENTER, 0);
    EXPECT_EQ(pkWin->GetFocus(), AccountWin::FOCUS_NAME);
    EXPECT_EQ(Manager().GetModalWindow(), nullptr);
    // The result stays set on this path, since there is no box whose OK would clear it.
    EXPECT_EQ(pkWin->GetValidationResult(), AccountWin::VALIDATION_NAME_EMPTY);
    // Hiding drops the focus.
    ASSERT_TRUE(Manager().HideWindow(pkWin));
    EXPECT_EQ(pkWin->GetFocus(), AccountWin::FOCUS_NONE);
    EXPECT_EQ(GetFocusedInputBox(), nullptr);
}

// The name has to survive the lock and unlock while the password does not, so a player who tries
// again retypes only the password.
TEST_F(AccountWinTest, LockDisablesEveryButtonAndUnlockEmptiesThePassword) {
    AccountWin* pkWin = AccountWin::CreateAccountWin(nullptr);
    ASSERT_NE(pkWin, nullptr);
    pkWin->GetNameBox()->SetText("player");
    pkWin->GetPasswordBox()->SetText("secret");
    pkWin->Lock();
    EXPECT_EQ(pkWin->GetFocus(), AccountWin::FOCUS_NONE);
    EXPECT_EQ(GetFocusedInputBox(), nullptr);
    for (KtWinBut* pkButton : Buttons(pkWin)) {
        EXPECT_FALSE(pkButton->IsEnable());
    }
    pkWin->Unlock();
    for (KtWinBut* pkButton : Buttons(pkWin)) {
        EXPECT_TRUE(pkButton->IsEnable());
    }
    EXPECT_EQ(pkWin->GetFocus(), AccountWin::FOCUS_NAME);
    EXPECT_STREQ(pkWin->GetNameBox()->GetText(), "player");
    EXPECT_STREQ(pkWin->GetPasswordBox()->GetText(), "");
}

TEST_F(AccountWinTest, WithTheLauncherFlagTheFirstUpdateLogsInOnceAndHidesThePanel) {
    AccountWin* pkWin = AccountWin::CreateAccountWin(nullptr);
    ASSERT_NE(pkWin, nullptr);
    ASSERT_TRUE(Manager().ShowWindow(pkWin));
    // The launcher flag is still off here, so this update must neither hide the panel nor use up
    // the single auto-login.
    pkWin->Update(0.0f);
    EXPECT_FALSE(pkWin->IsAutoLoginDone());
    EXPECT_TRUE(pkWin->IsShow());

    KtSessionInfo::Get().SetLauncher(true);
    // Both boxes are empty and there is no owner, yet the login counts as done and the panel
    // hides: neither depends on the texts being valid.
    pkWin->Update(0.1f);
    EXPECT_TRUE(pkWin->IsAutoLoginDone());
    EXPECT_FALSE(pkWin->IsShow());
    // Shown again, it stays: the auto-login ran once.
    pkWin->SetShow(true);
    // The flag is still set for this update, so only the done mark keeps the panel from being
    // hidden again.
    pkWin->Update(0.2f);
    EXPECT_TRUE(pkWin->IsShow());
}

// The account name in PlayerData is the visible trace of the hand-over. kOwner is a local object,
// destroyed when the test body ends and before TearDown runs, which is why the window manager is
// shut down inside the body.
TEST_F(AccountWinTest, LoginButtonEnterAndTheLauncherHandTheBoxesTextsToTheFramework) {
    // The framework keeps the account name it was given (the password it does not keep).
    // It outlives the boxes its failed connections show.
    AccountFrameWork kOwner;
    enum class Way { Button, Enter, Launcher };
    for (Way eWay : {Way::Button, Way::Enter, Way::Launcher}) {
        SCOPED_TRACE(static_cast<int>(eWay));
        // Emptied on each pass, so that a name left by the previous way cannot satisfy the check
        // below.
        PlayerData::Get().SetAccountName("");
        KtSessionInfo::Get().SetLauncher(eWay == Way::Launcher);
        AccountWin* pkWin = AccountWin::CreateAccountWin(&kOwner);
        ASSERT_NE(pkWin, nullptr);
        EXPECT_EQ(pkWin->GetEventTarget(), &kOwner);
        ASSERT_TRUE(Manager().ShowWindow(pkWin));
        pkWin->GetNameBox()->SetText("player");
        pkWin->GetPasswordBox()->SetText("secret");
        if (eWay == Way::Button) {
            pkWin->OnCommand(AccountWin::kLoginCommand, 0);
        } else if (eWay == Way::Enter) {
            // A shown panel starts in the name box, where Enter would only move the focus; the Tab
            // goes to the password box first, so that the Enter logs in.
            pkWin->OnEditKey(KtEditCtrl::KEY_TAB, 0);
            ASSERT_EQ(pkWin->GetFocus(), AccountWin::FOCUS_PASSWORD);
            pkWin->OnEditKey(KtEditCtrl::KEY_ENTER, 0);
        } else {
            pkWin->Update(0.0f);
        }
        EXPECT_STREQ(PlayerData::Get().GetAccountName(), "player");
        Manager().DestroyWindow(pkWin);
    }
    // The framework's boxes go before it does.
    Manager().Shutdown();
}

TEST_F(AccountWinTest, EveryUpdateKeepsTheClickedPasswordFocusAndTheAlphanumericMode) {
    AccountWin* pkWin = AccountWin::CreateAccountWin(nullptr);
    ASSERT_NE(pkWin, nullptr);
    ASSERT_TRUE(Manager().ShowWindow(pkWin));
    // The focus is set on the box itself, not through the panel, so the panel's own GetFocus must
    // come to agree with it.
    pkWin->GetPasswordBox()->SetFocus();
    // Native mode is requested on both boxes beforehand, so the mode 2 read afterwards shows that
    // the update does not leave them in it.
    pkWin->GetNameBox()->SetImeNativeMode(1);
    pkWin->GetPasswordBox()->SetImeNativeMode(1);
    pkWin->Update(0.0f);
    EXPECT_EQ(pkWin->GetFocus(), AccountWin::FOCUS_PASSWORD);
    EXPECT_EQ(pkWin->GetPasswordBox()->GetImeMode(), 2u);
    EXPECT_EQ(pkWin->GetNameBox()->GetImeMode(), 2u);
}

TEST_F(AccountWinTest, ALayoutWithoutTheNameNodeGivesAPanelWithoutNameBoxThatStillWorks) {
    WritePanelWithout("ID");
    AccountWin* pkWin = AccountWin::CreateAccountWin(nullptr);
    ASSERT_NE(pkWin, nullptr);
    EXPECT_EQ(pkWin->GetNameBox(), nullptr);
    ASSERT_NE(pkWin->GetPasswordBox(), nullptr);
    ASSERT_TRUE(Manager().ShowWindow(pkWin));
    // Showing a complete panel focuses the name box; without that box the focus stays at none and
    // does not fall to the password box.
    EXPECT_EQ(pkWin->GetFocus(), AccountWin::FOCUS_NONE);
    // No name: the account name counts as empty.
    pkWin->GetPasswordBox()->SetText("secret");
    EXPECT_FALSE(pkWin->Validate());
    EXPECT_EQ(pkWin->GetValidationResult(), AccountWin::VALIDATION_NAME_EMPTY);
    // From here each call that would normally reach for the name box runs without one. Unlock,
    // which otherwise focuses the name, must also leave the focus at none.
    pkWin->ShowValidationError();
    pkWin->FocusInvalidField();
    pkWin->OnEditKey(KtEditCtrl::KEY_ENTER, 0);
    pkWin->Lock();
    pkWin->Unlock();
    pkWin->Update(0.0f);
    EXPECT_EQ(pkWin->GetFocus(), AccountWin::FOCUS_NONE);
}

TEST_F(AccountWinTest, ALayoutWithoutThePasswordNodePutsTheBoxAtThePanelsCorner) {
    WritePanelWithout("Password");
    AccountWin* pkWin = AccountWin::CreateAccountWin(nullptr);
    ASSERT_NE(pkWin, nullptr);
    ASSERT_NE(pkWin->GetPasswordBox(), nullptr);
    // With no rectangle to start from, only the usual offsets of 2 and 4 remain. Unlike the name
    // box, the password box is made even when its node is absent.
    EXPECT_EQ(pkWin->GetPasswordBox()->GetX(), 2);
    EXPECT_EQ(pkWin->GetPasswordBox()->GetY(), 4);
}

TEST_F(AccountWinTest, WithoutItsTextureThePanelIsMadeWithoutControls) {
    std::remove((m_kData->Folder().Path() + "/ResMenu/Account/Login.tga").c_str());
    // Slot textures that are already loaded must be dropped as well, or the panel could still get
    // its picture although the file is gone.
    ReleaseAllSlotTextures();
    AccountWin* pkWin = AccountWin::CreateAccountWin(nullptr);
    ASSERT_NE(pkWin, nullptr);
    EXPECT_EQ(pkWin->GetNameBox(), nullptr);
    EXPECT_EQ(pkWin->GetPasswordBox(), nullptr);
    EXPECT_TRUE(Buttons(pkWin).empty());
    EXPECT_FALSE(pkWin->IsDraggable());
    // With neither box there is no name to read, so validation fails; the Login command and the
    // update after it must still cope with the missing controls.
    EXPECT_FALSE(pkWin->Validate());
    pkWin->OnCommand(AccountWin::kLoginCommand, 0);
    pkWin->Update(0.0f);
}

} // namespace
