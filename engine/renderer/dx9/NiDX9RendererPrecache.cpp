// Packing geometry ahead of the frame: PrecacheGeometry queues one record per vertex stream,
// the next frame's start packs them and frees the arrays packed STATIC data no longer needs,
// and the purges drop the records of data that dies first.

#include <functional>
#include <new>
#include <utility>
#include <vector>

#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/geometry/NiGeometryData.h"
#include "engine/core/geometry/NiSkinData.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/geometry/NiTriBasedGeom.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/geometry/NiTriStripsData.h"
#include "engine/renderer/dx9/NiD3DShaderDeclaration.h"
#include "engine/renderer/dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/shader/NiD3DShaderInterface.h"

namespace {

// The bones a partition may have to be packed in the fixed-function layout.
constexpr std::uint32_t FIXED_FUNCTION_BONES = 4;

// FreeUnkeptArrays
//   The arrays of packed STATIC data that its keep flags do not protect; a dropped coordinate
//   array takes the set count to 0. Index lists go only when no partition was packed.
void FreeUnkeptArrays(NiGeometryData* pkData, NiSkinInstance* pkSkin, bool bPartitionPacked) {
    const std::uint8_t ucKeep = pkData->GetKeepFlags();
    const bool bKeepUV = (ucKeep & NiGeometryData::KEEP_UV) != 0;
    // Kept arrays are handed back as the pointers the data already holds, and a null marks one to
    // drop; the vertex count stays. With only KEEP_XYZ set, the positions are passed on, the other
    // arrays are null and the set count is 0.
    pkData->Replace(pkData->GetVertexCount(),
                    (ucKeep & NiGeometryData::KEEP_XYZ) ? pkData->GetVertices() : nullptr,
                    (ucKeep & NiGeometryData::KEEP_NORM) ? pkData->GetNormals() : nullptr,
                    (ucKeep & NiGeometryData::KEEP_COLOR) ? pkData->GetColors() : nullptr,
                    bKeepUV ? pkData->GetTextures() : nullptr,
                    bKeepUV ? static_cast<std::uint8_t>(pkData->GetTextureSets()) : 0,
                    pkData->GetNormalBinormalTangentMethod());
    if (bPartitionPacked) {
        // The weights hang on the skin data, not on the geometry data, so Replace above does not
        // reach them. Both the skin and its skin data may be absent.
        if ((ucKeep & NiGeometryData::KEEP_BONEDATA) == 0 && pkSkin && pkSkin->GetSkinData()) {
            pkSkin->GetSkinData()->FreeWeights();
        }
        return;
    }
    if (ucKeep & NiGeometryData::KEEP_INDICES) {
        return;
    }
    // Only the index list is dropped: the triangle count, or the strip count and strip lengths,
    // are passed back in unchanged.
    if (NiTriShapeData* pkShape = NiDynamicCast<NiTriShapeData>(pkData)) {
        pkShape->SetTriangles(pkShape->GetTriangleCount(), nullptr);
    } else if (NiTriStripsData* pkStrips = NiDynamicCast<NiTriStripsData>(pkData)) {
        pkStrips->Replace(pkStrips->GetStripCount(), pkStrips->GetStripLengths(), nullptr);
    }
}

} // namespace

