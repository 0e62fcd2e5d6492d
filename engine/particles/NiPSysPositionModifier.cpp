/*
 * Advances particle positions by velocity times elapsed time and stamps each particle with the new
 * time. Modifiers that measure their step from that stamp must run earlier in the same update, or
 * they see no elapsed time.
 */
#include "engine/particles/NiPSysPositionModifier.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/particles/NiPSysData.h"

NiPSysPositionModifier::NiPSysPositionModifier() = default;

NiPSysPositionModifier::~NiPSysPositionModifier() = default;

NiObject* NiPSysPositionModifier::CreateObject() {
    return new NiPSysPositionModifier;
}

void NiPSysPositionModifier::Update(float fTime, NiPSysData* pkData) {
    // Must come before the pointers and the count are fetched, so that the loop includes the newly
    // live particles.
    pkData->ResolveAddedParticles();
    NiParticleInfo* pkInfo = pkData->GetParticleInfo();
    NiPoint3* pkPositions = pkData->GetVertices();
    if (!pkInfo || !pkPositions) {
        return;
    }
    const std::uint16_t usActive = pkData->GetActiveVertexCount();
    for (std::uint16_t us = 0; us < usActive; us++) {
        NiParticleInfo& kInfo = pkInfo[us];
        // With velocity 4 and 0.25 since the last stamp, a particle moves by 1.
        pkPositions[us] += kInfo.m_kVelocity * (fTime - kInfo.m_fLastUpdate);
        kInfo.m_fLastUpdate = fTime;
    }
}

NiObject* NiPSysPositionModifier::MakeClone(NiCloneContext& kCloning) {
    NiPSysPositionModifier* pkClone = new NiPSysPositionModifier;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiPSysPositionModifier::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiPSysModifier::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiPSysPositionModifier::ms_kTypeRecord.GetName()));
}
