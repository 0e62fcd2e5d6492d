#include "client/game/GameFrameWork.h"

#include <gtest/gtest.h>

#include <memory>

#include "client/shell/KtNetManager.h"
#include "client/ui/KtEscapeHook.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"

TEST(GameFrameWorkTest, EnteringTakesBothConnectionsAndEnablesSendingOnTheZone) {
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
    ASSERT_TRUE(kGame.Enter(nullptr));
    EXPECT_TRUE(kGame.IsEntered());
    EXPECT_EQ(kGame.GetZoneConnection(), pkZone);
    EXPECT_EQ(kGame.GetWorldConnection(), kNet.GetWorldConnection());
    EXPECT_TRUE(pkZone->IsSendingEnabled());

    // After a zone change it takes the new current connection.
    KtGameConnection* pkNext = kNet.NextZoneConnection("127.0.0.1", 9000);
    ASSERT_NE(pkNext, nullptr);
    ASSERT_NE(pkNext, pkZone);
    pkNext->SetSending(false);
    EXPECT_TRUE(kGame.AttachConnections());
    EXPECT_EQ(kGame.GetZoneConnection(), pkNext);
    EXPECT_TRUE(pkNext->IsSendingEnabled());

    kGame.Leave();
    EXPECT_FALSE(kGame.IsEntered());
    EXPECT_EQ(kGame.GetZoneConnection(), nullptr);
    EXPECT_EQ(kGame.GetWorldConnection(), nullptr);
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
    EXPECT_EQ(pkGame->GetPendingEscapeFlag(), 0);
    ASSERT_NE(kManager.RegisterFrameWork(pkGame), 0u);
    pkGame->SetPendingEscapeFlag(1);
    ClearPendingEscape();
    EXPECT_EQ(pkGame->GetPendingEscapeFlag(), 0);

    // The manager deletes the frameworks it holds.
    kManager.Shutdown();
    kManager.RunCommands();
    kManager.Init();
    SetFrameWorkCreator(KtFrameWorkSlot::GAME, kBefore);
    SetClearPendingEscapeHook(pfnBefore);
}
