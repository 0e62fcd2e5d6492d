#include <cmath>

#include "engine/core/math/NiBound.h"

namespace {

// The quantities both tests share: the centres' offset and relative velocity, and the
// coefficients of the squared centre distance c + 2ps + qs^2 at time s.
struct MovingPair {
    MovingPair(const NiBound& kA, const NiPoint3& kVelocityA, const NiBound& kB,
               const NiPoint3& kVelocityB)
        : m_kDeltaCenter(kB.GetCenter() - kA.GetCenter()),
          m_kDeltaVelocity(kVelocityB - kVelocityA) {
        const float fRadii = kA.GetRadius() + kB.GetRadius();
        m_fC = m_kDeltaCenter.Dot(m_kDeltaCenter);
        m_fRR = fRadii * fRadii;
        m_fQ = m_kDeltaVelocity.Dot(m_kDeltaVelocity);
        m_fP = m_kDeltaCenter.Dot(m_kDeltaVelocity);
    }

    // Whether the spheres come closer: they move relative to each other and towards each other.
    bool Approaching() const { return m_fQ > 0.0f && m_fP <= 0.0f; }

    NiPoint3 m_kDeltaCenter;
    NiPoint3 m_kDeltaVelocity;
    float m_fC;
    float m_fRR;
    float m_fQ;
    float m_fP;
};

// Contact at time 0: the midpoint of the centres, the normal from kB's centre towards kA's.
void TouchAtStart(const NiBound& kA, const NiBound& kB, const MovingPair& kPair, float& fIntrTime,
                  NiPoint3& kIntrPt, bool bCalcNormal, NiPoint3& kNormal) {
    fIntrTime = 0.0f;
    kIntrPt = (kA.GetCenter() + kB.GetCenter()) * 0.5f;
    if (bCalcNormal) {
        kNormal = -kPair.m_kDeltaCenter;
        kNormal.Normalize();
    }
}

} // namespace

bool NiBound::TestMovingIntersect(float fTime, const NiBound& kA, const NiPoint3& kVelocityA,
                                  const NiBound& kB, const NiPoint3& kVelocityB) {
    const MovingPair kPair(kA, kVelocityA, kB, kVelocityB);
    if (kPair.Approaching()) {
        if (-kPair.m_fQ * fTime > kPair.m_fP) {
            // The closest approach lies after the span: the distance at its end decides.
            return kPair.m_fC + (2.0f * kPair.m_fP + kPair.m_fQ * fTime) * fTime <= kPair.m_fRR;
        }
        // The closest approach lies within the span: its distance c - p^2/q decides.
        return kPair.m_fRR * kPair.m_fQ >= kPair.m_fC * kPair.m_fQ - kPair.m_fP * kPair.m_fP;
    }
    return kPair.m_fC <= kPair.m_fRR;
}

bool NiBound::FindMovingIntersect(float fTime, const NiBound& kA, const NiPoint3& kVelocityA,
                                  const NiBound& kB, const NiPoint3& kVelocityB, float& fIntrTime,
                                  NiPoint3& kIntrPt, bool bCalcNormal, NiPoint3& kNormal) {
    const MovingPair kPair(kA, kVelocityA, kB, kVelocityB);
    if (!kPair.Approaching()) {
        if (kPair.m_fC > kPair.m_fRR) {
            return false;
        }
        TouchAtStart(kA, kB, kPair, fIntrTime, kIntrPt, bCalcNormal, kNormal);
        return true;
    }

    if (-kPair.m_fQ * fTime > kPair.m_fP &&
        kPair.m_fC + (2.0f * kPair.m_fP + kPair.m_fQ * fTime) * fTime > kPair.m_fRR) {
        return false;
    }
    const float fDiscriminant = kPair.m_fP * kPair.m_fP - (kPair.m_fC - kPair.m_fRR) * kPair.m_fQ;
    if (fDiscriminant < 0.0f) {
        return false;
    }
    if (kPair.m_fC - kPair.m_fRR <= 0.0f) {
        TouchAtStart(kA, kB, kPair, fIntrTime, kIntrPt, bCalcNormal, kNormal);
        return true;
    }

    float fContact = -(std::sqrt(fDiscriminant) + kPair.m_fP) / kPair.m_fQ;
    if (fContact < 0.0f) {
        fContact = 0.0f;
    } else if (fContact > fTime) {
        fContact = fTime;
    }
    fIntrTime = fContact;
    const NiPoint3 kCenterA = kA.GetCenter() + kVelocityA * fContact;
    const NiPoint3 kCenterB = kB.GetCenter() + kVelocityB * fContact;
    const NiPoint3 kAToB = kCenterB - kCenterA;
    kIntrPt = kCenterA + kAToB * (kA.GetRadius() / (kA.GetRadius() + kB.GetRadius()));
    if (bCalcNormal) {
        kNormal = -kAToB;
        kNormal.Normalize();
    }
    return true;
}
