#pragma once

#include <cstdint>

// The engine's libraries and their start-up and shutdown functions. The core library's pair is
// set apart; every other library adds its pair once, during static initialisation, through a
// static NiLibraryRegistrar in each unit that uses it, so the table is complete when NiInit
// runs and its order is the order of static initialisation.
class NiLibraryRegistry {
public:
    using StartupFunction = void (*)();
    using ShutdownFunction = void (*)();

    static constexpr std::uint32_t MAX_LIBRARIES = 16;

    // SetCoreLibrary
    //   Sets the core library's pair (null: none), which runs before and after the others.
    static void SetCoreLibrary(StartupFunction pfnStartup, ShutdownFunction pfnShutdown);

    // AddLibrary
    //   Stores the pair at the next index and returns true; false, nothing stored, when all 16
    //   slots are taken.
    static bool AddLibrary(StartupFunction pfnStartup, ShutdownFunction pfnShutdown);

    // GetCoreStartup / GetCoreShutdown
    //   The core library's functions; null when not set.
    static StartupFunction GetCoreStartup();
    static ShutdownFunction GetCoreShutdown();

    // GetLibraryCount
    //   How many pairs have been added.
    static std::uint32_t GetLibraryCount();

    // GetStartupAt / GetShutdownAt
    //   The functions of the pair at an index; null past the count.
    static StartupFunction GetStartupAt(std::uint32_t uiIndex);
    static ShutdownFunction GetShutdownAt(std::uint32_t uiIndex);

    // RemoveAllLibraries
    //   Forgets the core pair and every added pair (for a test that builds its own table).
    static void RemoveAllLibraries();

private:
    // Plain arrays and a count, zero before any constructor runs: registrars of other units
    // may add to them at any point of static initialisation.
    static StartupFunction ms_pfnCoreStartup;
    static ShutdownFunction ms_pfnCoreShutdown;
    static StartupFunction ms_apfnStartup[MAX_LIBRARIES];
    static ShutdownFunction ms_apfnShutdown[MAX_LIBRARIES];
    static std::uint32_t ms_uiNumLibraries;
};

// Adds a library's pair to the registry the first time an object of it is made. A library's
// header defines one static object of it, so every unit that includes the header constructs
// one, and the first of them registers the library:
//   static NiLibraryRegistrar<NiAnimationStartup, NiAnimationShutdown> s_kNiAnimationLibrary;
template <NiLibraryRegistry::StartupFunction pfnStartup,
          NiLibraryRegistry::ShutdownFunction pfnShutdown>
class NiLibraryRegistrar {
public:
    // NiLibraryRegistrar
    //   Registers the pair on the first construction; later ones only count.
    NiLibraryRegistrar() {
        if (ms_uiCount++ == 0) {
            NiLibraryRegistry::AddLibrary(pfnStartup, pfnShutdown);
        }
    }

private:
    static inline std::uint32_t ms_uiCount = 0;
};

// NiInit
//   Starts the system services (once), then the core library, then every added library in
//   table order.
void NiInit();

// NiShutdown
//   Shuts every added library down in table order (the start-up's order, not the reverse),
//   then the core library, then the system services.
void NiShutdown();

// NiSystemStartup
//   The system services' start-up: empties the log slots, runs the log-setup hook's start-up
//   and makes the processor record. Nothing happens when they are already started.
void NiSystemStartup();

// NiSystemShutdown
//   Closes every log and frees the processor record; nothing happens when not started.
void NiSystemShutdown();

// NiIsSystemStarted
//   Whether the system services' start-up has run and their shutdown has not since.
bool NiIsSystemStarted();
