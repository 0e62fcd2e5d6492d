#pragma once

#include "engine/core/object/NiLibraryRegistry.h"

// The audio library's start-up and shutdown, which the engine's library registry runs after the
// core library's start-up and before its shutdown. Every unit that includes this header makes
// the library known to the registry; a program includes it once (in its entry's unit) to have
// the audio classes and the audio system.

// InitAudioLibrary
//   Once until ShutdownAudioLibrary: registers "NiAudioListener", "NiAudioSource",
//   "NiAudioSystem", "NiMilesListener", "NiMilesSource" and "NiMilesAudioSystem" with the
//   loader registry, then makes the audio system (a Miles one).
void InitAudioLibrary();

// ShutdownAudioLibrary
//   Unregisters the six names and destroys the audio system, which shuts the sound library
//   down; nothing when InitAudioLibrary has not run.
void ShutdownAudioLibrary();

// IsAudioLibraryStarted
//   Whether InitAudioLibrary has run and ShutdownAudioLibrary has not since.
bool IsAudioLibraryStarted();

// RegisterAudioLibrary
//   Adds the pair to the library registry on the first call; later calls only count.
void RegisterAudioLibrary();

// Calls RegisterAudioLibrary during static initialisation.
class NiAudioLibraryRegistrar {
public:
    NiAudioLibraryRegistrar() { RegisterAudioLibrary(); }
};

static NiAudioLibraryRegistrar s_kNiAudioLibrary;
