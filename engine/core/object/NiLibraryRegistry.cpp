/*
 * Keeps start-up and shutdown functions in two parallel arrays, where one index names one
 * library's pair, and runs them when the engine starts and stops. NiInit and NiShutdown read the
 * table through the registry's getters and skip null functions. A separate flag makes the system
 * services start and stop at most once per cycle; it does not cover the core and library
 * functions, which run on each NiInit or NiShutdown call.
 */
#include "engine/core/object/NiLibraryRegistry.h"

#include "engine/core/object/NiLogManager.h"
#include "engine/core/object/NiSystem.h"

// These initialisers are constants, so no constructor runs later in static initialisation that
// could wipe pairs already added.
NiLibraryRegistry::StartupFunction NiLibraryRegistry::ms_pfnCoreStartup = nullptr;
NiLibraryRegistry::ShutdownFunction NiLibraryRegistry::ms_pfnCoreShutdown = nullptr;
NiLibraryRegistry::StartupFunction NiLibraryRegistry::ms_apfnStartup[MAX_LIBRARIES] = {};
NiLibraryRegistry::ShutdownFunction NiLibraryRegistry::ms_apfnShutdown[MAX_LIBRARIES] = {};
std::uint32_t NiLibraryRegistry::ms_uiNumLibraries = 0;

namespace {

bool g_bSystemStarted = false;

} // namespace

void NiLibraryRegistry::SetCoreLibrary(StartupFunction pfnStartup, ShutdownFunction pfnShutdown) {
    ms_pfnCoreStartup = pfnStartup;
    ms_pfnCoreShutdown = pfnShutdown;
}

bool NiLibraryRegistry::AddLibrary(StartupFunction pfnStartup, ShutdownFunction pfnShutdown) {
    // Sixteen pairs fill indexes 0 to 15; a seventeenth finds the count at 16 and is refused
    // before it can write past the arrays.
    if (ms_uiNumLibraries >= MAX_LIBRARIES) {
        return false;
    }
    // Either function may be null: the pair still takes a slot, and the missing half is skipped
    // when the table is run.
    ms_apfnStartup[ms_uiNumLibraries] = pfnStartup;
    ms_apfnShutdown[ms_uiNumLibraries] = pfnShutdown;
    ms_uiNumLibraries++;
    return true;
}

NiLibraryRegistry::StartupFunction NiLibraryRegistry::GetCoreStartup() {
    return ms_pfnCoreStartup;
}

NiLibraryRegistry::ShutdownFunction NiLibraryRegistry::GetCoreShutdown() {
    return ms_pfnCoreShutdown;
}

std::uint32_t NiLibraryRegistry::GetLibraryCount() {
    return ms_uiNumLibraries;
}

NiLibraryRegistry::StartupFunction NiLibraryRegistry::GetStartupAt(std::uint32_t uiIndex) {
    return uiIndex < ms_uiNumLibraries ? ms_apfnStartup[uiIndex] : nullptr;
}

NiLibraryRegistry::ShutdownFunction NiLibraryRegistry::GetShutdownAt(std::uint32_t uiIndex) {
    return uiIndex < ms_uiNumLibraries ? ms_apfnShutdown[uiIndex] : nullptr;
}

// The registrars' own construction counters are not reset, so a library that registered through
// one is not added again by constructing another.
void NiLibraryRegistry::RemoveAllLibraries() {
    ms_pfnCoreStartup = nullptr;
    ms_pfnCoreShutdown = nullptr;
    for (std::uint32_t ui = 0; ui < MAX_LIBRARIES; ui++) {
        ms_apfnStartup[ui] = nullptr;
        ms_apfnShutdown[ui] = nullptr;
    }
    ms_uiNumLibraries = 0;
}

void NiInit() {
    NiSystemStartup();
    if (NiLibraryRegistry::StartupFunction pfnCore = NiLibraryRegistry::GetCoreStartup()) {
        pfnCore();
    }
    // The count is read again on each pass, so a library added by a running start-up function is
    // started in this same loop.
    for (std::uint32_t ui = 0; ui < NiLibraryRegistry::GetLibraryCount(); ui++) {
        if (NiLibraryRegistry::StartupFunction pfnStartup = NiLibraryRegistry::GetStartupAt(ui)) {
            pfnStartup();
        }
    }
}

void NiShutdown() {
    for (std::uint32_t ui = 0; ui < NiLibraryRegistry::GetLibraryCount(); ui++) {
        if (NiLibraryRegistry::ShutdownFunction pfnShutdown =
                NiLibraryRegistry::GetShutdownAt(ui)) {
            pfnShutdown();
        }
    }
    if (NiLibraryRegistry::ShutdownFunction pfnCore = NiLibraryRegistry::GetCoreShutdown()) {
        pfnCore();
    }
    NiSystemShutdown();
}

void NiSystemStartup() {
    if (g_bSystemStarted) {
        return;
    }
    // Set before the steps below, so a nested call returns at once and NiIsSystemStarted is
    // already true while the log setup runs.
    g_bSystemStarted = true;
    // Closing comes before the hook's start-up; the other way round, logs opened by the hook would
    // be closed again.
    NiLogManager::CloseAll();
    NiLogManager::GetLogSetup().Startup();
    NiCreateProcessorRecord();
}

void NiSystemShutdown() {
    if (!g_bSystemStarted) {
        return;
    }
    // Clearing the flag lets a later NiSystemStartup run the whole sequence again.
    g_bSystemStarted = false;
    NiLogManager::CloseAll();
    NiDeleteProcessorRecord();
}

bool NiIsSystemStarted() {
    return g_bSystemStarted;
}
