#pragma once

#include "engine/core/object/NiLibraryRegistry.h"

// The portal library's start-up and shutdown, which the engine's library registry runs after
// the core library's start-up and before its shutdown. Every unit that includes this header
// makes the library known to the registry.
class NiPortalLibrary {
public:
    // Init
    //   Once until Shutdown: registers "NiPortal", "NiRoom", "NiRoomGroup" and "NiWall" (which
    //   makes an NiOldWall) with the loader registry.
    static void Init();

    // Shutdown
    //   Unregisters the four names; nothing when Init has not run.
    static void Shutdown();

    // IsInitialized
    //   Whether Init has run and Shutdown has not.
    static bool IsInitialized();
};

static NiLibraryRegistrar<NiPortalLibrary::Init, NiPortalLibrary::Shutdown> s_kNiPortalLibrary;
