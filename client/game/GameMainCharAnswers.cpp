/*
 * Answers the player character's questions and requests from the running game. Each override first
 * looks for the entered framework; without one it hands the call to the MainCharHooks version,
 * otherwise it uses the framework, the quest manager or the route graph. The class adds no fields
 * of its own, so GetTimedMode and EndTimedMode both read the mover stage afresh from
 * GameFrameWork.
 */
#include "client/game/GameMainCharAnswers.h"

#include "client/characters/Char.h"
#include "client/characters/MainChar.h"
#include "client/game/GameFrameWork.h"
#include "client/services/RouteGraph.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/windows/status/InventoryWin.h"
#include "client/windows/travel/QuestManager.h"

GameMainCharAnswers& GameMainCharAnswers::Instance() {
    static GameMainCharAnswers s_kAnswers;
    return s_kAnswers;
}

GameFrameWork* GameMainCharAnswers::FindEnteredGameFrameWork() {
    // The lookup runs anew on every call, so no framework pointer is kept here. One that is
    // registered but not entered counts as none.
    auto* pkGame = NiDynamicCast<GameFrameWork>(
        KtFrameWorkManager::GetInstance().FindFrameWork(GameFrameWork::GetStaticTypeRecord()));
    return pkGame != nullptr && pkGame->IsEntered() ? pkGame : nullptr;
}

std::uint32_t GameMainCharAnswers::GetTimedMode() {
    if (FindEnteredGameFrameWork() == nullptr) {
        return MainCharHooks::GetTimedMode();
    }
    return GameFrameWork::GetMoverStage();
}

bool GameMainCharAnswers::IsTimedModeOver(Char& kChar, std::uint32_t uiMode, float fTime) {
    if (FindEnteredGameFrameWork() == nullptr) {
        return MainCharHooks::IsTimedModeOver(kChar, uiMode, fTime);
    }
    // The landing test takes no stage, so uiMode matters only to the base class's answer.
    return GameFrameWork::IsMoverLandingOver(&kChar, fTime);
}

void GameMainCharAnswers::EndTimedMode() {
    GameFrameWork* pkGame = FindEnteredGameFrameWork();
    if (pkGame == nullptr) {
        MainCharHooks::EndTimedMode();
        return;
    }
    // The stage is read as an argument, before EndMoverEffect can change it.
    pkGame->EndMoverEffect(g_PKMAINCHAR, static_cast<std::int32_t>(GameFrameWork::GetMoverStage()));
}

void GameMainCharAnswers::SendRequest(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                                      const std::uint8_t* pucBody, std::uint32_t uiLength) {
    GameFrameWork* pkGame = FindEnteredGameFrameWork();
    if (pkGame == nullptr) {
        MainCharHooks::SendRequest(uiDepartment, uiCommand, pucBody, uiLength);
        return;
    }
    pkGame->Send(uiDepartment, uiCommand, pucBody, uiLength);
}

std::uint32_t GameMainCharAnswers::GetQuestGuideState(std::uint32_t uiQuest) {
    // Asking does not make the quest manager: a manager not made yet holds no quest.
    if (FindEnteredGameFrameWork() == nullptr || !QuestManager::Exists()) {
        return MainCharHooks::GetQuestGuideState(uiQuest);
    }
    return QuestManager::Get()->GetQuestState(static_cast<std::int32_t>(uiQuest));
}

void GameMainCharAnswers::OnMainCharDies() {
    GameFrameWork* pkGame = FindEnteredGameFrameWork();
    if (pkGame == nullptr) {
        MainCharHooks::OnMainCharDies();
        return;
    }
    // Without an inventory window the route is still cancelled.
    if (InventoryWin* pkInventory = pkGame->GetInventoryWindow()) {
        pkInventory->GreyAllSlots();
    }
    GameFrameWork::CancelAutoRoute();
}

bool GameMainCharAnswers::TakeAutoMove() {
    if (FindEnteredGameFrameWork() == nullptr) {
        return MainCharHooks::TakeAutoMove();
    }
    RouteGraphPtr spRoutes = GetRouteGraph();
    if (!spRoutes || !spRoutes->IsAutoRunning()) {
        return false;
    }
    // Clearing the flag makes the answer one-time: of two calls in a row on a running route, the
    // first gives true and the second false.
    spRoutes->SetAutoRunning(false);
    return true;
}
