/*
 * Plays a held node's animations once under a given parent: Start attaches the node, starts its
 * controllers and sets the countdown to their latest end, and Update, called with the current
 * time, detaches the node when that countdown expires.
 */
#include "client/world/effects/NodeAniTimer.h"

#include "client/shell/KtFrameClock.h"

namespace {

// The timer reports its end once and then goes back to idle by itself.
constexpr std::int32_t kReportOnce = CountdownTimer::kExpired;

} // namespace

NodeAniTimer::NodeAniTimer() : NodeAniTimer(nullptr) {}

NodeAniTimer::NodeAniTimer(NiNode* pkNode) : m_spNode(pkNode), m_ucRunning(0), m_ucHeld(0) {
    m_kTimer.Reset();
}

NodeAniTimer::~NodeAniTimer() = default;

void NodeAniTimer::Start(NiNode* pkParent) {
    if (!m_spNode || pkParent == nullptr) {
        return;
    }
    const float fNow = GetFrameClock().m_fCurrent;
    if (m_spNode->GetParent() != pkParent) {
        pkParent->AttachChild(m_spNode);
    }
    m_kControllers.Collect(m_spNode);
    m_kControllers.StartAll(fNow);
    // The end time is that of the controllers just collected, so the countdown can only be set
    // after them.
    m_kTimer.m_fDuration = m_kControllers.GetEndTime();
    m_kTimer.Start(fNow, kReportOnce);
    m_ucRunning = 1;
    pkParent->UpdateProperties();
    pkParent->UpdateEffects();
}

void NodeAniTimer::Update(float fTime) {
    if (!m_spNode || m_ucRunning == 0 || m_ucHeld != 0) {
        return;
    }
    if (m_kTimer.Update(fTime) != CountdownTimer::kExpired) {
        return;
    }
    if (NiNode* pkParent = m_spNode->GetParent()) {
        pkParent->DetachChild(m_spNode);
    }
    m_ucRunning = 0;
}
