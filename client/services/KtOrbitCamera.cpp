#include "client/services/KtOrbitCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/NiMatrix3.h"

namespace {

// The share of the gap that Smooth closes in a full step, and the rate that makes 0.1 s one.
constexpr float kSmoothShare = 0.8f;
constexpr float kSmoothRate = 10.0f;

// The share of a queued turn that each of its steps takes.
constexpr float kTurnStepShare = 0.069f;

// WrapDegrees
//   Brings an angle into [0, 360) by whole turns. An angle more than a turn out is first cut
//   down by the remainder of a division, so a huge rate cannot keep the loops running (beyond
//   2^33 subtracting 360 no longer changes a float); a non-finite angle stays non-finite.
float WrapDegrees(float fAngle) {
    if (fAngle >= 720.0f || fAngle < -360.0f) {
        fAngle = std::fmod(fAngle, 360.0f);
    }
    while (fAngle >= 360.0f) {
        fAngle -= 360.0f;
    }
    while (fAngle < 0.0f) {
        fAngle += 360.0f;
    }
    return fAngle;
}

} // namespace

// KtOrbitCamera::KtOrbitCamera
//   The values the world starts from.
KtOrbitCamera::KtOrbitCamera()
    : m_fDistance(100.0f), m_fMaxDistance(9000.0f), m_fMinDistance(40.0f), m_fYawRate(0.0f),
      m_fPitchRate(0.0f), m_kTarget(0.0f, 1.0f, 0.0f), m_fPitch(0.0f), m_fPitchUpperEdge(270.0f),
      m_fPitchLowerEdge(89.0f), m_fYaw(0.0f), m_kYawAxis(0.0f, 1.0f, 0.0f),
      m_kPitchAxis(1.0f, 0.0f, 0.0f), m_kViewDirection(0.0f, 1.0f, 0.0f), m_fZoomFactor(0.001f),
      m_fLastSmoothTime(0.0f), m_fWantedDistance(100.0f) {}

// KtOrbitCamera::SetAxes
//   The three vectors as given; nothing is normalised.
void KtOrbitCamera::SetAxes(float fYawX, float fYawY, float fYawZ, float fPitchX, float fPitchY,
                            float fPitchZ, float fViewX, float fViewY, float fViewZ) {
    m_kYawAxis = NiPoint3(fYawX, fYawY, fYawZ);
    m_kPitchAxis = NiPoint3(fPitchX, fPitchY, fPitchZ);
    m_kViewDirection = NiPoint3(fViewX, fViewY, fViewZ);
}

// KtOrbitCamera::SetDistanceLimits
//   Only the bounds change.
void KtOrbitCamera::SetDistanceLimits(float fMinimum, float fMaximum) {
    m_fMinDistance = fMinimum;
    m_fMaxDistance = fMaximum;
}

// KtOrbitCamera::SetDistanceClamped
//   The minimum wins should the bounds cross.
void KtOrbitCamera::SetDistanceClamped(float fDistance) {
    fDistance = std::min(fDistance, m_fMaxDistance);
    fDistance = std::max(fDistance, m_fMinDistance);
    m_fDistance = fDistance;
    m_fWantedDistance = fDistance;
}

// KtOrbitCamera::SetDistance
//   Both distances jump to the value.
void KtOrbitCamera::SetDistance(float fDistance) {
    m_fDistance = fDistance;
    m_fWantedDistance = fDistance;
}

// KtOrbitCamera::Zoom
//   Each wheel unit moves a fixed fraction of the current distance, so zooming is as quick near
//   as far.
void KtOrbitCamera::Zoom(std::int32_t iSteps) {
    float fWanted = m_fWantedDistance - static_cast<float>(iSteps) * m_fZoomFactor * m_fDistance;
    fWanted = std::min(fWanted, m_fMaxDistance);
    fWanted = std::max(fWanted, m_fMinDistance);
    m_fWantedDistance = fWanted;
}

// KtOrbitCamera::SetTarget
//   The orbit's centre.
void KtOrbitCamera::SetTarget(float fX, float fY, float fZ) {
    m_kTarget = NiPoint3(fX, fY, fZ);
}

