// The zone login's main-character message end to end: the whole client against the loopback
// test server. After the zone login the player's own character is the selected character,
// named, with the handle, HP and SP of the server's 4/73, its look and a built model, standing
// at the message's point; a 4/73 of another length fails the zone login with its box.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/services/DisplayText.h"
#include "client/services/Name12.h"
#include "client/shell/app/tests/GameAppTestSupport.h"
#include "client/shell/app/tests/RoadEndToEndTestSupport.h"
#include "client/shell/login/LoginTextIds.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/world/World.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "platform/dinput8/DInput8Keys.h"
#include "tools/testserver/road/ZoneLoginReplies.h"

namespace {

constexpr float kGroundZ = 5.0f;
// Where the data file puts Village01's arrival (100.4, 0 rounded).
constexpr float kArrivalX = 100.0f;
constexpr float kArrivalY = 0.0f;
// The block map under the village: 200 x 200 cells, none blocked.
constexpr std::uint32_t kBlockRows = 200;

// A floor at kGroundZ over the village's corner, so the arrival point has ground.
NiRefPtr<NiTriShape> MakeFloor() {
    NiPoint3* pkVertex =
        new NiPoint3[3]{NiPoint3(-10.0f, -10.0f, kGroundZ), NiPoint3(2000.0f, -10.0f, kGroundZ),
                        NiPoint3(-10.0f, 2000.0f, kGroundZ)};
    NiPoint3* pkNormal = new NiPoint3[3]{NiPoint3(0.0f, 0.0f, 1.0f), NiPoint3(0.0f, 0.0f, 1.0f),
                                         NiPoint3(0.0f, 0.0f, 1.0f)};
    std::uint16_t* pusList = new std::uint16_t[3]{0, 1, 2};
    return new NiTriShape(
        new NiTriShapeData(3, pkVertex, pkNormal, nullptr, nullptr, 0, 0, 1, pusList));
}

class MainCharRoadTest : public RoadEndToEndTest {
protected:
    void TearDown() override {
        World& kWorld = World::GetInstance();
        kWorld.ClearSceneLayers();
        kWorld.ClearBlockBitmap();
        RoadEndToEndTest::TearDown();
    }

    // ReachZoneLogin
    //   The launcher login on the data text, the world list, Down and Return, the world
    //   manager's login, the village's ground laid out, Aldric (slot 0) clicked twice, until
    //   the zone server has answered.
    void ReachZoneLogin(const std::string& kData) {
        ASSERT_TRUE(StartServerWithData(kData));
        ASSERT_TRUE(StartClient());
        ASSERT_TRUE(RunUntilServerLine("login > 3/10 73"));
        RunUntil([] { return false; }, 5);
        PressKey(DIK_DOWN);
        PressKey(DIK_RETURN);
        ASSERT_TRUE(RunUntilServerLine("worldmgr > 3/20 245"));
        ASSERT_TRUE(RunUntil([] { return IsRunning(g_uiCharSelectFrameWorkId); }));
        RunUntil([] { return false; }, 5);
        World& kWorld = World::GetInstance();
        kWorld.SetCurrentMapName(Name12("Village01"));
        kWorld.ClearSceneLayers();
        kWorld.GetCollisionLayer()->AttachChild(MakeFloor());
        // The queries read the world data as the map load leaves it.
        kWorld.GetCollisionLayer()->Update(0.0f);
        kWorld.SetTopHeight(100.0f);
        // An open block map: the arrival cell is walkable.
        const std::uint32_t uiBytesPerRow = kBlockRows / 8;
        kWorld.SetBlockBitmap(uiBytesPerRow, kBlockRows,
                              std::vector<std::uint8_t>(uiBytesPerRow * kBlockRows, 0));
        ASSERT_TRUE(DoubleClickStand(0));
        ASSERT_TRUE(RunUntilServerLine("zone0 > 6/2 238"));
    }

    // DataWithMainCharLength
    //   The data file with the first account's 4/73 sent in uiLength bytes.
    static std::string DataWithMainCharLength(std::size_t uiLength) {
        std::string kData = DefaultServerData();
        const std::string kAccount = "account TESTTOKEN0001 tester\n";
        const std::size_t uiAt = kData.find(kAccount);
        if (uiAt == std::string::npos) {
            ADD_FAILURE() << "the data file has no first account";
            return kData;
        }
        kData.insert(uiAt + kAccount.size(), "mainchardata " + std::to_string(uiLength) + "\n");
        return kData;
    }
};

TEST_F(MainCharRoadTest, EndToEndTheZoneLoginMakesTheSelectedCharacterThePlayersOwn) {
    ReachZoneLogin(DefaultServerData());
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(RunUntil([] { return IsRunning(g_uiGameFrameWorkId); }));
    EXPECT_EQ(CountServerLines("zone0 > 4/73 30"), 1);
    MainChar* pkMain = g_PKMAINCHAR;
    ASSERT_NE(pkMain, nullptr);
    EXPECT_STREQ(pkMain->GetName(), "Aldric");
    EXPECT_EQ(pkMain->GetHP(), kZoneDataHp) << "the 4/73's HP, not the brief's";
    EXPECT_EQ(pkMain->GetSP(), kZoneDataSp);
    EXPECT_NE(pkMain->GetHandle(), Char::kNoHandle);
    EXPECT_EQ(pkMain->m_bInitialised, 1);
    // The look of the shape message and a built model.
    EXPECT_EQ(pkMain->m_kLook.m_ucClass, PlayerData::Get().GetClass());
    EXPECT_NE(pkMain->GetActorManager(), nullptr) << "the model is built";
    EXPECT_EQ(pkMain->GetPositionRef(), NiPoint3(kArrivalX, kArrivalY, kGroundZ));
}

TEST_F(MainCharRoadTest, EndToEndAMainCharMessageOfAnotherLengthFailsTheZoneLogin) {
    const std::size_t uiLength = 31;
    ReachZoneLogin(DataWithMainCharLength(uiLength));
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_EQ(CountServerLines("zone0 > 4/73 " + std::to_string(uiLength)), 1);
    // The "entering" notice gives way to the failure's one-button box.
    const std::string kBox = std::string("1:") + GetTextData(LoginText::kServerUnreachable);
    ASSERT_TRUE(RunUntil([&kBox] {
        const std::vector<std::string> kBoxes = ModalMessageBoxes();
        return !kBoxes.empty() && kBoxes.back() == kBox;
    })) << (ModalMessageBoxes().empty() ? "no box" : ModalMessageBoxes().back());
    EXPECT_FALSE(IsRunning(g_uiGameFrameWorkId));
    if (g_PKMAINCHAR != nullptr) {
        EXPECT_NE(g_PKMAINCHAR->GetHP(), kZoneDataHp) << "nothing half-applied";
    }
}

} // namespace
