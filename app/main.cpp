#include "engine/core/object/NiBoundedString.h"
#include "engine/core/object/NiRefObject.h"
#include "platform/system/DebugOutput.h"

// The program entry. Until the engine libraries and the application exist it does what the
// entry does around them: it takes the live-object count before and after its work and
// reports the difference on the debugger output.
int main() {
    const unsigned int uiInitialCount = NiRefObject::GetLiveObjectCount();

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
