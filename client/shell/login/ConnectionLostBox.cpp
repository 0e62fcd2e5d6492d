/*
 * Logs the client out, picks the box text from the session's kicked flag and leaves the quitting
 * to the box's result message.
 */
#include "client/shell/login/ConnectionLostBox.h"

#include "client/services/DisplayText.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/login/LoginTextIds.h"
#include "client/ui/KtFrameWorkMessage.h"
#include "client/ui/KtMsgBoxWin.h"

void ShowConnectionLostBox(KtFrameWork* pkTarget, std::uint32_t uiQuitMessage) {
    KtNetManager::GetInstance().LogoutAll();
    KtSessionInfo& kSession = KtSessionInfo::Get();
    std::uint32_t uiText = LoginText::kConnectionLost;
    if (kSession.IsKicked()) {
        uiText = LoginText::kDuplicateLogin;
        // Cleared once read, so that a later loss is not announced as a duplicate login again.
        kSession.SetKicked(false);
    }
    if (KtMsgBoxWin* pkBox = KtMsgBoxWin::ShowModal(1, GetTextData(uiText))) {
        const KtFrameWorkMessage kQuit{0, 0, uiQuitMessage, 0, 0};
        pkBox->SetResultMessages(pkTarget, &kQuit, nullptr);
    }
}
