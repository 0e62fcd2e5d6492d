// The login screen's sign-up windows: made only in hosted mode with the Register button shown,
// the button hidden with the world list and shown again when the player leaves it, the notice
// shown with the first world list of the run only (not again after coming back to the login
// screen), and both destroyed when the screen is left.

#include <gtest/gtest.h>

#include <string>

#include "client/shell/login/QuillnestWin.h"
#include "client/shell/login/SignUpWin.h"
#include "client/shell/login/WebCtrlWindow.h"
#include "client/shell/login/WorldSelectExitWin.h"
#include "client/shell/login/WorldSelectWin.h"
#include "client/shell/login/tests/AccountTestSupport.h"
#include "engine/app/NiApplication.h"
#include "platform/win32/WinMessages.h"
#include "platform/win32/WinWindow.h"

namespace {

using namespace accounttest;

class AccountSignUpTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        WNDCLASSA kClass{};
        kClass.lpfnWndProc = DefWindowProcA;
        kClass.hInstance = NiApplication::ms_hInstance;
        kClass.lpszClassName = kWebCtrlWindowClass;
        ASSERT_NE(RegisterClassA(&kClass), 0);
    }

    // EnterWith
    //   Hosted mode and the notice request as the settings give them, then an entry that
    //   connects to the peer.
    bool EnterWith(bool bHosted, bool bNotice) {
        m_spFrameWork->SetHostedMode(bHosted, bNotice);
        m_kPeer.Accept();
        return EnterConnected();
    }

    // LeaveClosed
    //   The login connection closed, then Leave.
    void LeaveClosed() {
        m_kPeer.ExpectClosed();
        if (Login()->IsConnected()) {
            Login()->Close();
        }
        m_spFrameWork->Leave();
    }

    void DeliverWorldList() {
        const Bytes kBody = WorldListBody({{1, "Aster", 6}});
        ASSERT_EQ(Deliver(3, 10, kBody), kBody.size());
    }

    bool NoticeShown() const {
        QuillnestWin* pkNotice = m_spFrameWork->GetQuillnestWin();
        return pkNotice != nullptr && pkNotice->IsShow();
    }

    bool ButtonShown() const {
        SignUpWin* pkButton = m_spFrameWork->GetSignUpWin();
        return pkButton != nullptr && pkButton->IsShow();
    }
};

TEST_F(AccountSignUpTest, TheSignUpWindowsAreMadeOnlyInHostedModeWithTheButtonShown) {
    const struct {
        bool bHosted;
        bool bNotice;
    } kCases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(std::string(kCase.bHosted ? "hosted" : "own service") +
                     (kCase.bNotice ? ", notice asked" : ""));
        ASSERT_TRUE(EnterWith(kCase.bHosted, kCase.bNotice));
        EXPECT_TRUE(m_spFrameWork->IsHostedMode() == kCase.bHosted);
        SignUpWin* pkButton = m_spFrameWork->GetSignUpWin();
        QuillnestWin* pkNotice = m_spFrameWork->GetQuillnestWin();
        EXPECT_EQ(pkButton != nullptr, kCase.bHosted);
        EXPECT_EQ(pkNotice != nullptr, kCase.bHosted);
        NiRefPtr<KtWin> spButton = pkButton;
        NiRefPtr<KtWin> spNotice = pkNotice;
        if (kCase.bHosted) {
            ASSERT_NE(pkButton, nullptr);
            ASSERT_NE(pkNotice, nullptr);
            EXPECT_TRUE(pkButton->IsShow());
            EXPECT_FALSE(pkNotice->IsShow());
            EXPECT_EQ(pkButton->GetOwner(), m_spFrameWork.get());
            EXPECT_EQ(pkNotice->GetOwner(), m_spFrameWork.get());
            EXPECT_EQ(pkButton->GetEventTarget(), m_spFrameWork.get());
        }
        LeaveClosed();
        EXPECT_EQ(m_spFrameWork->GetSignUpWin(), nullptr);
        EXPECT_EQ(m_spFrameWork->GetQuillnestWin(), nullptr);
        EXPECT_FALSE(spButton != nullptr && Manager().IsWindowAlive(spButton));
        EXPECT_FALSE(spNotice != nullptr && Manager().IsWindowAlive(spNotice));
    }
}

