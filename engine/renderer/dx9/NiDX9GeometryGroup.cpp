/*
 * Makes buffer data for geometry or skin partitions, ties it to one group and takes it apart
 * again. Creation runs through MakeBufferData, which sets the primitive type and flags and counts
 * the object before the caller hangs the result on its data or partition. Removal runs back
 * through DeleteBufferData and ReleaseBufferData, which act only when the recorded group is this
 * one. The atomic object count and the group link in the buffer data change together, so the count
 * tells when a group is empty. Where a stream's memory comes from is left to the derived groups
 * through AllocateStream and FreeStream.
 */
#include "engine/renderer/dx9/NiDX9GeometryGroup.h"

#include <new>

#include "engine/core/geometry/NiGeometryData.h"
#include "engine/core/geometry/NiTriStripsData.h"
#include "engine/renderer/dx9/NiDX9GeometryBufferData.h"

namespace {

// BufferDataOf
//   The buffer data hung on renderer data (only this renderer hangs any); null for null.
NiDX9GeometryBufferData* BufferDataOf(NiGeometryData::RendererData* pkData) {
    return static_cast<NiDX9GeometryBufferData*>(pkData);
}

} // namespace

NiDX9GeometryGroup::NiDX9GeometryGroup() = default;

NiDX9GeometryGroup::~NiDX9GeometryGroup() = default;

NiDX9ObjectPool<NiDX9VBChip>& NiDX9GeometryGroup::GetChipPool() {
    // The pool lives as long as the process: geometry that a static holds (and a process exit
    // destroys after this function's statics) still gives its chips back to it.
    static NiDX9ObjectPool<NiDX9VBChip>* const s_pkPool = new NiDX9ObjectPool<NiDX9VBChip>;
    return *s_pkPool;
}

void NiDX9GeometryGroup::SetDevice(IDirect3DDevice9* pkDevice) {
    if (pkDevice == m_spD3DDevice) {
        return;
    }
    m_spD3DDevice = pkDevice;
}

void NiDX9GeometryGroup::AddBufferData(NiDX9GeometryBufferData* pkBuffData) {
    if (!pkBuffData) {
        return;
    }
    m_uiObjectCount.fetch_add(1);
    pkBuffData->SetGroup(this);
}

bool NiDX9GeometryGroup::ReleaseBufferData(NiDX9GeometryBufferData* pkBuffData) {
    // The link check also stops a second release: the first one clears the link, so the count
    // drops once per object.
    if (!pkBuffData || pkBuffData->GetGroup() != this) {
        return false;
    }
    m_uiObjectCount.fetch_sub(1);
    pkBuffData->SetGroup(nullptr);
    // The streams are freed by a direct call on this group because the link is already cleared.
    // The loop must run before ReleaseAll, which drops the arrays that hold the stream count's
    // chips.
    for (std::uint32_t ui = 0; ui < pkBuffData->GetStreamCount(); ui++) {
        FreeStream(pkBuffData, ui);
    }
    pkBuffData->ReleaseAll();
    return true;
}

bool NiDX9GeometryGroup::DeleteBufferData(NiDX9GeometryBufferData* pkBuffData) {
    if (!ReleaseBufferData(pkBuffData)) {
        return false;
    }
    delete pkBuffData;
    return true;
}

NiDX9GeometryBufferData* NiDX9GeometryGroup::MakeBufferData(NiGeometryData* pkData,
                                                            NiSkinPartition::Partition* pkPartition,
                                                            bool bSkinned) {
    NiDX9GeometryBufferData* pkBuffData = new NiDX9GeometryBufferData;
    // Either source is enough for strips: the geometry's own class, or a partition with a nonzero
    // strip count.
    const bool bStrips = NiIsKindOf(NiTriStripsData::GetStaticTypeRecord(), pkData) != nullptr ||
                         (pkPartition && pkPartition->m_usStrips != 0);
    pkBuffData->SetType(bStrips ? D3DPT_TRIANGLESTRIP : D3DPT_TRIANGLELIST);
    if (bSkinned) {
        // With 2 texture sets, normals and colors this gives 0x02000000 | 0x800000 | 0x400000 =
        // 0x02C00000. The skinned path reads pkData here, so callers reject null data first.
        std::uint32_t uiFlags = std::uint32_t{pkData->GetTextureSets()}
                                << NiDX9GeometryBufferData::TEXTURE_SET_SHIFT;
        if (pkData->GetNormals()) {
            uiFlags |= NiDX9GeometryBufferData::HAS_NORMALS;
        }
        if (pkData->GetColors()) {
            uiFlags |= NiDX9GeometryBufferData::HAS_COLORS;
        }
        pkBuffData->SetFlags(uiFlags);
    } else {
        // By the flag layout this is one texture set (1 << 24) plus HAS_COLORS, without
        // HAS_NORMALS; the data's real arrays are not consulted.
        pkBuffData->SetFlags(0x1400000);
    }
    AddBufferData(pkBuffData);
    return pkBuffData;
}

NiDX9GeometryBufferData* NiDX9GeometryGroup::CreateBufferData(NiGeometryData* pkData) {
    if (!pkData) {
        return nullptr;
    }
    NiDX9GeometryBufferData* pkBuffData = MakeBufferData(pkData, nullptr, false);
    if (pkBuffData) {
        pkData->SetRendererData(pkBuffData);
    }
    return pkBuffData;
}

NiDX9GeometryBufferData*
NiDX9GeometryGroup::CreatePartitionBufferData(NiGeometryData* pkData, NiSkinInstance*,
                                              NiSkinPartition::Partition* pkPartition) {
    if (!pkData) {
        return nullptr;
    }
    NiDX9GeometryBufferData* pkBuffData = MakeBufferData(pkData, pkPartition, true);
    if (pkBuffData) {
        // Each partition carries its own buffer data, so one geometry data can have several;
        // without a partition the data's single renderer slot is used.
        if (pkPartition) {
            pkPartition->m_pkBuffData = pkBuffData;
        } else {
            pkData->SetRendererData(pkBuffData);
        }
    }
    return pkBuffData;
}

bool NiDX9GeometryGroup::RemoveBufferData(NiGeometryData* pkData) {
    // The pointer is cleared only after a successful delete, so data that belongs to another group
    // keeps its buffer data.
    if (!pkData || !DeleteBufferData(BufferDataOf(pkData->GetRendererData()))) {
        return false;
    }
    pkData->SetRendererData(nullptr);
    return true;
}

bool NiDX9GeometryGroup::RemovePartitionBufferData(NiSkinPartition::Partition* pkPartition) {
    if (!pkPartition || !DeleteBufferData(BufferDataOf(pkPartition->m_pkBuffData))) {
        return false;
    }
    pkPartition->m_pkBuffData = nullptr;
    return true;
}

bool NiDX9GeometryGroup::RemoveSkinnedBufferData(NiGeometryData* pkData) {
    // The skinned buffer data hangs where plain data's does.
    return RemoveBufferData(pkData);
}
