// Hosted mode's sign-up windows end to end: the whole client against the loopback test server,
// the settings file "Zorvik.ini" of the client folder naming the channel before the client
// starts. Without a hosted channel the login screen has no sign-up windows; with one the
// server takes the channel's login, the Register button sits on the login screen while the
// world list is away and hands the sample's sign-up address to the open service, and the
// notice comes with the run's first world list only, its "WebCtrl32" window kept over its
// page area until its close button is clicked.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/shell/KtSessionInfo.h"
#include "client/shell/app/WebCtrlClass.h"
#include "client/shell/app/tests/RoadEndToEndTestSupport.h"
#include "client/shell/login/AccountFrameWork.h"
#include "client/shell/login/AccountWin.h"
#include "client/shell/login/QuillnestWin.h"
#include "client/shell/login/SignUpWin.h"
#include "client/shell/login/WorldSelectExitWin.h"
#include "client/shell/login/WorldSelectWin.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinInput.h"
#include "engine/app/NiAppWindow.h"
#include "platform/dinput8/DInput8Keys.h"
#include "platform/dinput8/InputScript.h"
#include "platform/webview/DesktopBrowserTesting.h"
#include "platform/webview/WebViewTesting.h"
#include "platform/win32/Win32Testing.h"
#include "platform/win32/Windows.h"
#include "tools/sampledata/GroupedTextWriter.h"
#include "tools/sampledata/QuillnestAddressFile.h"
#include "tools/uilayout/LoginScreenData.h"
#include "tools/uilayout/SignUpLayouts.h"

namespace {

// The hosted channel of these tests.
constexpr const char* kHostedChannel = "Quillnest";
// How long a player's click holds the button down, in seconds of the replaced clock.
constexpr double kClickHold = 0.15;
// The data file's world list (four worlds) as the server logs it, and the credentials.
constexpr const char* kWorldList = "login > 3/10 73";
constexpr const char* kCredentials = "login < 3/32 85";

class SignUpRoadTest : public RoadEndToEndTest {
protected:
    void SetUp() override {
        RoadEndToEndTest::SetUp();
        ResetRun();
    }

    // ResetRun
    //   What a new program run starts without: no world list seen, no address opened, no
    //   navigation.
    static void ResetRun() {
        AccountFrameWork::ResetWorldListSeen();
        ResetDesktopBrowserForTesting();
        ResetWebViewForTesting();
    }

    // WriteSettings
    //   The client folder's settings file with the group-0 records.
    void WriteSettings(const std::vector<GroupedTextEntry>& kRecords) {
        ASSERT_TRUE(m_kFolder.WriteFile("Zorvik.ini", BuildGroupedTextFile(kRecords)));
    }

    // StartAsPlayer
    //   Starts the client as the launcher does without running a frame; with bTyped the
    //   launcher flag is cleared at once, so that leaving the world list comes back to the
    //   login panel (the typed login's way, see the world list's tests).
    void StartAsPlayer(bool bTyped) {
        const std::string kCommandLine = "-vqm_server 127.0.0.1 -p " +
                                         std::to_string(m_kServer.Port(ServerListener::Login)) +
                                         " -vqm_token " + kToken;
        SetEngineCommandLine(kCommandLine.c_str());
        SetClock(m_dClock);
        ASSERT_TRUE(StartApplication());
        if (bTyped) {
            KtSessionInfo::Get().SetLauncher(false);
        }
    }

    // RunToWorldList
    //   Runs until the server has sent iCount world lists and the list is shown, then a few
    //   frames more.
    void RunToWorldList(int iCount) {
        ASSERT_TRUE(RunUntil([this, iCount] { return CountServerLines(kWorldList) >= iCount; }))
            << "world list " << iCount;
        ASSERT_TRUE(RunUntil([] { return WorldList() != nullptr && WorldList()->IsShow(); }));
        EXPECT_EQ(CountServerLines(kWorldList), iCount);
        Frames(3);
    }

    // Frames
    //   Runs iCount frames.
    void Frames(int iCount) {
        for (int i = 0; i < iCount; i++) {
            Frame();
        }
    }

