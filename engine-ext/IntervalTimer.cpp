#include "engine-ext/IntervalTimer.h"

#include <cmath>

IntervalTimer::IntervalTimer()
    : m_fStartTime(0.0f), m_fElapsed(0.0f), m_fInterval(0.0f), m_bFired(false) {}

void IntervalTimer::Reset() {
    m_fStartTime = 0.0f;
    m_fElapsed = 0.0f;
    m_bFired = false;
}

bool IntervalTimer::Start(float fTime) {
    const bool bWasFired = m_bFired;
    m_fStartTime = fTime;
    m_fElapsed = 0.0f;
    m_bFired = false;
    return bWasFired;
}

std::uint32_t IntervalTimer::Update(float fTime) {
    m_fElapsed = fTime - m_fStartTime;
    if (!(m_fInterval > 0.0f) || !(m_fElapsed >= m_fInterval)) {
        return 0;
    }
    const double dCount =
        std::floor(static_cast<double>(m_fElapsed) / static_cast<double>(m_fInterval));
    const std::uint32_t uiCount =
        dCount >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(dCount);
    // The counted intervals are consumed: the next call counts from the last whole one.
    m_fStartTime +=
        static_cast<float>(static_cast<double>(uiCount) * static_cast<double>(m_fInterval));
    m_fElapsed = fTime - m_fStartTime;
    m_bFired = true;
    return uiCount;
}
