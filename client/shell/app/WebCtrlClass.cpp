#include "client/shell/app/WebCtrlClass.h"

#include "engine/app/NiApplication.h"
#include "platform/win32/WinMessages.h"
#include "platform/win32/WinWindow.h"

bool RegisterWebCtrlClass() {
    WNDCLASSA kClass{};
    kClass.lpfnWndProc = DefWindowProcA;
    kClass.hInstance = NiApplication::ms_hInstance;
    kClass.lpszClassName = kWebCtrlClassName;
    return RegisterClassA(&kClass) != 0;
}

void UnregisterWebCtrlClass() {
    UnregisterClassA(kWebCtrlClassName, NiApplication::ms_hInstance);
}
