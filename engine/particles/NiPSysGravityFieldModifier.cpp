/*
 * Adds a pull along one direction to the velocity of each active particle that has a time step and
 * is not cut off. Update chooses a loop from the settings; both loops turn the unit direction into
 * the system's space once, then scale it per particle by magnitude and elapsed time. Positions and
 * the particles' last update times are left untouched. SetDirection is the one place that writes
 * the direction, which keeps the raw and unit vectors in step.
 */
#include "engine/particles/NiPSysGravityFieldModifier.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/particles/NiPSysData.h"

NiPSysGravityFieldModifier::NiPSysGravityFieldModifier() {
    SetDirection(NiPoint3(0.0f, -1.0f, 0.0f));
}

NiPSysGravityFieldModifier::~NiPSysGravityFieldModifier() = default;

NiObject* NiPSysGravityFieldModifier::CreateObject() {
    return new NiPSysGravityFieldModifier;
}

// The raw vector is what gets saved and compared, the unit one is what the loops use: (0, -2, 0)
// is kept as set but pulls along (0, -1, 0), so its length does not add strength.
void NiPSysGravityFieldModifier::SetDirection(const NiPoint3& kDirection) {
    m_kDirection = kDirection;
    m_kUnitDirection = kDirection;
    m_kUnitDirection.Normalize();
}

void NiPSysGravityFieldModifier::Update(float fTime, NiPSysData* pkData) {
    // With no falloff and no cut-off the distance has no effect, so the lean loop can skip
    // positions altogether.
    if (m_fAttenuation == 0.0f && !m_bUseMaxDistance) {
        UpdateLeanLoop(fTime, pkData);
    } else {
        UpdateGeneralLoop(fTime, pkData);
    }
}

void NiPSysGravityFieldModifier::UpdateLeanLoop(float fTime, NiPSysData* pkData) {
    if (!CanAct(pkData) || m_fMagnitude == 0.0f) {
        return;
    }
    // The frame may be built only after CanAct has passed, since it dereferences the system and
    // the field object.
    const NiPoint3 kG = GetFieldFrame().UnitAxis(m_kUnitDirection);
    NiParticleInfo* pkInfo = pkData->GetParticleInfo();
    const std::uint16_t usActive = pkData->GetActiveVertexCount();
    for (std::uint16_t us = 0; us < usActive; us++) {
        const float fDt = fTime - pkInfo[us].m_fLastUpdate;
        if (fDt == 0.0f) {
            continue;
        }
        pkInfo[us].m_kVelocity += kG * (m_fMagnitude * fDt);
    }
}

void NiPSysGravityFieldModifier::UpdateGeneralLoop(float fTime, NiPSysData* pkData) {
    if (!CanAct(pkData) || m_fMagnitude == 0.0f) {
        return;
    }
    const NiPSysObjectFrame kFrame = GetFieldFrame();
    const NiPoint3 kCenter = kFrame.GetCenter();
    const NiPoint3 kG = kFrame.UnitAxis(m_kUnitDirection);
    const NiPoint3* pkPositions = pkData->GetVertices();
    NiParticleInfo* pkInfo = pkData->GetParticleInfo();
    const std::uint16_t usActive = pkData->GetActiveVertexCount();
    for (std::uint16_t us = 0; us < usActive; us++) {
        const float fDt = fTime - pkInfo[us].m_fLastUpdate;
        if (fDt == 0.0f) {
            continue;
        }
        const NiPoint3 kD = pkPositions[us] - kCenter;
        const float fSqrDistance = kD.SqrLength();
        // Testing the cut-off first spares distant particles the pow call.
        if (IsCutOff(fSqrDistance)) {
            continue;
        }
        float fDivisor = 1.0f;
        // The centre is skipped because a negative attenuation would make pow of 0 infinite and
        // cancel the pull there.
        if (m_fAttenuation != 0.0f && fSqrDistance != 0.0f) {
            fDivisor = DistancePower(fSqrDistance, m_fAttenuation);
            // At distance 2 with attenuation 2 the divisor is 4, so magnitude 10 over 0.1 seconds
            // adds 0.25. At distance 0.5 it would be 0.25 and strengthen the pull fourfold, so it
            // is raised to 1.
            if (fDivisor < 1.0f) {
                fDivisor = 1.0f;
            }
        }
        pkInfo[us].m_kVelocity += kG * (m_fMagnitude * fDt / fDivisor);
    }
}

NiObject* NiPSysGravityFieldModifier::MakeClone(NiCloneContext& kCloning) {
    NiPSysGravityFieldModifier* pkClone = new NiPSysGravityFieldModifier;
    CopyMembers(pkClone, kCloning);
    // CopyMembers is the field base's and knows nothing of the direction; setting it here also
    // rebuilds the clone's unit vector.
    pkClone->SetDirection(m_kDirection);
    return pkClone;
}

void NiPSysGravityFieldModifier::LoadBinary(NiObjectStream& kStream) {
    NiPSysFieldModifier::LoadBinary(kStream);
    NiPoint3 kDirection;
    kDirection.LoadBinary(kStream);
    // Only the raw vector is in the record, so the unit vector is derived again on loading.
    SetDirection(kDirection);
}

void NiPSysGravityFieldModifier::SaveBinary(NiObjectStream& kStream) {
    NiPSysFieldModifier::SaveBinary(kStream);
    m_kDirection.SaveBinary(kStream);
}

bool NiPSysGravityFieldModifier::IsEqual(NiObject* pkObject) {
    if (!NiPSysFieldModifier::IsEqual(pkObject)) {
        return false;
    }
    NiPSysGravityFieldModifier* pkOther = NiDynamicCast<NiPSysGravityFieldModifier>(pkObject);
    // Raw vectors are compared, so (0, -1, 0) and (0, -2, 0) differ although they pull alike.
    return pkOther && m_kDirection == pkOther->m_kDirection;
}

void NiPSysGravityFieldModifier::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiPSysFieldModifier::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiPSysGravityFieldModifier::ms_kTypeRecord.GetName()));
    kStrings.Add(m_kDirection.DebugString("Direction"));
}