// Puts one record per vertex stream on the chain of the buffer data's group. False means that the
// buffer data is absent or that the layout or stream count could not be had; in those cases
// nothing has been queued, since every check comes before the first record is made.
bool NiDX9Renderer::QueuePrecacheRecords(NiGeometryData* pkData, NiSkinInstance* pkSkin,
                                         NiSkinPartition::Partition* pkPartition,
                                         NiDX9GeometryBufferData* pkBuffData,
                                         NiD3DShaderDeclaration* pkDecl, std::uint32_t uiValue1,
                                         std::uint32_t uiValue2) {
    if (!pkBuffData) {
        return false;
    }
    // Buffers that are already filled count as success without a record, so asking again for
    // packed geometry costs nothing.
    if (pkBuffData->IsComplete()) {
        return true;
    }
    // The vertex layout: the shader's declaration, or the fixed-function one.
    std::uint32_t uiStreams = 1;
    if (pkDecl) {
        IDirect3DVertexDeclaration9* pkD3DDecl = nullptr;
        if (!pkDecl->GetDeclarationAndStreamCount(pkD3DDecl, uiStreams) || uiStreams == 0) {
            return false;
        }
    } else if (pkPartition && pkPartition->m_usBones > FIXED_FUNCTION_BONES) {
        return false;
    }
    if (pkBuffData->GetStreamCount() != uiStreams && !pkBuffData->SetStreamCount(uiStreams)) {
        return false;
    }
    NiDX9GeometryGroup* pkGroup = pkBuffData->GetGroup();
    for (std::uint32_t uiStream = 0; uiStream < uiStreams; uiStream++) {
        // The map's chains own the records. TakePrecacheRecords and DropPrecacheRecords delete
        // them, and the latter finds those of a purged object through m_pkBuffData.
        PrecacheRecord* pkRecord = new PrecacheRecord;
        pkRecord->m_pkData = pkData;
        pkRecord->m_pkSkin = pkSkin;
        pkRecord->m_pkPartition = pkPartition;
        pkRecord->m_pkBuffData = pkBuffData;
        pkRecord->m_uiStream = uiStream;
        pkRecord->m_spDecl = pkDecl;
        pkRecord->m_auiValues[0] = uiValue1;
        pkRecord->m_auiValues[1] = uiValue2;
        PrecacheRecord* pkChain = nullptr;
        m_kPrecacheMap.GetAt(pkGroup, pkChain);
        // New records go in at the head, so a chain runs newest first: two streams queued on an
        // empty chain are visited as stream 1, then stream 0.
        pkRecord->m_pkNext = pkChain;
        m_kPrecacheMap.SetAt(pkGroup, pkRecord);
    }
    return true;
}

// Returns true when the geometry is queued, already packed or volatile, and false when it is not
// triangle based, has no data or could not be queued. The packing itself waits for
// ProcessPrecacheQueue.
bool NiDX9Renderer::PrecacheGeometry(NiGeometry* pkGeometry, std::uint32_t uiValue1,
                                     std::uint32_t uiValue2) {
    if (!pkGeometry || !NiIsKindOf(NiTriBasedGeom::GetStaticTypeRecord(), pkGeometry)) {
        return false;
    }
    NiGeometryData* pkData = pkGeometry->GetModelData();
    if (!pkData || !HasDrawHelpers()) {
        return false;
    }
    NiSkinInstance* pkSkin = pkGeometry->GetSkinInstance();
    NiD3DShaderInterface* pkShader = GetShaderFor(pkGeometry);
    const bool bHardwareSkinning = UseHardwareSkinning(pkGeometry, pkShader);
    if (pkSkin && !bHardwareSkinning) {
        // Skinned on the CPU: deformed again at every draw, nothing to pack ahead.
        pkData->SetConsistency(NiGeometryData::VOLATILE);
    }
    // This also catches the data made volatile just above, which leaves before any buffer data is
    // attached.
    if (pkData->GetConsistency() == NiGeometryData::VOLATILE) {
        return true;
    }

    LockRenderer();
    // This has to come before the queueing, which reads the buffer data from the geometry data or
    // from its partitions and refuses a null one.
    m_pkPGManager->AddModelData(m_pkStaticGroup, pkData, pkSkin, bHardwareSkinning);
    NiD3DShaderDeclaration* pkDecl = pkShader ? pkShader->GetShaderDecl() : nullptr;
    bool bQueued = true;
    NiSkinPartition* pkSkinPartition = pkSkin ? pkSkin->GetSkinPartition() : nullptr;
    if (bHardwareSkinning && pkSkinPartition && pkSkinPartition->GetPartitions()) {
        NiSkinPartition::Partition* pkPartitions = pkSkinPartition->GetPartitions();
        // The loop ends at the first partition that cannot be queued. The records of the
        // partitions before it stay in the queue although the result is false.
        for (std::uint32_t ui = 0; ui < pkSkinPartition->GetPartitionCount() && bQueued; ui++) {
            bQueued = QueuePrecacheRecords(
                pkData, pkSkin, &pkPartitions[ui],
                static_cast<NiDX9GeometryBufferData*>(pkPartitions[ui].m_pkBuffData), pkDecl,
                uiValue1, uiValue2);
        }
    } else {
        // Without partitions the skin is left out of the record, so FreeUnkeptArrays later gets
        // neither a skin nor the partition flag and treats the index lists by their keep flag.
        bQueued =
            QueuePrecacheRecords(pkData, nullptr, nullptr,
                                 static_cast<NiDX9GeometryBufferData*>(pkData->GetRendererData()),
                                 pkDecl, uiValue1, uiValue2);
    }
    UnlockRenderer();
    return bQueued;
}

