#include "client/game/GameFrameWork.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/characters/PlayerData.h"
#include "client/characters/Portrait.h"
#include "client/game/tests/GamePlayerTestSupport.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/tests/NetConnectionTestSupport.h"
#include "client/ui/KtEscapeHook.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/world/World.h"
#include "testkit/ScriptedPeer.h"

TEST(GameFrameWorkTest, EnteringTakesBothConnectionsAndTheZonesSendingAndMessages) {
    const game_player_test::PlayerScope kPlayer;
    GameFrameWork kGame;
    KtNetManager& kNet = KtNetManager::GetInstance();
    kNet.Shutdown();
    // Without connections it is not entered.
    EXPECT_FALSE(kGame.Enter(nullptr));
    EXPECT_FALSE(kGame.IsEntered());

    ASSERT_TRUE(kNet.CreateConnections());
    KtGameConnection* pkZone = kNet.GetCurrentZoneConnection();
    ASSERT_NE(pkZone, nullptr);
    pkZone->SetSending(false);
    // The zone login pauses the zone's messages for the game.
    pkZone->PauseDispatch();
    // The player stands on the world's map: entering reloads it in place.
    PlayerData::Get().SetMapName(World::GetInstance().GetCurrentMapName());
    ASSERT_TRUE(kGame.Enter(nullptr));
    EXPECT_TRUE(kGame.IsEntered());
    EXPECT_EQ(kGame.GetZoneConnection(), pkZone);
    EXPECT_EQ(kGame.GetWorldConnection(), kNet.GetWorldConnection());
    EXPECT_TRUE(pkZone->IsSendingEnabled());
    EXPECT_TRUE(pkZone->IsDispatchEnabled()) << "taken over by the game";

    // After a zone change it takes the new current connection.
    KtGameConnection* pkNext = kNet.NextZoneConnection("127.0.0.1", 9000);
    ASSERT_NE(pkNext, nullptr);
    ASSERT_NE(pkNext, pkZone);
    pkNext->SetSending(false);
    pkNext->PauseDispatch();
    EXPECT_TRUE(kGame.AttachConnections());
    EXPECT_EQ(kGame.GetZoneConnection(), pkNext);
    EXPECT_TRUE(pkNext->IsSendingEnabled());
    EXPECT_TRUE(pkNext->IsDispatchEnabled());

    const unsigned uiReleases = Portrait::GetReleaseCount();
    kGame.Leave();
    EXPECT_FALSE(kGame.IsEntered());
    EXPECT_EQ(kGame.GetZoneConnection(), nullptr);
    EXPECT_EQ(kGame.GetWorldConnection(), nullptr);
    EXPECT_EQ(Portrait::GetReleaseCount(), uiReleases + 1) << "the portraits go with the game";
    kNet.Shutdown();
}

TEST(GameFrameWorkTest, TheTwoFlagsStartClearAndHoldWhatIsSet) {
    EXPECT_FALSE(GetInWorld());
    EXPECT_FALSE(GetPendingDisplayChange());
    SetInWorld(true);
    SetPendingDisplayChange(true);
    EXPECT_TRUE(GetInWorld());
    EXPECT_TRUE(GetPendingDisplayChange());
    SetInWorld(false);
    SetPendingDisplayChange(false);
}

TEST(GameFrameWorkTest, TheWindowsClearThePendingEscapeFlagOfTheRegisteredGameFrameWork) {
    const KtClearPendingEscapeFn pfnBefore = SetClearPendingEscapeHook(nullptr);
    const FrameWorkCreator kBefore =
        SetFrameWorkCreator(KtFrameWorkSlot::GAME, GameFrameWork::Create);
    SetClearPendingEscapeHook(ClearGameFrameWorkPendingEscape);
    // Without a registered game framework the step does nothing.
    ClearPendingEscape();

    KtFrameWorkManager& kManager = KtFrameWorkManager::GetInstance();
    auto* pkGame = static_cast<GameFrameWork*>(CreateFrameWorkInSlot(KtFrameWorkSlot::GAME));
    ASSERT_NE(pkGame, nullptr);
    EXPECT_EQ(pkGame->GetEscapeArmed(), 0);
    ASSERT_NE(kManager.RegisterFrameWork(pkGame), 0u);
    pkGame->SetEscapeArmed(1);
    ClearPendingEscape();
    EXPECT_EQ(pkGame->GetEscapeArmed(), 0);

    // The manager deletes the frameworks it holds.
    kManager.Shutdown();
    kManager.RunCommands();
    kManager.Init();
    SetFrameWorkCreator(KtFrameWorkSlot::GAME, kBefore);
    SetClearPendingEscapeHook(pfnBefore);
}

