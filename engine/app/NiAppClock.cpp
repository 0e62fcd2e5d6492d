/*
 * Reads time through one replaceable function pointer, falling back to the engine's
 * high-resolution clock while that pointer is null.
 */
#include "engine/app/NiAppClock.h"

#include <utility>

#include "engine/core/object/NiSystem.h"

namespace {

NiAppClockFunction g_pfnClock = nullptr;

} // namespace

double NiAppSeconds() {
    return g_pfnClock != nullptr ? g_pfnClock() : NiHighResSecondsDouble();
}

NiAppClockFunction NiSetAppClock(NiAppClockFunction pfnClock) {
    return std::exchange(g_pfnClock, pfnClock);
}
