#pragma once

// The core library's start-up and shutdown: the pair that the engine's start-up runs before
// every other library's and its shutdown runs after them. The start-up makes the shared
// default render-state properties, then the loader registry, and registers every core class
// that a scene file can name; the shutdown takes them away again, releases the defaults and
// frees the item pool. Each runs once per pairing.

// NiCoreLibraryStartup
//   Starts the core library; nothing happens when it is already started.
void NiCoreLibraryStartup();

// NiCoreLibraryShutdown
//   Shuts the core library down; nothing happens when it is not started.
void NiCoreLibraryShutdown();

// NiIsCoreLibraryStarted
//   Whether the start-up has run and the shutdown has not run since.
bool NiIsCoreLibraryStarted();

// Sets the core library's pair in the library registry. Every unit that includes this header
// makes one, so the pair is in place before the program entry calls NiInit.
class NiCoreLibraryRegistrar {
public:
    NiCoreLibraryRegistrar();
};

static NiCoreLibraryRegistrar s_kNiCoreLibrary;
