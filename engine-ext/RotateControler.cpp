/*
 * Turns a direction towards a target about an axis, at a speed the owner sets. Start measures the
 * signed angle once with SignedAngleAround, and each Update works out how much of it is left at
 * the given time. The current direction is then rebuilt from the target and that remainder, so
 * rounding does not build up from frame to frame.
 */
#include "engine-ext/RotateControler.h"

#include <cmath>

#include "engine/core/math/NiMatrix3.h"
#include "platform/system/DebugOutput.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr const char* kZeroVector = "RotateControler - INPUT ZERO VECTOR";

} // namespace

float SignedAngleAround(const NiPoint3& kA, const NiPoint3& kB, const NiPoint3& kAxis,
                        bool bFullTurn) {
    NiPoint3 kUnitA = kA;
    NiPoint3 kUnitB = kB;
    NiPoint3 kUnitAxis = kAxis;
    kUnitA.Normalize();
    kUnitB.Normalize();
    kUnitAxis.Normalize();
    // kSide lies in the plane, a quarter turn from kA. Crossing it with the axis again gives kA's
    // projection; kB is projected the same way.
    NiPoint3 kSide = NiPoint3::NormalizedCross(kUnitAxis, kUnitA);
    NiPoint3 kInPlaneA = NiPoint3::NormalizedCross(kSide, kUnitAxis);
    NiPoint3 kInPlaneB = NiPoint3::NormalizedCross(kUnitAxis, kUnitB);
    kInPlaneB = NiPoint3::NormalizedCross(kInPlaneB, kUnitAxis);
    kSide.Normalize();
    kInPlaneB.Normalize();
    kInPlaneA.Normalize();
    float fDot = kInPlaneA.Dot(kInPlaneB);
    // Rounding can push the dot product of two unit vectors just past 1, where acos has no result.
    fDot = fDot < -1.0f ? -1.0f : (fDot > 1.0f ? 1.0f : fDot);
    const float fAngle = std::acos(fDot);
    // The arc cosine has no sign, so the side decides. With axis z and kA = x, kB = y gives pi/2;
    // kB = -y gives -pi/2, or 3 pi/2 for a full turn.
    if (kSide.Dot(kInPlaneB) >= 0.0f) {
        return fAngle;
    }
    return bFullTurn ? 2.0f * kPi - fAngle : -fAngle;
}

void RotateControler::Init() {
    const NiPoint3 kOnes(1.0f, 1.0f, 1.0f);
    m_kFrom = kOnes;
    m_kTo = kOnes;
    m_kCurrent = kOnes;
    m_kAxis = kOnes;
    m_fTotalAngle = 0.0f;
    m_fRemainingAngle = 0.0f;
    m_fStartTime = 0.0f;
    m_fLastTime = 0.0f;
    m_bActive = 0;
}

void RotateControler::SetDirection(const NiPoint3& kCurrent, const NiPoint3& kAxis) {
    if (kCurrent.Length() < kMinimumLength || kAxis.Length() < kMinimumLength) {
        OutputDebugStringA(kZeroVector);
        return;
    }
    m_kCurrent = kCurrent;
    m_kAxis = kAxis;
    m_bActive = 0;
}

// RotateControler::Start
//   Copies are taken first: the arguments may be the turner's own directions.
void RotateControler::Start(float fTime, const NiPoint3& kFrom, const NiPoint3& kTo,
                            const NiPoint3& kAxis) {
    if (kTo.Length() < kMinimumLength || kAxis.Length() < kMinimumLength) {
        OutputDebugStringA(kZeroVector);
        return;
    }
    const NiPoint3 kStart = kFrom;
    const NiPoint3 kEnd = kTo;
    const NiPoint3 kTurnAxis = kAxis;
    m_fStartTime = fTime;
    m_kFrom = kStart;
    m_kCurrent = kStart;
    m_kTo = kEnd;
    m_kAxis = kTurnAxis;
    m_bActive = 1;
    m_fTotalAngle = SignedAngleAround(kStart, kEnd, kTurnAxis, false);
    m_fRemainingAngle = m_fTotalAngle;
}

void RotateControler::StartTo(const NiPoint3& kTo) {
    // The start time is the one last given to Update, which records it even when idle. An owner
    // that stops calling Update gets an old start time, and the turn then jumps ahead.
    Start(m_fLastTime, m_kCurrent, kTo, m_kAxis);
}

void RotateControler::StartAt(float fTime, const NiPoint3& kTo) {
    Start(fTime, m_kCurrent, kTo, m_kAxis);
}

// RotateControler::Update
//   The rotation takes the axis at unit length, whatever length the owner gave it.
bool RotateControler::Update(float fTime) {
    m_fLastTime = fTime;
    if (!m_bActive) {
        return false;
    }
    const float fTurned = (fTime - m_fStartTime) * m_fAngularSpeed;
    bool bEnded = false;
    // Both branches move the remainder towards zero. At speed 2, after 0.25 seconds, a total of 1
    // leaves 0.5 and a total of -1 leaves -0.5.
    if (m_fTotalAngle > 0.0f) {
        if (m_fRemainingAngle <= 0.0f) {
            return true;
        }
        m_fRemainingAngle = m_fTotalAngle - fTurned;
        bEnded = m_fRemainingAngle < 0.0f;
    } else {
        if (m_fRemainingAngle >= 0.0f) {
            return true;
        }
        m_fRemainingAngle = m_fTotalAngle + fTurned;
        bEnded = m_fRemainingAngle > 0.0f;
    }
    if (bEnded) {
        // A frame rarely lands exactly on zero, so the overshoot is dropped by taking the target
        // itself.
        m_kCurrent = m_kTo;
        m_fRemainingAngle = 0.0f;
        m_bActive = 0;
        return false;
    }
    NiPoint3 kUnitAxis = m_kAxis;
    kUnitAxis.Normalize();
    NiMatrix3 kRotation;
    kRotation.MakeRotation(m_fRemainingAngle, kUnitAxis);
    m_kCurrent = kRotation.TimesPoint(m_kTo);
    return true;
}
