#include "client/services/InterfaceSounds.h"

#include "client/services/InterfaceSoundHooks.h"

// PlayButtonSound
//   Every click sounds; a quick second click plays again on another source of the pool.
void PlayButtonSound() {
    PlayInterfacePoolEntry(kButtonSoundEntry);
}

// PlayWindowOpenSound
//   Silent while the flag is off.
void PlayWindowOpenSound() {
    if (IsWindowOpenSoundOn()) {
        PlayInterfacePoolEntry(kWindowSoundEntry);
    }
}

// PlayWindowCloseSound
//   Silent while the flag is off; the same entry as opening.
void PlayWindowCloseSound() {
    if (IsWindowCloseSoundOn()) {
        PlayInterfacePoolEntry(kWindowSoundEntry);
    }
}
