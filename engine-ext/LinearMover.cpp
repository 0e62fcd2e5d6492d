/*
 * Carries a point from one position to another by elapsed time. The three move calls all go
 * through Start, which fixes the start point, unit direction and length; Update then derives the
 * current point from these and passes it to the OnMove hook. Start, Update and Warp share the
 * current point, and Update also keeps the time from which MoveTo and MoveBetween start.
 */
#include "engine-ext/LinearMover.h"

// LinearMover::LinearMover
//   Every vector starts at (1, 1, 1), as the movers of the studio always have.
LinearMover::LinearMover()
    : m_fStartTime(0.0f), m_fLastTime(0.0f), m_kFrom(1.0f, 1.0f, 1.0f), m_kTo(1.0f, 1.0f, 1.0f),
      m_kCurrent(1.0f, 1.0f, 1.0f), m_kAdjusted(1.0f, 1.0f, 1.0f), m_kPrevious(1.0f, 1.0f, 1.0f),
      m_kDirection(1.0f, 1.0f, 1.0f), m_fDistance(0.0f), m_fSpeed(10.0f), m_bActive(0) {}

LinearMover::~LinearMover() = default;

bool LinearMover::IsActive() const {
    return m_bActive != 0;
}

void LinearMover::SetSpeed(float fSpeed) {
    m_fSpeed = fSpeed;
}

float LinearMover::GetSpeed() const {
    return m_fSpeed;
}

void LinearMover::MoveTo(const NiPoint3& kTo) {
    Start(m_fLastTime, m_kCurrent, kTo);
}

void LinearMover::MoveBetween(const NiPoint3& kFrom, const NiPoint3& kTo) {
    Start(m_fLastTime, kFrom, kTo);
}

void LinearMover::MoveFromCurrent(float fTime, const NiPoint3& kTo) {
    Start(fTime, m_kCurrent, kTo);
}

// LinearMover::Start
//   Copies are taken first: kFrom or kTo may be one of the mover's own points.
void LinearMover::Start(float fTime, const NiPoint3& kFrom, const NiPoint3& kTo) {
    const NiPoint3 kStart = kFrom;
    const NiPoint3 kEnd = kTo;
    m_fStartTime = fTime;
    m_kFrom = kStart;
    m_kCurrent = kStart;
    m_kTo = kEnd;
    m_kDirection = kEnd - kStart;
    // The length has to be taken before Normalize below, which leaves the direction with length 1.
    m_fDistance = m_kDirection.Length();
    if (m_fDistance <= kMinimumDistance) {
        m_kDirection = NiPoint3(0.0f, 0.0f, 0.0f);
        return;
    }
    m_kDirection.Normalize();
    m_bActive = 1;
}

void LinearMover::Stop() {
    m_bActive = 0;
}

// LinearMover::Update
//   The distance covered is measured before the hook, so an owner that adjusts the point
//   still ends exactly at the target.
bool LinearMover::Update(float fTime) {
    // Done even while inactive, so after an idle update the previous and current points are equal.
    m_kPrevious = m_kCurrent;
    m_fLastTime = fTime;
    if (!m_bActive) {
        return false;
    }
    // Computed from the start point each time, so rounding errors do not add up. With speed 10 and
    // start time 2.0, time 2.5 gives 5 units from m_kFrom.
    m_kCurrent = m_kFrom + m_kDirection * (m_fSpeed * (fTime - m_fStartTime));
    const NiPoint3 kCovered = m_kCurrent - m_kFrom;
    OnMove(m_kCurrent);
    if (kCovered.Length() >= m_fDistance) {
        // Replaces any overshoot after the hook has run: on a move of length 10, OnMove may
        // receive the point at 12 while the current point ends at 10.
        m_kCurrent = m_kTo;
        m_bActive = 0;
    }
    return m_bActive != 0;
}

void LinearMover::Warp(const NiPoint3& kPoint) {
    // Copied because kPoint may refer to a point of this mover, such as the adjusted one, which
    // OnMove can overwrite.
    const NiPoint3 kTarget = kPoint;
    Stop();
    OnMove(kTarget);
    m_kCurrent = kTarget;
}

void LinearMover::OnMove(const NiPoint3& kPoint) {
    m_kAdjusted = kPoint;
}

const NiPoint3& LinearMover::GetAdjusted() const {
    return m_kAdjusted;
}

void LinearMover::GetCurrent(NiPoint3& kPoint) const {
    kPoint = m_kCurrent;
}

const NiPoint3& LinearMover::GetCurrent() const {
    return m_kCurrent;
}

void LinearMover::GetDirection(NiPoint3& kDirection) const {
    kDirection = m_kDirection;
}

const NiPoint3& LinearMover::GetDirection() const {
    return m_kDirection;
}

void LinearMover::GetPrevious(NiPoint3& kPoint) const {
    kPoint = m_kPrevious;
}

const NiPoint3& LinearMover::GetPrevious() const {
    return m_kPrevious;
}
