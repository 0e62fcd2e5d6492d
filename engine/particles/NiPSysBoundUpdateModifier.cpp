/*
 * Measures one slice of the live particles per update and merges its sphere with the stored
 * spheres of the other slices, so the cost of an update grows little with the particle count.
 * Update handles plain particles and passes mesh particles to UpdateMeshBound; both pick a step,
 * build the current slice's sphere and give it to CombineSubsets, which stores it, merges and
 * moves on to the next slice. SetUpdateSkip sizes the array that CombineSubsets indexes, so the
 * skip and the array have to change together through it.
 */
#include "engine/particles/NiPSysBoundUpdateModifier.h"

#include <algorithm>
#include <new>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiNode.h"
#include "engine/particles/NiMeshPSysData.h"
#include "engine/particles/NiPSysData.h"

namespace {

// One subset per this many particles at most, so that each update measures about 50.
constexpr int PARTICLES_PER_SUBSET = 50;

// The same for mesh particles, whose instances' bounds cost more to merge: about 20.
constexpr int INSTANCES_PER_SUBSET = 20;

// Extent
//   Size times radius of particle usParticle; a missing array counts as 1.
float Extent(const float* pfSizes, const float* pfRadii, std::uint16_t usParticle) {
    // Size 0.5 and radius 4 give an extent of 2; without a size array the same radius gives 4.
    const float fSize = pfSizes ? pfSizes[usParticle] : 1.0f;
    const float fRadius = pfRadii ? pfRadii[usParticle] : 1.0f;
    return fSize * fRadius;
}

} // namespace

NiPSysBoundUpdateModifier::NiPSysBoundUpdateModifier()
    : m_sUpdateSkip(0), m_usCurrentSubset(0), m_uiSubsetBounds(0) {
    SetUpdateSkip(0);
}

NiPSysBoundUpdateModifier::~NiPSysBoundUpdateModifier() = default;

NiObject* NiPSysBoundUpdateModifier::CreateObject() {
    return new NiPSysBoundUpdateModifier;
}

void NiPSysBoundUpdateModifier::SetUpdateSkip(std::int16_t sUpdateSkip) {
    m_sUpdateSkip = sUpdateSkip;
    // The old index could lie past the new array, say 7 when the skip drops from 10 to 3.
    m_usCurrentSubset = 0;
    m_uiSubsetBounds = static_cast<std::uint32_t>(std::max<int>(sUpdateSkip, 1));
    // The skip may come from a file.
    m_pkSubsetBounds.reset(new (std::nothrow) NiBound[m_uiSubsetBounds]);
    if (!m_pkSubsetBounds) {
        // A count of 0 makes GetSubsetBound answer its empty sphere instead of reading through
        // null.
        m_uiSubsetBounds = 0;
    }
}

NiBound NiPSysBoundUpdateModifier::GetSubsetBound(std::uint32_t uiSubset) const {
    return uiSubset < m_uiSubsetBounds ? m_pkSubsetBounds[uiSubset] : NiBound();
}

void NiPSysBoundUpdateModifier::Update(float /*fTime*/, NiPSysData* pkData) {
    const std::uint16_t usActive = pkData->GetActiveVertexCount();
    if (usActive == 0) {
        pkData->SetBound(NiBound());
        m_usCurrentSubset = 0;
        return;
    }
    if (NiMeshPSysData* pkMeshData = NiDynamicCast<NiMeshPSysData>(pkData)) {
        UpdateMeshBound(*pkMeshData);
        return;
    }
    const NiPoint3* pkPositions = pkData->GetVertices();
    if (!pkPositions || !m_pkSubsetBounds) {
        return;
    }

    // The choice waits for live particles and positions; until then the skip stays -1 and a save
    // writes -1. A capacity of 1000 gives 21, which is also the step that 1000 live particles ask
    // for.
    if (m_sUpdateSkip == -1) {
        SetUpdateSkip(
            static_cast<std::int16_t>(pkData->GetVertexCount() / PARTICLES_PER_SUBSET + 1));
    }
    // With a skip of 10 and 120 live particles the step is min(10, 120 / 50 + 1) = 3, so subset 1
    // measures particles 1, 4, 7 and on to 118, 40 in all. A skip of 0 ends as step 1, which
    // measures every live particle; a step of 0 would keep the loop below from advancing.
    int iStep = std::min<int>(m_sUpdateSkip, usActive / PARTICLES_PER_SUBSET + 1);
    if (iStep < 1) {
        iStep = 1;
    }

    // The box always holds particle 0; the current subset is measured into it.
    const float* pfSizes = pkData->GetSizes();
    const float* pfRadii = pkData->GetRadii();
    // Particle 0 enters as a bare point here; its extent counts only when the loop reaches it.
    // Starting from a real position also leaves a valid box when the current subset lies past the
    // live count.
    NiPoint3 kMin = pkPositions[0];
    NiPoint3 kMax = pkPositions[0];
    for (int i = m_usCurrentSubset; i < usActive; i += iStep) {
        const auto usParticle = static_cast<std::uint16_t>(i);
        const NiPoint3& kPosition = pkPositions[usParticle];
        const float fExtent = Extent(pfSizes, pfRadii, usParticle);
        kMin.x = std::min(kMin.x, kPosition.x - fExtent);
        kMin.y = std::min(kMin.y, kPosition.y - fExtent);
        kMin.z = std::min(kMin.z, kPosition.z - fExtent);
        kMax.x = std::max(kMax.x, kPosition.x + fExtent);
        kMax.y = std::max(kMax.y, kPosition.y + fExtent);
        kMax.z = std::max(kMax.z, kPosition.z + fExtent);
    }

    // The radius is half the box's diagonal, so the sphere holds the corners too: a box of 2 x 4 x
    // 4 has diagonal 6 and radius 3.
    const NiBound kSubset((kMin + kMax) * 0.5f, (kMax - kMin).Length() * 0.5f);
    pkData->SetBound(CombineSubsets(kSubset, iStep, Extent(pfSizes, pfRadii, 0)));
}

