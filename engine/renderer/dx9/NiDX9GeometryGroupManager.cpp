/*
 * Owns the geometry groups and routes geometry, skinned objects and screen textures into and out
 * of them. Callers pass abstract packing groups, which FindGroup turns into owned ones before
 * anything is added. Removal needs no group argument: it follows the link in the buffer data to
 * the owner, then purges that owner if it has become empty. Screen textures take a path of their
 * own: PrepareScreenTexture makes the buffer data and says whether the vertices need rewriting,
 * and PackScreenTexture fills the vertex and index buffers and sets the draw counts.
 */
#include "engine/renderer/dx9/NiDX9GeometryGroupManager.h"

#include <algorithm>
#include <memory>
#include <new>

#include "engine/core/geometry/NiGeometryData.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/target/NiRenderTargetGroup.h"
#include "engine/core/target/NiScreenTexture.h"
#include "engine/renderer/dx9/NiDX9DynamicGeometryGroup.h"
#include "engine/renderer/dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer/dx9/NiDX9IndexBufferManager.h"
#include "engine/renderer/dx9/NiDX9SharedGeometryGroup.h"
#include "engine/renderer/dx9/NiDX9UnsharedGeometryGroup.h"
#include "engine/renderer/dx9/NiDX9VBList.h"
#include "engine/renderer/dx9/NiDX9VertexBufferManager.h"

namespace {

// BufferDataOf
//   The buffer data hung on renderer data (only this renderer hangs any); null for null.
NiDX9GeometryBufferData* BufferDataOf(NiGeometryData::RendererData* pkData) {
    return static_cast<NiDX9GeometryBufferData*>(pkData);
}

} // namespace

NiDX9GeometryGroupManager::NiDX9GeometryGroupManager(IDirect3DDevice9* pkDevice,
                                                     NiDX9VertexBufferManager* pkSkinned)
    : m_spD3DDevice(pkDevice), m_pkSkinned(pkSkinned) {}

// The unshared and dynamic groups are in m_kGroups too, so the loop deletes them and their
// pointers are only reset. The skinned vertex buffer manager is not deleted here. The pools are
// emptied after the groups are gone.
NiDX9GeometryGroupManager::~NiDX9GeometryGroupManager() {
    for (NiDX9GeometryGroup* pkGroup : m_kGroups) {
        delete pkGroup;
    }
    m_kGroups.clear();
    m_pkUnshared = nullptr;
    m_pkDynamic = nullptr;
    // Chunks and chips still held by buffer data elsewhere keep the pools' blocks.
    NiDX9VBList::GetChunkPool().FreeAll();
    NiDX9GeometryGroup::GetChipPool().FreeAll();
}

// SHARED yields a new group on each call, while UNSHARED and DYNAMIC keep returning one group
// until it is destroyed. An unknown kind gives null.
NiDX9GeometryGroup* NiDX9GeometryGroupManager::CreateGroup(std::uint32_t uiKind) {
    NiDX9GeometryGroup* pkGroup = nullptr;
    switch (uiKind) {
    case SHARED:
        pkGroup = new NiDX9SharedGeometryGroup;
        break;
    case UNSHARED:
        if (!m_pkUnshared) {
            m_pkUnshared = new NiDX9UnsharedGeometryGroup;
        }
        pkGroup = m_pkUnshared;
        break;
    case DYNAMIC:
        if (!m_pkDynamic) {
            m_pkDynamic = new NiDX9DynamicGeometryGroup;
        }
        pkGroup = m_pkDynamic;
        break;
    default:
        return nullptr;
    }
    // A group already in the list is returned as it is. Pushing it again would make the destructor
    // delete it twice.
    if (!pkGroup || FindGroup(pkGroup)) {
        return pkGroup;
    }
    // Capacity grows 1, 2, 4, 8 and so on, so repeated additions seldom move the list.
    if (m_kGroups.size() == m_kGroups.capacity()) {
        m_kGroups.reserve(m_kGroups.empty() ? 1 : m_kGroups.capacity() * 2);
    }
    m_kGroups.push_back(pkGroup);
    pkGroup->SetDevice(m_spD3DDevice);
    return pkGroup;
}

