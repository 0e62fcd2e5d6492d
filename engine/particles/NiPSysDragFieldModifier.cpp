/*
 * Shortens the velocities of live particles in place, by a share that grows with the time since
 * each particle's last update. Update picks one of two loops: the lean one leaves out the distance
 * and direction terms when the settings make them neutral. Both loops read m_fLastUpdate without
 * changing it, so a step that stamps particles with the current time has to come after this one,
 * or no elapsed time is left to act on. The remaining methods extend the field base's clone,
 * stream, comparison and debug work with the two members added here.
 */
#include "engine/particles/NiPSysDragFieldModifier.h"

#include <cmath>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/particles/NiPSysData.h"

namespace {

// Drag
//   The velocity after removing the share fK of it: all of it from 1 on.
NiPoint3 Drag(const NiPoint3& kVelocity, float fK) {
    // Without the cap a share above 1 would turn the particle round: 1.5 would leave -0.5 of the
    // velocity. A negative share passes through and lengthens the velocity, so -0.25 gives 1.25
    // times as much.
    if (fK >= 1.0f) {
        return NiPoint3::ZERO;
    }
    return kVelocity - kVelocity * fK;
}

} // namespace

NiPSysDragFieldModifier::NiPSysDragFieldModifier() : m_bUseDirection(false) {}

NiPSysDragFieldModifier::~NiPSysDragFieldModifier() = default;

NiObject* NiPSysDragFieldModifier::CreateObject() {
    return new NiPSysDragFieldModifier;
}

void NiPSysDragFieldModifier::Update(float fTime, NiPSysData* pkData) {
    // With Attenuation 0 the divisor 1 + r x 0 is 1, and without a direction the factor is 1, so
    // the share is just dt x Magnitude.
    if (m_fAttenuation == 0.0f && !m_bUseDirection) {
        UpdateLeanLoop(fTime, pkData);
    } else {
        UpdateGeneralLoop(fTime, pkData);
    }
}

void NiPSysDragFieldModifier::UpdateLeanLoop(float fTime, NiPSysData* pkData) {
    // CanAct has to come first, because the field frame and the data's arrays are used below
    // without further checks.
    if (!CanAct(pkData) || m_fMagnitude == 0.0f) {
        return;
    }
    // The centre only matters to the cut-off.
    const NiPoint3 kCenter = m_bUseMaxDistance ? GetFieldFrame().GetCenter() : NiPoint3::ZERO;
    const NiPoint3* pkPositions = pkData->GetVertices();
    NiParticleInfo* pkInfo = pkData->GetParticleInfo();
    const std::uint16_t usActive = pkData->GetActiveVertexCount();
    for (std::uint16_t us = 0; us < usActive; us++) {
        const float fDt = fTime - pkInfo[us].m_fLastUpdate;
        if (fDt == 0.0f) {
            continue;
        }
        if (m_bUseMaxDistance && IsCutOff((pkPositions[us] - kCenter).SqrLength())) {
            continue;
        }
        // With dt 0.1 and Magnitude 2 the share is 0.2, so (10, 0, 0) becomes (8, 0, 0). Two steps
        // of 0.05 would leave 8.1: the result depends on the step size.
        pkInfo[us].m_kVelocity = Drag(pkInfo[us].m_kVelocity, fDt * m_fMagnitude);
    }
}

void NiPSysDragFieldModifier::UpdateGeneralLoop(float fTime, NiPSysData* pkData) {
    if (!CanAct(pkData) || m_fMagnitude == 0.0f) {
        return;
    }
    const NiPSysObjectFrame kFrame = GetFieldFrame();
    const NiPoint3 kCenter = kFrame.GetCenter();
    // A zero Direction gives no axis to measure against, so it counts as undirected and the factor
    // stays 1.
    const bool bDirected = m_bUseDirection && m_kDirection != NiPoint3::ZERO;
    const NiPoint3 kG = bDirected ? kFrame.UnitAxis(m_kDirection) : NiPoint3::ZERO;
    const NiPoint3* pkPositions = pkData->GetVertices();
    NiParticleInfo* pkInfo = pkData->GetParticleInfo();
    const std::uint16_t usActive = pkData->GetActiveVertexCount();
    for (std::uint16_t us = 0; us < usActive; us++) {
        const float fDt = fTime - pkInfo[us].m_fLastUpdate;
        if (fDt == 0.0f) {
            continue;
        }
        const float fSqrDistance = (pkPositions[us] - kCenter).SqrLength();
        if (IsCutOff(fSqrDistance)) {
            continue;
        }
        NiPoint3& kVelocity = pkInfo[us].m_kVelocity;
        float fFactor = 1.0f;
        if (bDirected) {
            // Normalises a copy, because Drag below needs the velocity at its full length.
            NiPoint3 kUnitVelocity = kVelocity;
            kUnitVelocity.Normalize();
            fFactor = kG.Dot(kUnitVelocity);
        }
        const float fR = std::sqrt(fSqrDistance);
        // Factor 0.5 (moving at 60 degrees to the axis), dt 0.1, Magnitude 4, distance 3 and
        // Attenuation 1 give 0.2 / 4 = 0.05, so 95% of the velocity stays.
        const float fK = fFactor * fDt * m_fMagnitude / (1.0f + fR * m_fAttenuation);
        kVelocity = Drag(kVelocity, fK);
    }
}

NiObject* NiPSysDragFieldModifier::MakeClone(NiCloneContext& kCloning) {
    NiPSysDragFieldModifier* pkClone = new NiPSysDragFieldModifier;
    // The inherited CopyMembers knows nothing of this class's members, so they are copied by hand
    // below.
    CopyMembers(pkClone, kCloning);
    pkClone->m_bUseDirection = m_bUseDirection;
    pkClone->m_kDirection = m_kDirection;
    return pkClone;
}

void NiPSysDragFieldModifier::LoadBinary(NiObjectStream& kStream) {
    NiPSysFieldModifier::LoadBinary(kStream);
    // Read in the order SaveBinary writes, with no version test.
    kStream.LoadBool(m_bUseDirection);
    m_kDirection.LoadBinary(kStream);
}

void NiPSysDragFieldModifier::SaveBinary(NiObjectStream& kStream) {
    NiPSysFieldModifier::SaveBinary(kStream);
    kStream.SaveBool(m_bUseDirection);
    m_kDirection.SaveBinary(kStream);
}

bool NiPSysDragFieldModifier::IsEqual(NiObject* pkObject) {
    if (!NiPSysFieldModifier::IsEqual(pkObject)) {
        return false;
    }
    NiPSysDragFieldModifier* pkOther = NiDynamicCast<NiPSysDragFieldModifier>(pkObject);
    return pkOther && m_bUseDirection == pkOther->m_bUseDirection &&
           m_kDirection == pkOther->m_kDirection;
}

void NiPSysDragFieldModifier::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiPSysFieldModifier::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiPSysDragFieldModifier::ms_kTypeRecord.GetName()));
    kStrings.Add(NiMakeBoolString("Use Direction", m_bUseDirection));
    kStrings.Add(m_kDirection.DebugString("Direction"));
}
