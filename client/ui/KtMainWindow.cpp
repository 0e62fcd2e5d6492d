/*
 * Looks the window up through the application object at each call, so no handle is cached here.
 */
#include "client/ui/KtMainWindow.h"

#include "engine/app/NiAppWindow.h"
#include "engine/app/NiApplication.h"

HWND KtGetMainWindow() {
    NiApplication* pkApp = NiApplication::ms_pkApplication;
    if (pkApp == nullptr || pkApp->GetAppWindow() == nullptr) {
        return nullptr;
    }
    return pkApp->GetAppWindow()->GetWindowReference();
}
