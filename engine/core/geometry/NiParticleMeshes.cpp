/*
 * Passes scene work from a particle object on to the mesh node kept in its data. The update
 * methods record their time, which UpdateWorldData uses when it places the meshes and updates the
 * node. State pushes let the base class store the state, then hand the stored one on. Without
 * particle-mesh data or without a node, GetContainerNode returns null and nothing is passed on.
 */
#include "engine/core/geometry/NiParticleMeshes.h"

#include <cmath>

NiParticleMeshes::NiParticleMeshes() : m_fLastTime(0.0f), m_ucLastUpdateControllers(1) {}

NiParticleMeshes::NiParticleMeshes(NiParticleMeshesData* pkData)
    : NiParticles(pkData), m_fLastTime(0.0f), m_ucLastUpdateControllers(1) {}

NiParticleMeshes::~NiParticleMeshes() = default;

NiObject* NiParticleMeshes::CreateObject() {
    return new NiParticleMeshes;
}

NiObject* NiParticleMeshes::MakeClone(NiCloneContext& kCloning) {
    NiParticleMeshes* pkClone = new NiParticleMeshes;
    CopyMembers(pkClone, kCloning);
    // CopyMembers comes from NiParticles and knows nothing of these two fields, so they are copied
    // here.
    pkClone->m_fLastTime = m_fLastTime;
    pkClone->m_ucLastUpdateControllers = m_ucLastUpdateControllers;
    return pkClone;
}

NiParticleMeshesData* NiParticleMeshes::GetParticleMeshesData() const {
    return NiDynamicCast<NiParticleMeshesData>(GetModelData());
}

NiNode* NiParticleMeshes::GetContainerNode() const {
    NiParticleMeshesData* pkData = GetParticleMeshesData();
    return pkData ? pkData->GetContainerNode() : nullptr;
}

void NiParticleMeshes::UpdateDownward(float fTime, bool bUpdateControllers) {
    // Stored before the base call, so that a world update run inside it hands the new time to the
    // mesh node.
    m_fLastTime = fTime;
    m_ucLastUpdateControllers = bUpdateControllers ? 1 : 0;
    NiAVObject::UpdateDownward(fTime, bUpdateControllers);
}

void NiParticleMeshes::UpdateSelected(float fTime) {
    m_fLastTime = fTime;
    NiAVObject::UpdateSelected(fTime);
}

void NiParticleMeshes::UpdateRigid(float fTime) {
    m_fLastTime = fTime;
    NiAVObject::UpdateSelected(fTime);
}

void NiParticleMeshes::SetSelectiveUpdateFlags(bool& bSelectiveUpdate,
                                               bool /*bSelectiveUpdateTransforms*/, bool& bRigid) {
    // The meshes follow the particles every frame, so their transforms always update.
    NiGeometry::SetSelectiveUpdateFlags(bSelectiveUpdate, true, bRigid);
    NiNode* pkNode = GetContainerNode();
    if (pkNode) {
        pkNode->SetSelectiveUpdateFlags(bSelectiveUpdate, true, bRigid);
    }
    // Cleared after the calls above, which receive bRigid and may change it; the caller gets false
    // whatever they set.
    bRigid = false;
    if (pkNode) {
        pkNode->SetSelectiveUpdateRigid(false);
    }
}

void NiParticleMeshes::PushProperties(NiPropertyState* pkState) {
    NiGeometry::PushProperties(pkState);
    NiNode* pkNode = GetContainerNode();
    if (pkNode) {
        pkNode->PushProperties(m_spPropertyState);
    }
}

void NiParticleMeshes::PushEffects(NiDynamicEffectState* pkState) {
    NiParticles::PushEffects(pkState);
    NiNode* pkNode = GetContainerNode();
    if (pkNode) {
        // NiParticles has already reduced the state to its lights, so the node receives that one
        // and not pkState.
        pkNode->PushEffects(m_spEffectState);
    }
}

void NiParticleMeshes::AppendVisible(NiFrustumPlaneSet& kCuller) {
    NiNode* pkNode = GetContainerNode();
    if (pkNode) {
        pkNode->AppendVisible(kCuller);
    }
}

void NiParticleMeshes::PurgeRendererData(NiRenderer* pkRenderer) {
    NiGeometry::PurgeRendererData(pkRenderer);
    NiNode* pkNode = GetContainerNode();
    if (pkNode) {
        pkNode->PurgeRendererData(pkRenderer);
    }
}

void NiParticleMeshes::UpdateWorldData() {
    // Has to come first: the node is placed below from the m_kWorld this computes.
    NiAVObject::UpdateWorldData();
    NiParticleMeshesData* pkData = GetParticleMeshesData();
    if (!pkData) {
        return;
    }
    // The meshes' own transforms must be set before the node's UpdateDownward below, which carries
    // them on to world space.
    pkData->UpdateMeshTransforms();
    NiNode* pkNode = pkData->GetContainerNode();
    if (pkNode) {
        pkNode->SetRotate(m_kWorld.m_kRotate);
        pkNode->SetTranslate(m_kWorld.m_kTranslate);
        pkNode->SetScale(std::fabs(m_kWorld.m_fScale));
        // Passing false updates the node without running controllers, at the time the last update
        // recorded.
        pkNode->UpdateDownward(m_fLastTime, false);
    }
    if (pkData->GetBoundsRefresh()) {
        UpdateProperties();
        UpdateEffects();
        // The request is served once; clearing it keeps later world updates from repeating the
        // refresh.
        pkData->SetBoundsRefresh(false);
    }
}
