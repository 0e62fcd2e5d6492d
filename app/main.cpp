#include "engine/core/object/NiBoundedString.h"
#include "engine/core/object/NiCoreLibrary.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiRefObject.h"
#include "platform/system/DebugOutput.h"

// The program entry. Until the application exists it does what the entry does around it: it
// takes the live-object count, starts and shuts down the engine libraries, and reports the
// difference of the counts on the debugger output.
int main() {
    const unsigned int uiInitialCount = NiRefObject::GetLiveObjectCount();
    NiInit();

    NiShutdown();

    const unsigned int uiFinalCount = NiRefObject::GetLiveObjectCount();
    char acBuffer[256];
    BoundedSprintf(acBuffer, sizeof(acBuffer),
                   "\nVoduroru NiRefObject counts:  initial = %u, final = %u. ", uiInitialCount,
                   uiFinalCount);
    OutputDebugStringA(acBuffer);
    if (uiFinalCount > uiInitialCount) {
        BoundedSprintf(acBuffer, sizeof(acBuffer), "Application is leaking %u objects\n\n",
                       uiFinalCount - uiInitialCount);
        OutputDebugStringA(acBuffer);
    } else {
        OutputDebugStringA("Application has no object leaks.\n\n");
    }
    return 0;
}