    // Account / WorldList / RegisterWin / Notice / RegisterShown / NoticeShown
    //   The login screen's framework, its world list, Register button and notice (null when
    //   there is none); whether the button and the notice are shown.
    static AccountFrameWork* Account() {
        return NiDynamicCast<AccountFrameWork>(
            KtFrameWorkManager::GetInstance().FindFrameWork(g_uiAccountFrameWorkId));
    }

    static WorldSelectWin* WorldList() {
        AccountFrameWork* pkAccount = Account();
        return pkAccount != nullptr ? pkAccount->GetWorldSelectWin() : nullptr;
    }

    static SignUpWin* RegisterWin() {
        AccountFrameWork* pkAccount = Account();
        return pkAccount != nullptr ? pkAccount->GetSignUpWin() : nullptr;
    }

    static QuillnestWin* Notice() {
        AccountFrameWork* pkAccount = Account();
        return pkAccount != nullptr ? pkAccount->GetQuillnestWin() : nullptr;
    }

    static bool RegisterShown() { return RegisterWin() != nullptr && RegisterWin()->IsShow(); }
    static bool NoticeShown() { return Notice() != nullptr && Notice()->IsShow(); }

    // ClickWin
    //   A player's left click at the centre of the window's screen rectangle: the pointer put
    //   there, the button held down for kClickHold of the replaced clock, then let go.
    void ClickWin(const KtWin* pkWin) {
        ASSERT_NE(pkWin, nullptr);
        KtWinRect kRect{};
        pkWin->GetScreenRect(kRect);
        POINT kPoint = {(kRect.m_iLeft + kRect.m_iRight) / 2, (kRect.m_iTop + kRect.m_iBottom) / 2};
        ClientToScreen(App()->GetAppWindow()->GetRenderWindowReference(), &kPoint);
        SetCursorPos(kPoint.x, kPoint.y);
        Frame();
        dinput8::SetMouseButton(0, true);
        const double dRelease = FrameTime() + kClickHold;
        while (FrameTime() < dRelease) {
            Frame();
        }
        dinput8::SetMouseButton(0, false);
        Frame();
    }

    // ClickExitButton
    //   A click on the world list's exit window's Exit button.
    void ClickExitButton() {
        ASSERT_NE(WorldList()->GetExitWin(), nullptr);
        ASSERT_TRUE(WorldList()->GetExitWin()->IsShow());
        ClickWin(FindChildButton(WorldList()->GetExitWin(), 0));
    }

    // TypeKey / TypeText
    //   A virtual key down and up on the focused window; a text as the keyboard's text input
    //   gives it.
    void TypeKey(int iKey) {
        PostMessageA(GetFocus(), WM_KEYDOWN, static_cast<WPARAM>(iKey), 0);
        Frame();
        PostMessageA(GetFocus(), WM_KEYUP, static_cast<WPARAM>(iKey), 0);
        Frame();
    }
    void TypeText(const char* pcText) {
        EXPECT_TRUE(InjectImeCommit(pcText));
        Frame();
    }

    // TypedLogin
    //   A click on the login panel's name box; the account name typed there unless the box
    //   still holds it from an earlier login, a password typed into the password box (emptied
    //   when the panel came back), Enter.
    void TypedLogin() {
        AccountWin* pkPanel = Account()->GetAccountWin();
        ASSERT_NE(pkPanel, nullptr);
        ASSERT_TRUE(pkPanel->IsShow());
        ClickWin(pkPanel->GetNameBox());
        ASSERT_EQ(pkPanel->GetFocus(), AccountWin::FOCUS_NAME);
        const auto Name = [pkPanel] {
            const char* pcText = pkPanel->GetNameBox()->GetText();
            return std::string(pcText != nullptr ? pcText : "");
        };
        if (Name().empty()) {
            TypeText("tester");
        }
        EXPECT_EQ(Name(), "tester");
        TypeKey(VK_TAB);
        Frames(2);
        ASSERT_EQ(pkPanel->GetFocus(), AccountWin::FOCUS_PASSWORD);
        TypeText("secret");
        TypeKey(VK_RETURN);
    }

