/*
 * Brings the client's process-wide state to a fresh start, runs an application on it and takes it
 * down again. Open and OpenOnData share Prepare and differ in the client folder and in how firmly
 * they choose SDL's drivers. StartApplication and StopApplication work on an owner the caller
 * holds, while the replaced clock lives in a file-level variable, so it is shared by every sandbox
 * in the process.
 */
#include "tools/roaddriver/ClientSandbox.h"

#include <cstdint>
#include <cstdlib>

#include "client/characters/PlayerData.h"
#include "client/game/GameFrameWork.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/Fonts.h"
#include "client/services/OptionSettings.h"
#include "client/services/WordFilters.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/app/ClientEngineLibraries.h"
#include "client/shell/app/ClientWiring.h"
#include "client/shell/login/AccountDataState.h"
#include "client/shell/login/AccountFrameWork.h"
#include "client/shell/login/CharSelectFrameWork.h"
#include "client/shell/login/HairShopWin.h"
#include "client/shell/login/LoadingFrameWork.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtMsgBoxWin.h"
#include "engine-ext/ScreenEffectManager.h"
#include "engine/app/NiAppClock.h"
#include "engine/app/NiAppWindow.h"
#include "engine/app/NiDeviceSelection.h"
#include "engine/app/NiRendererCreation.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "platform/d3d9/LayerSettings.h"
#include "platform/system/ClientPath.h"
#include "platform/win32/Win32Testing.h"
#include "tools/sampledata/SampleData.h"

namespace {

double s_dClock = 0.0;

// Passed to NiSetAppClock as a plain function, which is why the time sits outside the class. Time
// stands still between writes to s_dClock.
double ReadClock() {
    return s_dClock;
}

// ResetRunState
//   What the login road keeps for the rest of a run (the first entry's intro, the world list's
//   first arrival and refresh stamp, the account data's arrivals, the loading flag, the
//   character select's title sound and fairy, the hair shop's last command, the message box's
//   answer) as a new program finds it: every client a sandbox starts is a new run.
void ResetRunState() {
    AccountFrameWork::ResetEnteredOnce();
    AccountFrameWork::ResetWorldListClock();
    AccountFrameWork::ResetWorldListSeen();
    ResetAccountDataState();
    SetLoadingDone(false);
    GetCharSelectModuleState() = CharSelectModuleState();
    HairShopWin::ResetCommandTimeForTesting();
    MsgBoxAcknowledged = false;
}

} // namespace

bool ClientSandbox::Open(const std::string& kFolder, std::string& kError) {
    // No window and no sound card: SDL's dummy drivers.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Prepare();
    // The runtime folder stays held when writing the sample data fails, until Close or another
    // open lets it go.
    m_kRuntimeDir.emplace(kFolder);
    if (!WriteSampleData(kFolder, 4, kError)) {
        return false;
    }
    InitClientDirectories(ExecutablePath((kFolder + "/zorvik").c_str()));
    return true;
}

bool ClientSandbox::OpenOnData(const std::string& kFolder, const std::string& kRuntimeFolder,
                               std::string& kError) {
    // The final 0 keeps a value the environment already has, where Open passes 1 and overwrites
    // it. The setting lasts for the process, so dummy drivers set by an earlier Open are kept here
    // too.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Prepare();
    m_kRuntimeDir.emplace(kRuntimeFolder);
    if (!SetClientFolder(kFolder.c_str())) {
        kError = "the client folder cannot be " + kFolder;
        return false;
    }
    // Set only once the folder was accepted, so Close undoes just a change that took place.
    m_bClientFolderSet = true;
    InitClientDirectories(ExecutablePath((GetClientFolder() + "/zorvik").c_str()));
    return true;
}

