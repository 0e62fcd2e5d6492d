// Bringing a geometry's renderer data up to date before it is drawn: its draw description
// (flags, counts, primitive type, index runs), its vertex streams packed through the shader
// declaration or the fixed-function layout, and its indices. Static data is packed once,
// volatile data at every draw and skinned data once a frame.

#include <algorithm>

#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/geometry/NiTriStripsData.h"
#include "engine/renderer/dx9/NiD3DShaderDeclaration.h"
#include "engine/renderer/dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer/dx9/NiDX9IndexBufferManager.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9VertexBufferManager.h"

// The indices a draw needs, and how they run.
struct NiDX9IndexDescription {
    // Borrowed from the geometry data or the skin partition, as are the run lengths; the
    // description must not outlive them. Null means that there are no indices, and the counts are
    // then 0.
    const std::uint16_t* m_pusIndices = nullptr;
    std::uint32_t m_uiIndexCount = 0;
    std::uint32_t m_uiTriangles = 0;
    // One run for a triangle list, the number of strips for strips.
    std::uint32_t m_uiRuns = 0;
    // Index count of each strip; stays null for a triangle list.
    const std::uint16_t* m_pusRunLengths = nullptr;
    D3DPRIMITIVETYPE m_eType = D3DPT_TRIANGLELIST;
};

namespace {

using IndexDescription = NiDX9IndexDescription;

constexpr std::uint32_t kAllChanges = NiGeometryData::DIRTY_MASK;
constexpr std::uint32_t kPositionsAndNormals =
    NiGeometryData::VERTEX_MASK | NiGeometryData::NORMAL_MASK;
constexpr std::uint32_t kIndexChanges =
    NiGeometryData::TRIANGLE_INDEX_MASK | NiGeometryData::TRIANGLE_COUNT_MASK;

// DescribeIndices
//   A shape's list of three indices per active triangle, or a strip set's strips (triangles
//   + 2 per strip); other data has none. Counts are held to what the arrays hold.
IndexDescription DescribeIndices(const NiGeometryData* pkData) {
    IndexDescription kDesc;
    if (const NiTriShapeData* pkShape =
            NiDynamicCast<NiTriShapeData>(const_cast<NiGeometryData*>(pkData))) {
        // The active count may be set below the full count to draw only the first triangles. With
        // 10 active of 12, the draw takes 30 indices.
        const std::uint32_t uiTriangles =
            std::min<std::uint32_t>(pkShape->GetActiveTriangleCount(), pkShape->GetTriangleCount());
        kDesc.m_pusIndices = pkShape->GetTriList();
        kDesc.m_uiIndexCount = std::min(3 * uiTriangles, pkShape->GetTriListLength());
        // Counted back from the indices actually available, so a list that is cut short never
        // promises a triangle it lacks: 29 indices give 9 triangles.
        kDesc.m_uiTriangles = kDesc.m_uiIndexCount / 3;
        kDesc.m_uiRuns = 1;
    } else if (const NiTriStripsData* pkStrips =
                   NiDynamicCast<NiTriStripsData>(const_cast<NiGeometryData*>(pkData))) {
        kDesc.m_pusIndices = pkStrips->GetStripLists();
        kDesc.m_uiTriangles = pkStrips->GetActiveTriangleCount();
        // A strip of k indices makes k - 2 triangles. Strips of 5 and 4 indices have 3 + 2 = 5
        // triangles, and 5 + 2 * 2 gives back the 9 indices.
        kDesc.m_uiIndexCount = std::min(kDesc.m_uiTriangles + 2u * pkStrips->GetStripCount(),
                                        pkStrips->GetStripLengthSum());
        kDesc.m_uiRuns = pkStrips->GetStripCount();
        kDesc.m_pusRunLengths = pkStrips->GetStripLengths();
        kDesc.m_eType = D3DPT_TRIANGLESTRIP;
    }
    // Without an array the counts go back to 0 too, which makes PackBuffer release the index
    // buffer rather than read through a null pointer.
    if (!kDesc.m_pusIndices) {
        kDesc = IndexDescription();
    }
    return kDesc;
}

// DescribePartition
//   A skin partition's triangles in its own vertex numbers: a list, or strips one after
//   another.
IndexDescription DescribePartition(const NiSkinPartition::Partition& kPartition) {
    IndexDescription kDesc;
    kDesc.m_pusIndices = kPartition.m_pusTriList.get();
    if (!kDesc.m_pusIndices) {
        return kDesc;
    }
    kDesc.m_uiTriangles = kPartition.m_usTriangles;
    kDesc.m_uiIndexCount = kPartition.GetIndexCount();
    // Strips need both a count and their lengths; otherwise the partition's indices are taken as
    // one plain list.
    if (kPartition.m_usStrips && kPartition.m_pusStripLengths) {
        kDesc.m_uiRuns = kPartition.m_usStrips;
        kDesc.m_pusRunLengths = kPartition.m_pusStripLengths.get();
        kDesc.m_eType = D3DPT_TRIANGLESTRIP;
    } else {
        kDesc.m_uiRuns = 1;
    }
    return kDesc;
}

} // namespace

