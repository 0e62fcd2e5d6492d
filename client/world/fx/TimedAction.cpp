#include "client/world/fx/TimedAction.h"

#include <utility>

TimedAction::TimedAction() = default;

TimedAction::~TimedAction() = default;

bool TimedAction::Update(float fTime) {
    if (!IsActive()) {
        return false;
    }
    if (m_fLastTime == 0.0f) {
        m_fLastTime = fTime;
    }
    const bool bFired = Tick(fTime - m_fLastTime);
    m_fLastTime = fTime;
    return bFired;
}

// TimedAction::Tick
//   A timer that is not a number never fires. The count of firings stops at -1, so an endless
//   action stays endless.
bool TimedAction::Tick(float fElapsed) {
    if (!IsActive()) {
        return false;
    }
    m_fTimer -= fElapsed;
    if (!(m_fTimer <= 0.0f)) {
        return false;
    }
    m_fTimer += m_fInterval;
    m_iRemaining = m_iRemaining > 0 ? m_iRemaining - 1 : kEndless;
    if (m_iRemaining == 0) {
        m_fLastTime = 0.0f;
        m_bActive = 0;
    }
    Fire();
    return true;
}

void TimedAction::Fire() {
    if (m_kCallback) {
        m_kCallback(m_kArgument.c_str());
    }
}

void TimedAction::SetInterval(float fTime) {
    m_fInterval = fTime;
    m_fTimer = fTime;
    m_iRemaining = 0;
}

void TimedAction::SetArgument(std::string_view kArgument) {
    m_kArgument.assign(kArgument);
}

void TimedAction::SetCallback(Callback kCallback) {
    m_kCallback = std::move(kCallback);
}

bool TimedAction::Start(bool bOn) {
    m_fLastTime = 0.0f;
    m_bActive = bOn ? 1 : 0;
    if (bOn) {
        if (m_uiRepeatCount == 0) {
            m_bActive = 0;
            return false;
        }
        // A repeat count above the signed range gives a negative count: it fires without end.
        m_iRemaining = static_cast<std::int32_t>(m_uiRepeatCount);
    }
    return IsActive();
}
