/*
 * Ties a node's children to particle indices, so that child i follows particle i. Changes to the
 * active count or removals alter the children first and the particle arrays second, because the
 * base class's part overwrites the count the child work depends on. UpdateMeshTransforms then
 * copies particle values into the children. In a file the node is a link: LoadBinary reads its ID,
 * ResolveLinks fetches the object, and AfterLink checks the finished graph for loops.
 */
#include "engine/core/geometry/NiParticleMeshesData.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/math/NiMatrix3.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

NiParticleMeshesData::NiParticleMeshesData()
    : m_spParticleMeshes(new NiNode), m_bBoundsRefresh(false) {}

NiParticleMeshesData::NiParticleMeshesData(std::uint16_t usVertices, NiPoint3* pkVertex,
                                           NiPoint3* pkNormal, NiColorRGBA* pkColor,
                                           NiPoint2* pkTexture, std::uint8_t ucNumTextureSets,
                                           std::uint16_t usNBTMethod)
    : NiParticlesData(usVertices, pkVertex, pkNormal, pkColor, pkTexture, ucNumTextureSets,
                      usNBTMethod),
      m_spParticleMeshes(new NiNode), m_bBoundsRefresh(false) {}

NiParticleMeshesData::~NiParticleMeshesData() = default;

NiObject* NiParticleMeshesData::CreateObject() {
    NiParticleMeshesData* pkData = new NiParticleMeshesData;
    // The flag must be set before LoadBinary runs, because NiParticlesData::LoadBinary picks its
    // way of reading rotations by it. The constructors leave it off.
    pkData->SetRotatingLayout(true);
    return pkData;
}

void NiParticleMeshesData::SetMeshAt(std::uint16_t usParticle, NiAVObject* pkMesh) {
    if (m_spParticleMeshes) {
        m_spParticleMeshes->SetAt(usParticle, pkMesh);
    }
}

NiAVObject* NiParticleMeshesData::GetMeshAt(std::uint16_t usParticle) const {
    return m_spParticleMeshes ? m_spParticleMeshes->GetAt(usParticle) : nullptr;
}

void NiParticleMeshesData::SetActiveVertexCount(std::uint16_t usActive) {
    // Runs before the base call, while m_usActive still holds the old count: going from 5 to 3
    // detaches children 3 and 4. A larger count detaches nothing.
    for (std::uint32_t ui = usActive; m_spParticleMeshes && ui < m_usActive; ui++) {
        m_spParticleMeshes->DetachChildAt(ui);
    }
    NiParticlesData::SetActiveVertexCount(usActive);
}

void NiParticleMeshesData::RemoveParticle(std::uint16_t usParticle) {
    if (usParticle >= m_usActive) {
        return;
    }
    if (m_spParticleMeshes) {
        const std::uint16_t usLast = static_cast<std::uint16_t>(m_usActive - 1);
        // The smart pointer keeps the last mesh alive while it sits in no slot. With 5 active and
        // usParticle 1, child 4 is detached and put into slot 1; with usParticle 4 it is only
        // detached.
        NiRefPtr<NiAVObject> spLast = m_spParticleMeshes->DetachChildAt(usLast);
        if (usParticle != usLast) {
            m_spParticleMeshes->DetachChildAt(usParticle);
            m_spParticleMeshes->SetAt(usParticle, spLast);
        }
    }
    // Comes last because it lowers m_usActive, from which usLast is computed above.
    NiParticlesData::RemoveParticle(usParticle);
}

void NiParticleMeshesData::UpdateMeshTransforms() {
    if (!m_spParticleMeshes) {
        return;
    }
    for (std::uint16_t us = 0; us < m_usActive; us++) {
        NiAVObject* pkMesh = m_spParticleMeshes->GetAt(us);
        if (!pkMesh) {
            continue;
        }
        // Without positions or rotations a mesh keeps the translation or rotation it has, while
        // missing sizes or radii count as 1.
        if (m_pkVertex) {
            pkMesh->SetTranslate(m_pkVertex[us]);
        }
        if (m_pkRotations) {
            NiMatrix3 kRotate;
            m_pkRotations[us].ToRotation(kRotate);
            pkMesh->SetRotate(kRotate);
        }
        const float fSize = m_pfSizes ? m_pfSizes[us] : 1.0f;
        const float fRadius = m_pfRadii ? m_pfRadii[us] : 1.0f;
        // The absolute value keeps the scale from going negative: size 2 and radius -0.5 give 1.
        pkMesh->SetScale(std::fabs(fSize * fRadius));
    }
}

