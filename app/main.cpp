#include <cstdint>
#include <cstdio>
#include <string>

#include "client/characters/MainChar.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/DisplayText.h"
#include "client/services/JoinPath.h"
#include "client/shell/KtNetManager.h"
#include "client/world/SoundManager.h"
#include "client/world/TexturePalette.h"
#include "engine/core/object/NiBoundedString.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/scene/NiPortalLibrary.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/system/CodePage949.h"
#include "platform/system/DebugOutput.h"

namespace {

// The text shown at start: the greeting of the sample data folder.
constexpr std::uint32_t kGreetingTextId = 1;

// Loads one display-text table from the data directory; shows its failure text when it fails.
template <typename Holder>
bool LoadDisplayTexts() {
    if (Holder::Load(JoinPath(GetDataDir(), Holder::kFileName))) {
        return true;
    }
    std::fprintf(stderr, "%s\n", GetTableFacts(Holder::kId).failureText);
    return false;
}

} // namespace

// The program entry. Until the application exists it does what the entry does around it: it
// takes the live-object count, starts and shuts down the engine libraries, and reports the
// difference of the counts on the debugger output. Between them it installs what the client
// services ask of the subsystems above them, loads the display texts from the data directory
// beside the program, as the application's start-up does first, and prints one of them.
int main() {
    const unsigned int uiInitialCount = NiRefObject::GetLiveObjectCount();
    // Every scene-file stream shares its textures through a palette of the world's kind; the
    // engine's start-up already makes a stream (the image converter's), so the creator is in
    // place before it runs.
    NiObjectStream::SetTexturePaletteCreator(TexturePalette::Create);
    NiInit();

    InstallShellServiceHooks();
    InstallWorldServiceHooks();
    InstallCharacterServiceHooks();

    InitClientDirectories();
    const bool bTextsLoaded =
        LoadDisplayTexts<TextDataHolder>() && LoadDisplayTexts<TextData2Holder>();
    if (bTextsLoaded) {
        // The tables hold code page 949 text; the terminal takes UTF-8.
        const char* pcGreeting = GetTextData(kGreetingTextId);
        std::string kText;
        if (!Cp949ToUtf8(pcGreeting, kText)) {
            kText = pcGreeting;
        }
        std::printf("%s\n", kText.c_str());
    }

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
    return bTextsLoaded ? 0 : 1;
}
