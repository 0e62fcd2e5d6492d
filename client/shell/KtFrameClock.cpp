/*
 * Holds the single frame clock, which readers see through a constant reference.
 */
#include "client/shell/KtFrameClock.h"

namespace {

KtFrameClock g_kFrameClock;

} // namespace

const KtFrameClock& GetFrameClock() {
    return g_kFrameClock;
}

void PublishFrameTime(float fTime) {
    // Saved first, before fTime overwrites it.
    g_kFrameClock.m_fPrevious = g_kFrameClock.m_fCurrent;
    g_kFrameClock.m_fCurrent = fTime;
    g_kFrameClock.m_fDelta = g_kFrameClock.m_fCurrent - g_kFrameClock.m_fPrevious;
}
