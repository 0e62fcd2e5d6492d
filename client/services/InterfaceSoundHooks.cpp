#include "client/services/InterfaceSoundHooks.h"

#include <utility>

#include "platform/system/DebugOutput.h"

namespace {

InterfaceSoundPoolHook& PoolPlayer() {
    static InterfaceSoundPoolHook s_hook;
    return s_hook;
}

WindowSoundFlagHook& WindowOpenFlag() {
    static WindowSoundFlagHook s_hook;
    return s_hook;
}

WindowSoundFlagHook& WindowCloseFlag() {
    static WindowSoundFlagHook s_hook;
    return s_hook;
}

} // namespace

// SetInterfaceSoundPoolHook
//   Swaps in the new hook; answers the one before.
InterfaceSoundPoolHook SetInterfaceSoundPoolHook(InterfaceSoundPoolHook hook) {
    return std::exchange(PoolPlayer(), std::move(hook));
}

// SetWindowOpenSoundFlagHook
//   Swaps in the new hook; answers the one before.
WindowSoundFlagHook SetWindowOpenSoundFlagHook(WindowSoundFlagHook hook) {
    return std::exchange(WindowOpenFlag(), std::move(hook));
}

// SetWindowCloseSoundFlagHook
//   Swaps in the new hook; answers the one before.
WindowSoundFlagHook SetWindowCloseSoundFlagHook(WindowSoundFlagHook hook) {
    return std::exchange(WindowCloseFlag(), std::move(hook));
}

// PlayInterfacePoolEntry
//   The hook's play, or a line on the debugger output without one.
void PlayInterfacePoolEntry(std::uint32_t uiEntry) {
    const InterfaceSoundPoolHook& hook = PoolPlayer();
    if (!hook) {
        OutputDebugStringA(
            "InterfaceSounds: no interface sound pool hook is installed; the sound is not "
            "played.\n");
        return;
    }
    hook(uiEntry);
}

// IsWindowOpenSoundOn
//   The hook's flag, false without one.
bool IsWindowOpenSoundOn() {
    const WindowSoundFlagHook& hook = WindowOpenFlag();
    return hook ? hook() : false;
}

// IsWindowCloseSoundOn
//   The hook's flag, false without one.
bool IsWindowCloseSoundOn() {
    const WindowSoundFlagHook& hook = WindowCloseFlag();
    return hook ? hook() : false;
}
