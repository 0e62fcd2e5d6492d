#include "client/world/BlobShadow.h"

#include "client/services/ClientDirectories.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/texture/NiProperty.h"

// BlobShadow::BlobShadow
//   Taking the target builds the decal, so it is not built before. The clones go to the head
//   of the node's list one after the other.
BlobShadow::BlobShadow(KtRdTerrain* pkTerrain, NiAVObject* pkTarget) {
    m_kDecal.m_pkTerrain = pkTerrain;
    m_kDecal.SetTarget(pkTarget);
    m_spNode = KtLayout::LoadNifAll(JoinPath(GetDataDir(), kModelFile), nullptr);
    if (!m_spNode) {
        return;
    }
    NiAVObject* pkPlane = m_spNode->FindObjectByName(kPlaneName);
    if (!pkPlane) {
        return;
    }
    const NiAVObject::PropertyList& kProperties = pkPlane->GetPropertyList();
    for (auto kPos = kProperties.GetHeadPos(); kPos;) {
        if (NiProperty* pkProperty = kProperties.GetNext(kPos)) {
            NiRefPtr<NiObject> spClone = pkProperty->Clone();
            if (NiProperty* pkClone = NiDynamicCast<NiProperty>(spClone)) {
                m_spNode->AttachPropertyRef(pkClone);
            }
        }
    }
    m_kDecal.SetSize(kSize, kSize);
}

BlobShadow::~BlobShadow() {
    m_kDecal.Reset();
    m_spNode = nullptr;
}

void BlobShadow::Update(std::int32_t iVisible, const NiPoint3* pkPosition) {
    if (iVisible == 0 || !pkPosition) {
        return;
    }
    m_kDecal.TestAt(0.0f, m_spNode, *pkPosition);
}