void NiDX9Renderer::ProcessPrecacheQueue() {
    if (m_kPrecacheMap.IsEmpty()) {
        return;
    }
    // The render lock and then the precache lock.
    LockRenderer();
    struct Packed {
        NiGeometryData* m_pkData;
        NiSkinInstance* m_pkSkin;
        bool m_bPartition;
    };
    // Arrays are freed only after the whole queue is packed, because several records can share one
    // geometry data. Freeing after the first partition would take the source arrays from the next.
    std::vector<Packed> kPacked;
    TakePrecacheRecords([&](PrecacheRecord* pkRecord) {
        // One pack fills every stream; the other streams' records only wait for it.
        if (pkRecord->m_uiStream != 0) {
            return;
        }
        const bool bDone = pkRecord->m_pkPartition
                               ? PackSkinPartitionBuffer(
                                     pkRecord->m_pkBuffData, pkRecord->m_pkData, pkRecord->m_pkSkin,
                                     pkRecord->m_pkPartition, pkRecord->m_spDecl, true)
                               : PackGeometryBuffer(pkRecord->m_pkBuffData, pkRecord->m_pkData,
                                                    nullptr, pkRecord->m_spDecl, true);
        // Data whose pack failed is not listed here and so keeps its arrays, unless another of its
        // records succeeds. The record is deleted either way, so a new attempt needs a new
        // request.
        if (!bDone) {
            return;
        }
        // One entry per geometry data: three packed partitions of the same data give a single
        // entry with m_bPartition set, and its arrays are freed once.
        for (Packed& kEntry : kPacked) {
            if (kEntry.m_pkData == pkRecord->m_pkData) {
                kEntry.m_bPartition |= pkRecord->m_pkPartition != nullptr;
                return;
            }
        }
        kPacked.push_back(
            {pkRecord->m_pkData, pkRecord->m_pkSkin, pkRecord->m_pkPartition != nullptr});
    });
    for (const Packed& kEntry : kPacked) {
        // Data that is not STATIC keeps its arrays and its dirty flags.
        if (kEntry.m_pkData->GetConsistency() != NiGeometryData::STATIC) {
            continue;
        }
        kEntry.m_pkData->SetDirtyFlags(0);
        FreeUnkeptArrays(kEntry.m_pkData, kEntry.m_pkSkin, kEntry.m_bPartition);
    }
    UnlockRenderer();
}

// Matches by address alone, without reading the buffer data; null drops nothing.
void NiDX9Renderer::RemovePrecacheRecords(const NiDX9GeometryBufferData* pkBuffData) {
    if (pkBuffData) {
        DropPrecacheRecords([pkBuffData](const PrecacheRecord& kRecord) {
            return kRecord.m_pkBuffData == pkBuffData;
        });
    }
}

