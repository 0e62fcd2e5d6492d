// The whole road end to end, on the sample data and the test server's data file as the
// program's run starts them: the login screen, the world, the character, the loading picture
// and the zone; the player standing (its frame compared with a reference picture); a walk by
// clicks with the server's move answers, ending where the server placed the player; a chat line
// and a whisper to oneself; the test monster targeted, attacked and killed; its drop clicked,
// walked to and picked up into the bag and its inventory button, the ground item gone; the way
// back to character selection and into the game again. The steps are the game road's
// (tools/roaddriver/GameRoad.h), each checking what it drove.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "client/characters/GroundItemManager.h"
#include "client/characters/Inventory.h"
#include "client/characters/MainChar.h"
#include "client/game/GameFrameWork.h"
#include "client/shell/app/tests/RoadEndToEndTestSupport.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "platform/d3d9/tests/PixelTestSupport.h"
#include "tools/roaddriver/GameRoad.h"

namespace {

class GameRoadEndToEndTest : public RoadEndToEndTest {
protected:
    // Step
    //   Runs the game road's step of the name; a test failure with its reason when it fails.
    void Step(GameRoadRun& kRun, const char* pcName) {
        const GameRoadStep* pkStep = FindGameRoadStep(pcName);
        ASSERT_NE(pkStep, nullptr) << pcName;
        kRun.kNote.clear();
        const DriveResult kResult = pkStep->pfnRun(kRun);
        ASSERT_TRUE(kResult) << pcName << ": " << kResult.kReason;
    }
};

TEST_F(GameRoadEndToEndTest, TheNewcomerEntersWalksTalksKillsTheMonsterLootsItAndComesBack) {
    // The map's light follows the time of day: every server gives 02:00, so that the frame is
    // the arrival's of GameEndToEndTest.
    ReachGame({"login clock 02:00:00", "worldmgr clock 02:00:00", "zone0 clock 02:00:00",
               "zone1 clock 02:00:00"});
    if (HasFatalFailure()) {
        return;
    }
    GameRoadRun kRun{Driver(), m_kServer, {}};
    Step(kRun, "enter");
    Step(kRun, "stand");
    if (HasFatalFailure()) {
        return;
    }
    d3d9test::RgbaImage kImage;
    ASSERT_TRUE(ReadBackBuffer(kImage));
    // The player with its name plate and the ground around it (the optimised build's float
    // lighting rounds the terrain's colours up to 4 of 255 otherwise).
    EXPECT_TRUE(d3d9test::MatchesReference(Crop(kImage, kPlayerArea),
                                           "GameThePlayerStandsOnTheArrivalPoint", 6));

    Step(kRun, "walk");
    if (HasFatalFailure()) {
        return;
    }
    // The server's placement: a point of whole units.
    const NiPoint3& kEnd = g_PKMAINCHAR->GetPositionRef();
    EXPECT_EQ(kEnd.x, std::floor(kEnd.x));
    EXPECT_EQ(kEnd.y, std::floor(kEnd.y));

    for (const char* pcStep : {"chat", "attack", "loot"}) {
        Step(kRun, pcStep);
        if (HasFatalFailure()) {
            return;
        }
    }
    EXPECT_EQ(kRun.kNote, "item 5001 in bag slot 3");
    EXPECT_EQ(m_kServer.CountLines("zone0 > 6/5 2"), 1);
    EXPECT_TRUE(g_kGroundItems.GetEntries().empty());

    // Back to character selection with the settings uploaded, and in again.
    Step(kRun, "return");
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(IsRunning(g_uiGameFrameWorkId));
    EXPECT_EQ(m_kServer.CountLines("zone0 chat &adminlevel"), 2);
}

} // namespace
