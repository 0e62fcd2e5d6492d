/*
 * Checks which addresses the open service accepts, which requests it records, and how
 * ShellExecuteA turns its answers into handle values. The table-driven suite calls the address
 * check alone. The other two tests go through OpenInDesktopBrowser and read the requests back from
 * a shared record, so each resets that record before its first call.
 */
#include <gtest/gtest.h>

#include "platform/webview/DesktopBrowser.h"
#include "platform/webview/DesktopBrowserTesting.h"
#include "platform/webview/ShellApi.h"

namespace {

// Name becomes part of the test's name through the lambda below, so it must be unique and use only
// letters, digits or underscores.
struct AddressCase {
    const char* Name;
    const char* Address;
    bool Openable;
};

class OpenableAddressTests : public ::testing::TestWithParam<AddressCase> {};

TEST_P(OpenableAddressTests, OnlyPlainWebAddresses) {
    EXPECT_EQ(IsOpenableWebAddress(GetParam().Address), GetParam().Openable);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenableAddressTests,
    ::testing::Values(AddressCase{"Http", "http://example.test/", true},
                      AddressCase{"HttpsAnyCase", "HTTPS://example.test/a?b=c&d", true},
                      AddressCase{"Ftp", "ftp://example.test/", false},
                      AddressCase{"File", "file:///etc/passwd", false},
                      AddressCase{"Option", "--help", false},
                      AddressCase{"Space", "http://a b", false},
                      AddressCase{"LineBreak", "http://a\nb", false},
                      AddressCase{"Cut", "http:/", false}, AddressCase{"Empty", "", false},
                      AddressCase{"Null", nullptr, false}),
    [](const ::testing::TestParamInfo<AddressCase>& row) { return row.param.Name; });

TEST(DesktopBrowserTests, RequestsAreRecordedWithoutADisplay) {
    ResetDesktopBrowserForTesting();
    EXPECT_TRUE(OpenInDesktopBrowser("http://example.test/sign-up"));
    EXPECT_FALSE(OpenInDesktopBrowser("javascript:alert(1)"));
    EXPECT_FALSE(OpenInDesktopBrowser(""));
    EXPECT_FALSE(OpenInDesktopBrowser(nullptr));
    // Two of the four calls leave an entry: the script address is recorded although it is refused,
    // while the empty and null ones are not.
    ASSERT_EQ(DesktopOpensForTesting().size(), 2u);
    EXPECT_EQ(DesktopOpensForTesting()[0], "http://example.test/sign-up");
    EXPECT_EQ(DesktopOpensForTesting()[1], "javascript:alert(1)");
}

TEST(DesktopBrowserTests, ShellExecuteOpensThroughTheService) {
    ResetDesktopBrowserForTesting();
    // Turns the handle back into a number, since success is a range (above 32) and not one fixed
    // value.
    const auto result = [](const char* operation, const char* file) {
        return reinterpret_cast<INT_PTR>(
            ShellExecuteA(nullptr, operation, file, nullptr, nullptr, 1));
    };
    EXPECT_GT(result("open", "http://example.test/register"), 32);
    EXPECT_EQ(result("print", "http://example.test/register"), SE_ERR_NOASSOC);
    EXPECT_EQ(result(nullptr, "http://example.test/register"), SE_ERR_NOASSOC);
    EXPECT_EQ(result("open", nullptr), SE_ERR_NOASSOC);
    EXPECT_EQ(result("open", "file:///bin/sh"), SE_ERR_ACCESSDENIED);
    // Only the two calls with "open" and a file reach the service; the other three end inside
    // ShellExecuteA with SE_ERR_NOASSOC.
    ASSERT_EQ(DesktopOpensForTesting().size(), 2u);
    EXPECT_EQ(DesktopOpensForTesting()[0], "http://example.test/register");
}

} // namespace
