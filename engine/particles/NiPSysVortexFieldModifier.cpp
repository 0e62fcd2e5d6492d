/*
 * Pushes particles around an axis through the field object by adding to their velocities. Update
 * picks a loop by attenuation; both loops take the centre and unit axis from the field frame once,
 * then get each particle's push direction from SwirlDirection. The push is scaled by the time
 * since the particle's own last update, so the particles need not share one time step.
 */
#include "engine/particles/NiPSysVortexFieldModifier.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/particles/NiPSysData.h"

namespace {

// SwirlDirection
//   The unit direction of the swirl about the unit axis kG at offset kD from the centre; zero
//   on the axis or where the cross product is too short to scale.
NiPoint3 SwirlDirection(const NiPoint3& kG, const NiPoint3& kD) {
    // Removes the part of the offset that runs along the axis. For axis (0, 0, 1) and offset (3,
    // 0, 5) the dot product is 5, leaving (3, 0, 0), and the cross product at unit length is (0,
    // 1, 0).
    const NiPoint3 kP = kD - kG * kD.Dot(kG);
    if (kP == NiPoint3::ZERO) {
        return NiPoint3::ZERO;
    }
    return NiPoint3::NormalizedCross(kG, kP);
}

} // namespace

NiPSysVortexFieldModifier::NiPSysVortexFieldModifier() = default;

NiPSysVortexFieldModifier::~NiPSysVortexFieldModifier() = default;

NiObject* NiPSysVortexFieldModifier::CreateObject() {
    return new NiPSysVortexFieldModifier;
}

bool NiPSysVortexFieldModifier::CanSwirl(const NiPSysData* pkData) const {
    // A zero Direction must be refused here, before the loops ask the frame for a unit axis that
    // it could not define.
    return CanAct(pkData) && m_fMagnitude != 0.0f && m_kDirection != NiPoint3::ZERO;
}

void NiPSysVortexFieldModifier::Update(float fTime, NiPSysData* pkData) {
    if (m_fAttenuation == 0.0f) {
        UpdateLeanLoop(fTime, pkData);
    } else {
        UpdateGeneralLoop(fTime, pkData);
    }
}

void NiPSysVortexFieldModifier::UpdateLeanLoop(float fTime, NiPSysData* pkData) {
    if (!CanSwirl(pkData)) {
        return;
    }
    const NiPSysObjectFrame kFrame = GetFieldFrame();
    const NiPoint3 kCenter = kFrame.GetCenter();
    const NiPoint3 kG = kFrame.UnitAxis(m_kDirection);
    const NiPoint3* pkPositions = pkData->GetVertices();
    NiParticleInfo* pkInfo = pkData->GetParticleInfo();
    const std::uint16_t usActive = pkData->GetActiveVertexCount();
    for (std::uint16_t us = 0; us < usActive; us++) {
        const float fDt = fTime - pkInfo[us].m_fLastUpdate;
        // A particle already brought to this time has no interval left to be pushed over.
        if (fDt == 0.0f) {
            continue;
        }
        const NiPoint3 kD = pkPositions[us] - kCenter;
        const float fSqrDistance = kD.SqrLength();
        if (IsCutOff(fSqrDistance) || fSqrDistance == 0.0f) {
            continue;
        }
        // The direction has unit length or is zero, so distance from the axis does not alter the
        // push: Magnitude 10 over 0.02 seconds adds a speed of 0.2.
        pkInfo[us].m_kVelocity += SwirlDirection(kG, kD) * (m_fMagnitude * fDt);
    }
}

void NiPSysVortexFieldModifier::UpdateGeneralLoop(float fTime, NiPSysData* pkData) {
    if (!CanSwirl(pkData)) {
        return;
    }
    const NiPSysObjectFrame kFrame = GetFieldFrame();
    const NiPoint3 kCenter = kFrame.GetCenter();
    const NiPoint3 kG = kFrame.UnitAxis(m_kDirection);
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
        // At the centre there is no direction to swirl in, and a positive attenuation would make
        // the divisor below zero.
        if (IsCutOff(fSqrDistance) || fSqrDistance == 0.0f) {
            continue;
        }
        float fStrength = m_fMagnitude * fDt;
        // Update sends only non-zero attenuations here; the test lets the loop give the lean
        // loop's result for zero as well.
        if (m_fAttenuation != 0.0f) {
            // The distance is measured from the centre, not from the axis, so the swirl also
            // changes along the axis. Offset (3, 0, 4) has squared distance 25; with Attenuation
            // 2, Magnitude 50 and 0.5 seconds the strength is 25 / 25 = 1.
            fStrength = fStrength / DistancePower(fSqrDistance, m_fAttenuation);
        }
        pkInfo[us].m_kVelocity += SwirlDirection(kG, kD) * fStrength;
    }
}

NiObject* NiPSysVortexFieldModifier::MakeClone(NiCloneContext& kCloning) {
    NiPSysVortexFieldModifier* pkClone = new NiPSysVortexFieldModifier;
    CopyMembers(pkClone, kCloning);
    // CopyMembers is the field base's and does not know this member; without this line the clone
    // would keep a zero axis and never swirl.
    pkClone->m_kDirection = m_kDirection;
    return pkClone;
}

void NiPSysVortexFieldModifier::LoadBinary(NiObjectStream& kStream) {
    NiPSysFieldModifier::LoadBinary(kStream);
    // Read after the base's data, in the order SaveBinary writes it.
    m_kDirection.LoadBinary(kStream);
}

void NiPSysVortexFieldModifier::SaveBinary(NiObjectStream& kStream) {
    NiPSysFieldModifier::SaveBinary(kStream);
    m_kDirection.SaveBinary(kStream);
}

bool NiPSysVortexFieldModifier::IsEqual(NiObject* pkObject) {
    if (!NiPSysFieldModifier::IsEqual(pkObject)) {
        return false;
    }
    NiPSysVortexFieldModifier* pkOther = NiDynamicCast<NiPSysVortexFieldModifier>(pkObject);
    // Compares the axis as stored, so two Directions that differ only in length count as different
    // although they swirl alike.
    return pkOther && m_kDirection == pkOther->m_kDirection;
}

void NiPSysVortexFieldModifier::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiPSysFieldModifier::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiPSysVortexFieldModifier::ms_kTypeRecord.GetName()));
    kStrings.Add(m_kDirection.DebugString("Direction"));
}
