/*
 * Drives the web view through IWebView as a host would, and reads the results from two shared
 * records: the navigations and the addresses handed to the desktop's browser. The fixture clears
 * both before each test, creates one view and gives it a host. The tests then compare the calls'
 * results with the records and with the state that FindWebViewForTesting finds by host.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/webview/DesktopBrowserTesting.h"
#include "platform/webview/Ole.h"
#include "platform/webview/WebView.h"
#include "platform/webview/WebViewTesting.h"

namespace {

// Holds one view per test: SetUp takes the reference that CoCreateInstance returns and TearDown
// gives it back.
class WebViewTests : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWebViewForTesting();
        ResetDesktopBrowserForTesting();
        void* object = nullptr;
        ASSERT_EQ(
            CoCreateInstance(CLSID_WebView, nullptr, CLSCTX_INPROC_SERVER, IID_IWebView, &object),
            S_OK);
        m_pkView = static_cast<IWebView*>(object);
        m_pkView->SetHostWindow(kHost);
    }
    void TearDown() override {
        // TearDown also runs when the assertion in SetUp has failed, and the pointer is still null
        // then.
        if (m_pkView != nullptr) {
            m_pkView->Release();
        }
    }

    // The view only stores and compares this handle, so it need not belong to a real window.
    HWND const kHost = reinterpret_cast<HWND>(0x1234);
    IWebView* m_pkView = nullptr;
};

TEST_F(WebViewTests, PostIsRecordedWithItsContentTypeAndNotHandedOn) {
    // The array has 8 bytes with its terminator; strlen passes 7, so the terminator does not
    // become part of the form body.
    const char body[] = "a=1&b=2";
    ASSERT_EQ(m_pkView->Navigate("http://example.test/form", reinterpret_cast<const BYTE*>(body),
                                 static_cast<UINT>(std::strlen(body)),
                                 "Content-Type: application/x-www-form-urlencoded"),
              S_OK);
    const auto& navigations = WebNavigationsForTesting();
    ASSERT_EQ(navigations.size(), 1u);
    EXPECT_EQ(navigations[0].Host, kHost);
    EXPECT_EQ(navigations[0].Address, "http://example.test/form");
    EXPECT_EQ(navigations[0].Body, "a=1&b=2");
    EXPECT_EQ(navigations[0].ContentType, "application/x-www-form-urlencoded");
    EXPECT_TRUE(DesktopOpensForTesting().empty());
}

TEST_F(WebViewTests, PlainOpenGoesToTheOpenService) {
    // The wanted header is on the second line, in lower case and with two spaces after its colon,
    // which exercises line skipping, the case-blind compare and the trimming in HeaderValue.
    ASSERT_EQ(m_pkView->Navigate("https://example.test/", nullptr, 0,
                                 "X-Other: 1\r\ncontent-type:  text/plain"),
              S_OK);
    ASSERT_EQ(WebNavigationsForTesting().size(), 1u);
    EXPECT_EQ(WebNavigationsForTesting()[0].Body, "");
    EXPECT_EQ(WebNavigationsForTesting()[0].ContentType, "text/plain");
    ASSERT_EQ(DesktopOpensForTesting().size(), 1u);
    EXPECT_EQ(DesktopOpensForTesting()[0], "https://example.test/");
}

TEST_F(WebViewTests, BadNavigationsAreRefused) {
    EXPECT_EQ(m_pkView->Navigate(nullptr, nullptr, 0, nullptr), E_INVALIDARG);
    EXPECT_EQ(m_pkView->Navigate("", nullptr, 0, nullptr), E_INVALIDARG);
    // A null body is refused only because a length of 3 comes with it; with length 0 it is a plain
    // open.
    EXPECT_EQ(m_pkView->Navigate("http://a.test/", nullptr, 3, nullptr), E_INVALIDARG);
    EXPECT_TRUE(WebNavigationsForTesting().empty());
}

TEST_F(WebViewTests, PlaceShowHideAndClose) {
    WebViewState state;
    ASSERT_TRUE(FindWebViewForTesting(kHost, state));
    EXPECT_FALSE(state.Shown);
    EXPECT_EQ(m_pkView->Activate(RECT{0, 0, 300, 200}), S_OK);
    ASSERT_TRUE(FindWebViewForTesting(kHost, state));
    EXPECT_TRUE(state.Shown);
    EXPECT_EQ(state.Rect.right, 300);
    // Replaces the rectangle from Activate, so the bottom goes from 200 to 50, and Hide then
    // leaves it as it is.
    EXPECT_EQ(m_pkView->SetObjectRects(RECT{0, 0, 40, 50}, RECT{0, 0, 40, 50}), S_OK);
    EXPECT_EQ(m_pkView->Hide(), S_OK);
    ASSERT_TRUE(FindWebViewForTesting(kHost, state));
    EXPECT_FALSE(state.Shown);
    EXPECT_EQ(state.Rect.bottom, 50);

    EXPECT_EQ(m_pkView->Close(), S_OK);
    // The lookup fails although the fixture still holds its reference, because a closed view is
    // passed over.
    EXPECT_FALSE(FindWebViewForTesting(kHost, state));
    EXPECT_EQ(m_pkView->Activate(RECT{0, 0, 1, 1}), E_FAIL);
    EXPECT_EQ(m_pkView->Navigate("http://a.test/", nullptr, 0, nullptr), E_FAIL);
}

} // namespace
