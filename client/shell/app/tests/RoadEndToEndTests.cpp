// The login road end to end: the whole client against the loopback test server, from the
// first frame to the in-game framework, driven by keys and clicks through the input layers.

#include <gtest/gtest.h>

#include "client/shell/app/tests/RoadEndToEndTestSupport.h"
#include "client/ui/KtFrameWorkSet.h"
#include "platform/dinput8/DInput8Keys.h"

namespace {

TEST_F(RoadEndToEndTest, TheLauncherLoginReachesTheWorldListAndTheWorldManager) {
    ASSERT_TRUE(StartServer());
    ASSERT_TRUE(StartClient());
    ASSERT_TRUE(IsRunning(g_uiAccountFrameWorkId));

    // The login server's seed, then the version, the credentials and the client key.
    ASSERT_TRUE(RunUntilServerLine("login < 3/4 30"));
    EXPECT_EQ(CountServerLines("login < 3/1 5"), 1);
    EXPECT_EQ(CountServerLines("login < 3/32 85"), 1);
    // The four worlds of the data file.
    ASSERT_TRUE(RunUntilServerLine("login > 3/10 73"));

    // Down selects the first row, Return chooses it: one world choice.
    RunUntil([] { return false; }, 5);
    PressKey(DIK_DOWN);
    PressKey(DIK_RETURN);
    ASSERT_TRUE(RunUntilServerLine("login < 3/11 1"));
    ASSERT_TRUE(RunUntilServerLine("login > 3/12 83"));
    // The world manager: the world login with the account name and the session block.
    ASSERT_TRUE(RunUntilServerLine("worldmgr < 3/15 82"));
    ASSERT_TRUE(RunUntil([] { return IsRunning(g_uiCharSelectFrameWorkId); }));
    EXPECT_EQ(CountServerLines("login < 3/11 1"), 1);
    EXPECT_FALSE(IsRunning(g_uiAccountFrameWorkId));
}

} // namespace
