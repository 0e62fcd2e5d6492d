// The login road end to end: the whole client against the loopback test server, from the
// first frame to the in-game framework, driven by keys and clicks through the input layers.

#include <gtest/gtest.h>

#include <cstdint>

#include "client/characters/PlayerData.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/app/tests/RoadEndToEndTestSupport.h"
#include "client/shell/login/CharSelectFrameWork.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/world/World.h"
#include "engine-ext/KtRdTerrain.h"
#include "engine/core/scene/NiCamera.h"
#include "platform/dinput8/DInput8Keys.h"
#include "tools/sampledata/SampleZone.h"

namespace {

class RoadTest : public RoadEndToEndTest {
protected:
    // ReachCharacterSelect
    //   The launcher login, the world list, Down and Return, the world manager's login, until
    //   character select runs.
    void ReachCharacterSelect() {
        ASSERT_TRUE(StartServer());
        ASSERT_TRUE(StartClient());
        ASSERT_TRUE(IsRunning(g_uiAccountFrameWorkId));

        // The login server's seed, then the version, the credentials and the client key.
        ASSERT_TRUE(RunUntilServerLine("login < 3/4 30"));
        EXPECT_EQ(CountServerLines("login < 3/1 5"), 1);
        EXPECT_EQ(CountServerLines("login < 3/32 85"), 1);
        // The four worlds of the data file.
        ASSERT_TRUE(RunUntilServerLine("login > 3/10 73"));

        // Down checks the first row, Return chooses it: one world choice.
        RunUntil([] { return false; }, 5);
        PressKey(DIK_DOWN);
        PressKey(DIK_RETURN);
        ASSERT_TRUE(RunUntilServerLine("login < 3/11 1"));
        ASSERT_TRUE(RunUntilServerLine("login > 3/12 83"));
        // The world manager: the world login with the account name and the session block.
        ASSERT_TRUE(RunUntilServerLine("worldmgr < 3/15 82"));
        ASSERT_TRUE(RunUntilServerLine("worldmgr > 3/20 245"));
        ASSERT_TRUE(RunUntil([] { return IsRunning(g_uiCharSelectFrameWorkId); }));
        EXPECT_EQ(CountServerLines("login < 3/11 1"), 1);
        EXPECT_FALSE(IsRunning(g_uiAccountFrameWorkId));
    }
};

TEST_F(RoadTest, EndToEndALauncherLoginReachesCharacterSelect) {
    ReachCharacterSelect();
}

TEST_F(RoadTest, EndToEndAClickedCharacterReachesTheGameWhichTakesTheZoneOver) {
    ReachCharacterSelect();
    if (HasFatalFailure()) {
        return;
    }
    // Aldric stands on slot 0: a click selects him, a second starts.
    RunUntil([] { return false; }, 5);
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    ASSERT_TRUE(StandPixel(0, iX, iY));
    ClickAt(iX, iY);
    EXPECT_EQ(PlayerData::Get().GetSelectedSlot(), 0);
    ClickAt(iX, iY);
    ASSERT_TRUE(RunUntilServerLine("worldmgr < 4/1 1"));
    ASSERT_TRUE(RunUntilServerLine("worldmgr > 4/3 18"));

    // The zone login with the 28 digests, its answer and the six account-data requests.
    ASSERT_TRUE(RunUntilServerLine("zone0 < 6/1 914"));
    ASSERT_TRUE(RunUntilServerLine("zone0 > 6/2 238"));
    for (const char* pcRequest :
         {"worldmgr < 28/2 0", "worldmgr < 28/4 0", "worldmgr < 28/12 0", "worldmgr < 28/14 0",
          "worldmgr < 28/10 0", "worldmgr < 31/6 0"}) {
        ASSERT_TRUE(RunUntilServerLine(pcRequest));
    }
    // Loading, then the game, which takes over the zone connection's dispatch that the zone
    // login paused for it.
    ASSERT_TRUE(RunUntil([] { return IsRunning(g_uiGameFrameWorkId); }));
    EXPECT_FALSE(IsRunning(g_uiCharSelectFrameWorkId));
    KtGameConnection* pkZone = KtNetManager::GetInstance().GetCurrentZoneConnection();
    ASSERT_NE(pkZone, nullptr);
    EXPECT_TRUE(pkZone->IsDispatchEnabled());
    EXPECT_EQ(CountServerLines("worldmgr < 4/1 1"), 1);

    // The game's entry loaded the player's map, the sample zone, to its end: its ground
    // objects and placements, the loading frames up to 95 %, then (past the block file) its
    // door and its minimap picture of the start point's area.
    World& kWorld = World::GetInstance();
    EXPECT_TRUE(kWorld.GetCurrentMapName().Equals(Name12(kSampleZoneMapName)));
    EXPECT_FALSE(kWorld.GetLastLoadInPlace());
    EXPECT_EQ(kWorld.GetLoadedGroundObjectCount(), kSampleZoneGroundCount);
    EXPECT_EQ(kWorld.GetLoadedPlacementCount(), kSampleZonePlacedCount);
    EXPECT_EQ(kWorld.GetAnimatedObjectCount(), kSampleZoneAnimatedCount);
    EXPECT_EQ(kWorld.GetDoorBlocks().GetEntryCount(), 1u);
    EXPECT_NE(kWorld.GetTerrain()->m_spRootNode, nullptr);
    EXPECT_EQ(kWorld.GetMiniMapArea(), 1);
    ASSERT_NE(kWorld.GetMiniMapTexture(), nullptr);
    EXPECT_GT(kWorld.GetMiniMapTexture()->GetWidth(), 1u) << "the area's own picture";
}

} // namespace
