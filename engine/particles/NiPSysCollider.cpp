/*
 * Holds what the collision shapes of a chain share: the step to the next collider, the aftermath
 * of a hit, and the cloning, linking and saving of the chain. A shape's search leaves its hit in
 * the collision point and time, and ResolveCollision reads them back, so it has to run before the
 * same collider records another hit. Several operations recurse through the next collider, which
 * makes a chain without loops a condition for them to end. The next collider is held by reference,
 * while the spawn modifier and manager are plain pointers that need care when cloning and loading.
 */
#include "engine/particles/NiPSysCollider.h"

#include "engine/core/math/NiTransform.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/particles/NiPSysColliderManager.h"
#include "engine/particles/NiPSysData.h"
#include "engine/particles/NiPSysSpawnModifier.h"
#include "engine/particles/NiParticleSystem.h"

namespace {

// The frame of a collider whose manager has no system: its shape stays where it is given.
constexpr NiTransform IDENTITY_TRANSFORM;

} // namespace

NiPSysCollider::NiPSysCollider(float fBounce, bool bSpawnOnCollide, bool bDieOnCollide,
                               NiPSysSpawnModifier* pkSpawnModifier)
    : m_fBounce(fBounce), m_bSpawnOnCollide(bSpawnOnCollide), m_bDieOnCollide(bDieOnCollide),
      m_pkSpawnModifier(pkSpawnModifier), m_kCollisionPoint(NiPoint3::ZERO), m_fCollisionTime(0.0f),
      m_pkManager(nullptr) {}

NiPSysCollider::~NiPSysCollider() = default;

NiPSysCollider* NiPSysCollider::FindNextCollision(float fStartTime, float* pfEndTime,
                                                  NiPSysData* pkData, std::uint16_t usParticle) {
    if (!m_spNext) {
        return nullptr;
    }
    // The same end time pointer travels down the chain, so a time already lowered by an earlier
    // collider limits the search of the later ones.
    return m_spNext->FindCollision(fStartTime, pfEndTime, pkData, usParticle);
}

void NiPSysCollider::ResolveCollision(float fTime, NiPSysData* pkData, std::uint16_t usParticle) {
    pkData->GetVertices()[usParticle] = m_kCollisionPoint;
    if (m_bSpawnOnCollide && m_pkSpawnModifier) {
        // The children count their age from the collision, and go to the spawn modifier's own
        // system.
        m_pkSpawnModifier->SpawnParticles(fTime, m_fCollisionTime, usParticle, GetSystem());
    }
    // Removal comes last, because the spawn above refers to the particle by its index and needs it
    // still in place.
    if (m_bDieOnCollide) {
        pkData->RemoveParticle(usParticle);
    }
}

NiParticleSystem* NiPSysCollider::GetSystem() const {
    return m_pkManager ? m_pkManager->GetSystem() : nullptr;
}

const NiTransform& NiPSysCollider::GetSystemWorldTransform() const {
    NiParticleSystem* pkSystem = GetSystem();
    // The identity is a constant of static lifetime because the method returns a reference; a
    // local transform would be gone by the time the caller read it.
    return pkSystem ? pkSystem->GetWorldTransform() : IDENTITY_TRANSFORM;
}

void NiPSysCollider::CopyMembers(NiPSysCollider* pkClone, NiCloneContext& kCloning) {
    NiObject::CopyMembers(pkClone, kCloning);
    pkClone->m_fBounce = m_fBounce;
    pkClone->m_bSpawnOnCollide = m_bSpawnOnCollide;
    pkClone->m_bDieOnCollide = m_bDieOnCollide;
    // These two still point at the source's objects. FinishClone replaces them if their targets
    // were cloned too; otherwise the clone goes on sharing them.
    pkClone->m_pkSpawnModifier = m_pkSpawnModifier;
    pkClone->m_pkManager = m_pkManager;
    if (m_spNext) {
        // Cloning the next collider copies its own next in turn, so the whole rest of the chain
        // follows. The last collision is not copied: the clone keeps the values of its
        // constructor.
        pkClone->m_spNext = NiDynamicCast<NiPSysCollider>(m_spNext->GetClone(kCloning));
    }
}

void NiPSysCollider::FinishClone(NiCloneContext& kCloning) {
    NiObject::FinishClone(kCloning);
    NiObject* pkFound = nullptr;
    // This runs on the source, not on the clone, and finds the clone through the map of the run.
    // The pointers can only be redirected now, since a target may have been cloned after this
    // collider.
    NiPSysCollider* pkClone = kCloning.m_kCloneMap.GetAt(this, pkFound)
                                  ? NiDynamicCast<NiPSysCollider>(pkFound)
                                  : nullptr;
    if (pkClone) {
        NiObject* pkSpawnClone = nullptr;
        if (m_pkSpawnModifier && kCloning.m_kCloneMap.GetAt(m_pkSpawnModifier, pkSpawnClone)) {
            if (NiPSysSpawnModifier* pkSpawn = NiDynamicCast<NiPSysSpawnModifier>(pkSpawnClone)) {
                pkClone->m_pkSpawnModifier = pkSpawn;
            }
        }
        NiObject* pkManagerClone = nullptr;
        // A collider cloned without its manager finds no entry here and keeps the source's
        // manager.
        if (m_pkManager && kCloning.m_kCloneMap.GetAt(m_pkManager, pkManagerClone)) {
            if (NiPSysColliderManager* pkManager =
                    NiDynamicCast<NiPSysColliderManager>(pkManagerClone)) {
                pkClone->m_pkManager = pkManager;
            }
        }
    }
    // Outside the test above, so the walk goes on along the chain even if this collider has no
    // clone in the map.
    if (m_spNext) {
        m_spNext->FinishClone(kCloning);
    }
}

