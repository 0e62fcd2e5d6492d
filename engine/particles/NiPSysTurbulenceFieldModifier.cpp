/*
 * Adds random velocity kicks to a system's live particles at intervals instead of pushing them
 * steadily. Update compares the time with that of the last kick, records the new kick and hands
 * the particles to one of two loops, both of which draw their vectors through Kick. The frequency
 * is the saved setting and the period is derived from it, so the two are changed together through
 * SetFrequency.
 */
#include "engine/particles/NiPSysTurbulenceFieldModifier.h"

#include <cmath>
#include <limits>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/particles/NiPSysData.h"
#include "engine/particles/NiParticleRandom.h"

namespace {

// Kick
//   A random vector of the unit cube times fK, drawn x, then y, then z.
NiPoint3 Kick(float fK) {
    // Drawn into named locals because C++ leaves the evaluation order of function arguments open;
    // drawing inside the constructor call could swap the axes between compilers.
    const float fX = NiSignedRandom();
    const float fY = NiSignedRandom();
    const float fZ = NiSignedRandom();
    return NiPoint3(fX, fY, fZ) * fK;
}

} // namespace

// The first Update kicks even at Frequency 0: adding the period of 10000 to -FLT_MAX is lost in
// rounding, so an ordinary time already lies past the end of the interval.
NiPSysTurbulenceFieldModifier::NiPSysTurbulenceFieldModifier()
    : m_fFrequency(0.0f), m_fPeriod(LONGEST_PERIOD),
      m_fLastKickTime(-std::numeric_limits<float>::max()) {}

NiPSysTurbulenceFieldModifier::~NiPSysTurbulenceFieldModifier() = default;

NiObject* NiPSysTurbulenceFieldModifier::CreateObject() {
    return new NiPSysTurbulenceFieldModifier;
}

void NiPSysTurbulenceFieldModifier::SetFrequency(float fFrequency) {
    m_fFrequency = fFrequency;
    // The threshold keeps zero and negative frequencies out of the division. A frequency of 4
    // gives a period of 0.25, and 0 gives 10000.
    m_fPeriod = fFrequency >= MIN_FREQUENCY ? 1.0f / fFrequency : LONGEST_PERIOD;
}

void NiPSysTurbulenceFieldModifier::Update(float fTime, NiPSysData* pkData) {
    // With the last kick at 2.0 and a period of 0.25, time 2.1 does nothing while 2.3 kicks once
    // and moves the next kick to 2.55; missed periods are not made up. Time 1.5 also kicks, so a
    // clock set back does not stall the modifier.
    if (fTime >= m_fLastKickTime && fTime < m_fLastKickTime + m_fPeriod) {
        return;
    }
    m_fLastKickTime = fTime;
    if (m_fAttenuation == 0.0f && !m_bUseMaxDistance) {
        UpdateLeanLoop(pkData);
    } else {
        UpdateGeneralLoop(pkData);
    }
}

void NiPSysTurbulenceFieldModifier::UpdateLeanLoop(NiPSysData* pkData) {
    // Returning before the loop also leaves the random sequence where it was.
    if (!CanAct(pkData) || m_fMagnitude == 0.0f) {
        return;
    }
    NiParticleInfo* pkInfo = pkData->GetParticleInfo();
    const std::uint16_t usActive = pkData->GetActiveVertexCount();
    for (std::uint16_t us = 0; us < usActive; us++) {
        // The kick is not scaled by elapsed time, so a higher frequency adds more velocity per
        // second.
        pkInfo[us].m_kVelocity += Kick(m_fMagnitude);
    }
}

void NiPSysTurbulenceFieldModifier::UpdateGeneralLoop(NiPSysData* pkData) {
    if (!CanAct(pkData) || m_fMagnitude == 0.0f) {
        return;
    }
    const NiPoint3 kCenter = GetFieldFrame().GetCenter();
    const NiPoint3* pkPositions = pkData->GetVertices();
    NiParticleInfo* pkInfo = pkData->GetParticleInfo();
    const std::uint16_t usActive = pkData->GetActiveVertexCount();
    for (std::uint16_t us = 0; us < usActive; us++) {
        const float fSqrDistance = (pkPositions[us] - kCenter).SqrLength();
        // A particle beyond the cut-off draws no numbers, so the particles after it receive the
        // draws it would have used.
        if (IsCutOff(fSqrDistance)) {
            continue;
        }
        float fK = m_fMagnitude;
        if (m_fAttenuation != 0.0f) {
            // The 1 keeps the divisor from vanishing at the centre. Magnitude 6, distance 4 and
            // attenuation 0.5 give 6 / (1 + 2) = 2.
            fK = m_fMagnitude / (1.0f + std::sqrt(fSqrDistance) * m_fAttenuation);
        }
        pkInfo[us].m_kVelocity += Kick(fK);
    }
}

NiObject* NiPSysTurbulenceFieldModifier::MakeClone(NiCloneContext& kCloning) {
    NiPSysTurbulenceFieldModifier* pkClone = new NiPSysTurbulenceFieldModifier;
    CopyMembers(pkClone, kCloning);
    // Goes through the setter so that the clone's period matches; the last kick time keeps its
    // constructor value.
    pkClone->SetFrequency(m_fFrequency);
    return pkClone;
}

void NiPSysTurbulenceFieldModifier::LoadBinary(NiObjectStream& kStream) {
    NiPSysFieldModifier::LoadBinary(kStream);
    float fFrequency = 0.0f;
    kStream.LoadBinary(fFrequency);
    // The period is not in the record and is derived again here.
    SetFrequency(fFrequency);
}

void NiPSysTurbulenceFieldModifier::SaveBinary(NiObjectStream& kStream) {
    NiPSysFieldModifier::SaveBinary(kStream);
    kStream.SaveBinary(m_fFrequency);
}

bool NiPSysTurbulenceFieldModifier::IsEqual(NiObject* pkObject) {
    if (!NiPSysFieldModifier::IsEqual(pkObject)) {
        return false;
    }
    NiPSysTurbulenceFieldModifier* pkOther = NiDynamicCast<NiPSysTurbulenceFieldModifier>(pkObject);
    // The period follows from the frequency, and the last kick time is running state, so neither
    // is compared.
    return pkOther && m_fFrequency == pkOther->m_fFrequency;
}

void NiPSysTurbulenceFieldModifier::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiPSysFieldModifier::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiPSysTurbulenceFieldModifier::ms_kTypeRecord.GetName()));
    kStrings.Add(NiMakeFloatString("Frequency", m_fFrequency));
}
