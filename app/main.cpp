#include <string>

#include "client/services/ClientDirectories.h"
#include "client/shell/app/ClientEngineLibraries.h"
#include "client/shell/app/ClientWiring.h"
#include "client/shell/app/KtGameApp.h"
#include "engine/app/NiWinMain.h"
#include "platform/win32/Windows.h"

// The program entry. It wires the client's libraries together before the engine starts (the
// texture palette every scene-file stream shares, the service, window and framework hooks, the
// start-up table steps), sets the client folders and hands the program entry the game's
// application factory. WinMain answers 0 on every path, so the exit status says what it found:
// 1 when no application could be made or its Initialize failed, 0 otherwise.
int main(int argc, char** argv) {
    // The engine's start-up already makes a stream (the image converter's), so the wiring is in
    // place before WinMain starts the engine.
    InstallClientWiring();
    InitClientDirectories();

    // The process command line is the arguments after the program name, joined as Windows
    // hands them to WinMain.
    SetProcessCommandLine(argc > 1 ? argc - 1 : 0, argc > 1 ? argv + 1 : nullptr);
    std::string kCommandLine = GetCommandLineA();

    WinMain(GetModuleHandleA(nullptr), nullptr, kCommandLine.data(), SW_SHOWDEFAULT,
            KtGameApp::Create);

    const NiWinMainOutcome kOutcome = NiGetWinMainOutcome();
    UninstallClientWiring();
    return kOutcome.m_bApplicationMade && kOutcome.m_bInitialized ? 0 : 1;
}