// Deletes the records kDrop picks and keeps the others in their order. With a chain A, B, C and B
// picked, A becomes the head, B is deleted and C is linked behind A through ppkTail.
void NiDX9Renderer::DropPrecacheRecords(const std::function<bool(const PrecacheRecord&)>& kDrop) {
    if (m_kPrecacheMap.IsEmpty()) {
        return;
    }
    // The chains are rebuilt without the dropped records, and the map is changed only after
    // the walk: emptied chains leave it.
    std::vector<std::pair<NiDX9GeometryGroup*, PrecacheRecord*>> kChains;
    auto kPosition = m_kPrecacheMap.GetFirstPos();
    while (kPosition) {
        NiDX9GeometryGroup* pkGroup = nullptr;
        PrecacheRecord* pkChain = nullptr;
        m_kPrecacheMap.GetNext(kPosition, pkGroup, pkChain);
        PrecacheRecord* pkKept = nullptr;
        PrecacheRecord** ppkTail = &pkKept;
        while (pkChain) {
            PrecacheRecord* pkNext = pkChain->m_pkNext;
            if (kDrop(*pkChain)) {
                delete pkChain;
            } else {
                // The link is cut before the record is kept; otherwise the last kept record could
                // still point at one deleted after it.
                pkChain->m_pkNext = nullptr;
                *ppkTail = pkChain;
                ppkTail = &pkChain->m_pkNext;
            }
            pkChain = pkNext;
        }
        kChains.emplace_back(pkGroup, pkKept);
    }
    for (const auto& [pkGroup, pkKept] : kChains) {
        if (pkKept) {
            // The head is stored again even when records remain, since the old head may be among
            // the deleted ones.
            m_kPrecacheMap.SetAt(pkGroup, pkKept);
        } else {
            m_kPrecacheMap.RemoveAt(pkGroup);
        }
    }
}

// Deletes every queued record without packing it.
void NiDX9Renderer::ClearPrecacheQueue() {
    TakePrecacheRecords([](PrecacheRecord*) {});
}

// Hands each record to kVisit, deletes it and empties the map at the end. Until then the map still
// holds the heads of deleted chains, so kVisit must not queue or drop records, nor keep the
// pointer it is given.
void NiDX9Renderer::TakePrecacheRecords(const std::function<void(PrecacheRecord*)>& kVisit) {
    auto kPosition = m_kPrecacheMap.GetFirstPos();
    while (kPosition) {
        NiDX9GeometryGroup* pkGroup = nullptr;
        PrecacheRecord* pkRecord = nullptr;
        m_kPrecacheMap.GetNext(kPosition, pkGroup, pkRecord);
        while (pkRecord) {
            PrecacheRecord* pkNext = pkRecord->m_pkNext;
            kVisit(pkRecord);
            delete pkRecord;
            pkRecord = pkNext;
        }
    }
    m_kPrecacheMap.RemoveAll();
}

// Drops the records before releasing the buffer data, whose address is what identifies them.
// Records made for skin partitions carry the partition's own buffer data and are dropped by
// PurgeSkinPartitionRendererData instead.
void NiDX9Renderer::PurgeGeometryData(NiGeometryData* pkData) {
    if (!pkData || !pkData->GetRendererData()) {
        return;
    }
    LockRenderer();
    RemovePrecacheRecords(static_cast<NiDX9GeometryBufferData*>(pkData->GetRendererData()));
    UnlockRenderer();
    if (m_pkPGManager) {
        m_pkPGManager->ReleaseModelData(pkData, nullptr);
    }
}

void NiDX9Renderer::PurgeSkinPartitionRendererData(NiSkinPartition* pkPartition) {
    if (!pkPartition) {
        return;
    }
    if (NiSkinPartition::Partition* pkPartitions = pkPartition->GetPartitions()) {
        LockRenderer();
        // Partitions without buffer data need no check here, as RemovePrecacheRecords ignores
        // null. One lock spans the whole loop and is given back before the release below.
        for (std::uint32_t ui = 0; ui < pkPartition->GetPartitionCount(); ui++) {
            RemovePrecacheRecords(
                static_cast<NiDX9GeometryBufferData*>(pkPartitions[ui].m_pkBuffData));
        }
        UnlockRenderer();
    }
    if (m_pkPGManager) {
        m_pkPGManager->ReleaseModelData(nullptr, pkPartition);
    }
}
