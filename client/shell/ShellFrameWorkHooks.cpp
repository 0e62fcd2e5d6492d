#include "client/shell/ShellFrameWorkHooks.h"

#include "client/shell/KtNetManager.h"
#include "client/ui/KtFrameWorkHooks.h"
#include "platform/system/MessageBox.h"

void InstallShellFrameWorkHooks() {
    SetFrameWorkLogoutHook([] { KtNetManager::GetInstance().LogoutAll(); });
    SetFrameWorkFailureHook([](const char* pcText) {
        MessageBoxA(nullptr, pcText, kFrameWorkFailureCaption, MB_ICONHAND);
    });
}
