#include "client/ui/KtMsgBoxWin.h"

#include "platform/system/MessageBox.h"

void KtMsgBoxWin::ShowModal(const char* pcText) {
    if (pcText == nullptr) {
        return;
    }
    MessageBoxA(nullptr, pcText, "", MB_OK);
}