bool NiDX9Renderer::PackGeometryBuffer(NiDX9GeometryBufferData* pkBuffData, NiGeometryData* pkData,
                                       NiSkinInstance* pkSkin, NiD3DShaderDeclaration* pkDecl,
                                       bool bForce) {
    if (!pkBuffData || !pkData) {
        return false;
    }
    // The null partition marks the geometry as packed whole, with its own vertex numbering and its
    // active vertex count.
    return PackBuffer(pkBuffData, pkData, pkSkin, nullptr, DescribeIndices(pkData),
                      pkData->GetActiveVertexCount(), pkDecl, bForce);
}

bool NiDX9Renderer::PackSkinPartitionBuffer(NiDX9GeometryBufferData* pkBuffData,
                                            NiGeometryData* pkData, NiSkinInstance* pkSkin,
                                            NiSkinPartition::Partition* pkPartition,
                                            NiD3DShaderDeclaration* pkDecl, bool bForce) {
    if (!pkBuffData || !pkData || !pkSkin || !pkPartition) {
        return false;
    }
    // Indices and vertex count both come from the partition, since its triangles use its own
    // vertex numbers and not those of the geometry.
    return PackBuffer(pkBuffData, pkData, pkSkin, pkPartition, DescribePartition(*pkPartition),
                      pkPartition->m_usVertices, pkDecl, bForce);
}

