#include "client/game/GameFrameWork.h"

#include <new>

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

void InstallGameFrameWorkCreator() {
    SetFrameWorkCreator(KtFrameWorkSlot::GAME, GameFrameWork::Create);
}
