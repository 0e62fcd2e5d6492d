/*
 * Keeps one plain, uncounted pointer that all input boxes share, so a box must clear it before it
 * is destroyed.
 */
#include "client/ui/KtWinInputFocus.h"

#include "client/ui/KtWinInput.h"

namespace {

KtWinInput* g_pkFocusedInputBox = nullptr;

} // namespace

KtWinInput* GetFocusedInputBox() {
    return g_pkFocusedInputBox;
}

void SetFocusedInputBox(KtWinInput* pkBox) {
    g_pkFocusedInputBox = pkBox;
}

void RestoreFocusedInputBox() {
    if (g_pkFocusedInputBox != nullptr) {
        g_pkFocusedInputBox->RestoreFocus();
    }
}