void ClientSandbox::Prepare() {
    ResetWin32ForTesting();
    d3d9::ResetLayer();
    // The client is wired as the program wires it, and the engine is started as the program
    // entry starts it (scene-file streams can then make objects).
    InstallClientWiring();
    NiInit();
    // Shut down before it is started, so a renderer library still running from an earlier sandbox
    // begins anew.
    NiDX9RendererShutdown();
    NiDX9RendererInit();
    NiDeviceSelection::Reset();
    SetEngineCommandLine(nullptr);
    GetGraphicOptionBlock() = OptionBlock();
    KtSessionInfo::Get().Reset();
    PlayerData::Get().Reset();
    ResetRunState();
}

// Mostly runs backwards through Prepare: the command line, screen effects and data tables go while
// the engine is still up, then the renderer library, the engine and the wiring, and last the
// platform layers and folders. The records are reset here as well as in Prepare, so neither the
// next sandbox nor other code in the process sees this run's values.
void ClientSandbox::Close() {
    SetEngineCommandLine(nullptr);
    ScreenEffectManager::Destroy();
    ReleaseAllDataTableHolders();
    InitClientDirectories();
    NiSetRendererCreateFunction(nullptr);
    GetGraphicOptionBlock() = OptionBlock();
    KtSessionInfo::Get().Reset();
    PlayerData::Get().Reset();
    ResetRunState();
    NiDeviceSelection::Reset();
    NiDX9RendererShutdown();
    NiShutdown();
    UninstallClientWiring();
    d3d9::ResetLayer();
    ResetWin32ForTesting();
    m_kRuntimeDir.reset();
    if (m_bClientFolderSet) {
        SetClientFolder(nullptr);
        m_bClientFolderSet = false;
    }
}

void ClientSandbox::InstallStartupHooks() {
    ResetFontState();
    // Set before the clock is installed, so the first reading through it is 100 and not the time
    // an earlier run ended on.
    s_dClock = 100.0;
    NiSetAppClock(ReadClock);
    // Only the address matters: being static, it gives a non-null handle that stays valid for the
    // rest of the process.
    static int s_iInstance = 0;
    NiApplication::ms_hInstance = &s_iInstance;
}

void ClientSandbox::RemoveStartupHooks() {
    NiSetAppClock(nullptr);
    SetInWorld(false);
    SetPendingDisplayChange(false);
    ResetWordFilters();
    ReleaseAllDataTableHolders();
}

void ClientSandbox::SetClock(double dSeconds) {
    s_dClock = dSeconds;
}

void ClientSandbox::SetEngineCommandLine(const char* pcText) {
    // Deleting null does nothing, so this also works when no command line is set. The pointer is
    // cleared at once so that SetCommandLine never meets the deleted object.
    delete NiApplication::ms_pkCommandLine;
    NiApplication::ms_pkCommandLine = nullptr;
    NiApplication::SetCommandLine(pcText);
}

HWND ClientSandbox::CreateWindows(NiApplication* pkApp) {
    // The braces zero every field that is not set below. The class is registered first because
    // Windows looks a window's class up by name when the window is created.
    WNDCLASSA kClass{};
    kClass.lpfnWndProc = NiApplication::WndProc;
    kClass.lpszClassName = NiAppWindow::WINDOW_CLASS_NAME;
    RegisterClassA(&kClass);
    return pkApp->GetAppWindow()->Create(SW_SHOWDEFAULT, nullptr);
}

bool ClientSandbox::StartApplication(std::unique_ptr<NiApplication>& spOwner,
                                     const std::function<NiApplication*()>& kCreate) {
    StopApplication(spOwner);
    NiApplication* pkApp = kCreate();
    // The owner takes the application before anything can fail, so one whose windows or Initialize
    // failed is still there for StopApplication. A null from kCreate leaves the owner empty, and
    // the check below returns before the pointer is used.
    spOwner.reset(pkApp);
    if (pkApp == nullptr || CreateWindows(pkApp) == nullptr) {
        return false;
    }
    return pkApp->Initialize();
}

void ClientSandbox::StopApplication(std::unique_ptr<NiApplication>& spOwner) {
    if (spOwner) {
        // Terminate needs the object alive, so it comes before the reset. It also runs for an
        // application whose start-up failed, and a second stop finds the owner empty and does
        // nothing.
        spOwner->Terminate();
        spOwner.reset();
    }
}