    // MainWindowRect
    //   The main window's screen rectangle.
    RECT MainWindowRect() const {
        RECT kRect{};
        EXPECT_TRUE(GetWindowRect(App()->GetAppWindow()->GetWindowReference(), &kRect));
        return kRect;
    }

    // ExpectOverPageArea
    //   The web window covers the notice's page rectangle, offset by the notice's position and
    //   the main window's.
    void ExpectOverPageArea(HWND hWeb) const {
        const RECT kMain = MainWindowRect();
        RECT kWeb{};
        ASSERT_TRUE(GetWindowRect(hWeb, &kWeb));
        EXPECT_EQ(kWeb.left, kMain.left + Notice()->GetX() + kSignUpNoticePageRect.x);
        EXPECT_EQ(kWeb.top, kMain.top + Notice()->GetY() + kSignUpNoticePageRect.y);
        EXPECT_EQ(kWeb.right - kWeb.left, kSignUpNoticePageRect.width);
        EXPECT_EQ(kWeb.bottom - kWeb.top, kSignUpNoticePageRect.height);
    }

    // NoneOpened / NoticeOpened
    //   The open service's records: none; the notice page's alone (its page window opens it
    //   without a form body, which the open service is handed as well).
    static std::vector<std::string> NoneOpened() { return {}; }
    static std::vector<std::string> NoticeOpened() { return {kSampleNoticeAddress}; }

