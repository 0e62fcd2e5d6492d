/*
 * Changes particle velocities by a push along each particle's offset from the field's centre,
 * scaled by magnitude and elapsed time. Update picks one of two loops: a short one for when
 * neither attenuation nor a distance limit can have an effect, and a general one that tests both
 * for each particle. The elapsed time comes from each particle's last-update stamp, which these
 * loops read but do not advance.
 */
#include "engine/particles/NiPSysRadialFieldModifier.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/particles/NiPSysData.h"

NiPSysRadialFieldModifier::NiPSysRadialFieldModifier() : m_fRadialType(0.0f) {}

NiPSysRadialFieldModifier::~NiPSysRadialFieldModifier() = default;

NiObject* NiPSysRadialFieldModifier::CreateObject() {
    return new NiPSysRadialFieldModifier;
}

void NiPSysRadialFieldModifier::Update(float fTime, NiPSysData* pkData) {
    // A RadialType of 0 makes the divisor 0, which the general loop raises to 1, so the result is
    // the same as without attenuation. The distance limit still needs the general loop.
    if ((m_fAttenuation == 0.0f || m_fRadialType == 0.0f) && !m_bUseMaxDistance) {
        UpdateLeanLoop(fTime, pkData);
    } else {
        UpdateGeneralLoop(fTime, pkData);
    }
}

void NiPSysRadialFieldModifier::UpdateLeanLoop(float fTime, NiPSysData* pkData) {
    if (!CanAct(pkData) || m_fMagnitude == 0.0f) {
        return;
    }
    const NiPoint3 kCenter = GetFieldFrame().GetCenter();
    const NiPoint3* pkPositions = pkData->GetVertices();
    NiParticleInfo* pkInfo = pkData->GetParticleInfo();
    const std::uint16_t usActive = pkData->GetActiveVertexCount();
    for (std::uint16_t us = 0; us < usActive; us++) {
        const float fDt = fTime - pkInfo[us].m_fLastUpdate;
        if (fDt == 0.0f) {
            continue;
        }
        // The offset is not made unit length, so the push grows with distance: magnitude 2 and a
        // step of 0.5 add (3, 0, 0) at an offset of (3, 0, 0).
        pkInfo[us].m_kVelocity += (pkPositions[us] - kCenter) * (m_fMagnitude * fDt);
    }
}

void NiPSysRadialFieldModifier::UpdateGeneralLoop(float fTime, NiPSysData* pkData) {
    if (!CanAct(pkData) || m_fMagnitude == 0.0f) {
        return;
    }
    const NiPoint3 kCenter = GetFieldFrame().GetCenter();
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
        // The limit is tested on the squared distance, which avoids a square root for each
        // particle.
        if (IsCutOff(fSqrDistance)) {
            continue;
        }
        float fDivisor = 1.0f;
        // At the centre the offset is zero and adds nothing, so the power of a zero distance is
        // not computed.
        if (m_fAttenuation != 0.0f && fSqrDistance != 0.0f) {
            fDivisor = DistancePower(fSqrDistance, m_fAttenuation) * m_fRadialType;
            // Attenuation may weaken the push but not strengthen it. With attenuation 2,
            // RadialType 1 and distance 2 the divisor is 4; at distance 0.5 it would be 0.25 and
            // becomes 1.
            if (fDivisor < 1.0f) {
                fDivisor = 1.0f;
            }
        }
        pkInfo[us].m_kVelocity += kD * (m_fMagnitude * fDt / fDivisor);
    }
}

NiObject* NiPSysRadialFieldModifier::MakeClone(NiCloneContext& kCloning) {
    NiPSysRadialFieldModifier* pkClone = new NiPSysRadialFieldModifier;
    CopyMembers(pkClone, kCloning);
    pkClone->m_fRadialType = m_fRadialType;
    return pkClone;
}

void NiPSysRadialFieldModifier::LoadBinary(NiObjectStream& kStream) {
    NiPSysFieldModifier::LoadBinary(kStream);
    // Follows the base fields, in the same place where SaveBinary writes it.
    kStream.LoadBinary(m_fRadialType);
}

void NiPSysRadialFieldModifier::SaveBinary(NiObjectStream& kStream) {
    NiPSysFieldModifier::SaveBinary(kStream);
    kStream.SaveBinary(m_fRadialType);
}

bool NiPSysRadialFieldModifier::IsEqual(NiObject* pkObject) {
    if (!NiPSysFieldModifier::IsEqual(pkObject)) {
        return false;
    }
    NiPSysRadialFieldModifier* pkOther = NiDynamicCast<NiPSysRadialFieldModifier>(pkObject);
    return pkOther && m_fRadialType == pkOther->m_fRadialType;
}

void NiPSysRadialFieldModifier::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiPSysFieldModifier::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiPSysRadialFieldModifier::ms_kTypeRecord.GetName()));
    kStrings.Add(NiMakeFloatString("RadialType", m_fRadialType));
}