// KtOrbitCamera::Smooth
//   An interval of 0.1 s or more closes 80 % of the gap in one call.
void KtOrbitCamera::Smooth(float fTime) {
    const float fFraction = std::min((fTime - m_fLastSmoothTime) * kSmoothRate, 1.0f);
    m_fDistance += (m_fWantedDistance - m_fDistance) * fFraction * kSmoothShare;
    m_fLastSmoothTime = fTime;
}

// KtOrbitCamera::SetYawRate
//   A zero condition stops the turn.
void KtOrbitCamera::SetYawRate(float fCondition, float fRate) {
    m_fYawRate = fCondition == 0.0f ? 0.0f : fRate;
}

// KtOrbitCamera::SetRatesFromMouse
//   A queued turn locks mouse-look out.
void KtOrbitCamera::SetRatesFromMouse(std::int32_t iDx, std::int32_t iDy) {
    if (!m_kYawSteps.empty()) {
        m_fYawRate = 0.0f;
        m_fPitchRate = 0.0f;
        return;
    }
    m_fYawRate = static_cast<float>(iDx) * kTurnScale;
    m_fPitchRate = static_cast<float>(iDy) * kTurnScale;
}

// KtOrbitCamera::SetRates
//   A queued turn locks the rates out.
void KtOrbitCamera::SetRates(float fYawRate, float fPitchRate) {
    if (!m_kYawSteps.empty()) {
        m_fYawRate = 0.0f;
        m_fPitchRate = 0.0f;
        return;
    }
    m_fYawRate = fYawRate;
    m_fPitchRate = fPitchRate;
}

// KtOrbitCamera::QueueYawTurn
//   Steps of 6.9 % make 14 whole steps for every turn other than 0. The turn of 0 is queued as
//   one step of 0 outright: dividing it by its own step would be 0 / 0.
void KtOrbitCamera::QueueYawTurn(std::int32_t iUnits) {
    const float fTotal = static_cast<float>(iUnits) * kTurnScale;
    if (fTotal == 0.0f) {
        m_kYawSteps.push_back(0.0f);
        return;
    }
    const float fStep = kTurnStepShare * fTotal;
    const std::int32_t iCount = static_cast<std::int32_t>(fTotal / fStep);
    for (std::int32_t i = 0; i < iCount; i++) {
        m_kYawSteps.push_back(fStep);
    }
    const float fRemainder = fTotal - static_cast<float>(iCount) * fStep;
    if (fRemainder >= 0.0f) {
        m_kYawSteps.push_back(fRemainder);
    }
}

// KtOrbitCamera::Update
//   The pitch turns the camera's offset about the negated pitch axis, then the yaw about the yaw
//   axis; a pitch step into the band is dropped whole rather than stopped at the edge.
void KtOrbitCamera::Update(NiPoint3& kPosition) {
    const float fPitchBefore = m_fPitch;
    m_fPitch = WrapDegrees(m_fPitch + m_fPitchRate);
    if (m_fPitchLowerEdge < m_fPitch && m_fPitch < m_fPitchUpperEdge) {
        m_fPitch = fPitchBefore;
    }

    NiMatrix3 kPitchRotation;
    kPitchRotation.MakeRotation(m_fPitch * kDegreesToRadians, -m_kPitchAxis);
    NiPoint3 kOffset = -m_kViewDirection * m_fDistance;
    kOffset = NiPoint3::TimesMatrix(kOffset, kPitchRotation);

    if (!m_kYawSteps.empty()) {
        m_fYaw -= m_kYawSteps.front();
        m_kYawSteps.pop_front();
    } else {
        m_fYaw -= m_fYawRate;
    }
    m_fYaw = WrapDegrees(m_fYaw);

    NiMatrix3 kYawRotation;
    kYawRotation.MakeRotation(m_fYaw * kDegreesToRadians, m_kYawAxis);
    kOffset = NiPoint3::TimesMatrix(kOffset, kYawRotation);

    kPosition = kOffset + m_kTarget;
    m_fYawRate = 0.0f;
    m_fPitchRate = 0.0f;
}
