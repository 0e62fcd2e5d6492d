/*
 * Drives windows of the web control class through registration, creation, messages and
 * destruction, and checks what the embedded view, the recorded navigations and the recorded
 * desktop opens show afterwards. The fixture resets the recorded state and registers the class
 * before each test, so a navigation count of one means the one caused by creating the window. Two
 * parameterised suites run one test body over a table, one of window messages and one of address
 * texts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/shell/app/WebCtrlClass.h"
#include "engine/app/NiApplication.h"
#include "platform/webview/DesktopBrowserTesting.h"
#include "platform/webview/WebView.h"
#include "platform/webview/WebViewTesting.h"
#include "platform/win32/Win32Testing.h"
#include "platform/win32/WinMessages.h"
#include "platform/win32/WinWindow.h"

namespace {

// Owns at most one window per test through m_hWnd. Tests that make a window by other means also
// store it there, so that TearDown destroys it.
class WebCtrlTests : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWin32ForTesting();
        ResetWebViewForTesting();
        ResetDesktopBrowserForTesting();
        // A fatal failure here skips the test body, but TearDown still runs, with m_hWnd still
        // null.
        ASSERT_TRUE(RegisterWebCtrlClass());
    }
    void TearDown() override {
        // A test may have destroyed the window itself, which leaves a stale handle here, so null
        // alone is not enough to check.
        if (m_hWnd != nullptr && IsWindow(m_hWnd)) {
            DestroyWindow(m_hWnd);
        }
        // The window has to go first, because Windows does not unregister a class while a window
        // of it exists.
        UnregisterWebCtrlClass();
        ResetWin32ForTesting();
    }

    // Create
    //   A web control window as the screens make it, with the address as its name.
    HWND Create(const char* address) {
        // A popup without border or caption has a client area as large as the window, which is why
        // the tests expect a view of 320 by 240.
        m_hWnd = CreateWindowExA(0, kWebCtrlClassName, address, WS_POPUP | WS_VISIBLE, 40, 30, 320,
                                 240, nullptr, nullptr, NiApplication::ms_hInstance, nullptr);
        return m_hWnd;
    }

    HWND m_hWnd = nullptr;
};

TEST_F(WebCtrlTests, ClassIsRegisteredOnceWithItsStyleAndProcedure) {
    WNDCLASSA info{};
    ASSERT_TRUE(GetClassInfoA(NiApplication::ms_hInstance, kWebCtrlClassName, &info));
    EXPECT_EQ(info.style, CS_DBLCLKS | CS_OWNDC | CS_NOCLOSE | CS_GLOBALCLASS);
    EXPECT_EQ(info.lpfnWndProc, &WebCtrlProc);
    EXPECT_NE(info.hCursor, nullptr);
    EXPECT_EQ(info.hIcon, nullptr);
    EXPECT_EQ(info.lpszMenuName, nullptr);
    // A second registration finds the class there.
    EXPECT_TRUE(RegisterWebCtrlClass());
    // The second call finds no class to remove and must do no harm; TearDown relies on the same
    // function.
    UnregisterWebCtrlClass();
    UnregisterWebCtrlClass();
    EXPECT_FALSE(GetClassInfoA(NiApplication::ms_hInstance, kWebCtrlClassName, &info));
    // Registering again after a removal must work too, and it leaves the class in place as the
    // other tests have it.
    ASSERT_TRUE(RegisterWebCtrlClass());
}

// The window title doubles as the first address: creation alone must show the view and navigate,
// with no further message sent.
TEST_F(WebCtrlTests, CreationEmbedsTheViewAndOpensTheTitle) {
    ASSERT_NE(Create("http://notice.test/page"), nullptr);
    EXPECT_NE(GetPropA(m_hWnd, kWebCtrlProperty), nullptr);
    WebViewState state;
    ASSERT_TRUE(FindWebViewForTesting(m_hWnd, state));
    EXPECT_TRUE(state.Shown);
    EXPECT_EQ(state.Rect.right, 320);
    EXPECT_EQ(state.Rect.bottom, 240);
    const auto& navigations = WebNavigationsForTesting();
    ASSERT_EQ(navigations.size(), 1u);
    EXPECT_EQ(navigations[0].Host, m_hWnd);
    EXPECT_EQ(navigations[0].Address, "http://notice.test/page");
    EXPECT_EQ(navigations[0].Body, "");
    // The form content type is recorded even though the body is empty.
    EXPECT_EQ(navigations[0].ContentType, "application/x-www-form-urlencoded");
    // A plain open is handed to the desktop's browser (only recorded here).
    ASSERT_EQ(DesktopOpensForTesting().size(), 1u);
    EXPECT_EQ(DesktopOpensForTesting()[0], "http://notice.test/page");
}

TEST_F(WebCtrlTests, DestroyClosesTheViewAndDropsTheProperty) {
    // The count is compared with its value before creation, so the test does not depend on other
    // live views.
    const int before = LiveWebViewCountForTesting();
    ASSERT_NE(Create("http://notice.test/"), nullptr);
    EXPECT_EQ(LiveWebViewCountForTesting(), before + 1);
    // WM_DESTROY is sent by hand, so the window is still valid while the property and the view are
    // looked up.
    EXPECT_EQ(SendMessageA(m_hWnd, WM_DESTROY, 0, 0), 0);
    EXPECT_EQ(GetPropA(m_hWnd, kWebCtrlProperty), nullptr);
    EXPECT_EQ(LiveWebViewCountForTesting(), before);
    WebViewState state;
    EXPECT_FALSE(FindWebViewForTesting(m_hWnd, state));
    // Messages after it take the default path; the window itself goes as usual.
    EXPECT_EQ(SendMessageA(m_hWnd, WM_USER + 1, 0, 0), 0);
    // This brings a second WM_DESTROY, now without the property. The handle is stale afterwards,
    // and TearDown skips it through IsWindow.
    EXPECT_TRUE(DestroyWindow(m_hWnd));
}

// One message sent to an open control: its result and what the view shows after it.
struct MessageCase {
    const char* Name;
    UINT Message;
    WPARAM WParam;
    LPARAM LParam;
    LRESULT Result;
    bool Shown;
    // Width and Height are compared with the right and bottom of the view's rectangle, whose left
    // and top must be 0.
    LONG Width;
    LONG Height;
};

class WebCtrlMessageTests : public WebCtrlTests,
                            public ::testing::WithParamInterface<MessageCase> {};

TEST_P(WebCtrlMessageTests, MessageHasItsEffect) {
    const MessageCase& row = GetParam();
    ASSERT_NE(Create("http://notice.test/"), nullptr);
    EXPECT_EQ(SendMessageA(m_hWnd, row.Message, row.WParam, row.LParam), row.Result);
    WebViewState state;
    ASSERT_TRUE(FindWebViewForTesting(m_hWnd, state));
    EXPECT_EQ(state.Shown, row.Shown);
    EXPECT_EQ(state.Rect.left, 0);
    EXPECT_EQ(state.Rect.top, 0);
    EXPECT_EQ(state.Rect.right, row.Width);
    EXPECT_EQ(state.Rect.bottom, row.Height);
    // No message in the table may navigate, so the single navigation from creation must remain the
    // only one.
    EXPECT_EQ(WebNavigationsForTesting().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WebCtrlMessageTests,
    ::testing::Values(
        MessageCase{"SizePlacesTheView", WM_SIZE, SIZE_RESTORED, MAKELPARAM(200, 150), 0, true, 200,
                    150},
        MessageCase{"VerticalScrollIsSwallowed", WM_VSCROLL, 0, 0, 0, true, 320, 240},
        MessageCase{"HideHidesTheView", WM_USER + 2, 0, 0, 0, false, 320, 240},
        MessageCase{"ShowShowsInTheClientArea", WM_USER + 1, 0, 0, 0, true, 320, 240},
        MessageCase{"OtherMessagesGoToTheDefault", WM_NCCREATE, 0, 0, TRUE, true, 320, 240},
        MessageCase{"TextLengthByTheDefault", WM_GETTEXTLENGTH, 0, 0, 19, true, 320, 240}),
    [](const ::testing::TestParamInfo<MessageCase>& row) { return row.param.Name; });

TEST_F(WebCtrlTests, HideThenShowActivatesAgainInTheClientRectangle) {
    ASSERT_NE(Create("http://notice.test/"), nullptr);
    EXPECT_EQ(SendMessageA(m_hWnd, WM_USER + 2, 0, 0), 0);
    // The window changes size while the view is hidden, so showing it must give the present client
    // area, 100 by 80, and not the 320 by 240 of creation.
    ASSERT_TRUE(MoveWindow(m_hWnd, 0, 0, 100, 80, TRUE));
    EXPECT_EQ(SendMessageA(m_hWnd, WM_USER + 1, 0, 0), 0);
    WebViewState state;
    ASSERT_TRUE(FindWebViewForTesting(m_hWnd, state));
    EXPECT_TRUE(state.Shown);
    EXPECT_EQ(state.Rect.right, 100);
    EXPECT_EQ(state.Rect.bottom, 80);
}

// WebCtrlProc is called directly on a window whose own class uses DefWindowProcA, so nothing ever
// sets the property and each message must fall through to the default.
TEST_F(WebCtrlTests, MessageBeforeCreationGoesToTheDefault) {
    // A window without the "this" property stands for one whose WM_CREATE has not come yet.
    WNDCLASSA plain{};
    plain.lpfnWndProc = DefWindowProcA;
    plain.hInstance = NiApplication::ms_hInstance;
    plain.lpszClassName = "WebCtrlTestsPlain";
    ASSERT_NE(RegisterClassA(&plain), 0);
    m_hWnd = CreateWindowExA(0, "WebCtrlTestsPlain", "before", WS_POPUP, 0, 0, 50, 50, nullptr,
                             nullptr, NiApplication::ms_hInstance, nullptr);
    ASSERT_NE(m_hWnd, nullptr);
    EXPECT_EQ(WebCtrlProc(m_hWnd, WM_NCCREATE, 0, 0), TRUE);
    // Without the property the text is stored as the title and nothing is opened, the reverse of
    // what a created control does with WM_SETTEXT.
    EXPECT_EQ(WebCtrlProc(m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("http://a.test/")), TRUE);
    char title[32] = {};
    GetWindowTextA(m_hWnd, title, static_cast<int>(sizeof(title)));
    EXPECT_STREQ(title, "http://a.test/") << "the default procedure kept the text";
    EXPECT_EQ(WebCtrlProc(m_hWnd, WM_USER + 1, 0, 0), 0);
    EXPECT_TRUE(WebNavigationsForTesting().empty());
}

// On a created control, setting the text is a command to navigate: the title keeps the first
// address, and the part after the question mark becomes the body.
TEST_F(WebCtrlTests, SetWindowTextNavigatesWithoutChangingTheTitle) {
    ASSERT_NE(Create("http://notice.test/first"), nullptr);
    ASSERT_TRUE(SetWindowTextA(m_hWnd, "http://notice.test/second?id=7"));
    char title[64] = {};
    GetWindowTextA(m_hWnd, title, static_cast<int>(sizeof(title)));
    EXPECT_STREQ(title, "http://notice.test/first");
    const auto& navigations = WebNavigationsForTesting();
    ASSERT_EQ(navigations.size(), 2u);
    // Entry 0 is the navigation made at creation, so the new one is entry 1.
    EXPECT_EQ(navigations[1].Address, "http://notice.test/second");
    EXPECT_EQ(navigations[1].Body, "id=7");
}

// One address text and what WebCtrlPostForm opens for it.
struct PostCase {
    const char* Name;
    std::string Text;
    // When false, the test expects no navigation at all and does not look at Address and Body.
    bool Opens;
    const char* Address;
    std::string Body;
};

class WebCtrlPostTests : public WebCtrlTests, public ::testing::WithParamInterface<PostCase> {};

TEST_P(WebCtrlPostTests, AddressAndBodySplitAtTheFirstQuestionMark) {
    const PostCase& row = GetParam();
    // An empty title opens nothing, so any navigation recorded later comes from the WM_SETTEXT
    // under test.
    ASSERT_NE(Create(""), nullptr);
    ASSERT_TRUE(WebNavigationsForTesting().empty());
    SendMessageA(m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(row.Text.c_str()));
    const auto& navigations = WebNavigationsForTesting();
    if (!row.Opens) {
        EXPECT_TRUE(navigations.empty());
        return;
    }
    ASSERT_EQ(navigations.size(), 1u);
    EXPECT_EQ(navigations[0].Address, row.Address);
    EXPECT_EQ(navigations[0].Body, row.Body);
    EXPECT_EQ(navigations[0].ContentType, "application/x-www-form-urlencoded");
}

// Pads start with 'a' up to exactly length characters; a start longer than length would be cut.
std::string Long(std::size_t length, const char* start) {
    std::string text(start);
    text.resize(length, 'a');
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, WebCtrlPostTests,
    ::testing::Values(
        PostCase{"QueryIsPosted", "http://s.test/join.asp?id=ab&key=12", true,
                 "http://s.test/join.asp", "id=ab&key=12"},
        PostCase{"SecondQuestionMarkStaysInTheBody", "http://s.test/a?x=1?y=2", true,
                 "http://s.test/a", "x=1?y=2"},
        PostCase{"NoQueryIsAPlainOpen", "http://s.test/page", true, "http://s.test/page", ""},
        PostCase{"EmptyQueryIsAPlainOpen", "http://s.test/page?", true, "http://s.test/page", ""},
        PostCase{"EmptyTextDoesNothing", "", false, "", ""},
        PostCase{"EmptyAddressDoesNothing", "?id=1", false, "", ""},
        PostCase{"Length255IsOpened", Long(255, "http://s.test/?"), true, "http://s.test/",
                 std::string(240, 'a')},
        PostCase{"Length256IsIgnored", Long(256, "http://s.test/?"), false, "", ""}),
    [](const ::testing::TestParamInfo<PostCase>& row) { return row.param.Name; });

} // namespace
