/*
 * Gives the particles of a mesh particle system their own scene objects. Initialize takes an
 * instance from the pool of the particle's generation, or clones that generation's master, and
 * stores it in the container node of the system's data at the particle's index. Update reads the
 * same index to copy position, rotation, scale and colour from the particle arrays into the
 * instance. The master list is indexed by generation, so loading, cloning and saving keep its
 * empty slots in place.
 */
#include "engine/particles/NiPSysMeshUpdateModifier.h"

#include <algorithm>
#include <cmath>

#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiTimeController.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/particles/NiMeshPSysData.h"
#include "engine/particles/NiMeshParticleSystem.h"
#include "engine/particles/NiParticleSystem.h"

namespace {

// From this version the data's record carries its pools.
constexpr std::uint32_t POOL_RECORD_VERSION = NiStreamVersion(10, 1, 0, 1);

// TintedObject
//   The object whose material takes a particle's colour: from the instance down the first
//   children, as long as a node has a first child.
NiAVObject* TintedObject(NiAVObject* pkInstance) {
    // For a node holding a node holding a geometry, this ends at the geometry. A node whose slot 0
    // is empty is itself the result, even when later slots are filled.
    NiAVObject* pkObject = pkInstance;
    while (NiNode* pkNode = NiDynamicCast<NiNode>(pkObject)) {
        NiAVObject* pkFirst = pkNode->GetChildCount() ? pkNode->GetAt(0) : nullptr;
        if (!pkFirst) {
            break;
        }
        pkObject = pkFirst;
    }
    return pkObject;
}

// IsAncestorOrSelf
//   Whether pkObject is pkOf or stands above it.
bool IsAncestorOrSelf(const NiAVObject* pkObject, const NiAVObject* pkOf) {
    // Walking up the parents costs only the depth of pkOf. A null pkOf matches nothing, so a
    // modifier without a system passes this test in Initialize.
    for (const NiAVObject* pkWalk = pkOf; pkWalk; pkWalk = pkWalk->GetParent()) {
        if (pkWalk == pkObject) {
            return true;
        }
    }
    return false;
}

} // namespace

NiPSysMeshUpdateModifier::NiPSysMeshUpdateModifier() {
    m_uiOrder = MESH_UPDATE_ORDER;
}

NiPSysMeshUpdateModifier::~NiPSysMeshUpdateModifier() = default;

NiObject* NiPSysMeshUpdateModifier::CreateObject() {
    return new NiPSysMeshUpdateModifier;
}

void NiPSysMeshUpdateModifier::Initialize(NiPSysData* pkData, std::uint16_t usParticle) {
    NiMeshPSysData* pkMeshData = NiDynamicCast<NiMeshPSysData>(pkData);
    const std::uint32_t uiMasters = GetMeshParticleCount();
    // Zero masters must be turned away before the clamp below, where uiMasters - 1 would wrap.
    // These early returns leave the particle's slot in the container untouched.
    if (!pkMeshData || !pkMeshData->GetParticleMeshes() || uiMasters == 0 ||
        !pkMeshData->GetParticleInfo() || usParticle >= pkMeshData->GetVertexCount()) {
        return;
    }
    std::uint16_t usGeneration = pkMeshData->GetParticleInfo()[usParticle].m_usGeneration;
    // Generations past the last master share it: with 3 masters, generation 5 uses master 2. The
    // cast loses nothing, as uiMasters is at most 65535 whenever this branch runs.
    if (usGeneration >= uiMasters) {
        usGeneration = static_cast<std::uint16_t>(uiMasters - 1);
    }

    // The clamped generation picks both the pool and the master, so the two always agree. Cloning
    // is the fallback when the pool has nothing to give.
    NiRefPtr<NiAVObject> spInstance = pkMeshData->TakeFromPool(usGeneration);
    if (!spInstance) {
        NiAVObject* pkMaster = m_kMeshes[usGeneration];
        // A master that holds the system or its particles' container would copy every particle
        // made so far into each new one, the copies growing without end: such a master makes
        // no particles.
        if (!pkMaster || IsAncestorOrSelf(pkMaster, m_pkSystem) ||
            IsAncestorOrSelf(pkMaster, pkMeshData->GetParticleMeshes())) {
            return;
        }
        spInstance = NiDynamicCast<NiAVObject>(pkMaster->Clone());
        if (!spInstance) {
            return;
        }
    }
    // The instance does not carry this particle's position until Update runs, so it starts culled.
    // Update poses it but leaves this flag alone.
    spInstance->SetAppCulled(true);
    // Animations start at time 0 because Update passes the particle's age, not the system's time,
    // down the instance.
    NiTimeController::StartAnimations(spInstance, 0.0f);
    pkMeshData->GetParticleMeshes()->SetAt(usParticle, spInstance);
    // A new instance has not been part of the system's own property and effect pass, so it is
    // handed the system's current state here.
    if (m_pkSystem) {
        spInstance->PushProperties(m_pkSystem->GetPropertyState());
        spInstance->PushEffects(m_pkSystem->GetEffectState());
    }
}

