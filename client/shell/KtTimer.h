#pragma once

// A one-shot timer on the game clock: scheduled with a delay, its OnTimer runs once, in the
// first UpdateAll whose time has reached its due time. Every scheduled timer sits in one
// global list that the in-game framework advances once per frame and empties when it is left.
// A timer is unlinked before its OnTimer runs, so OnTimer may schedule it again or delete it.

#include <cstdint>

class KtTimer {
public:
    // KtTimer
    //   Idle, due time -1.0.
    KtTimer();

    // ~KtTimer
    //   Unlinks the timer from the list wherever it is still there.
    virtual ~KtTimer();

    KtTimer(const KtTimer&) = delete;
    KtTimer& operator=(const KtTimer&) = delete;

    // OnTimer
    //   What the timer does when it fires.
    virtual void OnTimer() = 0;

    // Schedule
    //   Due time = the timer clock (the time of the last UpdateAll) + fDelay; appends the timer
    //   at the tail of the list (a timer scheduled twice is listed twice).
    void Schedule(float fDelay);

    // UpdateAll
    //   Sets the timer clock to fTime, then walks the list from the head and fires, in
    //   scheduling order, every timer due at or before fTime: unlinked first, then OnTimer. A
    //   timer scheduled during the walk with a positive delay cannot fire in the same call.
    static void UpdateAll(float fTime);

    // ClearAll
    //   Empties the list. Self-owned timers (delayed messages) are deleted, since nothing else
    //   would ever free them; the others stay allocated with their owners.
    static void ClearAll();

    // GetClock
    //   The time of the last UpdateAll; 0 before the first.
    static float GetClock();

    // GetPendingCount
    //   The number of entries in the list.
    static std::uint32_t GetPendingCount();

    // IsPending
    //   Whether the timer is in the list.
    bool IsPending() const;

    float GetDueTime() const { return m_fDueTime; }

protected:
    // Set by timers that delete themselves when they fire.
    bool m_bSelfOwned;

private:
    float m_fDueTime;
};
