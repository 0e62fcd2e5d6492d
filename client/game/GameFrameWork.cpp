#include "client/game/GameFrameWork.h"

#include <new>

#include "client/ui/KtEscapeHook.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"

namespace {

bool s_bInWorld = false;
bool s_bPendingDisplayChange = false;

} // namespace

KtFrameWork* GameFrameWork::Create() {
    return new (std::nothrow) GameFrameWork;
}

bool GetInWorld() {
    return s_bInWorld;
}

void SetInWorld(bool bInWorld) {
    s_bInWorld = bInWorld;
}

bool GetPendingDisplayChange() {
    return s_bPendingDisplayChange;
}

void SetPendingDisplayChange(bool bPending) {
    s_bPendingDisplayChange = bPending;
}

void ClearGameFrameWorkPendingEscape() {
    KtFrameWork* pkFrameWork =
        KtFrameWorkManager::GetInstance().FindFrameWork(GameFrameWork::GetStaticTypeRecord());
    if (GameFrameWork* pkGame = NiDynamicCast<GameFrameWork>(pkFrameWork)) {
        pkGame->SetPendingEscapeFlag(0);
    }
}

void InstallGameFrameWorkCreator() {
    SetFrameWorkCreator(KtFrameWorkSlot::GAME, GameFrameWork::Create);
    SetClearPendingEscapeHook(ClearGameFrameWorkPendingEscape);
}
