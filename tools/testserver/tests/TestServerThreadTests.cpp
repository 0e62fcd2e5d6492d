/*
 * Uses TestServerThread directly instead of the fixture's RunningServer, which would turn a failed
 * start into a test failure. Here a failed start is often the expected result, so the return value
 * and the reason in kError are checked instead.
 */
#include "tools/testserver/TestServerThread.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/testserver/tests/TestServerFixture.h"

namespace {

TEST(TestServerThreadTest, StartsLogsItsListenersAndRefusesASecondStart) {
    TestServerThread kServer;
    std::string kError;
    ASSERT_TRUE(kServer.Start(TEST_DATA, {}, {}, kError)) << kError;
    EXPECT_NE(kServer.Port(ServerListener::Login), 0);
    const std::string kLine =
        "login 127.0.0.1:" + std::to_string(kServer.Port(ServerListener::Login));
    EXPECT_TRUE(kServer.WaitForLine(kLine));
    EXPECT_EQ(kServer.CountLines(kLine), 1);
    // The first server is still running, so this call must fail with a reason and not replace it.
    EXPECT_FALSE(kServer.Start(TEST_DATA, {}, {}, kError));
    EXPECT_EQ(kError, "the test server already runs");
}

TEST(TestServerThreadTest, ABadDataLineOrFaultLineIsTheReason) {
    {
        TestServerThread kServer;
        std::string kError;
        EXPECT_FALSE(kServer.Start("world x", {}, {}, kError));
        EXPECT_FALSE(kError.empty());
    }
    {
        TestServerThread kServer;
        std::string kError;
        EXPECT_FALSE(kServer.Start(TEST_DATA, {"fault nowhere drop"}, {}, kError));
        EXPECT_FALSE(kError.empty());
    }
}

} // namespace
