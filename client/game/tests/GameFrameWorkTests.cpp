#include "client/game/GameFrameWork.h"

#include <gtest/gtest.h>

#include <memory>

#include "client/ui/KtEscapeHook.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"

TEST(GameFrameWorkTest, TheGameSlotMakesTheGameFrameWorkWithItsOwnId) {
    const FrameWorkCreator kBefore = SetFrameWorkCreator(KtFrameWorkSlot::GAME, nullptr);
    InstallGameFrameWorkCreator();
    std::unique_ptr<KtFrameWork> spGame(CreateFrameWorkInSlot(KtFrameWorkSlot::GAME));
    ASSERT_NE(spGame, nullptr);
    EXPECT_STREQ(spGame->GetName(), "GameFrameWork");
    EXPECT_EQ(spGame->GetId(), KtFrameWork::GetIdOf(GameFrameWork::GetStaticTypeRecord()));
    EXPECT_NE(spGame->GetId(), KtFrameWork::GetIdOf(KtFrameWork::GetStaticTypeRecord()));
    // The base behaviour: it enters and leaves.
    EXPECT_TRUE(spGame->Enter(nullptr));
    EXPECT_TRUE(spGame->IsEntered());
    spGame->Leave();
    EXPECT_FALSE(spGame->IsEntered());
    SetFrameWorkCreator(KtFrameWorkSlot::GAME, kBefore);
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
    const FrameWorkCreator kBefore = SetFrameWorkCreator(KtFrameWorkSlot::GAME, nullptr);
    InstallGameFrameWorkCreator();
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
