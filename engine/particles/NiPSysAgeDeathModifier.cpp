/*
 * Ages the live particles and removes those past their life span, handing each to a spawn modifier
 * first when that is set up. Update reads a particle's last update time without writing it, so a
 * later step has to advance that time before the next Update. The spawn modifier is held without a
 * count, which is why cloning and loading repoint it or clear it in separate passes.
 */
#include "engine/particles/NiPSysAgeDeathModifier.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/particles/NiPSysData.h"
#include "engine/particles/NiPSysSpawnModifier.h"

NiPSysAgeDeathModifier::NiPSysAgeDeathModifier()
    : m_bSpawnOnDeath(false), m_pkSpawnModifier(nullptr) {}

NiPSysAgeDeathModifier::~NiPSysAgeDeathModifier() = default;

NiObject* NiPSysAgeDeathModifier::CreateObject() {
    return new NiPSysAgeDeathModifier;
}

void NiPSysAgeDeathModifier::Update(float fTime, NiPSysData* pkData) {
    NiParticleInfo* pkInfo = pkData->GetParticleInfo();
    if (!pkInfo) {
        return;
    }
    // Removal moves the last live particle into the freed slot, which this walk has seen.
    for (int i = pkData->GetActiveVertexCount() - 1; i >= 0; i--) {
        // The walk counts in a signed int because an unsigned index would wrap at 0 and the loop
        // would not end.
        const auto usParticle = static_cast<std::uint16_t>(i);
        NiParticleInfo& kInfo = pkInfo[usParticle];
        // With last update 2.0, age 0.5 and fTime 2.25 the age becomes 0.75. A second call before
        // the last update time advances would add the same 0.25 again.
        const float fAge = (fTime - kInfo.m_fLastUpdate) + kInfo.m_fAge;
        kInfo.m_fAge = fAge;
        if (fAge > kInfo.m_fLifeSpan) {
            if (m_bSpawnOnDeath && m_pkSpawnModifier) {
                // Spawning comes before the removal, while the slot still holds the dying
                // particle. At fTime 10.0 with life span 2.0 and age 2.25, the time passed is
                // 9.75.
                m_pkSpawnModifier->SpawnParticles(fTime, fTime + kInfo.m_fLifeSpan - fAge,
                                                  usParticle, m_pkSystem);
            }
            pkData->RemoveParticle(usParticle);
        }
    }
}

NiObject* NiPSysAgeDeathModifier::MakeClone(NiCloneContext& kCloning) {
    NiPSysAgeDeathModifier* pkClone = new NiPSysAgeDeathModifier;
    CopyMembers(pkClone, kCloning);
    pkClone->m_bSpawnOnDeath = m_bSpawnOnDeath;
    // For now the source's spawn modifier; its clone may not exist until FinishClone runs.
    pkClone->m_pkSpawnModifier = m_pkSpawnModifier;
    return pkClone;
}

void NiPSysAgeDeathModifier::FinishClone(NiCloneContext& kCloning) {
    NiPSysModifier::FinishClone(kCloning);
    NiPSysAgeDeathModifier* pkClone = GetClonedObject<NiPSysAgeDeathModifier>(kCloning, this);
    NiPSysSpawnModifier* pkSpawnClone =
        GetClonedObject<NiPSysSpawnModifier>(kCloning, m_pkSpawnModifier);
    if (pkClone && pkSpawnClone) {
        pkClone->m_pkSpawnModifier = pkSpawnClone;
    }
}

void NiPSysAgeDeathModifier::LoadBinary(NiObjectStream& kStream) {
    NiPSysModifier::LoadBinary(kStream);
    kStream.LoadBool(m_bSpawnOnDeath);
    // The byte and then the link must be read in the order SaveBinary writes them; ResolveLinks
    // picks up the ID.
    kStream.ReadLinkID();
}

void NiPSysAgeDeathModifier::ResolveLinks(NiObjectStream& kStream) {
    NiPSysModifier::ResolveLinks(kStream);
    m_pkSpawnModifier = NiDynamicCast<NiPSysSpawnModifier>(kStream.GetObjectFromLinkID());
}

void NiPSysAgeDeathModifier::AfterLink(NiObjectStream& kStream) {
    NiPSysModifier::AfterLink(kStream);
    if (m_pkSpawnModifier && !IsKeptByLoad(kStream, m_pkSpawnModifier)) {
        m_pkSpawnModifier = nullptr;
    }
}

void NiPSysAgeDeathModifier::SaveBinary(NiObjectStream& kStream) {
    NiPSysModifier::SaveBinary(kStream);
    kStream.SaveBool(m_bSpawnOnDeath);
    kStream.SaveLinkID(m_pkSpawnModifier);
}

bool NiPSysAgeDeathModifier::IsEqual(NiObject* pkObject) {
    if (!NiPSysModifier::IsEqual(pkObject)) {
        return false;
    }
    NiPSysAgeDeathModifier* pkOther = NiDynamicCast<NiPSysAgeDeathModifier>(pkObject);
    if (!pkOther || m_bSpawnOnDeath != pkOther->m_bSpawnOnDeath) {
        return false;
    }
    // Two missing spawn modifiers match and a single missing one does not; two present ones are
    // compared by content, not by address.
    if (!m_pkSpawnModifier || !pkOther->m_pkSpawnModifier) {
        return !m_pkSpawnModifier && !pkOther->m_pkSpawnModifier;
    }
    return m_pkSpawnModifier->IsEqual(pkOther->m_pkSpawnModifier);
}

void NiPSysAgeDeathModifier::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiPSysModifier::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiPSysAgeDeathModifier::ms_kTypeRecord.GetName()));
    kStrings.Add(NiMakeBoolString("Spawn on Death", m_bSpawnOnDeath));
    kStrings.Add(NiMakeTextString("Spawn Modifier",
                                  m_pkSpawnModifier ? m_pkSpawnModifier->GetName() : "None"));
}
