// The game framework's map entering: a changed map loaded afresh with its type, value and
// minimap, the same map reloaded in place, a map without a view row refused.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/GameFrameWork.h"
#include "client/services/DataTableHolders.h"
#include "client/world/World.h"
#include "testkit/DebugOutputCapture.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

// "Town01" has a view row with the minimap flag, "Cave02" one without it, "Field03" none.
class GameFrameWorkMapTest : public ::testing::Test {
protected:
    // An ASSERT that fails here ends SetUp and gtest skips the test body, so no test runs on
    // half-loaded tables; TearDown still runs.
    void SetUp() override {
        TableWriter kInfo(MapInfoHolder::kVersion);
        // The four bytes of this value all differ, so a value read with the wrong width, offset or
        // byte order cannot compare equal by chance.
        AddMapInfo(kInfo, 1, "Town01", 3, 0x01020304);
        AddMapInfo(kInfo, 2, "Cave02", 1, 7);
        // Field03 gets an info row but no view row below, so a refusal of it comes from the view
        // table and not from an unknown map.
        AddMapInfo(kInfo, 3, "Field03", 0, 9);
        const std::string kInfoPath = m_kFolder.PathOf("MapInfo.brn");
        ASSERT_TRUE(kInfo.Write(kInfoPath));
        ASSERT_TRUE(MapInfoHolder::Load(kInfoPath.c_str()));
        TableWriter kView(MapViewInfoHolder::kVersion);
        AddMapView(kView, 1, "Town01", 1);
        AddMapView(kView, 2, "Cave02", 0);
        const std::string kViewPath = m_kFolder.PathOf("MapViewInfo.brn");
        ASSERT_TRUE(kView.Write(kViewPath));
        ASSERT_TRUE(MapViewInfoHolder::Load(kViewPath.c_str()));
        ASSERT_TRUE(CharManager::GetInstance().CreateMainChar());
        // The world is a singleton and may still carry a map name from another test. A name that
        // none of the rows use makes the first load of each test a change of map.
        World::GetInstance().SetCurrentMapName(Name12("nonMap"));
        // Type 0 differs from the 3 and the 1 that the load test expects, so a type that was never
        // set would show.
        World::GetInstance().SetMapType(0);
    }

    // The tables, the world and the player data outlive the fixture, so they are put back here.
    // The name and type are set after the shutdown, so they are what the next test finds.
    void TearDown() override {
        CharManager::GetInstance().RemoveEverything();
        World::GetInstance().Shutdown();
        World::GetInstance().SetCurrentMapName(Name12("nonMap"));
        World::GetInstance().SetMapType(0);
        MapInfoHolder::ReleaseInstance();
        MapViewInfoHolder::ReleaseInstance();
        PlayerData::Get().SetMapName(Name12());
    }

    // The fields follow the table's row layout byte for byte: 2 + 12 + 40 puts the type at byte
    // 54, and 1 + 13 more puts the value at byte 68 of a 72-byte row. The zeros stand for columns
    // these tests do not use, and changing a width shifts everything after it.
    static void AddMapInfo(TableWriter& kTable, std::uint16_t usId, const char* pcName,
                           std::uint8_t ucType, std::uint32_t uiValue) {
        TableRecord kRecord;
        kRecord.U16(usId).Text(pcName, 12).Zeros(40).U8(ucType).Zeros(13).U32(uiValue);
        kTable.AddRecord(kRecord);
    }

    // Here 2 + 12 + 116 puts the minimap flag at byte 130 and the picture name at 132; the closing
    // 54 zeros fill the row to 218 bytes.
    static void AddMapView(TableWriter& kTable, std::uint16_t usId, const char* pcName,
                           std::uint8_t ucMiniMap) {
        TableRecord kRecord;
        kRecord.U16(usId).Text(pcName, 12).Zeros(116).U8(ucMiniMap).Zeros(1).Text("Pic1", 32);
        kRecord.Zeros(54);
        kTable.AddRecord(kRecord);
    }