// The draw description is refreshed first, then the set of changes is worked out, and only then
// are vertices and indices packed. A false result can leave the buffer data partly updated, so it
// must not be drawn from.
bool NiDX9Renderer::PackBuffer(NiDX9GeometryBufferData* pkBuffData, NiGeometryData* pkData,
                               NiSkinInstance* pkSkin, NiSkinPartition::Partition* pkPartition,
                               const IndexDescription& kIndices, std::uint32_t uiVertices,
                               NiD3DShaderDeclaration* pkDecl, bool bForce) {
    if (!m_pkVBManager) {
        return false;
    }
    const bool bVolatile = pkData->GetConsistency() == NiGeometryData::VOLATILE;
    // Once complete, static data returns here with its dirty flags unread. A later change to it
    // reaches the buffers only through bForce.
    if (pkBuffData->IsComplete() && !bForce && pkData->GetConsistency() == NiGeometryData::STATIC) {
        return true;
    }

    // What a draw needs to know.
    std::uint32_t uiFlags = (std::uint32_t{pkData->GetTextureSets()} & 63u)
                            << NiDX9GeometryBufferData::TEXTURE_SET_SHIFT;
    if (pkData->GetColors()) {
        uiFlags |= NiDX9GeometryBufferData::HAS_COLORS;
    }
    if (pkData->GetNormals()) {
        uiFlags |= NiDX9GeometryBufferData::HAS_NORMALS;
    }
    pkBuffData->SetFlags(uiFlags);
    pkBuffData->SetVertCount(uiVertices);
    pkBuffData->SetTotalVertCount(pkData->GetVertexCount());
    pkBuffData->SetType(kIndices.m_eType);
    pkBuffData->SetTriCount(kIndices.m_uiTriangles);
    pkBuffData->SetArrays(kIndices.m_uiRuns, kIndices.m_pusRunLengths);

    // The changes to take.
    std::uint32_t uiChanges = pkData->GetDirtyFlags();
    const std::int32_t iFrame = static_cast<std::int32_t>(m_pkVBManager->GetFrameID());
    // Bones can move without any dirty flag being set on the geometry. The skin's own frame ID
    // therefore decides: the first pack with this skin in a frame adds positions and normals to
    // the changes.
    if (pkSkin && pkSkin->GetFrameID() != iFrame) {
        uiChanges |= kPositionsAndNormals;
        pkSkin->SetFrameID(iFrame);
    }
    // Comes after the skin test because it replaces whatever was gathered so far.
    if (bVolatile || bForce) {
        uiChanges = kAllChanges;
    }
    IDirect3DVertexDeclaration9* pkD3DDecl = nullptr;
    // The fixed-function layout uses a single stream; a shader declaration overwrites this with
    // its own count.
    std::uint32_t uiStreams = 1;
    if (pkDecl && !pkDecl->GetDeclarationAndStreamCount(pkD3DDecl, uiStreams)) {
        return false;
    }
    if (uiStreams == 0) {
        return false;
    }
    // After a change in the number of streams, or while a stream is still unfilled, packing just
    // the dirty parts would leave gaps, so everything is taken.
    if (pkBuffData->GetStreamCount() != uiStreams) {
        if (!pkBuffData->SetStreamCount(uiStreams)) {
            return false;
        }
        uiChanges = kAllChanges;
    } else if (!pkBuffData->IsComplete()) {
        uiChanges = kAllChanges;
    }

    // The vertices: everything but a change of index values alone repacks them.
    if (uiChanges & ~std::uint32_t{NiGeometryData::TRIANGLE_INDEX_MASK}) {
        if (pkDecl) {
            for (std::uint32_t uiStream = 0; uiStream < uiStreams; uiStream++) {
                // The stream's present chip is handed in and the returned one takes its place,
                // which may or may not be the same chip.
                NiDX9VBChip* pkChip =
                    pkDecl->PackUntransformedVB(pkData, pkSkin, pkPartition, uiChanges,
                                                pkBuffData->GetChip(uiStream), uiStream, nullptr);
                if (!pkChip) {
                    return false;
                }
                pkBuffData->SetChip(uiStream, pkChip);
            }
        } else {
            NiDX9VBChip* pkChip =
                pkPartition
                    ? m_pkVBManager->PackSkinnedVB(pkData, pkSkin, pkPartition, uiChanges,
                                                   pkBuffData->GetChip(0), nullptr)
                    : m_pkVBManager->PackUntransformedVB(pkData, pkPartition ? nullptr : pkSkin,
                                                         uiChanges, pkBuffData->GetChip(0),
                                                         nullptr);
            if (!pkChip) {
                return false;
            }
            pkBuffData->SetChip(0, pkChip);
        }
    }

    // The indices.
    if (kIndices.m_uiIndexCount && (uiChanges & kIndexChanges || !pkBuffData->GetIB())) {
        if (!m_spIBManager) {
            return false;
        }
        std::uint32_t uiSize = 0;
        // Direct3D keeps a system-memory copy of a managed buffer, so it survives a device reset
        // without being packed again. Write-only means that its contents must not be read back.
        IDirect3DIndexBuffer9* pkIB = m_spIBManager->PackBuffer(
            kIndices.m_pusIndices, kIndices.m_uiIndexCount, kIndices.m_uiIndexCount,
            pkBuffData->GetIB(), uiSize, D3DPOOL_MANAGED, D3DUSAGE_WRITEONLY);
        if (!pkIB) {
            return false;
        }
        pkBuffData->SetIB(pkIB, kIndices.m_uiIndexCount);
    } else if (!kIndices.m_uiIndexCount) {
        pkBuffData->ReleaseIndexBuffer();
    }

    // Reached only when every step has succeeded. The failure returns above leave the flags set,
    // so the next call sees the same changes again.
    pkData->SetDirtyFlags(0);
    return true;
}
