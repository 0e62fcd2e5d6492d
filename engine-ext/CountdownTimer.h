#pragma once

// A one-shot countdown measured against the caller's clock (float seconds): started at a time,
// it reports running (-1) until more than its duration has passed, then expired (1). With the
// auto-reset state 1 it reports the expiry once and goes back to idle (0) by itself.

#include <cstdint>

struct CountdownTimer {
    // The states Update answers.
    static constexpr std::int32_t kIdle = 0;
    static constexpr std::int32_t kRunning = -1;
    static constexpr std::int32_t kExpired = 1;

    // Reset
    //   Every field 0: idle, with a duration of 0.
    void Reset();

    // Start
    //   Runs from fTime (elapsed and delta 0) with iAutoResetState, keeping the duration;
    //   returns the state before.
    std::int32_t Start(float fTime, std::int32_t iAutoResetState);

    // Update
    //   Idle: 0, nothing changes. Otherwise elapsed = fTime - start (delta its change); the
    //   state becomes 1 once elapsed exceeds the duration (strictly). Returns the state, and
    //   when that equals the auto-reset state the timer is idle again afterwards.
    std::int32_t Update(float fTime);

    float m_fStartTime = 0.0f;
    float m_fElapsed = 0.0f;
    float m_fDelta = 0.0f;
    float m_fDuration = 0.0f;
    std::int32_t m_iState = kIdle;
    std::int32_t m_iAutoResetState = 0;
};