bool NiDX9GeometryGroupManager::DestroyGroup(NiDX9GeometryGroup* pkGroup) {
    // A group with objects must stay, because their buffer data still points to it. The test reads
    // the group before the list is searched, so pkGroup has to be null or a live group.
    if (!pkGroup || !pkGroup->IsEmpty()) {
        return false;
    }
    for (std::size_t ui = 0; ui < m_kGroups.size(); ui++) {
        if (m_kGroups[ui] == pkGroup) {
            // The last entry fills the gap, so removal shifts nothing but the list's order is not
            // kept. When the group is itself the last entry, this assigns it to itself.
            m_kGroups[ui] = m_kGroups.back();
            m_kGroups.pop_back();
            // Resetting the matching pointer lets a later CreateGroup make a fresh group instead
            // of handing out the deleted one.
            if (pkGroup == m_pkUnshared) {
                m_pkUnshared = nullptr;
            }
            if (pkGroup == m_pkDynamic) {
                m_pkDynamic = nullptr;
            }
            delete pkGroup;
            return true;
        }
    }
    return false;
}

bool NiDX9GeometryGroupManager::IsGroupEmpty(NiDX9GeometryGroup* pkGroup) {
    return !pkGroup || pkGroup->IsEmpty();
}

bool NiDX9GeometryGroupManager::AddObjectToGroup(NiGeometryData* pkData,
                                                 NiDX9GeometryGroup* pkGroup) {
    // Data that already has renderer data is refused, since hanging new buffer data on it would
    // lose the only link used to remove the old.
    if (!pkData || !pkGroup || pkData->GetRendererData()) {
        return false;
    }
    return pkGroup->CreateBufferData(pkData) != nullptr;
}

bool NiDX9GeometryGroupManager::AddSkinnedObjectToGroup(NiDX9GeometryGroup* pkGroup,
                                                        NiGeometryData* pkData,
                                                        NiSkinInstance* pkSkin) {
    return AddSkinnedObjectToGroup(pkGroup, pkData, pkSkin, m_bHardwareSkinning);
}

// Hardware skinning with a skin partition gives each partition its own buffer data. In all other
// cases one buffer data is hung on the geometry data itself.
bool NiDX9GeometryGroupManager::AddSkinnedObjectToGroup(NiDX9GeometryGroup* pkGroup,
                                                        NiGeometryData* pkData,
                                                        NiSkinInstance* pkSkin,
                                                        bool bHardwareSkinning) {
    if (!pkGroup || !pkData || !pkSkin) {
        return false;
    }
    NiSkinPartition* pkSkinPartition = pkSkin->GetSkinPartition();
    if (bHardwareSkinning && pkSkinPartition) {
        NiSkinPartition::Partition* pkPartitions = pkSkinPartition->GetPartitions();
        const std::uint32_t uiCount = pkSkinPartition->GetPartitionCount();
        // The first partition stands for the whole set: if it already has buffer data, the object
        // counts as added and nothing is made.
        if (!pkPartitions || uiCount == 0 || pkPartitions[0].m_pkBuffData) {
            return false;
        }
        bool bAll = true;
        for (std::uint32_t ui = 0; ui < uiCount; ui++) {
            // Partitions that have buffer data are left alone, and a failure does not end the
            // loop. If the second of three fails, the first and third keep theirs and the result
            // is false.
            if (!pkPartitions[ui].m_pkBuffData &&
                !pkGroup->CreatePartitionBufferData(pkData, pkSkin, &pkPartitions[ui])) {
                bAll = false;
            }
        }
        return bAll;
    }
    if (pkData->GetRendererData()) {
        return false;
    }
    return pkGroup->CreatePartitionBufferData(pkData, pkSkin, nullptr) != nullptr;
}

// Called after a removal, so a group gives up the buffers and lists it keeps for later objects
// once its last object has left. The group itself stays registered and can be filled again.
void NiDX9GeometryGroupManager::PurgeIfEmpty(NiDX9GeometryGroup* pkGroup) {
    if (pkGroup && pkGroup->IsEmpty()) {
        pkGroup->Purge();
    }
}

bool NiDX9GeometryGroupManager::RemoveObjectFromGroup(NiGeometryData* pkData) {
    if (!pkData) {
        return false;
    }
    NiDX9GeometryBufferData* pkBuffData = BufferDataOf(pkData->GetRendererData());
    // The group is fetched before the removal, because RemoveBufferData deletes the buffer data
    // that holds the link, and the group is still needed for the purge.
    NiDX9GeometryGroup* pkGroup = pkBuffData ? pkBuffData->GetGroup() : nullptr;
    if (!pkGroup || !pkGroup->RemoveBufferData(pkData)) {
        return false;
    }
    PurgeIfEmpty(pkGroup);
    return true;
}

