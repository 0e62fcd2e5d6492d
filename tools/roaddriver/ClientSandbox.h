#pragma once

// The process-wide state the whole client runs in when a test or a benchmark starts it: the
// client wired as the program wires it (InstallClientWiring), the engine and the renderer
// library started as the program entry starts them, a client folder with the sample data, every
// record the application writes fresh, and the replaced clock. Close puts it all back.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/NiApplication.h"
#include "tools/roaddriver/ScopedRuntimeDir.h"

class ClientSandbox {
public:
    ClientSandbox() = default;
    ClientSandbox(const ClientSandbox&) = delete;
    ClientSandbox& operator=(const ClientSandbox&) = delete;

    // Open
    //   Installs the client's wiring, starts the engine and the renderer library, resets the
    //   option block, the session and player records, the device selection and what the login
    //   road keeps for a run (a new run starts here), points the runtime folder at kFolder and
    //   writes the sample data there as the client's folder; false with the reason in kError
    //   when the sample data cannot be written.
    bool Open(const std::string& kFolder, std::string& kError);

    // OpenOnData
    //   Open on a client folder that holds its data already (nothing is written there; the
    //   client's relative paths resolve in it, as in a client started there), the runtime
    //   folder pointed at kRuntimeFolder; SDL's drivers stay as the environment names them,
    //   the dummy ones where it names none. False with the reason when the folder cannot be
    //   the client's.
    bool OpenOnData(const std::string& kFolder, const std::string& kRuntimeFolder,
                    std::string& kError);

    // Close
    //   Undoes Open (also after a failed or no Open), the wiring last.
    void Close();

    // InstallStartupHooks
    //   The font state reset, the replaced clock (reading 100 s) and an instance handle.
    static void InstallStartupHooks();

    // RemoveStartupHooks
    //   Undoes InstallStartupHooks and releases what the start-up kept (tables, word filters,
    //   the in-world and display-change flags).
    static void RemoveStartupHooks();

    // SetClock
    //   The application's replaced clock reads dSeconds from now on.
    static void SetClock(double dSeconds);

    // SetEngineCommandLine
    //   Replaces the engine's command line with one of the text (none for null).
    static void SetEngineCommandLine(const char* pcText);

    // CreateWindows
    //   Registers the application's window class and creates its windows; the main window.
    static HWND CreateWindows(NiApplication* pkApp);

    // StartApplication
    //   Stops the application spOwner holds, then has kCreate make one for spOwner, creates its
    //   windows and runs Initialize; false when none is made or the windows or the start-up
    //   fail (the application kept for StopApplication).
    static bool StartApplication(std::unique_ptr<NiApplication>& spOwner,
                                 const std::function<NiApplication*()>& kCreate);

    // StopApplication
    //   Terminates and deletes the application spOwner holds, if any.
    static void StopApplication(std::unique_ptr<NiApplication>& spOwner);

private:
    // Prepare
    //   Open's steps before the client folder: the wiring, the engine, the renderer library and
    //   the records reset.
    static void Prepare();

    std::optional<ScopedRuntimeDir> m_kRuntimeDir;
    bool m_bClientFolderSet = false; // by OpenOnData: Close sets the working folder again
};
