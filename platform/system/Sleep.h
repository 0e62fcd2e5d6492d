#pragma once

// Sleep: the calling thread waits for the given milliseconds on the monotonic clock. Tests that
// drive code which sleeps put their own sleeper in its place, so that nothing really waits.

#include <functional>

#include "platform/system/Win32Types.h"

using SleepHook = std::function<void(DWORD)>;

// Sleep
//   Waits dwMilliseconds (the hook's doing when one is set); 0 only gives up the time slice.
void Sleep(DWORD dwMilliseconds);

// SetSleepHook
//   Installs a hook and returns the one it replaces; an empty hook restores the real wait.
SleepHook SetSleepHook(SleepHook hook);