    TempFolder m_kFolder;
    GameFrameWork m_kGame;
};

TEST_F(GameFrameWorkMapTest, AChangedMapIsLoadedAfreshWithItsTypeValueAndMinimap) {
    struct Case {
        const char* pcName;
        std::uint8_t ucType;
        std::uint32_t uiValue;
        bool bMiniMap;
    };
    const Case akCases[] = {{"Town01", 3, 0x01020304, true}, {"Cave02", 1, 7, false}};
    World& kWorld = World::GetInstance();
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        // The count runs on across cases and tests, so only its growth is compared.
        const std::uint32_t uiLoads = kWorld.GetLoadMapCount();
        // Without this the texture made for Town01 would still be there for Cave02, and the
        // non-null check at the end would prove nothing.
        kWorld.ReleaseMiniMapTexture();
        PlayerData::Get().SetMapName(Name12(kCase.pcName));
        // A new capture for each case, begun just before the load, keeps the text of one map's
        // load out of the other's check.
        DebugOutputCapture kDebug;
        EXPECT_TRUE(m_kGame.LoadPlayerMap());
        EXPECT_TRUE(kWorld.GetCurrentMapName().Equals(Name12(kCase.pcName)));
        EXPECT_TRUE(GetEnteringMapName().Equals(Name12(kCase.pcName)));
        EXPECT_EQ(GetEnteringMapByte(), kCase.ucType);
        EXPECT_EQ(kWorld.GetMapType(), kCase.ucType);
        ASSERT_NE(g_PKMAINCHAR, nullptr);
        EXPECT_EQ(g_PKMAINCHAR->GetMapValue(), kCase.uiValue);
        EXPECT_EQ(kWorld.GetLoadMapCount(), uiLoads + 1);
        EXPECT_FALSE(kWorld.GetLastLoadInPlace());
        // The minimap load names the picture it tries; the blank picture names none. Either
        // way the minimap window gets a texture (this test writes no picture).
        const std::string kPicture = std::string("minimap\\") + kCase.pcName + ".dds";
        EXPECT_EQ(kDebug.Text().find(kPicture) != std::string::npos, kCase.bMiniMap)
            << kDebug.Text();
        EXPECT_NE(kWorld.GetMiniMapTexture(), nullptr);
    }
}

TEST_F(GameFrameWorkMapTest, TheSameMapIsReloadedInPlaceAndItsCharacterNodesCleared) {
    World& kWorld = World::GetInstance();
    PlayerData::Get().SetMapName(Name12("Town01"));
    ASSERT_TRUE(m_kGame.LoadPlayerMap());
    // The node is added between the two loads, so that the second has something to clear; the
    // count of 1 rules out a zero at the end that was there all along.
    ASSERT_TRUE(kWorld.AddCharNode(g_PKMAINCHAR));
    ASSERT_EQ(kWorld.GetCharNodeCount(), 1u);
    const std::uint32_t uiLoads = kWorld.GetLoadMapCount();
    EXPECT_TRUE(m_kGame.LoadPlayerMap());
    EXPECT_EQ(kWorld.GetLoadMapCount(), uiLoads + 1);
    EXPECT_TRUE(kWorld.GetLastLoadInPlace());
    EXPECT_EQ(kWorld.GetCharNodeCount(), 0u);
}

TEST_F(GameFrameWorkMapTest, AMapWithoutAViewRowIsRefusedAfterItsLoad) {
    World& kWorld = World::GetInstance();
    const std::uint32_t uiLoads = kWorld.GetLoadMapCount();
    PlayerData::Get().SetMapName(Name12("Field03"));
    EXPECT_FALSE(m_kGame.LoadPlayerMap());
    // The refusal does not undo the load: the count has grown and the world keeps the refused
    // map's name rather than going back to "nonMap".
    EXPECT_EQ(kWorld.GetLoadMapCount(), uiLoads + 1);
    EXPECT_TRUE(kWorld.GetCurrentMapName().Equals(Name12("Field03")));
}

} // namespace
