#include "engine-ext/IntervalTimer.h"

IntervalTimer::IntervalTimer()
    : m_fStartTime(0.0f), m_fElapsed(0.0f), m_fDelta(0.0f), m_fRemainder(0.0f), m_fInterval(0.0f),
      m_bFired(0) {}

void IntervalTimer::Reset() {
    m_fStartTime = 0.0f;
    m_fElapsed = 0.0f;
    m_fDelta = 0.0f;
    m_fRemainder = 0.0f;
    m_fInterval = 0.0f;
    m_bFired = 0;
}

std::uint8_t IntervalTimer::Start(float fTime) {
    const std::uint8_t bWasFired = m_bFired;
    m_fStartTime = fTime;
    m_fElapsed = 0.0f;
    m_fDelta = 0.0f;
    m_fRemainder = 0.0f;
    m_bFired = 0;
    return bWasFired;
}

// IntervalTimer::Update
//   A count too large for 32 bits is held at the largest one; an interval that is not
//   positive would divide by nothing, so the time is carried and nothing counted.
std::uint32_t IntervalTimer::Update(float fTime) {
    const float fElapsed = fTime - m_fStartTime;
    m_fDelta = fElapsed - m_fElapsed;
    m_fElapsed = fElapsed;
    const float fSum = m_fDelta + m_fRemainder;
    if (!(m_fInterval > 0.0f) || !(fSum >= m_fInterval)) {
        m_fRemainder = fSum;
        return 0;
    }
    const double dCount = static_cast<double>(fSum) / static_cast<double>(m_fInterval);
    const std::uint32_t uiCount =
        dCount >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(dCount);
    m_fRemainder =
        static_cast<float>(static_cast<double>(fSum) -
                           static_cast<double>(uiCount) * static_cast<double>(m_fInterval));
    m_bFired = 1;
    return uiCount;
}
