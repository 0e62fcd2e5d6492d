#pragma once

// The program entry of an engine application. The game's main hands it the process's values
// and the factory that makes the game's application object; engine code never names the game.

#include "engine/app/NiApplication.h"
#include "engine/app/NiWin32.h"

// The text and caption shown when the factory makes no application.
constexpr const char* kNiUnableToCreateApplication = "Unable to create application";

// WinMain
//   Starts the engine, takes the command line from "./cmdline.txt" (at most 1,023 bytes, line
//   breaks as blanks) or else from lpCmdLine, makes the application through pfnCreate, registers
//   the window class, creates the windows, runs Initialize, MainLoop (when Initialize succeeded)
//   and Terminate, deletes the application, shuts the engine down and reports the live-object
//   counts on the debugger output. Answers 0 on every path.
int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow,
            NiApplicationFactory pfnCreate);

// The outcome of the last WinMain, for a caller that needs more than its 0: whether an
// application was made and whether its Initialize succeeded.
struct NiWinMainOutcome {
    bool m_bApplicationMade = false;
    bool m_bInitialized = false;
};

// NiGetWinMainOutcome
//   The outcome of the last WinMain (both false before one ran).
NiWinMainOutcome NiGetWinMainOutcome();
