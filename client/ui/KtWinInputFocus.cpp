#include "client/ui/KtWinInputFocus.h"

namespace {

KtWinInput* g_pkFocusedInputBox = nullptr;

} // namespace

KtWinInput* GetFocusedInputBox() {
    return g_pkFocusedInputBox;
}

void SetFocusedInputBox(KtWinInput* pkBox) {
    g_pkFocusedInputBox = pkBox;
}
