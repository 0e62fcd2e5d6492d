/*
 * Finds when two moving shapes first touch by stepping along F, a distance function supplied by
 * the derived class, until it falls to the threshold. FindFirstContact settles the cases at time 0
 * and those that cannot meet within the step, then iterates. Both outcomes are stored through
 * SetContact or SetNoContact, and ReadResult hands them out afterwards.
 */
#include "engine/collision/NiContactQuery.h"

#include <cfloat>

NiContactQuery::NiContactQuery(float fMaxTime, float fDerivativeStep, float fThreshold,
                               std::int32_t iMaxIterations)
    : m_fMaxTime(fMaxTime), m_fDerivativeStep(fDerivativeStep),
      m_fInvDerivativeStep(1.0f / fDerivativeStep), m_fThreshold(fThreshold),
      m_iMaxIterations(iMaxIterations), m_iStatus(STATUS_NOT_RUN), m_iSteps(0), m_fTime(FLT_MAX),
      m_kPoint(FLT_MAX, FLT_MAX, FLT_MAX), m_kNormal(FLT_MAX, FLT_MAX, FLT_MAX) {}

void NiContactQuery::Find(const NiPoint3& kVelocityA, const NiPoint3& kVelocityB) {
    FindFirstContact(kVelocityA, kVelocityB);
}

void NiContactQuery::FindFirstContact(const NiPoint3& kVelocityA, const NiPoint3& kVelocityB) {
    m_iSteps = 0;
    const float fF0 = Distance(kVelocityA, kVelocityB, 0.0f);
    // Tested before the contact check, which would also accept these values. With a threshold of
    // 0.0001, F(0) = -0.001 is an overlap and -0.00005 a contact.
    if (fF0 <= -m_fThreshold) {
        SetContact(STATUS_OVERLAP, 0.0f, kVelocityA, kVelocityB);
        return;
    }
    if (fF0 <= FLT_EPSILON) {
        SetContact(STATUS_CONTACT, 0.0f, kVelocityA, kVelocityB);
        return;
    }
    // Without relative motion F stays constant, so there is no root to search for.
    if (kVelocityA == kVelocityB) {
        SetNoContact();
        return;
    }

    // The comparisons below are written so that a value that is not a number (a shape of no
    // radius) ends the search without contact.
    float fDerivative =
        (fF0 - Distance(kVelocityA, kVelocityB, -m_fDerivativeStep)) * m_fInvDerivativeStep;
    if (!(fDerivative < 0.0f)) {
        SetNoContact();
        return;
    }

    const float fFT = Distance(kVelocityA, kVelocityB, m_fMaxTime);
    if (fFT > 0.0f) {
        const float fDT = (fFT - Distance(kVelocityA, kVelocityB, m_fMaxTime - m_fDerivativeStep)) *
                          m_fInvDerivativeStep;
        if (fDT < 0.0f) {
            // Still approaching at the end: the closest approach lies beyond the step.
            SetNoContact();
            return;
        }
    }

    float fT = 0.0f;
    float fF = fF0;
    for (std::int32_t i = 1; i <= m_iMaxIterations; i++) {
        m_iSteps = i;
        // For cores 4 apart, radii summing to 1 and a closing speed of 1, F(0) = 15 and the slope
        // is about -8, so the first step lands near 1.875; the root is at 3.
        fT -= fF / fDerivative;
        if (!(fT <= m_fMaxTime)) {
            SetNoContact();
            return;
        }
        fF = Distance(kVelocityA, kVelocityB, fT);
        // Checked before the next derivative, because Distance keeps the parameters of its last
        // evaluation and ComputeContact needs those of fT.
        if (fF <= m_fThreshold) {
            SetContact(STATUS_CONTACT, fT, kVelocityA, kVelocityB);
            return;
        }
        fDerivative =
            (fF - Distance(kVelocityA, kVelocityB, fT - m_fDerivativeStep)) * m_fInvDerivativeStep;
        if (!(fDerivative < 0.0f)) {
            SetNoContact();
            return;
        }
    }
    SetContact(STATUS_CONTACT, fT, kVelocityA, kVelocityB);
}

void NiContactQuery::SetContact(std::int32_t iStatus, float fTime, const NiPoint3& kVelocityA,
                                const NiPoint3& kVelocityB) {
    // Status and time are stored first, since ComputeContact reads them.
    m_iStatus = iStatus;
    m_fTime = fTime;
    ComputeContact(kVelocityA, kVelocityB);
}

bool NiContactQuery::ReadResult(float& fTime, NiPoint3& kPoint, bool bCalcNormals,
                                NiPoint3& kNormalA, NiPoint3& kNormalB) const {
    fTime = m_fTime;
    if (m_iStatus != STATUS_CONTACT && m_iStatus != STATUS_OVERLAP) {
        return false;
    }
    kPoint = m_kPoint;
    if (bCalcNormals) {
        kNormalA = m_kNormal;
        kNormalB = -m_kNormal;
    }
    return true;
}

void NiContactQuery::SetNoContact() {
    m_iStatus = STATUS_NO_CONTACT;
    m_fTime = FLT_MAX;
}
