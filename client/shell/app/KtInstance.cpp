/*
 * Chains three start-up steps through early returns, so the result is true only when the last one,
 * the framework manager's Init, succeeds too.
 */
#include "client/shell/app/KtInstance.h"

#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtWindowManager.h"
#include "platform/net/WinSock.h"

namespace {

// The sockets' version asked for, 1.1.
constexpr WORD kSocketVersion = 0x0101;

} // namespace

bool KtInstance::Initialize() {
    winsock::WSADATA kData{};
    // WSAStartup answers zero on success, the opposite sense of the Init calls below.
    if (winsock::WSAStartup(kSocketVersion, &kData) != 0) {
        return false;
    }
    if (!KtWindowManager::GetInstance().Init()) {
        return false;
    }
    return KtFrameWorkManager::GetInstance().Init();
}

void KtInstance::Shutdown() {
    KtFrameWorkManager::GetInstance().Shutdown();
    KtWindowManager::GetInstance().Shutdown();
    winsock::WSACleanup();
}
