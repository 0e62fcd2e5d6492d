#pragma once

// What the interface sounds ask of the layers above the services: the interface sound pool
// belongs to the world's sound manager, the window sound flags to the framework manager. Those
// layers install the hooks at start-up; tests install their own. Until the pool hook is
// installed a sound is not played and one line naming the hook goes to the debugger output;
// until a flag hook is installed the flag reads false, as both flags start.

#include <cstdint>
#include <functional>

// InterfaceSoundPoolHook
//   Plays entry uiEntry of the interface sound pool (the sound manager's pooled effect channel)
//   once, on a free source of the pool: SoundPool::Play (pool, entry, 0, 0) above.
using InterfaceSoundPoolHook = std::function<void(std::uint32_t uiEntry)>;

// WindowSoundFlagHook
//   The current value of one of the framework manager's window sound flags.
using WindowSoundFlagHook = std::function<bool()>;

// SetInterfaceSoundPoolHook
//   Installs the pool player and returns the one it replaces; an empty hook uninstalls it.
InterfaceSoundPoolHook SetInterfaceSoundPoolHook(InterfaceSoundPoolHook hook);

// SetWindowOpenSoundFlagHook / SetWindowCloseSoundFlagHook
//   Install the reader of the window-open (window-close) sound flag and return the one they
//   replace; an empty hook uninstalls it.
WindowSoundFlagHook SetWindowOpenSoundFlagHook(WindowSoundFlagHook hook);
WindowSoundFlagHook SetWindowCloseSoundFlagHook(WindowSoundFlagHook hook);

// PlayInterfacePoolEntry
//   Plays the pool entry through the hook; without one, writes a line and plays nothing.
void PlayInterfacePoolEntry(std::uint32_t uiEntry);

// IsWindowOpenSoundOn / IsWindowCloseSoundOn
//   The flag as its hook reads it; false without one.
bool IsWindowOpenSoundOn();
bool IsWindowCloseSoundOn();
