/*
 * Runs a particle system's collisions for each update and holds the head of the collider chain
 * that decides them. Update asks that head for a particle's earliest hit, lets the collider it
 * returns resolve the hit, and leaves in the particle's record the time from which later modifiers
 * still have to move it. The object methods do the base class's part first and then deal with the
 * head of the chain.
 */
#include "engine/particles/NiPSysColliderManager.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/particles/NiPSysData.h"
#include "engine/particles/NiParticleSystem.h"

NiPSysColliderManager::NiPSysColliderManager() = default;

NiPSysColliderManager::~NiPSysColliderManager() {
    // The member reference to the chain is released only after this body has run, so the colliders
    // are still there to walk.
    for (NiPSysCollider* pkCollider = m_spColliders; pkCollider;
         pkCollider = pkCollider->GetNext()) {
        // A collider that names another manager keeps that pointer.
        if (pkCollider->GetManager() == this) {
            pkCollider->SetManager(nullptr);
        }
    }
}

NiObject* NiPSysColliderManager::CreateObject() {
    return new NiPSysColliderManager;
}

void NiPSysColliderManager::Update(float fTime, NiPSysData* pkData) {
    NiParticleInfo* pkInfo = pkData->GetParticleInfo();
    if (!m_pkSystem || !pkInfo || !pkData->GetVertices()) {
        return;
    }
    const float fStartTime = m_pkSystem->GetLastUpdateTime();
    if (m_spColliders && pkData->GetActiveVertexCount() > 0) {
        m_spColliders->PrepareCollider();
    }
    std::uint16_t usParticle = 0;
    while (usParticle < pkData->GetActiveVertexCount()) {
        float fEndTime = fTime;
        // fEndTime goes in as the end of the step and comes back as the collision time. In a step
        // from 1.0 to 1.1 with a hit at 1.04, the record gets 1.04 and 0.06 is left to move.
        NiPSysCollider* pkCollider =
            m_spColliders ? m_spColliders->FindCollision(fStartTime, &fEndTime, pkData, usParticle)
                          : nullptr;
        if (pkCollider) {
            const std::uint16_t usActive = pkData->GetActiveVertexCount();
            pkCollider->ResolveCollision(fTime, pkData, usParticle);
            // AddParticle leaves the live count alone until ResolveAddedParticles, so particles
            // spawned by the collision cannot mask a removal. With 5 live and slot 2 removed, slot
            // 4 moves into slot 2 and the loop ends after slot 3.
            if (pkData->GetActiveVertexCount() < usActive) {
                // The last live particle moved into this slot: test it too.
                continue;
            }
            pkInfo[usParticle].m_fLastUpdate = fEndTime;
        } else {
            pkInfo[usParticle].m_fLastUpdate = fStartTime;
        }
        usParticle++;
    }
}

NiObject* NiPSysColliderManager::MakeClone(NiCloneContext& kCloning) {
    NiPSysColliderManager* pkClone = new NiPSysColliderManager;
    CopyMembers(pkClone, kCloning);
    if (m_spColliders) {
        pkClone->m_spColliders = NiDynamicCast<NiPSysCollider>(m_spColliders->GetClone(kCloning));
    }
    return pkClone;
}

void NiPSysColliderManager::FinishClone(NiCloneContext& kCloning) {
    NiPSysModifier::FinishClone(kCloning);
    if (m_spColliders) {
        m_spColliders->FinishClone(kCloning);
    }
}

void NiPSysColliderManager::LoadBinary(NiObjectStream& kStream) {
    NiPSysModifier::LoadBinary(kStream);
    kStream.ReadLinkID();
}

void NiPSysColliderManager::ResolveLinks(NiObjectStream& kStream) {
    NiPSysModifier::ResolveLinks(kStream);
    // Links are handed out in the order they were read, so the base class has to take its own
    // first.
    m_spColliders = NiDynamicCast<NiPSysCollider>(kStream.GetObjectFromLinkID());
}

bool NiPSysColliderManager::RegisterForSave(NiObjectStream& kStream) {
    if (!NiPSysModifier::RegisterForSave(kStream)) {
        return false;
    }
    if (m_spColliders) {
        m_spColliders->RegisterForSave(kStream);
    }
    return true;
}

void NiPSysColliderManager::SaveBinary(NiObjectStream& kStream) {
    NiPSysModifier::SaveBinary(kStream);
    kStream.SaveLinkID(m_spColliders);
}

bool NiPSysColliderManager::IsEqual(NiObject* pkObject) {
    if (!NiPSysModifier::IsEqual(pkObject)) {
        return false;
    }
    NiPSysColliderManager* pkOther = NiDynamicCast<NiPSysColliderManager>(pkObject);
    if (!pkOther) {
        return false;
    }
    // Two managers without colliders are equal; one with and one without are not.
    if (!m_spColliders || !pkOther->m_spColliders) {
        return !m_spColliders && !pkOther->m_spColliders;
    }
    return m_spColliders->IsEqual(pkOther->m_spColliders);
}

void NiPSysColliderManager::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiPSysModifier::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiPSysColliderManager::ms_kTypeRecord.GetName()));
    if (m_spColliders) {
        m_spColliders->GetDebugStrings(kStrings);
    }
}
