#pragma once

// A repeating interval measured against the caller's clock: each update counts the whole
// intervals completed since the last one, carrying the unused time over, and a flag tells
// whether one has completed since the last start. The owner sets the interval directly.

#include <cstdint>

class IntervalTimer {
public:
    // IntervalTimer
    //   Reset: every field 0 (an interval of 0 never fires).
    IntervalTimer();

    // Reset
    //   Every field back to 0, the interval included.
    void Reset();

    // Start
    //   Restarts the timer at fTime (elapsed, delta, remainder and the fired flag cleared, the
    //   interval kept); returns the fired flag it had before.
    std::uint8_t Start(float fTime);

    // Update
    //   Advances to fTime: the time since the last update plus the carried remainder gives the
    //   whole intervals completed, which are returned (the rest is carried; 0 while the
    //   interval is not positive, which counts nothing). The first update that completes one
    //   sets the fired flag until the next start.
    std::uint32_t Update(float fTime);

    float m_fStartTime;
    // The clock minus the start time at the last update.
    float m_fElapsed;
    // The elapsed time the last update added.
    float m_fDelta;
    // Time not yet used up by whole intervals; below the interval after an update.
    float m_fRemainder;
    float m_fInterval;
    std::uint8_t m_bFired;
};