// Looks both on the partitions and on the geometry data, so it works whichever way the object was
// added, even if the hardware skinning setting has changed since. One removal is enough for true.
bool NiDX9GeometryGroupManager::RemoveSkinned(NiGeometryData* pkData,
                                              NiSkinPartition* pkSkinPartition) {
    bool bRemoved = false;
    if (pkSkinPartition && pkSkinPartition->GetPartitions()) {
        NiSkinPartition::Partition* pkPartitions = pkSkinPartition->GetPartitions();
        for (std::uint32_t ui = 0; ui < pkSkinPartition->GetPartitionCount(); ui++) {
            NiDX9GeometryBufferData* pkBuffData = BufferDataOf(pkPartitions[ui].m_pkBuffData);
            // The owner is looked up for each partition, so partitions held by different groups
            // are each removed from the right one.
            NiDX9GeometryGroup* pkGroup = pkBuffData ? pkBuffData->GetGroup() : nullptr;
            if (pkGroup && pkGroup->RemovePartitionBufferData(&pkPartitions[ui])) {
                bRemoved = true;
                PurgeIfEmpty(pkGroup);
            }
        }
    }
    if (pkData) {
        NiDX9GeometryBufferData* pkBuffData = BufferDataOf(pkData->GetRendererData());
        NiDX9GeometryGroup* pkGroup = pkBuffData ? pkBuffData->GetGroup() : nullptr;
        if (pkGroup && pkGroup->RemoveSkinnedBufferData(pkData)) {
            bRemoved = true;
            PurgeIfEmpty(pkGroup);
        }
    }
    return bRemoved;
}

bool NiDX9GeometryGroupManager::RemoveSkinnedObjectFromGroup(NiGeometryData* pkData,
                                                             NiSkinInstance* pkSkin) {
    return RemoveSkinned(pkData, pkSkin ? pkSkin->GetSkinPartition() : nullptr);
}

// Compares addresses only and never reads through pkGroup, so a group this manager does not own
// simply gives null. The list is searched linearly.
NiDX9GeometryGroup* NiDX9GeometryGroupManager::FindGroup(const PackingGroup* pkGroup) const {
    if (!pkGroup) {
        return nullptr;
    }
    for (NiDX9GeometryGroup* pkOwned : m_kGroups) {
        if (static_cast<const PackingGroup*>(pkOwned) == pkGroup) {
            return pkOwned;
        }
    }
    return nullptr;
}

NiPackingGroupManager::PackingGroup*
NiDX9GeometryGroupManager::GetPackingGroup(std::uint32_t uiKind) {
    return CreateGroup(uiKind);
}

bool NiDX9GeometryGroupManager::DestroyPackingGroup(PackingGroup* pkGroup) {
    NiDX9GeometryGroup* pkOwned = FindGroup(pkGroup);
    return pkOwned && DestroyGroup(pkOwned);
}

bool NiDX9GeometryGroupManager::IsPackingGroupEmpty(PackingGroup* pkGroup) {
    // A group that is not owned becomes null here and so reports as empty, although
    // DestroyPackingGroup returns false for it.
    return IsGroupEmpty(FindGroup(pkGroup));
}

bool NiDX9GeometryGroupManager::AddModelData(PackingGroup* pkGroup, NiGeometryData* pkData,
                                             NiSkinInstance* pkSkinInstance) {
    return AddModelData(pkGroup, pkData, pkSkinInstance, m_bHardwareSkinning);
}

bool NiDX9GeometryGroupManager::AddModelData(PackingGroup* pkGroup, NiGeometryData* pkData,
                                             NiSkinInstance* pkSkinInstance,
                                             bool bHardwareSkinning) {
    NiDX9GeometryGroup* pkOwned = FindGroup(pkGroup);
    if (!pkOwned) {
        return false;
    }
    // The skin instance alone picks the path; null pkData is rejected by both functions called
    // from here.
    if (pkSkinInstance) {
        return AddSkinnedObjectToGroup(pkOwned, pkData, pkSkinInstance, bHardwareSkinning);
    }
    return AddObjectToGroup(pkData, pkOwned);
}

bool NiDX9GeometryGroupManager::ReleaseModelData(NiGeometryData* pkData,
                                                 NiSkinPartition* pkPartition) {
    // Without a partition only the geometry data's own buffer data is removed. A caller whose
    // object was added by partitions has to pass them, or theirs stay in the group.
    if (pkPartition) {
        return RemoveSkinned(pkData, pkPartition);
    }
    return RemoveObjectFromGroup(pkData);
}

