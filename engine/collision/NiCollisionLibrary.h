#pragma once

#include "engine/core/object/NiLibraryRegistry.h"

// The collision library's start-up and shutdown, which the engine's library registry runs after
// the core library's start-up and before its shutdown. Every unit that includes this header
// makes the library known to the registry.
class NiCollisionLibrary {
public:
    // Init
    //   Once until Shutdown: registers "NiCollisionData" with the loader registry, installs
    //   the readers of the bounding-volume kinds, fills the test, find, triangle-test and
    //   triangle-find tables and the three factory hooks, and installs
    //   NiBoundingVolume::CreateBoxFromPoints behind NiCreateBoundingVolumeFromPoints.
    static void Init();

    // Shutdown
    //   Undoes Init (every table and hook emptied, the points builder uninstalled); nothing
    //   when Init has not run.
    static void Shutdown();

    // IsInitialized
    //   Whether Init has run and Shutdown has not.
    static bool IsInitialized();
};

static NiLibraryRegistrar<NiCollisionLibrary::Init, NiCollisionLibrary::Shutdown>
    s_kNiCollisionLibrary;