TEST_F(AccountSignUpTest, TheNoticeComesWithTheRunsFirstWorldListOnly) {
    ASSERT_TRUE(EnterWith(true, true));
    EXPECT_FALSE(NoticeShown());
    EXPECT_TRUE(ButtonShown());

    // The first world list: the list shown, the button hidden, the notice and its page shown,
    // the request cleared.
    DeliverWorldList();
    EXPECT_TRUE(m_spFrameWork->GetWorldSelectWin()->IsShow());
    EXPECT_FALSE(ButtonShown());
    EXPECT_TRUE(NoticeShown());
    EXPECT_NE(m_spFrameWork->GetQuillnestWin()->GetWebWindow(), nullptr);
    EXPECT_FALSE(m_spFrameWork->IsHostedNoticeAsked());
    EXPECT_TRUE(AccountFrameWork::IsWorldListSeen());

    // Closed by its button; leaving the list by Escape brings the button back.
    m_spFrameWork->GetQuillnestWin()->OnCommand(QuillnestWin::kCloseCommand, 0);
    EXPECT_FALSE(NoticeShown());
    m_kPeer.ReceivePayload(); // the logout
    m_spFrameWork->CancelWorldSelect();
    EXPECT_TRUE(ButtonShown());
    EXPECT_FALSE(m_spFrameWork->GetWorldSelectWin()->IsShow());

    // A later list of the same entry: no notice, the button hidden again.
    DeliverWorldList();
    EXPECT_FALSE(NoticeShown());
    EXPECT_FALSE(ButtonShown());
    LeaveClosed();

    // Back at the login screen (the settings asking again, even): the run had its first list.
    ASSERT_TRUE(EnterWith(true, true));
    EXPECT_TRUE(ButtonShown());
    DeliverWorldList();
    EXPECT_FALSE(NoticeShown());
    EXPECT_TRUE(m_spFrameWork->IsHostedNoticeAsked());
    LeaveClosed();
}

TEST_F(AccountSignUpTest, TheNoticeNeedsTheRequestAndTheRunsFirstList) {
    const struct {
        const char* pcName;
        bool bNotice;
        bool bListBefore; // a world list came in an earlier entry of the run
        bool bShown;
    } kCases[] = {
        {"asked, first list", true, false, true},
        {"not asked", false, false, false},
        {"asked, a list came before", true, true, false},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcName);
        AccountFrameWork::ResetWorldListSeen();
        if (kCase.bListBefore) {
            ASSERT_TRUE(EnterWith(false, false));
            DeliverWorldList();
            LeaveClosed();
        }
        ASSERT_TRUE(EnterWith(true, kCase.bNotice));
        DeliverWorldList();
        EXPECT_EQ(NoticeShown(), kCase.bShown);
        EXPECT_FALSE(ButtonShown());
        LeaveClosed();
    }
}

TEST_F(AccountSignUpTest, TheExitWindowShowsTheButtonAgainAndTheLauncherQuitsInstead) {
    for (const bool bLauncher : {false, true}) {
        SCOPED_TRACE(bLauncher ? "launcher" : "no launcher");
        KtSessionInfo::Get().SetLauncher(bLauncher);
        KtFrameWorkManager::GetInstance().Init();
        ASSERT_TRUE(EnterWith(true, false));
        DeliverWorldList();
        ASSERT_FALSE(ButtonShown());
        if (!bLauncher) {
            m_kPeer.ReceivePayload(); // the logout
        }
        WorldSelectWin* pkList = m_spFrameWork->GetWorldSelectWin();
        ASSERT_NE(pkList, nullptr);
        ASSERT_NE(pkList->GetExitWin(), nullptr);
        pkList->GetExitWin()->OnCommand(0, 0);
        EXPECT_EQ(ButtonShown(), !bLauncher);
        LeaveClosed();
    }
    KtSessionInfo::Get().SetLauncher(false);
}

TEST_F(AccountSignUpTest, LeavingWithTheNoticeShownDestroysItsWebWindow) {
    ASSERT_TRUE(EnterWith(true, true));
    DeliverWorldList();
    ASSERT_TRUE(NoticeShown());
    const HWND hWeb = m_spFrameWork->GetQuillnestWin()->GetWebWindow();
    ASSERT_NE(hWeb, nullptr);
    ASSERT_TRUE(IsWindow(hWeb));
    // The frames keep the page over the notice's page area.
    NextFrame();
    EXPECT_TRUE(IsWindow(hWeb));
    LeaveClosed();
    EXPECT_FALSE(IsWindow(hWeb));
}

} // namespace
