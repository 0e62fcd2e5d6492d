#include "client/characters/CharMover.h"

namespace {

NiPoint3 Flattened(const NiPoint3& kPoint) {
    return NiPoint3(kPoint.x, kPoint.y, 0.0f);
}

} // namespace

FlatMover::FlatMover() = default;

FlatMover::~FlatMover() = default;

void FlatMover::MoveTo(const NiPoint3& kTo) {
    LinearMover::MoveTo(Flattened(kTo));
}

void FlatMover::MoveBetween(const NiPoint3& kFrom, const NiPoint3& kTo) {
    LinearMover::MoveBetween(Flattened(kFrom), Flattened(kTo));
}

void FlatMover::MoveFromCurrent(float fTime, const NiPoint3& kTo) {
    LinearMover::MoveFromCurrent(fTime, kTo);
}

void FlatMover::Start(float fTime, const NiPoint3& kFrom, const NiPoint3& kTo) {
    LinearMover::Start(fTime, Flattened(kFrom), Flattened(kTo));
}

void FlatMover::OnMove(const NiPoint3& kPoint) {
    LinearMover::OnMove(Flattened(kPoint));
}

CharMover::CharMover() : m_fRequestedSpeed(0.0f), m_bSpeedLocked(0), m_b3DMove(0) {}

void CharMover::SetSpeed(float fSpeed) {
    m_fRequestedSpeed = fSpeed;
    if (!m_bSpeedLocked) {
        LinearMover::SetSpeed(fSpeed);
    }
}

// The linear mover's MoveTo, MoveBetween and MoveFromCurrent start through the virtual Start,
// which lands in CharMover::Start and so follows the switch as well.
void CharMover::MoveTo(const NiPoint3& kTo) {
    if (m_b3DMove) {
        LinearMover::MoveTo(kTo);
    } else {
        FlatMover::MoveTo(kTo);
    }
}

void CharMover::MoveBetween(const NiPoint3& kFrom, const NiPoint3& kTo) {
    if (m_b3DMove) {
        LinearMover::MoveBetween(kFrom, kTo);
    } else {
        FlatMover::MoveBetween(kFrom, kTo);
    }
}

void CharMover::MoveFromCurrent(float fTime, const NiPoint3& kTo) {
    if (m_b3DMove) {
        LinearMover::MoveFromCurrent(fTime, kTo);
    } else {
        FlatMover::MoveFromCurrent(fTime, kTo);
    }
}

void CharMover::Start(float fTime, const NiPoint3& kFrom, const NiPoint3& kTo) {
    if (m_b3DMove) {
        LinearMover::Start(fTime, kFrom, kTo);
    } else {
        FlatMover::Start(fTime, kFrom, kTo);
    }
}

void CharMover::OnMove(const NiPoint3& kPoint) {
    if (m_b3DMove) {
        LinearMover::OnMove(kPoint);
    } else {
        FlatMover::OnMove(kPoint);
    }
}

// CharMover::ChangeSpeed
//   The frame time is the mover's last update time. The restart goes through Start, flat or
//   three-dimensional as the switch says. A move already within the least distance of its end
//   ends there: restarted, it would keep its active flag with no direction and never arrive.
void CharMover::ChangeSpeed(float fSpeed) {
    m_fSpeed = fSpeed;
    if (!m_bActive) {
        return;
    }
    NiPoint3 kRest = m_kTo - m_kCurrent;
    if (m_b3DMove == 0) {
        kRest.z = 0.0f;
    }
    if (kRest.Length() <= kMinimumDistance) {
        m_kCurrent = m_kTo;
        m_bActive = 0;
        return;
    }
    Start(m_fLastTime, m_kCurrent, m_kTo);
}