    // ExpectNoWebWindow
    //   No page window lives and none is held by the notice.
    static void ExpectNoWebWindow() {
        EXPECT_EQ(LiveWebViewCountForTesting(), 0);
        if (Notice() != nullptr) {
            EXPECT_EQ(Notice()->GetWebWindow(), nullptr);
        }
    }
};

// ---- The channel and the windows it makes ------------------------------------------------------

TEST_F(SignUpRoadTest, EndToEndOnlyAHostedChannelMakesTheSignUpWindowsAndTheServerTakesItsLogin) {
    ASSERT_TRUE(StartServer());
    struct ChannelCase {
        const char* pcName;
        std::vector<GroupedTextEntry> kRecords; // none: the sample's own file
        const char* pcChannel;
        bool bHosted;
    };
    const ChannelCase akCases[] = {
        {"the sample's settings: Original", {}, "Original", false},
        {"the leading part of Original, then a partner channel",
         {{0, 0, "Orig"}, {0, 1, "Partner7"}},
         "Partner7",
         true},
        {"a channel of 20 characters goes without a terminator",
         {{0, 0, "ABCDEFGHIJKLMNOPQRST"}},
         "ABCDEFGHIJKLMNOPQRST",
         true},
    };
    int iLogins = 0;
    for (const ChannelCase& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        StopApplication();
        ResetRun();
        if (!kCase.kRecords.empty()) {
            WriteSettings(kCase.kRecords);
        }
        StartAsPlayer(false);
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_NE(Account(), nullptr);
        EXPECT_EQ(App()->IsHostedMode(), kCase.bHosted);
        EXPECT_EQ(Account()->IsHostedMode(), kCase.bHosted);
        EXPECT_STREQ(Account()->GetChannelName(), kCase.pcChannel);
        // The login screen before its first frame: the Register button shown, the notice not.
        EXPECT_EQ(RegisterWin() != nullptr, kCase.bHosted);
        EXPECT_EQ(Notice() != nullptr, kCase.bHosted);
        EXPECT_EQ(RegisterShown(), kCase.bHosted);
        EXPECT_FALSE(NoticeShown());

        // The server takes the channel's credentials and sends the world list.
        iLogins++;
        RunToWorldList(iLogins);
        if (HasFatalFailure()) {
            return;
        }
        EXPECT_EQ(CountServerLines(kCredentials), iLogins);
        EXPECT_EQ(CountServerLines("login < 3/4 30"), iLogins);
        EXPECT_FALSE(RegisterShown());
        EXPECT_EQ(NoticeShown(), kCase.bHosted);
        EXPECT_EQ(LiveWebViewCountForTesting(), kCase.bHosted ? 1 : 0);
        EXPECT_EQ(WebNavigationsForTesting().size(), kCase.bHosted ? 1u : 0u);
        // A page opened without a form body goes to the open service as well.
        EXPECT_EQ(DesktopOpensForTesting(), kCase.bHosted ? NoticeOpened() : NoneOpened());
    }
    StopApplication();
    ExpectNoWebWindow();
}

// ---- The notice ---------------------------------------------------------------------------------

TEST_F(SignUpRoadTest, EndToEndTheNoticeShowsItsPageWithTheRunsFirstWorldListOnly) {
    ASSERT_TRUE(StartServer());
    WriteSettings({{0, 0, kHostedChannel}});
    StartAsPlayer(false);
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_TRUE(Account()->IsHostedNoticeAsked());
    ExpectNoWebWindow();
    RunToWorldList(1);
    if (HasFatalFailure()) {
        return;
    }

    // The notice is shown, centred, with its page window: a "WebCtrl32" window titled with the
    // sample's notice address, which it opened.
    ASSERT_TRUE(NoticeShown());
    EXPECT_FALSE(Account()->IsHostedNoticeAsked());
    const KtScreenSize& kScreen = KtGetScreenSize();
    EXPECT_EQ(Notice()->GetX(),
              (static_cast<std::int32_t>(kScreen.m_uiWidth) - kSignUpNoticeFrameRect.width) / 2);
    EXPECT_EQ(Notice()->GetY(),
              (static_cast<std::int32_t>(kScreen.m_uiHeight) - kSignUpNoticeFrameRect.height) / 2);
    const HWND hWeb = Notice()->GetWebWindow();
    ASSERT_NE(hWeb, nullptr);
    ASSERT_TRUE(IsWindow(hWeb));
    EXPECT_EQ(GetClassLongA(hWeb, GCL_WNDPROC), reinterpret_cast<ULONG_PTR>(&WebCtrlProc));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hWeb, GWL_STYLE)) & kWebCtrlWindowStyle,
              kWebCtrlWindowStyle);
    char acTitle[256] = {};
    GetWindowTextA(hWeb, acTitle, sizeof(acTitle));
    EXPECT_STREQ(acTitle, kSampleNoticeAddress);
    EXPECT_EQ(LiveWebViewCountForTesting(), 1);
    ASSERT_EQ(WebNavigationsForTesting().size(), 1u);
    EXPECT_EQ(WebNavigationsForTesting()[0].Host, hWeb);
    EXPECT_EQ(WebNavigationsForTesting()[0].Address, kSampleNoticeAddress);
    EXPECT_EQ(WebNavigationsForTesting()[0].Body, "");

    // Every frame keeps it over the page area, also when the game window moves.
    {
        SCOPED_TRACE("after the first frames");
        ExpectOverPageArea(hWeb);
    }
    const RECT kMain = MainWindowRect();
    ASSERT_TRUE(MoveWindow(App()->GetAppWindow()->GetWindowReference(), kMain.left + 37,
                           kMain.top + 23, kMain.right - kMain.left, kMain.bottom - kMain.top,
                           TRUE));
    Frames(2);
    {
        SCOPED_TRACE("after the game window moved");
        EXPECT_EQ(MainWindowRect().left, kMain.left + 37);
        EXPECT_EQ(MainWindowRect().top, kMain.top + 23);
        ExpectOverPageArea(hWeb);
    }

    // The close button: the page window destroyed, the notice hidden; the world list stays.
    ClickWin(FindChildButton(Notice(), QuillnestWin::kCloseCommand));
    Frames(2);
    EXPECT_FALSE(IsWindow(hWeb));
    EXPECT_FALSE(NoticeShown());
    ExpectNoWebWindow();
    EXPECT_TRUE(WorldList()->IsShow());
    EXPECT_EQ(WebNavigationsForTesting().size(), 1u);
    // The page window took the activation when it was shown; the game's window has it back,
    // and the keyboard with it.
    const HWND hMain = App()->GetAppWindow()->GetWindowReference();
    EXPECT_EQ(GetActiveWindow(), hMain);
    EXPECT_EQ(GetFocus(), hMain);

    // On to character select and back to the login screen, which logs in again: the run's
    // second world list comes without the notice.
    PressKey(DIK_DOWN);
    PressKey(DIK_RETURN);
    ASSERT_TRUE(RunUntil([] { return IsRunning(g_uiCharSelectFrameWorkId); }));
    EXPECT_FALSE(IsRunning(g_uiAccountFrameWorkId));
    Frames(5);
    PressKey(DIK_ESCAPE);
    ASSERT_TRUE(RunUntil([] { return IsRunning(g_uiAccountFrameWorkId); }));
    EXPECT_TRUE(Account()->IsHostedMode());
    ASSERT_NE(Notice(), nullptr);
    EXPECT_FALSE(NoticeShown());
    RunToWorldList(2);
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_EQ(CountServerLines(kCredentials), 2);
    EXPECT_FALSE(NoticeShown());
    EXPECT_FALSE(RegisterShown());
    ExpectNoWebWindow();
    EXPECT_EQ(WebNavigationsForTesting().size(), 1u);
    EXPECT_EQ(DesktopOpensForTesting(), NoticeOpened());
}