bool NiDX9GeometryGroupManager::AddScreenTexture(PackingGroup* pkGroup,
                                                 NiScreenTexture* pkScreenTexture) {
    NiDX9GeometryGroup* pkOwned = FindGroup(pkGroup);
    if (!pkOwned || !pkScreenTexture || pkScreenTexture->GetRendererData()) {
        return false;
    }
    NiDX9GeometryBufferData* pkBuffData = new NiDX9GeometryBufferData;
    // A screen texture has no geometry data, so the buffer data is made here and only counted in
    // the group. It gets its stream, flags and vertex format later, in PrepareScreenTexture.
    pkOwned->AddBufferData(pkBuffData);
    pkScreenTexture->SetRendererData(pkBuffData);
    return true;
}

bool NiDX9GeometryGroupManager::ReleaseScreenTexture(NiScreenTexture* pkScreenTexture) {
    if (!pkScreenTexture) {
        return false;
    }
    NiDX9GeometryBufferData* pkBuffData = BufferDataOf(pkScreenTexture->GetRendererData());
    // Kept in a local because ReleaseBufferData clears the link, and the purge check after the
    // delete still needs the group.
    NiDX9GeometryGroup* pkGroup = pkBuffData ? pkBuffData->GetGroup() : nullptr;
    if (!pkGroup || !pkGroup->ReleaseBufferData(pkBuffData)) {
        return false;
    }
    delete pkBuffData;
    pkScreenTexture->SetRendererData(nullptr);
    PurgeIfEmpty(pkGroup);
    return true;
}

NiDX9GeometryBufferData*
NiDX9GeometryGroupManager::PrepareScreenTexture(PackingGroup* pkGroup,
                                                NiScreenTexture* pkScreenTexture, bool& bRewrite) {
    bRewrite = false;
    if (!pkScreenTexture) {
        return nullptr;
    }
    // A failed add, for instance with a group that is not owned, leaves the renderer data null and
    // is caught by the check below. A texture that already has buffer data keeps its group,
    // whatever pkGroup is.
    if (!pkScreenTexture->GetRendererData()) {
        AddScreenTexture(pkGroup, pkScreenTexture);
    }
    NiDX9GeometryBufferData* pkBuffData = BufferDataOf(pkScreenTexture->GetRendererData());
    // Asking for one stream keeps an existing first entry, so a chip from an earlier call survives
    // and can be reused.
    if (!pkBuffData || !pkBuffData->SetStreamCount(1)) {
        return nullptr;
    }
    pkBuffData->SetFlags(0x1400000);
    const std::uint32_t uiVertices =
        4 * std::min(pkScreenTexture->GetNumScreenRects(), MAX_SCREEN_RECTS);
    // Widened before the multiplication, so the byte count is formed in 64 bits and cannot wrap.
    const std::uint64_t uiBytes = std::uint64_t{uiVertices} * SCREEN_STRIDE;
    // Without a chip and buffer there is nothing to keep, so a rewrite is asked for in every case.
    // Format, stride and vertex count are set before CreateStreamBuffer because they describe the
    // stream it has to make. With no rectangles or no buffer manager, the buffer data is returned
    // still without a chip.
    if (!pkBuffData->IsComplete()) {
        bRewrite = true;
        if (uiVertices != 0 && m_pkSkinned) {
            pkBuffData->SetFVF(SCREEN_FVF);
            pkBuffData->SetStride(0, SCREEN_STRIDE);
            pkBuffData->SetVertCount(uiVertices);
            m_pkSkinned->CreateStreamBuffer(pkBuffData, 0);
        }
        return pkBuffData;
    }
    const NiDX9VBChip* pkChip = pkBuffData->GetChip(0);
    // Only a different vertex format or too small a chip forces a rewrite here. A chip sized for 2
    // rectangles holds 8 vertices: 1 rectangle needs 4 and fits, 3 need 12 and do not. Changed
    // rectangle contents are not detected by this test.
    bRewrite = pkBuffData->GetFVF() != SCREEN_FVF || pkChip->m_uiSize < uiBytes;
    return pkBuffData;
}

