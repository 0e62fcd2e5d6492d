#include "client/shell/KtTimer.h"

#include "engine/core/object/NiPointerList.h"

namespace {

struct TimerList {
    NiPointerList<KtTimer*> m_kTimers;
    float m_fClock = 0.0f;
    // The node UpdateAll visits next; a timer destroyed during the walk moves it on.
    NiPointerList<KtTimer*>::Position m_kWalkNext = nullptr;
};

TimerList& Timers() {
    static TimerList s_kList;
    return s_kList;
}

// Unlink
//   Removes the node, first moving the walk past it when it is the one visited next.
void Unlink(NiPointerList<KtTimer*>::Position& kPos) {
    TimerList& kList = Timers();
    if (kList.m_kWalkNext == kPos) {
        kList.m_kWalkNext = kPos->m_pkNext;
    }
    kList.m_kTimers.RemovePos(kPos);
}

} // namespace

KtTimer::KtTimer() : m_bSelfOwned(false), m_fDueTime(-1.0f) {}

KtTimer::~KtTimer() {
    NiPointerList<KtTimer*>& kTimers = Timers().m_kTimers;
    auto kPos = kTimers.FindPos(this);
    while (kPos) {
        Unlink(kPos);
        kPos = kPos ? kTimers.FindPos(this, kPos) : nullptr;
    }
}

void KtTimer::Schedule(float fDelay) {
    m_fDueTime = Timers().m_fClock + fDelay;
    Timers().m_kTimers.AddTail(this);
}

void KtTimer::UpdateAll(float fTime) {
    TimerList& kList = Timers();
    kList.m_fClock = fTime;
    auto kPos = kList.m_kTimers.GetHeadPos();
    while (kPos) {
        kList.m_kWalkNext = kPos->m_pkNext;
        KtTimer* pkTimer = kPos->m_element;
        if (pkTimer->m_fDueTime <= fTime) {
            Unlink(kPos);
            pkTimer->OnTimer();
        }
        kPos = kList.m_kWalkNext;
    }
    kList.m_kWalkNext = nullptr;
}

void KtTimer::ClearAll() {
    TimerList& kList = Timers();
    kList.m_kWalkNext = nullptr;
    while (!kList.m_kTimers.IsEmpty()) {
        KtTimer* pkTimer = kList.m_kTimers.RemoveHead();
        if (pkTimer->m_bSelfOwned) {
            // Its destructor unlinks any further entry of it.
            delete pkTimer;
        }
    }
}

float KtTimer::GetClock() {
    return Timers().m_fClock;
}

std::uint32_t KtTimer::GetPendingCount() {
    return Timers().m_kTimers.GetSize();
}

bool KtTimer::IsPending() const {
    return Timers().m_kTimers.FindPos(const_cast<KtTimer*>(this)) != nullptr;
}
