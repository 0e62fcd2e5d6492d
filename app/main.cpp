#include <string>

#include "client/characters/CharacterTableHooks.h"
#include "client/characters/MainChar.h"
#include "client/game/GameFrameWork.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DocumentsFolder.h"
#include "client/shell/ChargedEffectList.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/ShellFrameWorkHooks.h"
#include "client/shell/app/KtGameApp.h"
#include "client/shell/login/ShellFrameWorks.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtUiWinAccess.h"
#include "client/windows/travel/SkillTables.h"
#include "client/world/SoundManager.h"
#include "client/world/palette/TexturePalette.h"
#include "engine/app/NiWinMain.h"
#include "engine/app/audio/NiAudioLibrary.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiPortalLibrary.h"
#include "engine/renderer/dx9/NiDX9RendererLibrary.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/win32/Windows.h"

// The program entry. It gives the engine what the game provides before the engine starts (the
// texture palette every scene-file stream shares, the service hooks, the start-up table steps,
// the client folders) and hands the program entry the game's application factory. WinMain
// answers 0 on every path, so the exit status says what it found: 1 when no application could
// be made or its Initialize failed, 0 otherwise.
int main(int argc, char** argv) {
    // The engine's start-up already makes a stream (the image converter's), so the palette
    // creator is in place before WinMain starts the engine.
    NiObjectStream::SetTexturePaletteCreator(TexturePalette::Create);
    InstallShellServiceHooks();
    InstallShellFrameWorkHooks();     // a refused framework entry logs out and shows its box
    InstallFrameWorkSoundFlagHooks(); // the window sound flags are the framework manager's
    InstallWorldServiceHooks();
    InstallCharacterServiceHooks();
    InstallCharacterTableHooks();    // the item-name index and the action files of start-up
    InstallSkillTableHooks();        // the skill tables of start-up
    InstallUiFontFactory();          // the font slots make their fonts as the interface's KtFont
    InstallUiWinAccess();            // the services reach windows through the interface's access
    InstallChargedEffectHooks();     // the storage extensions count the player's charged effects
    InstallShellFrameWorkCreators(); // the login road, the zone transfer and the hair shop
    InstallGameFrameWorkCreator();   // the game framework
    SetDocumentsFolderHook(GetDocumentsFolder); // screenshots go below the documents folder
    InitClientDirectories();

    // The process command line is the arguments after the program name, joined as Windows
    // hands them to WinMain.
    SetProcessCommandLine(argc > 1 ? argc - 1 : 0, argc > 1 ? argv + 1 : nullptr);
    std::string kCommandLine = GetCommandLineA();

    WinMain(GetModuleHandleA(nullptr), nullptr, kCommandLine.data(), SW_SHOWDEFAULT,
            KtGameApp::Create);

    const NiWinMainOutcome kOutcome = NiGetWinMainOutcome();
    return kOutcome.m_bApplicationMade && kOutcome.m_bInitialized ? 0 : 1;
}
