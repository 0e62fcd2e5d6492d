#pragma once

#include "engine/core/object/NiLibraryRegistry.h"

// The particle library's start-up and shutdown, which the engine's library registry runs after
// the core library's start-up and before its shutdown. Every unit that includes this header
// makes the library known to the registry.
class NiParticleLibrary {
public:
    // Init
    //   Once until Shutdown: registers every particle class that a scene file can name with the
    //   loader registry.
    static void Init();

    // Shutdown
    //   Undoes Init; nothing when Init has not run.
    static void Shutdown();

    // IsInitialized
    //   Whether Init has run and Shutdown has not.
    static bool IsInitialized();
};

static NiLibraryRegistrar<NiParticleLibrary::Init, NiParticleLibrary::Shutdown>
    s_kNiParticleLibrary;
