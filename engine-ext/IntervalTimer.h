#pragma once

// A repeating interval measured against the caller's clock: it counts how many whole intervals
// have passed since it was started, and whether one has passed since the last start.

#include <cstdint>

class IntervalTimer {
public:
    // IntervalTimer
    //   Reset, with an interval of 0 (never fires).
    IntervalTimer();

    // Reset
    //   Start time, elapsed time and the fired flag back to 0; the interval stays.
    void Reset();

    // Start
    //   Restarts the timer at fTime; returns the fired flag it had before.
    bool Start(float fTime);

    // Update
    //   Advances to fTime and returns the number of whole intervals that have passed since the
    //   last call (or the start); 0 while the interval is not positive or time has not moved on.
    //   Any passed interval sets the fired flag.
    std::uint32_t Update(float fTime);

    float m_fStartTime;
    float m_fElapsed;
    float m_fInterval;
    bool m_bFired;
};
