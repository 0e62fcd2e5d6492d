#include "platform/win32/Win32Testing.h"

#include "platform/win32/CommandLine.h"
#include "platform/win32/detail/DisplayModes.h"
#include "platform/win32/detail/FrameLimit.h"
#include "platform/win32/detail/InputState.h"
#include "platform/win32/detail/MessageQueue.h"
#include "platform/win32/detail/SdlVideo.h"
#include "platform/win32/detail/WindowState.h"

using namespace win32detail;

void SetKeyStateForTesting(int vKey, bool down) {
    SetKeyDown(vKey, down);
}

void ResetWin32ForTesting() {
    DestroyAllWindows();
    ReleaseRetiredSdlWindows();
    Table().CommonControls = false;
    ResetMessages();
    ResetInput();
    ResetDisplayModes();
    ResetFrameLimit();
    SetDialogScript(DialogScript{});
    SetProcessCommandLine(0, nullptr);
}