bool NiDX9GeometryGroupManager::PackScreenTexture(NiScreenTexture* pkScreenTexture,
                                                  const NiRenderTargetGroup* pkTarget,
                                                  NiDX9IndexBufferManager* pkIBManager) {
    NiDX9GeometryBufferData* pkBuffData =
        pkScreenTexture ? BufferDataOf(pkScreenTexture->GetRendererData()) : nullptr;
    // Needs buffer data with at least one stream, so PrepareScreenTexture has to come first; the
    // chip is read from and stored in stream 0.
    if (!pkBuffData || !m_pkSkinned || !pkIBManager || pkBuffData->GetStreamCount() == 0) {
        return false;
    }
    const std::uint32_t uiRects = std::min(pkScreenTexture->GetNumScreenRects(), MAX_SCREEN_RECTS);
    pkBuffData->SetType(D3DPT_TRIANGLELIST);
    pkBuffData->SetArrays(1, nullptr);
    // No rectangles is a success: all counts become 0 and the index buffer goes, while the vertex
    // chip stays for later use.
    if (uiRects == 0) {
        pkBuffData->SetVertCount(0);
        pkBuffData->SetTotalVertCount(0);
        pkBuffData->SetTriCount(0);
        pkBuffData->ReleaseIndexBuffer();
        return true;
    }
    const std::uint32_t uiVertices = 4 * uiRects;
    const std::uint32_t uiIndices = 6 * uiRects;
    // Allocation that fails gives null instead of throwing, so the check below can return false.
    // The smart pointers free whatever was allocated on each way out.
    std::unique_ptr<NiPoint2[]> spPoints(new (std::nothrow) NiPoint2[uiVertices]);
    std::unique_ptr<NiPoint2[]> spTexCoords(new (std::nothrow) NiPoint2[uiVertices]);
    std::unique_ptr<NiColorRGBA[]> spColors(new (std::nothrow) NiColorRGBA[uiVertices]);
    std::unique_ptr<std::uint16_t[]> spIndices(new (std::nothrow) std::uint16_t[uiIndices]);
    if (!spPoints || !spTexCoords || !spColors || !spIndices) {
        return false;
    }
    for (std::uint32_t uiRect = 0; uiRect < uiRects; uiRect++) {
        NiScreenTexture::ScreenVertex akCorners[4];
        if (!pkScreenTexture->GetScreenRectVertices(uiRect, pkTarget, akCorners)) {
            // Nothing to place it on: four equal corners draw nothing.
            for (NiScreenTexture::ScreenVertex& kCorner : akCorners) {
                // Resetting all four also discards corners that a failed call may have partly
                // filled. The rectangle keeps its place in the arrays, so the index arithmetic for
                // later ones still holds.
                kCorner = NiScreenTexture::ScreenVertex();
            }
        }
        const std::uint32_t uiFirst = 4 * uiRect;
        for (std::uint32_t ui = 0; ui < 4; ui++) {
            spPoints[uiFirst + ui] = NiPoint2(akCorners[ui].m_fX, akCorners[ui].m_fY);
            spTexCoords[uiFirst + ui] = NiPoint2(akCorners[ui].m_fU, akCorners[ui].m_fV);
            spColors[uiFirst + ui] = akCorners[ui].m_kColor;
        }
        // Corners run top-left, bottom-left, top-right, bottom-right.
        std::uint16_t* pusTriangles = &spIndices[6 * uiRect];
        // Rectangle 1 owns vertices 4 to 7 and gets the triangles 4, 5, 6 and 6, 5, 7. They share
        // the edge from bottom-left to top-right, and this order gives both the same winding.
        pusTriangles[0] = static_cast<std::uint16_t>(uiFirst);
        pusTriangles[1] = static_cast<std::uint16_t>(uiFirst + 1);
        pusTriangles[2] = static_cast<std::uint16_t>(uiFirst + 2);
        pusTriangles[3] = static_cast<std::uint16_t>(uiFirst + 2);
        pusTriangles[4] = static_cast<std::uint16_t>(uiFirst + 1);
        pusTriangles[5] = static_cast<std::uint16_t>(uiFirst + 3);
    }

    // The current chip is passed in and the returned one is stored in its place, as it may be a
    // different one. On null the function leaves before SetChip, so the stream's slot is not
    // overwritten with null.
    NiDX9VBChip* pkChip = m_pkSkinned->PackTransformedVB(
        pkBuffData, uiVertices, spPoints.get(), spColors.get(), spTexCoords.get(),
        NiDX9VertexBufferManager::DIRTY_ALL, pkBuffData->GetChip(0), nullptr);
    if (!pkChip) {
        return false;
    }
    pkBuffData->SetChip(0, pkChip);
    IDirect3DIndexBuffer9* pkIB = pkIBManager->CreateIndexBuffer(spIndices.get(), uiIndices);
    if (!pkIB) {
        return false;
    }
    // SetIB takes over the reference held on the new index buffer, so it must not be released
    // here.
    pkBuffData->SetIB(pkIB, uiIndices);
    // Counts are set only once both buffers exist. For 3 rectangles they are 12 vertices and 6
    // triangles, drawn from 18 indices.
    pkBuffData->SetVertCount(uiVertices);
    pkBuffData->SetTotalVertCount(uiVertices);
    pkBuffData->SetTriCount(2 * uiRects);
    return true;
}