void NiPSysMeshUpdateModifier::Update(float /*fTime*/, NiPSysData* pkData) {
    NiMeshPSysData* pkMeshData = NiDynamicCast<NiMeshPSysData>(pkData);
    NiNode* pkContainer = pkMeshData ? pkMeshData->GetParticleMeshes() : nullptr;
    const NiPoint3* pkPositions = pkData->GetVertices();
    const NiParticleInfo* pkInfos = pkData->GetParticleInfo();
    if (!pkContainer || !pkPositions || !pkInfos) {
        return;
    }
    // These arrays are optional. Without angles or axes the rotation is the identity, without
    // sizes or radii the factor is 1, and without colours the material is left as it is.
    const float* pfAngles = pkData->GetRotationAngles();
    const NiPoint3* pkAxes = pkData->GetRotationAxes();
    const float* pfSizes = pkData->GetSizes();
    const float* pfRadii = pkData->GetRadii();
    const NiColorRGBA* pkColors = pkData->GetColors();
    const NiNode* pkParent = m_pkSystem ? m_pkSystem->GetParent() : nullptr;

    const std::uint16_t usActive = pkData->GetActiveVertexCount();
    for (std::uint16_t us = 0; us < usActive; us++) {
        NiAVObject* pkInstance = pkContainer->GetAt(us);
        // A slot stays empty when Initialize found no usable master for the particle.
        if (!pkInstance) {
            continue;
        }
        pkInstance->SetTranslate(pkPositions[us]);

        NiMatrix3 kRotate = NiMatrix3::IDENTITY;
        if (pfAngles && pkAxes) {
            kRotate.MakeRotation(pfAngles[us], pkAxes[us]);
        }
        // The particle's own rotation is the right-hand factor, so it applies first and the
        // parent's world rotation turns the result.
        pkInstance->SetRotate(pkParent ? pkParent->GetWorldRotate() * kRotate : kRotate);

        const float fSize = pfSizes ? pfSizes[us] : 1.0f;
        const float fRadius = pfRadii ? pfRadii[us] : 1.0f;
        // The absolute value keeps the scale from going negative: size -2 with radius 0.5 gives 1.
        pkInstance->SetScale(std::fabs(fSize * fRadius));

        if (pkColors) {
            NiAVObject* pkTinted = TintedObject(pkInstance);
            NiMaterialProperty* pkMaterial =
                NiDynamicCast<NiMaterialProperty>(pkTinted->GetProperty(NiProperty::MATERIAL));
            // The colour is written into the property object itself, so whatever else holds the
            // same property changes with it.
            if (pkMaterial) {
                const NiColorRGBA& kColor = pkColors[us];
                pkMaterial->SetEmittance(NiColor(kColor.r, kColor.g, kColor.b));
                pkMaterial->SetAlpha(kColor.a);
            }
        }

        // This comes last because the world transforms are derived from the local values set
        // above. Using the age lets particles born at different times animate out of step.
        pkInstance->UpdateDownward(pkInfos[us].m_fAge, true);
    }
}

// Instances live in the system's data and the modifier keeps no state per particle, so there is
// nothing to reset here.
void NiPSysMeshUpdateModifier::ResetSimulation() {}

NiObject* NiPSysMeshUpdateModifier::MakeClone(NiCloneContext& kCloning) {
    NiPSysMeshUpdateModifier* pkClone = new NiPSysMeshUpdateModifier;
    CopyMembers(pkClone, kCloning);
    // Sized up front so that a null master leaves a null at the same index and later generations
    // keep theirs.
    pkClone->m_kMeshes.resize(m_kMeshes.size());
    for (std::size_t ui = 0; ui < m_kMeshes.size(); ui++) {
        if (m_kMeshes[ui]) {
            // Looked up in the run, so that a master two modifiers share stays shared.
            pkClone->m_kMeshes[ui] = NiDynamicCast<NiAVObject>(m_kMeshes[ui]->GetClone(kCloning));
        }
    }
    return pkClone;
}

void NiPSysMeshUpdateModifier::FinishClone(NiCloneContext& kCloning) {
    NiPSysModifier::FinishClone(kCloning);
    for (const NiRefPtr<NiAVObject>& spMaster : m_kMeshes) {
        if (spMaster) {
            spMaster->FinishClone(kCloning);
        }
    }
}