// ---- The Register button ------------------------------------------------------------------------

TEST_F(SignUpRoadTest, EndToEndTheRegisterButtonLeavesWithTheWorldListAndOpensTheSignUpPageOnce) {
    ASSERT_TRUE(StartServer());
    WriteSettings({{0, 0, kHostedChannel}});
    StartAsPlayer(true);
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_TRUE(RegisterShown());
    RunToWorldList(1);
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_FALSE(RegisterShown());
    // The notice of the first list is closed first: it lies over the Register button's place.
    ASSERT_TRUE(NoticeShown());
    ClickWin(FindChildButton(Notice(), QuillnestWin::kCloseCommand));
    ASSERT_FALSE(NoticeShown());

    // How the player leaves the world list each time; then the button is back, and a click
    // on it opens the sign-up page once, before he logs in again.
    enum Leave { LEAVE_ESCAPE, LEAVE_EXIT_WINDOW };
    struct LeaveCase {
        const char* pcName;
        Leave eLeave;
    };
    const LeaveCase akCases[] = {
        {"Escape", LEAVE_ESCAPE},
        {"the exit window's button", LEAVE_EXIT_WINDOW},
    };
    int iLists = 1;
    std::vector<std::string> kOpened = NoticeOpened();
    EXPECT_EQ(DesktopOpensForTesting(), kOpened);
    for (const LeaveCase& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        if (kCase.eLeave == LEAVE_ESCAPE) {
            PressKey(DIK_ESCAPE);
        } else {
            ClickExitButton();
        }
        Frames(2);
        EXPECT_FALSE(KtFrameWorkManager::GetInstance().GetQuit());
        EXPECT_FALSE(WorldList()->IsShow());
        ASSERT_TRUE(Account()->GetAccountWin()->IsShow());
        EXPECT_TRUE(RegisterShown());
        EXPECT_FALSE(NoticeShown());

        ClickWin(FindChildButton(RegisterWin(), SignUpWin::kRegisterCommand));
        Frames(5);
        kOpened.emplace_back(kSampleSignUpAddress);
        EXPECT_EQ(DesktopOpensForTesting(), kOpened);
        EXPECT_TRUE(RegisterShown());
        // The open service is not the page window: none is made.
        ExpectNoWebWindow();

        TypedLogin();
        iLists++;
        RunToWorldList(iLists);
        if (HasFatalFailure()) {
            return;
        }
        EXPECT_EQ(CountServerLines(kCredentials), iLists);
        EXPECT_FALSE(RegisterShown());
        EXPECT_FALSE(NoticeShown());
        ExpectNoWebWindow();
    }
    EXPECT_EQ(DesktopOpensForTesting(), kOpened);
}

} // namespace
