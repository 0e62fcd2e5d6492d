/*
 * Steps a timer between idle, running and expired using times the caller passes in. The duration
 * is set in the field itself, after any Reset, which zeroes it.
 */
#include "engine-ext/CountdownTimer.h"

void CountdownTimer::Reset() {
    *this = CountdownTimer();
}

std::int32_t CountdownTimer::Start(float fTime, std::int32_t iAutoResetState) {
    const std::int32_t iPrevious = m_iState;
    m_fStartTime = fTime;
    m_fElapsed = 0.0f;
    m_fDelta = 0.0f;
    m_iState = kRunning;
    m_iAutoResetState = iAutoResetState;
    return iPrevious;
}

std::int32_t CountdownTimer::Update(float fTime) {
    if (m_iState == kIdle) {
        return kIdle;
    }
    const float fElapsed = fTime - m_fStartTime;
    m_fDelta = fElapsed - m_fElapsed;
    m_fElapsed = fElapsed;
    if (m_fElapsed > m_fDuration) {
        m_iState = kExpired;
    }
    const std::int32_t iState = m_iState;
    // The state was copied first, so the expiry is still reported. With duration 2, start 10 and
    // auto-reset state 1, Update(12) gives -1, Update(12.5) gives 1 and the next call 0.
    if (m_iAutoResetState == m_iState) {
        m_fStartTime = 0.0f;
        m_fElapsed = 0.0f;
        m_fDelta = 0.0f;
        m_iState = kIdle;
    }
    return iState;
}