void NiPSysBoundUpdateModifier::UpdateMeshBound(NiMeshPSysData& kData) {
    NiNode* pkContainer = kData.GetParticleMeshes();
    if (!pkContainer || !m_pkSubsetBounds) {
        return;
    }
    const std::uint16_t usActive = kData.GetActiveVertexCount();
    if (m_sUpdateSkip == -1) {
        SetUpdateSkip(static_cast<std::int16_t>(kData.GetVertexCount() / INSTANCES_PER_SUBSET + 1));
    }
    // A skip of 10 and 60 live instances give min(10, 60 / 20 + 1) = 4, so about 15 instances per
    // update.
    int iStep = std::min<int>(m_sUpdateSkip, usActive / INSTANCES_PER_SUBSET + 1);
    if (iStep < 1) {
        iStep = 1;
    }

    // The instances' world bounds, child 0's always; a slot without an instance adds nothing,
    // and without child 0 the measure starts at the first instance it finds (empty without).
    const NiAVObject* pkFirst = pkContainer->GetAt(0);
    NiBound kSubset = pkFirst ? pkFirst->GetWorldBound() : NiBound();
    bool bMeasured = pkFirst != nullptr;
    for (int i = m_usCurrentSubset; i < usActive; i += iStep) {
        const NiAVObject* pkInstance = pkContainer->GetAt(static_cast<std::uint32_t>(i));
        if (!pkInstance) {
            continue;
        }
        if (bMeasured) {
            kSubset.Merge(pkInstance->GetWorldBound());
        } else {
            kSubset = pkInstance->GetWorldBound();
            bMeasured = true;
        }
    }
    pkContainer->SetWorldBound(
        CombineSubsets(kSubset, iStep, Extent(kData.GetSizes(), kData.GetRadii(), 0)));
}

NiBound NiPSysBoundUpdateModifier::CombineSubsets(const NiBound& kSubset, int iStep,
                                                  float fFallbackRadius) {
    // The subset is below the step (or below an earlier, larger one), and every step is at
    // most the entry count.
    m_pkSubsetBounds[m_usCurrentSubset] = kSubset;
    const std::uint32_t uiStep = static_cast<std::uint32_t>(iStep);
    // When fewer live particles lower the step from 5 to 3, entries 3 and 4 are cleared, so their
    // old spheres cannot return if the step grows again.
    for (std::uint32_t ui = uiStep; ui < m_uiSubsetBounds; ui++) {
        m_pkSubsetBounds[ui] = NiBound();
    }

    // Starting from the fresh sphere keeps it in the result even if its index is past the step and
    // its entry was just emptied.
    NiBound kResult = kSubset;
    for (std::uint32_t ui = 0; ui < uiStep; ui++) {
        if (ui != m_usCurrentSubset && m_pkSubsetBounds[ui].GetRadius() != 0.0f) {
            kResult.Merge(m_pkSubsetBounds[ui]);
        }
    }
    // Mesh particles reach this while no slot holds an instance and nothing is stored.
    if (kResult.GetRadius() == 0.0f) {
        kResult.SetRadius(fFallbackRadius);
    }

    m_usCurrentSubset++;
    // The index can be past a step that has shrunk: 4 with a step of 2 becomes 5 here and returns
    // to 0.
    if (m_usCurrentSubset >= uiStep) {
        m_usCurrentSubset = 0;
    }
    return kResult;
}

NiObject* NiPSysBoundUpdateModifier::MakeClone(NiCloneContext& kCloning) {
    NiPSysBoundUpdateModifier* pkClone = new NiPSysBoundUpdateModifier;
    CopyMembers(pkClone, kCloning);
    pkClone->SetUpdateSkip(m_sUpdateSkip);
    return pkClone;
}

void NiPSysBoundUpdateModifier::LoadBinary(NiObjectStream& kStream) {
    NiPSysModifier::LoadBinary(kStream);
    // Read into a local because the array must be rebuilt for the new skip; setting the member
    // alone would let the step exceed the entries.
    std::int16_t sUpdateSkip = 0;
    kStream.LoadBinary(sUpdateSkip);
    SetUpdateSkip(sUpdateSkip);
}

void NiPSysBoundUpdateModifier::SaveBinary(NiObjectStream& kStream) {
    NiPSysModifier::SaveBinary(kStream);
    kStream.SaveBinary(m_sUpdateSkip);
}

bool NiPSysBoundUpdateModifier::IsEqual(NiObject* pkObject) {
    if (!NiPSysModifier::IsEqual(pkObject)) {
        return false;
    }
    NiPSysBoundUpdateModifier* pkOther = NiDynamicCast<NiPSysBoundUpdateModifier>(pkObject);
    // Only the setting is compared, not the measured spheres or the position in the cycle.
    return pkOther && m_sUpdateSkip == pkOther->m_sUpdateSkip;
}

void NiPSysBoundUpdateModifier::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiPSysModifier::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiPSysBoundUpdateModifier::ms_kTypeRecord.GetName()));
    kStrings.Add(NiMakeShortString("Update Skip", m_sUpdateSkip));
}