// Leaving the game closes the zone connection, so that the next zone login connects afresh and
// hears its seed; the world manager is closed too unless the player goes back to character
// select through the hair shop, which stops the player and sends 3/50 on the zone first.
TEST(GameFrameWorkTest, LeavingClosesTheZoneAndTheWorldManagerUnlessLeavingToSelect) {
    using namespace net_test;
    const game_player_test::PlayerScope kPlayer;
    const struct {
        const char* pcName;
        bool bBeautyShop;
    } akCases[] = {{"a normal exit", false}, {"the hair shop", true}};
    SocketLayer kSocketLayer;
    KtNetManager& kNet = KtNetManager::GetInstance();
    // The player stands on the world's map: entering reloads it in place.
    PlayerData::Get().SetMapName(World::GetInstance().GetCurrentMapName());
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        kNet.Shutdown();
        ASSERT_TRUE(kNet.CreateConnections());
        KtGameConnection* pkZone = kNet.GetCurrentZoneConnection();
        KtGameConnection* pkWorld = kNet.GetWorldConnection();
        ScriptedPeer kZonePeer(ScrambleTable());
        ScriptedPeer kWorldPeer(ScrambleTable());
        kZonePeer.Accept();
        kWorldPeer.Accept();
        if (kCase.bBeautyShop) {
            // The player's stop (8/18 at its position), then 3/50; the stored settings go to
            // the world manager (28/17, 28/21, 28/22, 28/20).
            kZonePeer.ReceivePayload();
            kZonePeer.ExpectPayload(
                Payload(GameFrameWork::kBeautyShopDepartment, GameFrameWork::kBeautyShopCommand));
            for (int i = 0; i < 4; i++) {
                kWorldPeer.ReceivePayload();
            }
        }
        kZonePeer.ExpectClosed();
        if (!kCase.bBeautyShop) {
            kWorldPeer.ExpectClosed();
        }
        ASSERT_TRUE(ConnectLoopback(*pkZone, kZonePeer.GetPort()));
        ASSERT_TRUE(ConnectLoopback(*pkWorld, kWorldPeer.GetPort()));

        GameFrameWork kGame;
        ASSERT_TRUE(kGame.Enter(nullptr));
        EXPECT_FALSE(kGame.IsLeavingToSelect());
        if (kCase.bBeautyShop) {
            kGame.OpenBeautyShop();
            EXPECT_TRUE(kGame.IsLeavingToSelect());
            // The switch is a request of the manager; the test leaves directly.
            KtFrameWorkManager::GetInstance().RunCommands();
        }
        kGame.Leave();
        EXPECT_FALSE(pkZone->IsConnected());
        EXPECT_EQ(kGame.GetZoneConnection(), nullptr);
        EXPECT_EQ(pkWorld->IsConnected(), kCase.bBeautyShop);
        EXPECT_EQ(kGame.GetWorldConnection(), kCase.bBeautyShop ? pkWorld : nullptr);
        EXPECT_TRUE(kZonePeer.Finish()) << kZonePeer.GetFailure();
        // Entering again clears the flag.
        if (kCase.bBeautyShop) {
            ASSERT_TRUE(kGame.Enter(nullptr));
            EXPECT_FALSE(kGame.IsLeavingToSelect());
        }
        // The peer closes first, so that no close of the connection waits for an answer.
        EXPECT_TRUE(kWorldPeer.Finish()) << kWorldPeer.GetFailure();
    }
    kNet.Shutdown();
}