void NiParticleMeshesData::LoadBinary(NiObjectStream& kStream) {
    NiParticlesData::LoadBinary(kStream);
    kStream.ReadLinkID();
}

void NiParticleMeshesData::ResolveLinks(NiObjectStream& kStream) {
    NiParticlesData::ResolveLinks(kStream);
    // Replaces the empty node made by the constructor, and leaves null when the link gives no
    // node.
    m_spParticleMeshes = kStream.GetObjectFromLinkIDAs<NiNode>();
}

void NiParticleMeshesData::AfterLink(NiObjectStream& kStream) {
    NiParticlesData::AfterLink(kStream);
    if (m_spParticleMeshes && HoldsItself()) {
        // A loop of references would keep every object in it alive and make updates recurse
        // without end.
        m_spParticleMeshes = nullptr;
        kStream.SetReadFailed();
    }
}

bool NiParticleMeshesData::HoldsItself() const {
    // An explicit stack replaces recursion, and each entry carries its depth: the mesh node is 0,
    // a geometry in it 1, and the mesh node of that geometry's data 2.
    std::vector<std::pair<const NiAVObject*, std::uint32_t>> kPending = {{m_spParticleMeshes, 0}};
    std::vector<const NiParticleMeshesData*> kSeen = {this};
    while (!kPending.empty()) {
        // This must be a copy, since pop_back destroys the element it came from.
        const auto [pkObject, uiDepth] = kPending.back();
        kPending.pop_back();
        // kSeen records data, not nodes, so a loop made of nodes alone is ended here by its
        // growing depth.
        if (uiDepth > NiNode::MAX_FILE_DEPTH) {
            return true;
        }
        if (const NiNode* pkNode = NiDynamicCast<const NiNode>(pkObject)) {
            for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
                if (const NiAVObject* pkChild = pkNode->GetAt(ui)) {
                    kPending.emplace_back(pkChild, uiDepth + 1);
                }
            }
        }
        // Any geometry may hold particle-mesh data, not only particle meshes.
        const NiGeometry* pkGeometry = NiDynamicCast<const NiGeometry>(pkObject);
        const NiParticleMeshesData* pkData =
            pkGeometry ? NiDynamicCast<const NiParticleMeshesData>(pkGeometry->GetModelData())
                       : nullptr;
        if (!pkData) {
            continue;
        }
        if (pkData == this) {
            return true;
        }
        bool bSeen = false;
        for (const NiParticleMeshesData* pkKnown : kSeen) {
            bSeen = bSeen || pkKnown == pkData;
        }
        // Other data is expanded once, so a loop that bypasses this data neither keeps the walk
        // going nor counts as this data holding itself.
        if (!bSeen && pkData->m_spParticleMeshes) {
            kSeen.push_back(pkData);
            kPending.emplace_back(pkData->m_spParticleMeshes, uiDepth + 1);
        }
    }
    return false;
}

bool NiParticleMeshesData::RegisterForSave(NiObjectStream& kStream) {
    if (!NiParticlesData::RegisterForSave(kStream)) {
        return false;
    }
    // SaveBinary writes a link to the node, so the node has to be registered along with this data.
    if (m_spParticleMeshes) {
        m_spParticleMeshes->RegisterForSave(kStream);
    }
    return true;
}

void NiParticleMeshesData::SaveBinary(NiObjectStream& kStream) {
    NiParticlesData::SaveBinary(kStream);
    // Written even when the node is null, because LoadBinary reads one link ID in every case.
    kStream.SaveLinkID(m_spParticleMeshes);
}

bool NiParticleMeshesData::IsEqual(NiObject* pkObject) {
    if (!NiParticlesData::IsEqual(pkObject)) {
        return false;
    }
    NiNode* pkMine = m_spParticleMeshes;
    NiNode* pkTheirs = static_cast<NiParticleMeshesData*>(pkObject)->m_spParticleMeshes;
    if ((pkMine == nullptr) != (pkTheirs == nullptr)) {
        return false;
    }
    // Past the test above the nodes are both null, which counts as equal, or both set.
    return !pkMine || pkMine->IsEqual(pkTheirs);
}

void NiParticleMeshesData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiParticlesData::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiParticleMeshesData::ms_kTypeRecord.GetName()));
}
