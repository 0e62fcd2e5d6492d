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

namespace {

RestoreFocusHook g_pfnRestoreFocus = nullptr;

} // namespace

RestoreFocusHook SetRestoreFocusHook(RestoreFocusHook pfnHook) {
    const RestoreFocusHook pfnBefore = g_pfnRestoreFocus;
    g_pfnRestoreFocus = pfnHook;
    return pfnBefore;
}

void RestoreFocusedInputBox() {
    if (g_pkFocusedInputBox != nullptr && g_pfnRestoreFocus != nullptr) {
        g_pfnRestoreFocus(g_pkFocusedInputBox);
    }
}
