#pragma once

#include <cstdint>

#include "engine/core/math/NiPoint3.h"

// The first contact of two convex shapes that each translate with a constant velocity over one
// step [0, T]. A pair class supplies F(t) = d(t)² / R² - 1 (the squared distance of the two
// cores at time t over the squared sum of their radii, minus one: negative while they overlap)
// and the contact point and normal; the search finds the first root of F by Newton's method with
// a backward-difference derivative. A query is built on the caller's stack for one pair and one
// step, run once and read; it allocates nothing.
class NiContactQuery {
public:
    // The search's outcome.
    enum Status : std::int32_t {
        STATUS_NOT_RUN = 0,    // no search yet
        STATUS_NO_CONTACT = 1, // no contact within the step
        STATUS_CONTACT = 2,    // contact at the reported time (touching at 0 included)
        STATUS_OVERLAP = 3,    // overlapping already at time 0
    };

    // NiContactQuery
    //   A query over [0, fMaxTime] with derivative step fDerivativeStep (nonzero), contact
    //   tolerance fThreshold on F and at most iMaxIterations Newton steps. Time, point and
    //   normal start at the largest float.
    NiContactQuery(float fMaxTime, float fDerivativeStep, float fThreshold,
                   std::int32_t iMaxIterations);

    // Find
    //   The same as FindFirstContact.
    virtual void Find(const NiPoint3& kVelocityA, const NiPoint3& kVelocityB);

    // FindFirstContact
    //   Searches the step: overlap deeper than the threshold at 0 gives STATUS_OVERLAP at time 0;
    //   F(0) within float epsilon gives STATUS_CONTACT at 0; equal velocities, F not falling at 0
    //   or still falling at T (while positive there), a Newton step past T or a derivative that
    //   is not negative give STATUS_NO_CONTACT with time the largest float and point and normal
    //   unchanged; F reaching the threshold, or the iterations running out, give STATUS_CONTACT
    //   at that time. A contact computes point and normal (ComputeContact).
    virtual void FindFirstContact(const NiPoint3& kVelocityA, const NiPoint3& kVelocityB);

    // Distance
    //   F at fTime, with side A moved by fTime · kVelocityA and side B by fTime · kVelocityB;
    //   keeps the closest-point parameters of this evaluation.
    virtual float Distance(const NiPoint3& kVelocityA, const NiPoint3& kVelocityB, float fTime) = 0;

    // ComputeContact
    //   Sets point and normal from the status, the time and the parameters of the last
    //   evaluation.
    virtual void ComputeContact(const NiPoint3& kVelocityA, const NiPoint3& kVelocityB) = 0;

    // The search settings of the volume finds.
    static constexpr float FIND_DERIVATIVE_STEP = 0.001f;
    static constexpr float FIND_THRESHOLD = 0.0001f;
    static constexpr std::int32_t FIND_MAX_ITERATIONS = 32;

    // ReadResult
    //   Copies the contact time (always) and, on contact or overlap, the point and, when
    //   bCalcNormals, the normal into kNormalA and its negation into kNormalB; true on contact
    //   or overlap.
    bool ReadResult(float& fTime, NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalA,
                    NiPoint3& kNormalB) const;

    // GetStatus / GetContactTime / GetContactPoint / GetContactNormal
    //   The results of the last search.
    std::int32_t GetStatus() const { return m_iStatus; }
    float GetContactTime() const { return m_fTime; }
    const NiPoint3& GetContactPoint() const { return m_kPoint; }
    const NiPoint3& GetContactNormal() const { return m_kNormal; }

    // GetStepCount
    //   The Newton steps the last search took (a step that leaves the interval counts); 0 before
    //   any search and for a search that ends before the iteration.
    std::int32_t GetStepCount() const { return m_iSteps; }

protected:
    // ~NiContactQuery
    //   Queries live on the stack as their own pair class and are never deleted through the
    //   base.
    ~NiContactQuery() = default;

    // SetContact
    //   Records status iStatus at fTime and computes point and normal.
    void SetContact(std::int32_t iStatus, float fTime, const NiPoint3& kVelocityA,
                    const NiPoint3& kVelocityB);

    // SetNoContact
    //   Records STATUS_NO_CONTACT; the time becomes the largest float.
    void SetNoContact();

    float m_fMaxTime;
    float m_fDerivativeStep;
    float m_fInvDerivativeStep;
    float m_fThreshold;
    std::int32_t m_iMaxIterations;
    std::int32_t m_iStatus;
    std::int32_t m_iSteps;
    float m_fTime;
    NiPoint3 m_kPoint;
    NiPoint3 m_kNormal;
};