void NiPSysCollider::LoadBinary(NiObjectStream& kStream) {
    NiObject::LoadBinary(kStream);
    kStream.LoadBinary(m_fBounce);
    kStream.LoadBool(m_bSpawnOnCollide);
    kStream.LoadBool(m_bDieOnCollide);
    // ResolveLinks asks for the three objects in this same order, so the reads and the lookups
    // must change together.
    kStream.ReadLinkID(); // the spawn modifier
    kStream.ReadLinkID(); // the manager
    kStream.ReadLinkID(); // the next collider
}

void NiPSysCollider::ResolveLinks(NiObjectStream& kStream) {
    NiObject::ResolveLinks(kStream);
    m_pkSpawnModifier = NiDynamicCast<NiPSysSpawnModifier>(kStream.GetObjectFromLinkID());
    m_pkManager = NiDynamicCast<NiPSysColliderManager>(kStream.GetObjectFromLinkID());
    NiPSysCollider* pkNext = NiDynamicCast<NiPSysCollider>(kStream.GetObjectFromLinkID());
    // Every link resolved so far keeps the chains free of loops, so this walk ends; a next
    // collider that leads back here would close one, and walks along the chain (the
    // manager's update among them) would never end.
    for (const NiPSysCollider* pkAt = pkNext; pkAt; pkAt = pkAt->m_spNext) {
        // If A, B and C link in a ring and resolve in that order, A and B keep their links; C then
        // walks A, B, C, meets itself and drops its link, leaving A, B, C. A collider linked to
        // itself is caught on the first pass.
        if (pkAt == this) {
            pkNext = nullptr;
            break;
        }
    }
    m_spNext = pkNext;
}

void NiPSysCollider::AfterLink(NiObjectStream& kStream) {
    NiObject::AfterLink(kStream);
    // A plain pointer does not keep its target alive, so one to an object the load lets go would
    // dangle. The next collider needs no such test, as its reference holds it.
    if (m_pkSpawnModifier && !NiPSysModifier::IsKeptByLoad(kStream, m_pkSpawnModifier)) {
        m_pkSpawnModifier = nullptr;
    }
    if (m_pkManager && !NiPSysModifier::IsKeptByLoad(kStream, m_pkManager)) {
        m_pkManager = nullptr;
    }
}

bool NiPSysCollider::RegisterForSave(NiObjectStream& kStream) {
    if (!NiObject::RegisterForSave(kStream)) {
        return false;
    }
    // Only the next collider is registered from here; the spawn modifier and the manager are just
    // written as links.
    if (m_spNext) {
        m_spNext->RegisterForSave(kStream);
    }
    return true;
}

void NiPSysCollider::SaveBinary(NiObjectStream& kStream) {
    NiObject::SaveBinary(kStream);
    kStream.SaveBinary(m_fBounce);
    kStream.SaveBool(m_bSpawnOnCollide);
    kStream.SaveBool(m_bDieOnCollide);
    kStream.SaveLinkID(m_pkSpawnModifier);
    kStream.SaveLinkID(m_pkManager);
    kStream.SaveLinkID(m_spNext);
}

bool NiPSysCollider::IsEqual(NiObject* pkObject) {
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    NiPSysCollider* pkOther = NiDynamicCast<NiPSysCollider>(pkObject);
    if (!pkOther || m_fBounce != pkOther->m_fBounce ||
        m_bSpawnOnCollide != pkOther->m_bSpawnOnCollide ||
        m_bDieOnCollide != pkOther->m_bDieOnCollide) {
        return false;
    }
    // The negations turn the pointers into present or absent, so one modifier against none is
    // unequal, and the IsEqual call runs only when both exist.
    if (!m_pkSpawnModifier != !pkOther->m_pkSpawnModifier ||
        (m_pkSpawnModifier && !m_pkSpawnModifier->IsEqual(pkOther->m_pkSpawnModifier))) {
        return false;
    }
    // Managers are only present or absent: comparing them would compare this chain again.
    if (!m_pkManager != !pkOther->m_pkManager) {
        return false;
    }
    // Chains of different length differ: with two colliders against three, the second pair has a
    // next on one side only and the answer is false. Past this test both have one.
    if (!m_spNext || !pkOther->m_spNext) {
        return !m_spNext && !pkOther->m_spNext;
    }
    return m_spNext->IsEqual(pkOther->m_spNext);
}

void NiPSysCollider::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiObject::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiPSysCollider::ms_kTypeRecord.GetName()));
    kStrings.Add(NiMakeFloatString("Bounce", m_fBounce));
    kStrings.Add(NiMakeBoolString("Spawn on Collide", m_bSpawnOnCollide));
    kStrings.Add(NiMakeBoolString("Die on Collide", m_bDieOnCollide));
    kStrings.Add(NiMakeTextString("Spawn Modifier",
                                  m_pkSpawnModifier ? m_pkSpawnModifier->GetName() : "None"));
    kStrings.Add(NiMakePointerString("Manager", m_pkManager));
    if (m_spNext) {
        // The next collider adds its strings to the same list, so the output covers the rest of
        // the chain in order.
        m_spNext->GetDebugStrings(kStrings);
    }
}
