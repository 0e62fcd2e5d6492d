/*
 * Turns two framework hooks into direct calls; the failure box blocks its caller until dismissed.
 */
#include "client/shell/ShellFrameWorkHooks.h"

#include "client/shell/KtNetManager.h"
#include "platform/system/MessageBox.h"

void LogoutForFrameWork() {
    KtNetManager::GetInstance().LogoutAll();
}

void ShowFrameWorkFailureBox(const char* pcText) {
    MessageBoxA(nullptr, pcText, kFrameWorkFailureCaption, MB_ICONHAND);
}