void NiPSysMeshUpdateModifier::LoadBinary(NiObjectStream& kStream) {
    NiPSysModifier::LoadBinary(kStream);
    kStream.ReadMultipleLinkIDs();
    // Set again after the base has read its record, so the order is this constant whatever the
    // stream held.
    m_uiOrder = MESH_UPDATE_ORDER;
}

void NiPSysMeshUpdateModifier::ResolveLinks(NiObjectStream& kStream) {
    // The base goes first because links are taken in the order LoadBinary queued them.
    NiPSysModifier::ResolveLinks(kStream);
    // The stream has checked the count against the input when it queued the links.
    const std::uint32_t uiCount = kStream.GetNumberOfLinkIDs();
    m_kMeshes.clear();
    m_kMeshes.reserve(uiCount);
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        // A link to an object that is no scene object leaves the generation without a master.
        m_kMeshes.emplace_back(NiDynamicCast<NiAVObject>(kStream.GetObjectFromLinkID()));
    }
}

void NiPSysMeshUpdateModifier::AfterLink(NiObjectStream& kStream) {
    NiPSysModifier::AfterLink(kStream);
    for (NiRefPtr<NiAVObject>& spMaster : m_kMeshes) {
        // Such a master would let the system hold itself through this modifier. The slot is
        // emptied, not erased, to keep the indices, and this happens before the pools are filled
        // from the list.
        if (spMaster && m_pkSystem && NiMeshParticleSystem::HoldsObject(spMaster, m_pkSystem)) {
            spMaster = nullptr;
        }
    }

    NiMeshPSysData* pkData =
        m_pkSystem ? NiDynamicCast<NiMeshPSysData>(m_pkSystem->GetPSysData()) : nullptr;
    if (!pkData) {
        return;
    }
    // Older records carry no pools, so their number follows the masters and they are not filled
    // here.
    if (kStream.GetFileVersion() < POOL_RECORD_VERSION) {
        pkData->SetGenerationPoolCount(GetMeshParticleCount());
        return;
    }
    if (!pkData->GetFillPoolsOnLoad()) {
        return;
    }
    const std::uint32_t uiPools = pkData->GetGenerationPoolCount();
    // Generations are 16-bit: no particle can use a pool past them.
    const std::uint32_t uiFilled = std::min({uiPools, GetMeshParticleCount(), 0x10000u});
    // With 4 pools and 3 masters, pools 0 to 2 are filled. Generations without a master are
    // skipped.
    for (std::uint32_t ui = 0; ui < uiFilled; ui++) {
        if (m_kMeshes[ui]) {
            pkData->FillPool(static_cast<std::uint16_t>(ui), m_kMeshes[ui]);
        }
    }
}

bool NiPSysMeshUpdateModifier::RegisterForSave(NiObjectStream& kStream) {
    if (!NiPSysModifier::RegisterForSave(kStream)) {
        return false;
    }
    for (const NiRefPtr<NiAVObject>& spMaster : m_kMeshes) {
        if (spMaster) {
            spMaster->RegisterForSave(kStream);
        }
    }
    return true;
}

void NiPSysMeshUpdateModifier::SaveBinary(NiObjectStream& kStream) {
    NiPSysModifier::SaveBinary(kStream);
    // The count includes empty slots, and a link is written for each of them too, so that count
    // and links match when LoadBinary reads them back.
    kStream.SaveBinary(GetMeshParticleCount());
    for (const NiRefPtr<NiAVObject>& spMaster : m_kMeshes) {
        kStream.SaveLinkID(spMaster);
    }
}

bool NiPSysMeshUpdateModifier::IsEqual(NiObject* pkObject) {
    if (!NiPSysModifier::IsEqual(pkObject)) {
        return false;
    }
    NiPSysMeshUpdateModifier* pkOther = NiDynamicCast<NiPSysMeshUpdateModifier>(pkObject);
    if (!pkOther || m_kMeshes.size() != pkOther->m_kMeshes.size()) {
        return false;
    }
    for (std::size_t ui = 0; ui < m_kMeshes.size(); ui++) {
        NiAVObject* pkMaster = m_kMeshes[ui];
        NiAVObject* pkOtherMaster = pkOther->m_kMeshes[ui];
        // Masters are compared slot by slot: two empty slots match, while an empty one against a
        // filled one makes the modifiers differ.
        if (!pkMaster || !pkOtherMaster) {
            if (pkMaster || pkOtherMaster) {
                return false;
            }
        } else if (!pkMaster->IsEqual(pkOtherMaster)) {
            return false;
        }
    }
    return true;
}

void NiPSysMeshUpdateModifier::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiPSysModifier::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiPSysMeshUpdateModifier::ms_kTypeRecord.GetName()));
}
