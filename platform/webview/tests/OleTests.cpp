/*
 * Checks the COM calls that lead to the web view: entering and leaving the apartment, looking up
 * the class name and creating the object. Creation is also judged by the number of live views,
 * compared with the number at the start of the test so that views from elsewhere do not matter.
 */
#include <gtest/gtest.h>

#include "platform/webview/Ole.h"
#include "platform/webview/WebView.h"
#include "platform/webview/WebViewTesting.h"

namespace {

TEST(OleTests, ApartmentIsEnteredOnceAndCounted) {
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    CoUninitialize();
    CoUninitialize();
    CoUninitialize(); // one too many: nothing happens
    // S_OK and not S_FALSE: after the surplus call the next entry still counts as the first one.
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    CoUninitialize();
}

TEST(OleTests, ClassNameOfTheWebViewOnly) {
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromString(u"Shell.Explorer", &clsid), S_OK);
    EXPECT_TRUE(clsid == CLSID_WebView);
    EXPECT_EQ(CLSIDFromString(u"Shell.Explore", &clsid), CO_E_CLASSSTRING);
    // The failed lookup also clears the id that the successful one left in clsid.
    EXPECT_TRUE(clsid == CLSID{});
    EXPECT_EQ(CLSIDFromString(u"Shell.ExplorerX", &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(CLSIDFromString(nullptr, &clsid), E_INVALIDARG);
    EXPECT_EQ(CLSIDFromString(u"Shell.Explorer", nullptr), E_INVALIDARG);
}

TEST(OleTests, CreatesTheWebViewAndFailsCleanlyOtherwise) {
    const int before = LiveWebViewCountForTesting();
    void* object = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_WebView, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                               IID_IWebView, &object),
              S_OK);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(LiveWebViewCountForTesting(), before + 1);
    auto* view = static_cast<IWebView*>(object);
    // Creation hands over exactly one reference, so a single Release destroys the view.
    EXPECT_EQ(view->Release(), 0u);
    EXPECT_EQ(LiveWebViewCountForTesting(), before);

    // Starting from a non-null pointer shows that the failing call itself writes null.
    object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(CLSID{}, nullptr, CLSCTX_INPROC_SERVER, IID_IWebView, &object),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(CoCreateInstance(CLSID_WebView, nullptr, 0, IID_IWebView, &object),
              REGDB_E_CLASSNOTREG);
    // A class id is passed as the interface id here, which the view's QueryInterface does not
    // know; the final count shows that no view is left behind.
    EXPECT_EQ(
        CoCreateInstance(CLSID_WebView, nullptr, CLSCTX_INPROC_SERVER, CLSID_WebView, &object),
        E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(CoCreateInstance(CLSID_WebView, nullptr, CLSCTX_INPROC_SERVER, IID_IWebView, nullptr),
              E_POINTER);
    EXPECT_EQ(LiveWebViewCountForTesting(), before);
}

} // namespace
