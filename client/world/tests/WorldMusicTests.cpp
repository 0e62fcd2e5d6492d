// The world's map music: the current map's "MapViewInfo" row by name gives the map the sound
// layer plays, and a map whose first track is "-", or without a row, stops the music. The
// sound layer runs on the deviceless output over a client folder of the test's own.

#include "client/world/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/Name12.h"
#include "client/world/sound/BgmPlayer.h"
#include "client/world/sound/SoundManager.h"
#include "client/world/sound/tests/SoundLayerTestSupport.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using soundtest::SoundLayerScope;

struct MusicRow {
    std::uint16_t usId;
    const char* pcMap;
    const char* pcFirstTrack;
};

bool LoadMusicRows(const TempFolder& kFolder, const std::vector<MusicRow>& kRows) {
    TableWriter kWriter(MapViewInfoHolder::kVersion);
    for (const MusicRow& kRow : kRows) {
        TableRecord kRecord;
        // The id, the name, three tracks (the others "-"), the pause, the volume at 164.
        kRecord.U16(kRow.usId).Text(kRow.pcMap, 12);
        kRecord.Text(kRow.pcFirstTrack, 32).Text("-", 32).Text("-", 32);
        kRecord.U16(0).Zeros(52).U32(100).Zeros(50);
        kWriter.AddRecord(kRecord);
    }
    const std::string kPath = kFolder.PathOf("MapViewInfo.brn");
    return kWriter.Write(kPath) && MapViewInfoHolder::Load(kPath.c_str());
}

class WorldMusicTest : public testing::Test {
protected:
    void SetUp() override {
        NiInit();
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        ASSERT_TRUE(SoundLayerScope::WriteSound("Town.wav", 44100));
        ASSERT_TRUE(LoadMusicRows(m_kFolder, {{1, "Town", "Town.wav"}, {2, "Quiet", "-"}}));
        ASSERT_TRUE(m_kLayer.Start());
    }

    void TearDown() override {
        m_kLayer.Stop();
        MapViewInfoHolder::ReleaseInstance();
        World::GetInstance().SetCurrentMapName(Name12());
        InitClientDirectories();
        NiShutdown();
    }

    TempFolder m_kFolder;
    SoundLayerScope m_kLayer;
};

} // namespace

TEST_F(WorldMusicTest, TheCurrentMapsRowChoosesTheMusicAndADashOrNoRowStopsIt) {
    World& kWorld = World::GetInstance();
    BgmPlayer* pkMusic = SoundManager::GetInstance().GetMusicPlayer();
    ASSERT_NE(pkMusic, nullptr);
    kWorld.SetCurrentMapName(Name12("Town"));
    kWorld.PlayMapMusic();
    EXPECT_EQ(pkMusic->GetMapId(), 1u);
    EXPECT_STREQ(pkMusic->GetCurrentName(), "Town.wav");
    EXPECT_EQ(pkMusic->GetState(), BgmPlayer::kStatePlaying);
    EXPECT_TRUE(SoundLayerScope::IsPlaying("Town.wav"));

    for (const char* pcMap : {"Quiet", "Nowhere"}) {
        // The town's track afresh (another name first, so that it is asked for again).
        SoundManager::GetInstance().PlayBgm("Other.wav");
        kWorld.SetCurrentMapName(Name12("Town"));
        kWorld.PlayMapMusic();
        ASSERT_EQ(pkMusic->GetState(), BgmPlayer::kStatePlaying) << pcMap;
        kWorld.SetCurrentMapName(Name12(pcMap));
        kWorld.PlayMapMusic();
        EXPECT_EQ(pkMusic->GetState(), BgmPlayer::kStateFadingOut) << pcMap;
        EXPECT_EQ(pkMusic->GetMapId(), 1u) << pcMap << ": the last map music's";
    }
}
