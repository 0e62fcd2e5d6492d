/*
 * Turns a wheel delta of any size into one step of a scroll bar, provided the pointer is on the
 * list and the list's window is front-most.
 */
#include "client/ui/ScrollListByMouseWheel.h"

#include "client/ui/KtScrollBar.h"
#include "client/ui/KtUiInput.h"
#include "client/ui/KtWin.h"
#include "client/ui/KtWindowManager.h"

bool ScrollListByMouseWheel(KtWin* pkList, KtScrollBar* pkBar) {
    if (pkList == nullptr || pkBar == nullptr || g_iMouseWheel == 0) {
        return false;
    }
    if (!pkList->HitTest(g_kMousePos.x, g_kMousePos.y)) {
        return false;
    }
    // The outermost ancestor is what the manager's top window is compared with.
    KtWin* pkFrame = pkList;
    while (pkFrame->GetParentWin() != nullptr) {
        pkFrame = pkFrame->GetParentWin();
    }
    if (KtWindowManager::GetInstance().GetTopWindow() != pkFrame) {
        return false;
    }
    if (g_iMouseWheel > 0) {
        pkBar->StepBack();
    } else {
        pkBar->StepForward();
    }
    return true;
}
