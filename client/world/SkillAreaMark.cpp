/*
 * Gives an empty node the look of a model's plane and has a ground decal build a square of
 * geometry under it. Load makes the node and ties the decal to terrain and target; Update then
 * rebuilds the geometry at the stored position while the visibility byte is set. Each successful
 * Load makes a new node, so the owner must fetch and attach it again.
 */
#include "client/world/SkillAreaMark.h"

#include "client/services/KtLayout.h"
#include "engine/core/texture/NiProperty.h"

SkillAreaMark::SkillAreaMark() : m_kPosition(NiPoint3::ZERO), m_ucVisible(0) {
    m_kDecal.Build();
}

SkillAreaMark::~SkillAreaMark() {
    m_kDecal.Reset();
    m_spNode = nullptr;
}

// SkillAreaMark::Load
//   Each clone goes to the head of the node's list, so the node lists them in reverse of the
//   plane's order.
bool SkillAreaMark::Load(const char* pcPath, KtRdTerrain* pkTerrain, NiAVObject* pkTarget) {
    NiNodePtr spModel = KtLayout::LoadNifAll(pcPath, nullptr);
    if (!spModel) {
        return false;
    }
    // A raw pointer into the model: it is good only while spModel holds the tree.
    NiAVObject* pkPlane = spModel->FindObjectByName(kPlaneName);
    if (!pkPlane) {
        return false;
    }
    m_spNode = new NiNode;
    const NiAVObject::PropertyList& kProperties = pkPlane->GetPropertyList();
    for (auto kPos = kProperties.GetHeadPos(); kPos;) {
        if (NiProperty* pkProperty = kProperties.GetNext(kPos)) {
            NiRefPtr<NiObject> spClone = pkProperty->Clone();
            if (NiProperty* pkClone = NiDynamicCast<NiProperty>(spClone)) {
                m_spNode->AttachPropertyRef(pkClone);
            }
        }
    }
    m_spNode->UpdateProperties();
    m_kDecal.m_pkTerrain = pkTerrain;
    m_kDecal.SetTarget(pkTarget);
    return true;
}

bool SkillAreaMark::SetTerrain(KtRdTerrain* pkTerrain) {
    m_kDecal.m_pkTerrain = pkTerrain;
    return true;
}

void SkillAreaMark::SetSize(float fSide) {
    m_kDecal.SetSize(fSide, fSide);
}

void SkillAreaMark::Update(float fTime) {
    if (!m_spNode) {
        return;
    }
    if (!m_ucVisible) {
        m_spNode->SetAppCulled(true);
        return;
    }
    m_spNode->SetAppCulled(false);
    // Built before the node is updated, so that the update also covers the new geometry.
    m_kDecal.TestAt(0.0f, m_spNode, m_kPosition);
    m_spNode->Update(fTime, true);
}
