#include "client/shell/app/KtInstance.h"

#include "client/characters/CharUiHooks.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerRecordHooks.h"
#include "client/game/GameUiHooks.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtUiLayoutFactory.h"
#include "client/ui/KtUiWinAccess.h"
#include "client/ui/KtWindowManager.h"
#include "client/windows/status/ItemWinHooks.h"
#include "client/windows/travel/SkillWinHooks.h"
#include "client/world/EffectUiHooks.h"
#include "platform/net/WinSock.h"

namespace {

// The sockets' version asked for, 1.1.
constexpr WORD kSocketVersion = 0x0101;

} // namespace

bool KtInstance::Initialize() {
    winsock::WSADATA kData{};
    if (winsock::WSAStartup(kSocketVersion, &kData) != 0) {
        return false;
    }
    if (!KtWindowManager::GetInstance().Init()) {
        return false;
    }
    // The layout placer makes its controls with the window foundation's factories and dresses
    // its texts (as the window position list reads windows) through the window access.
    InstallUiLayoutFactory();
    InstallUiWinAccess();
    // The slots and icon views reach the item and skill windows through their hooks.
    InstallItemWinHooks();
    InstallSkillWinHooks();
    // The slots, icon views and speech bubbles reach the game, the characters and the effects
    // through the window library's hooks.
    InstallGameUiHooks();
    InstallCharUiHooks();
    // The game events reach the player's record, and the word filters the player's state,
    // through the services' hooks.
    InstallPlayerRecordHooks();
    InstallCharacterServiceHooks();
    InstallEffectUiHooks();
    return KtFrameWorkManager::GetInstance().Init();
}

void KtInstance::Shutdown() {
    KtFrameWorkManager::GetInstance().Shutdown();
    UninstallEffectUiHooks();
    UninstallPlayerRecordHooks();
    UninstallCharUiHooks();
    UninstallGameUiHooks();
    UninstallSkillWinHooks();
    UninstallItemWinHooks();
    UninstallUiWinAccess();
    UninstallUiLayoutFactory();
    KtWindowManager::GetInstance().Shutdown();
    winsock::WSACleanup();
}
