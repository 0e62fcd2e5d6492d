/*
 * Turns a table of shader entries, grouped by stream, into a Direct3D 9 vertex declaration and
 * writes geometry into vertex buffers in the same layout. Edits to the table only flag it as
 * modified and drop the built declaration; GetD3DDeclaration rebuilds on demand and, in the same
 * pass, sets the packing offsets and stream strides. PackUntransformedVB therefore asks for the
 * declaration before it reads either. It then finds, creates or is handed a destination and passes
 * the entries that need writing to PackEntry, which pairs a source array with a packer from the
 * registry. Positions and the normal block of software-skinned geometry bypass PackEntry and are
 * written last by the skin.
 */
#include "engine/renderer/dx9/NiD3DShaderDeclaration.h"

#include <algorithm>
#include <new>

#include "engine/core/geometry/NiAdditionalGeometryData.h"
#include "engine/core/geometry/NiGeometryData.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/renderer/dx9/NiD3DPackerRegistry.h"
#include "engine/renderer/dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9VBChip.h"
#include "engine/renderer/dx9/NiDX9VertexBufferManager.h"

namespace {

using Types = NiAdditionalGeometryData::Types;

// The bytes of the engine's per-vertex arrays.
constexpr std::uint32_t kPoint3Size = 12;
// Colors are read as four floats, 4 x 4 bytes, even when the entry packs them into a 4-byte
// D3DCOLOR.
constexpr std::uint32_t kColorSize = 16;
constexpr std::uint32_t kPoint2Size = 8;
// A partition's weights: four bones per vertex keep four floats, of which three are packed.
constexpr std::uint32_t kFourWeightsStride = 16;

// The largest value a D3DVERTEXELEMENT9 byte or word field takes.
constexpr std::uint32_t kByteMax = 0xFF;
constexpr std::uint32_t kWordMax = 0xFFFF;

// IsExtraData
//   Whether a parameter names an additional geometry data stream.
bool IsExtraData(std::int32_t iParameter) {
    // The invalid parameter is -1, which has every bit set as an unsigned value and would match
    // the mask, so it is ruled out first.
    return iParameter != NiShaderDeclarationBase::SHADERPARAM_INVALID &&
           (static_cast<std::uint32_t>(iParameter) &
            NiShaderDeclarationBase::SHADERPARAM_EXTRA_DATA_MASK) != 0;
}

// DefaultUsage
//   The usage and usage index a parameter 0-14 packs into; false for any other.
bool DefaultUsage(std::int32_t iParameter, std::uint32_t& uiUsage, std::uint32_t& uiIndex) {
    // Only the texture coordinates change the index. When the result is false, uiUsage keeps the
    // caller's value.
    uiIndex = 0;
    switch (iParameter) {
    case NiShaderDeclarationBase::SHADERPARAM_NI_POSITION:
        uiUsage = D3DDECLUSAGE_POSITION;
        return true;
    case NiShaderDeclarationBase::SHADERPARAM_NI_BLENDWEIGHT:
        uiUsage = D3DDECLUSAGE_BLENDWEIGHT;
        return true;
    case NiShaderDeclarationBase::SHADERPARAM_NI_BLENDINDICES:
        uiUsage = D3DDECLUSAGE_BLENDINDICES;
        return true;
    case NiShaderDeclarationBase::SHADERPARAM_NI_NORMAL:
        uiUsage = D3DDECLUSAGE_NORMAL;
        return true;
    case NiShaderDeclarationBase::SHADERPARAM_NI_COLOR:
        uiUsage = D3DDECLUSAGE_COLOR;
        return true;
    case NiShaderDeclarationBase::SHADERPARAM_NI_TANGENT:
        uiUsage = D3DDECLUSAGE_TANGENT;
        return true;
    case NiShaderDeclarationBase::SHADERPARAM_NI_BINORMAL:
        uiUsage = D3DDECLUSAGE_BINORMAL;
        return true;
    default:
        break;
    }
    // The eight texture coordinate parameters are consecutive, so the distance from the first is
    // the usage index: parameter 7 is 7 - 5 = 2, TEXCOORD2.
    if (iParameter >= NiShaderDeclarationBase::SHADERPARAM_NI_TEXCOORD0 &&
        iParameter <= NiShaderDeclarationBase::SHADERPARAM_NI_TEXCOORD7) {
        uiUsage = D3DDECLUSAGE_TEXCOORD;
        uiIndex = static_cast<std::uint32_t>(iParameter -
                                             NiShaderDeclarationBase::SHADERPARAM_NI_TEXCOORD0);
        return true;
    }
    return false;
}

// DirtyBitOf
//   The dirty component an entry's parameter needs; 0 for those packed every time (weights,
//   bone indices, additional data).
std::uint32_t DirtyBitOf(std::int32_t iParameter) {
    switch (iParameter) {
    case NiShaderDeclarationBase::SHADERPARAM_NI_POSITION:
        return NiDX9VertexBufferManager::DIRTY_POSITIONS;
    // Normals, tangents and binormals share one bit because they lie in one block of the geometry
    // data.
    case NiShaderDeclarationBase::SHADERPARAM_NI_NORMAL:
    case NiShaderDeclarationBase::SHADERPARAM_NI_TANGENT:
    case NiShaderDeclarationBase::SHADERPARAM_NI_BINORMAL:
        return NiDX9VertexBufferManager::DIRTY_NORMALS;
    case NiShaderDeclarationBase::SHADERPARAM_NI_COLOR:
        return NiDX9VertexBufferManager::DIRTY_COLORS;
    default:
        break;
    }
    if (iParameter >= NiShaderDeclarationBase::SHADERPARAM_NI_TEXCOORD0 &&
        iParameter <= NiShaderDeclarationBase::SHADERPARAM_NI_TEXCOORD7) {
        return NiDX9VertexBufferManager::DIRTY_TEXTURES;
    }
    return 0;
}

// HasBinormalsAndTangents
//   Whether the data's normal block holds binormals and tangents after the normals.
bool HasBinormalsAndTangents(const NiGeometryData* pkData) {
    // 100 vertices need a block of at least 300 vectors; a block of 100 holds normals only. The
    // null test comes first, so the count matters only for data that has normals.
    return pkData->GetNormals() &&
           pkData->GetNormalCount() >= 3u * std::uint32_t{pkData->GetVertexCount()};
}

// MapExtent
//   One past the highest source vertex the first uiVertices entries of a map name.
std::uint32_t MapExtent(const std::uint16_t* pusMap, std::uint32_t uiVertices) {
    // A map of 4, 0, 9 gives 10, and no vertices give 0. The sum is made in 32 bits, so a map
    // entry of 65535 gives 65536 instead of wrapping to 0.
    std::uint32_t uiExtent = 0;
    for (std::uint32_t ui = 0; ui < uiVertices; ui++) {
        uiExtent = std::max<std::uint32_t>(uiExtent, pusMap[ui] + 1u);
    }
    return uiExtent;
}

// Source
//   Where a packer reads an entry's data from.
struct Source {
    // PackEntry starts from these defaults and leaves them when it finds no source. Bytes per
    // vertex is what a packer reads and stride is how far it steps: with four-bone weights these
    // are 12 and 16.
    const void* m_pvData = nullptr;
    std::uint32_t m_uiKind = Types::AGD_NITYPE_INVALID;
    std::uint32_t m_uiBytesPerVertex = 0;
    std::uint32_t m_uiStride = 0;
};

} // namespace

NiD3DShaderDeclaration::NiD3DShaderDeclaration(NiDX9Renderer* pkRenderer,
                                               std::uint32_t uiEntriesPerStream,
                                               std::uint32_t uiStreamCount)
    : NiShaderDeclarationBase(pkRenderer, uiEntriesPerStream, uiStreamCount) {}

NiD3DShaderDeclaration::~NiD3DShaderDeclaration() {
    m_pkElements.reset();
    ReleaseD3DDeclaration();
}

NiD3DShaderDeclaration* NiD3DShaderDeclaration::Create(NiDX9Renderer* pkRenderer,
                                                       std::uint32_t uiEntriesPerStream,
                                                       std::uint32_t uiStreamCount) {
    if (!pkRenderer || uiStreamCount > pkRenderer->GetMaxStreams()) {
        return nullptr;
    }
    auto* pkDecl = new NiD3DShaderDeclaration(pkRenderer, uiEntriesPerStream, uiStreamCount);
    // The constructor has no return value to report a failed table allocation, so the object is
    // asked afterwards. It is deleted directly because nothing holds a reference yet.
    if (!pkDecl->IsAllocated()) {
        delete pkDecl;
        return nullptr;
    }
    return pkDecl;
}

bool NiD3DShaderDeclaration::GetDefaultEntryForUsage(
    std::uint32_t uiUsage, std::uint32_t uiUsageIndex, std::int32_t& iParameter,
    std::uint32_t& uiType, std::uint32_t& uiUsageOut, std::uint32_t& uiMethod) {
    // The reverse of DefaultUsage, with a type added. Only TEXCOORD looks at the index: index 3
    // gives parameter 5 + 3 = 8 as FLOAT2. When the result is false, none of the outputs has been
    // written.
    switch (uiUsage) {
    case D3DDECLUSAGE_POSITION:
        iParameter = SHADERPARAM_NI_POSITION;
        uiType = D3DDECLTYPE_FLOAT3;
        break;
    case D3DDECLUSAGE_BLENDWEIGHT:
        iParameter = SHADERPARAM_NI_BLENDWEIGHT;
        uiType = D3DDECLTYPE_FLOAT3;
        break;
    case D3DDECLUSAGE_BLENDINDICES:
        iParameter = SHADERPARAM_NI_BLENDINDICES;
        uiType = D3DDECLTYPE_D3DCOLOR;
        break;
    case D3DDECLUSAGE_NORMAL:
        iParameter = SHADERPARAM_NI_NORMAL;
        uiType = D3DDECLTYPE_FLOAT3;
        break;
    case D3DDECLUSAGE_TEXCOORD:
        if (uiUsageIndex >= 8) {
            return false;
        }
        iParameter = SHADERPARAM_NI_TEXCOORD0 + static_cast<std::int32_t>(uiUsageIndex);
        uiType = D3DDECLTYPE_FLOAT2;
        break;
    case D3DDECLUSAGE_TANGENT:
        iParameter = SHADERPARAM_NI_TANGENT;
        uiType = D3DDECLTYPE_FLOAT3;
        break;
    case D3DDECLUSAGE_BINORMAL:
        iParameter = SHADERPARAM_NI_BINORMAL;
        uiType = D3DDECLTYPE_FLOAT3;
        break;
    case D3DDECLUSAGE_COLOR:
        iParameter = SHADERPARAM_NI_COLOR;
        uiType = D3DDECLTYPE_D3DCOLOR;
        break;
    default:
        return false;
    }
    uiUsageOut = uiUsage;
    uiMethod = D3DDECLMETHOD_DEFAULT;
    return true;
}

void NiD3DShaderDeclaration::ReleaseD3DDeclaration() {
    // Does not set the modified flag. Outside destruction the release must go with a set flag, as
    // in MarkAsModified, or GetD3DDeclaration would take the empty reference for an up-to-date
    // result.
    m_spD3DDecl.Reset();
}

void NiD3DShaderDeclaration::MarkAsModified() {
    // Offsets and strides in the table still describe the old layout until GetD3DDeclaration runs
    // again.
    m_bModified = true;
    ReleaseD3DDeclaration();
}

void NiD3DShaderDeclaration::FreeEntry(ShaderRegisterEntry& kEntry) {
    // Usage, usage index and method keep their old values; SetEntry overwrites all five fields
    // when the entry is used again. PackEntry refuses an entry that carries either of these two
    // marks.
    kEntry.m_iParameter = SHADERPARAM_INVALID;
    kEntry.m_uiType = D3DDECLTYPE_UNUSED;
}

// The unnamed argument is the register, which has no part in a Direct3D 9 element and is ignored.
bool NiD3DShaderDeclaration::SetEntry(std::uint32_t uiStream, std::uint32_t uiEntry, std::uint32_t,
                                      std::int32_t iParameter, std::uint32_t uiType,
                                      std::uint32_t uiUsage, std::uint32_t uiUsageIndex,
                                      std::uint32_t uiMethod) {
    ShaderRegisterEntry* pkEntry = FindEntry(uiStream, uiEntry);
    if (!pkEntry) {
        return false;
    }
    // Blend weights are always packed as three floats.
    if (iParameter == SHADERPARAM_NI_BLENDWEIGHT) {
        uiType = D3DDECLTYPE_FLOAT3;
    }
    // Setting an entry to what it already holds keeps the built declaration. The weight type is
    // replaced before this test, so asking twice for blend weights as FLOAT4 compares FLOAT3 with
    // FLOAT3 and counts as unchanged.
    if (pkEntry->m_iParameter == iParameter && pkEntry->m_uiType == uiType &&
        pkEntry->m_uiUsage == uiUsage && pkEntry->m_uiUsageIndex == uiUsageIndex &&
        pkEntry->m_uiMethod == uiMethod) {
        return true;
    }
    pkEntry->m_iParameter = iParameter;
    pkEntry->m_uiType = uiType;
    pkEntry->m_uiUsage = uiUsage;
    pkEntry->m_uiUsageIndex = uiUsageIndex;
    pkEntry->m_uiMethod = uiMethod;
    MarkAsModified();
    return true;
}

bool NiD3DShaderDeclaration::SetEntryForParameter(std::uint32_t uiEntry, std::uint32_t uiRegister,
                                                  std::int32_t iParameter, std::uint32_t uiType,
                                                  std::uint32_t uiStream) {
    std::uint32_t uiUsage = 0;
    std::uint32_t uiUsageIndex = 0;
    // Additional data streams have no default usage and fail here; they have to be set through
    // SetEntry with an explicit usage.
    if (!DefaultUsage(iParameter, uiUsage, uiUsageIndex)) {
        return false;
    }
    return SetEntry(uiStream, uiEntry, uiRegister, iParameter, uiType, uiUsage, uiUsageIndex,
                    D3DDECLMETHOD_DEFAULT);
}

bool NiD3DShaderDeclaration::RemoveEntry(std::uint32_t uiEntry, std::uint32_t uiStream) {
    ShaderRegisterEntry* pkEntry = FindEntry(uiStream, uiEntry);
    if (!pkEntry) {
        return false;
    }
    // The build skips free entries, so later entries of the stream move down: with a FLOAT3
    // removed from in front of it, a FLOAT2 at offset 12 goes to offset 0. Buffers packed in the
    // old layout no longer match.
    FreeEntry(*pkEntry);
    MarkAsModified();
    return true;
}

bool NiD3DShaderDeclaration::SetEntryHook(std::uint32_t, std::uint32_t, std::uint32_t) {
    // Accepts any arguments, out-of-range ones included, and changes nothing.
    return true;
}

bool NiD3DShaderDeclaration::ClearStream(std::uint32_t uiStream) {
    if (uiStream >= m_uiStreamCount) {
        return false;
    }
    ShaderRegisterStream& kStream = m_pkStreamEntries[uiStream];
    for (std::uint32_t ui = 0; ui < m_uiEntriesPerStream; ui++) {
        FreeEntry(kStream.m_pkEntries[ui]);
    }
    // The stream itself stays: the stream count is unchanged and the next build passes over it as
    // having no entries.
    MarkAsModified();
    return true;
}

std::uint32_t NiD3DShaderDeclaration::GetStreamStride(std::uint32_t uiStream) {
    if (uiStream >= m_uiStreamCount) {
        return 0;
    }
    // Called for its side effect, since strides are worked out while the declaration is built. A
    // FLOAT3 position and a FLOAT2 texture coordinate make 12 + 8 = 20.
    GetD3DDeclaration();
    return m_pkStreamEntries[uiStream].m_uiStride;
}

void NiD3DShaderDeclaration::SetSoftwareProcessing(bool bSoftware) {
    // Does not mark the declaration modified, because the flag is not part of any vertex element.
    // PackUntransformedVB hands it to the buffer data the next time it packs.
    m_bSoftwareProcessing = bSoftware;
}

bool NiD3DShaderDeclaration::GetSoftwareProcessing() const {
    return m_bSoftwareProcessing;
}

bool NiD3DShaderDeclaration::GetDeclarationAndStreamCount(IDirect3DVertexDeclaration9*& pkDecl,
                                                          std::uint32_t& uiStreamCount) {
    pkDecl = GetD3DDeclaration();
    // Counts all streams of the table, those without entries too, and is set even when there is no
    // declaration and the result is false.
    uiStreamCount = m_uiStreamCount;
    return pkDecl != nullptr;
}

IDirect3DVertexDeclaration9* NiD3DShaderDeclaration::GetD3DDeclaration() {
    // The declaration belongs to m_spD3DDecl and the next change to an entry releases it, so a
    // caller that keeps the pointer across edits needs its own reference.
    if (!m_bModified) {
        return m_spD3DDecl;
    }
    ReleaseD3DDeclaration();

    // The first pass only counts, so that the element array can be sized before it is filled, and
    // marks which streams have entries.
    std::uint32_t uiCount = 0;
    for (std::uint32_t uiStream = 0; uiStream < m_uiStreamCount; uiStream++) {
        ShaderRegisterStream& kStream = m_pkStreamEntries[uiStream];
        kStream.m_bValid = false;
        for (std::uint32_t ui = 0; ui < m_uiEntriesPerStream; ui++) {
            if (kStream.m_pkEntries[ui].IsInUse()) {
                kStream.m_bValid = true;
                uiCount++;
            }
        }
    }
    if (uiCount > 0) {
        uiCount++; // the end element
    }

    // The element array only grows.
    if (m_uiMaxElementCount < uiCount) {
        m_pkElements.reset();
        m_uiMaxElementCount = 0;
    }
    if (!m_pkElements) {
        m_uiMaxElementCount = uiCount;
        if (uiCount > 0) {
            // The non-throwing form makes the null test below meaningful. On failure the capacity
            // goes back to 0 and the declaration stays modified, so a later call allocates again.
            m_pkElements.reset(new (std::nothrow) D3DVERTEXELEMENT9[uiCount]);
            if (!m_pkElements) {
                m_uiMaxElementCount = 0;
                return nullptr;
            }
        }
    }
    m_uiElementCount = uiCount;
    // An empty table gives no declaration and also leaves the modified flag set.
    if (uiCount == 0) {
        return nullptr;
    }

    // The second pass goes through the table in the same order and with the same in-use test as
    // the first, so it fills uiCount - 1 elements and leaves the last for the end marker.
    std::uint32_t uiElement = 0;
    for (std::uint32_t uiStream = 0; uiStream < m_uiStreamCount; uiStream++) {
        ShaderRegisterStream& kStream = m_pkStreamEntries[uiStream];
        if (!kStream.m_bValid) {
            continue;
        }
        // Offsets start again in each stream because each stream is its own run of vertices.
        std::uint32_t uiOffset = 0;
        for (std::uint32_t ui = 0; ui < m_uiEntriesPerStream; ui++) {
            ShaderRegisterEntry& kEntry = kStream.m_pkEntries[ui];
            if (!kEntry.IsInUse()) {
                continue;
            }
            // Values a Direct3D element cannot hold make no declaration.
            if (uiOffset > kWordMax || kEntry.m_uiType > kByteMax || kEntry.m_uiMethod > kByteMax ||
                kEntry.m_uiUsage > kByteMax || kEntry.m_uiUsageIndex > kByteMax) {
                return nullptr;
            }
            // Kept in the entry so that packing writes to the very offset the declaration names. A
            // FLOAT3, a D3DCOLOR and a FLOAT2 land at 0, 12 and 16, with a stride of 24.
            kEntry.m_uiPackingOffset = uiOffset;
            D3DVERTEXELEMENT9& kElement = m_pkElements[uiElement++];
            kElement.Stream = static_cast<WORD>(uiStream);
            kElement.Offset = static_cast<WORD>(uiOffset);
            kElement.Type = static_cast<BYTE>(kEntry.m_uiType);
            kElement.Method = static_cast<BYTE>(kEntry.m_uiMethod);
            kElement.Usage = static_cast<BYTE>(kEntry.m_uiUsage);
            kElement.UsageIndex = static_cast<BYTE>(kEntry.m_uiUsageIndex);
            uiOffset += NiD3DPackerRegistry::GetTypeSize(kEntry.m_uiType);
        }
        kStream.m_uiStride = uiOffset;
    }
    // CreateVertexDeclaration is given no element count; it reads the array up to this marker.
    m_pkElements[uiElement] = D3DDECL_END();

    // By now offsets and strides are already up to date, even if there is no device or the
    // creation fails.
    if (!m_spD3DDevice ||
        FAILED(m_spD3DDevice->CreateVertexDeclaration(m_pkElements.get(), m_spD3DDecl.Out())) ||
        !m_spD3DDecl) {
        // Still modified: the next call tries again.
        m_spD3DDecl.Reset();
        return nullptr;
    }
    m_bModified = false;
    return m_spD3DDecl;
}

bool NiD3DShaderDeclaration::IsChipUsable(const NiDX9VBChip* pkChip, const NiGeometryData* pkData,
                                          std::uint64_t uiBytes) {
    if (!pkChip || !pkChip->m_spVB) {
        return false;
    }
    // The consistency setting shares the flags word with the dirty bits, so it is masked out
    // before the comparison. Volatile data is refused whatever the chip looks like, which makes
    // PackUntransformedVB ask for a stream buffer on each pack that locks its own memory.
    if ((pkData->GetDirtyFlagsWord() & NiGeometryData::CONSISTENCY_MASK) ==
        NiGeometryData::VOLATILE) {
        return false;
    }
    // The buffer can be larger than the chip, so both sizes count: a chip of 8192 bytes at offset
    // 4096 needs a buffer of at least 12288. The sum is made in 64 bits so that it cannot wrap.
    D3DVERTEXBUFFER_DESC kDesc{};
    if (FAILED(pkChip->m_spVB->GetDesc(&kDesc)) || kDesc.Format != D3DFMT_VERTEXDATA) {
        return false;
    }
    // The chip's own range must hold the vertices too, or the writes would leave it.
    return kDesc.Size >= uiBytes && pkChip->m_uiSize >= uiBytes &&
           std::uint64_t{pkChip->m_uiOffset} + pkChip->m_uiSize <= kDesc.Size;
}

// Returns the chip that holds the stream, or null on failure. When pvLockedDest is given, the
// vertices go there, pkChip is neither checked nor locked and comes back as it was passed.
NiDX9VBChip* NiD3DShaderDeclaration::PackUntransformedVB(
    NiGeometryData* pkData, NiSkinInstance* pkSkin, NiSkinPartition::Partition* pkPartition,
    std::uint32_t uiDirty, NiDX9VBChip* pkChip, std::uint32_t uiStream, void* pvLockedDest) {
    if (!pkData) {
        return nullptr;
    }
    // A partition brings its own vertex count. Otherwise the active count is capped by the size of
    // the arrays: 500 active of 400 vertices packs 400.
    const std::uint32_t uiVertices =
        pkPartition ? pkPartition->m_usVertices
                    : std::min(pkData->GetActiveVertexCount(), pkData->GetVertexCount());
    if (uiVertices == 0) {
        return pkChip;
    }
    // Has to come before the stride and packing offsets are read, since a pending change is only
    // laid out here.
    IDirect3DVertexDeclaration9* pkDecl = GetD3DDeclaration();
    if (!pkDecl || uiStream >= m_uiStreamCount) {
        return nullptr;
    }
    // A partition's vertices are fetched through its map: it must name vertices of the data,
    // and they are no more than the data's (packers that ignore the map read them in order).
    if (pkPartition &&
        (!pkPartition->m_pusVertexMap || uiVertices > pkData->GetVertexCount() ||
         MapExtent(pkPartition->m_pusVertexMap.get(), uiVertices) > pkData->GetVertexCount())) {
        return nullptr;
    }
    // Each partition has its own buffer data, apart from the geometry's. It must exist already; it
    // is not created here.
    auto* pkBuffData = static_cast<NiDX9GeometryBufferData*>(
        pkPartition ? pkPartition->m_pkBuffData : pkData->GetRendererData());
    if (!pkBuffData) {
        return nullptr;
    }
    const ShaderRegisterStream& kStream = m_pkStreamEntries[uiStream];
    const std::uint32_t uiStride = kStream.m_uiStride;
    pkBuffData->SetDeclaration(pkDecl);
    // The declaration can have more streams than the buffer data; the stride is recorded only
    // where there is a place for it.
    if (uiStream < pkBuffData->GetStreamCount()) {
        pkBuffData->SetStride(uiStream, uiStride);
    }
    if (m_pkRenderer->GetSWVertexProcessing()) {
        pkBuffData->SetSoftwareVP(m_bSoftwareProcessing);
    }

    // Widened before multiplying, so a large stride cannot wrap the product and let a small chip
    // pass.
    const std::uint64_t uiBytes = std::uint64_t{uiStride} * uiVertices;
    std::uint8_t* pucDest = static_cast<std::uint8_t*>(pvLockedDest);
    bool bLocked = false;
    // Memory from the caller is taken as it is, so it must have room for stride times vertex count
    // bytes.
    if (!pucDest) {
        if (!IsChipUsable(pkChip, pkData, uiBytes)) {
            if (!m_pkVBManager || !m_pkVBManager->CreateStreamBuffer(pkBuffData, uiStream)) {
                return nullptr;
            }
            // CreateStreamBuffer leaves the new chip in the buffer data. It is fetched from there
            // and its size checked before anything is written.
            pkChip = pkBuffData->GetChip(uiStream);
            if (!pkChip || !pkChip->m_spVB || pkChip->m_uiSize < uiBytes) {
                return nullptr;
            }
            // A new buffer holds none of the geometry yet. With only the color bit passed in,
            // positions and normals would otherwise stay unwritten.
            uiDirty = NiDX9VertexBufferManager::DIRTY_ALL;
        }
        // The chip's offset goes into the lock, so pucDest stands for the chip's first vertex and
        // the offset is not added again below.
        pucDest = static_cast<std::uint8_t*>(m_pkVBManager->Lock(
            pkChip->m_spVB, pkChip->m_uiOffset, pkChip->m_uiSize, pkChip->m_uiLockFlags));
        if (!pucDest) {
            return nullptr;
        }
        // Only a lock taken here is released at the end; memory passed in stays the caller's to
        // unlock.
        bLocked = true;
    }

    // Software skinning writes positions and the normal block itself, after the other
    // entries: their destinations are only recorded here.
    const bool bSoftwareSkinning = pkSkin && !pkPartition;
    // A pointer stays null when the stream has no such entry or its dirty bit is clear, and Deform
    // is then given null for it.
    NiPoint3* pkSkinPositions = nullptr;
    NiPoint3* pkSkinNormals = nullptr;
    NiPoint3* pkSkinBinormals = nullptr;
    NiPoint3* pkSkinTangents = nullptr;
    for (std::uint32_t ui = 0; ui < m_uiEntriesPerStream; ui++) {
        const ShaderRegisterEntry& kEntry = kStream.m_pkEntries[ui];
        if (!kEntry.IsInUse()) {
            continue;
        }
        const std::uint32_t uiBit = DirtyBitOf(kEntry.m_iParameter);
        // A skipped entry keeps the bytes already in the destination. With only the normals bit
        // set, normals, tangents and binormals are rewritten, along with weights, bone indices and
        // additional data, whose bit is 0.
        if (uiBit != 0 && (uiDirty & uiBit) == 0) {
            continue;
        }
        std::uint8_t* pucEntryDest = pucDest + kEntry.m_uiPackingOffset;
        if (bSoftwareSkinning) {
            // The skin writes whole points at the stride; the packing offset is a multiple of
            // 4, so the destination is aligned for them.
            NiPoint3* pkPoint = reinterpret_cast<NiPoint3*>(pucEntryDest);
            // Each continue belongs to the entry loop, so these four never reach PackEntry.
            // Colors, texture coordinates and the rest leave the switch and are packed as usual.
            switch (kEntry.m_iParameter) {
            case SHADERPARAM_NI_POSITION:
                pkSkinPositions = pkPoint;
                continue;
            case SHADERPARAM_NI_NORMAL:
                pkSkinNormals = pkPoint;
                continue;
            case SHADERPARAM_NI_BINORMAL:
                pkSkinBinormals = pkPoint;
                continue;
            case SHADERPARAM_NI_TANGENT:
                pkSkinTangents = pkPoint;
                continue;
            default:
                break;
            }
        }
        // The returned byte count is not used: an entry that cannot be packed does not stop the
        // others or fail the stream.
        PackEntry(uiVertices, pkData, pkSkin, pkPartition, kEntry, uiStride, pucEntryDest);
    }

    if (bSoftwareSkinning && pkSkinPositions) {
        const NiPoint3* pkNBT = pkData->GetNormals();
        if (!pkNBT) {
            pkSkinNormals = nullptr;
        }
        // Binormals and tangents are deformed only together with normals, and only from a block
        // that has all three parts. For 200 vertices with 200 normals both destinations are
        // cleared.
        if (!pkSkinNormals || !HasBinormalsAndTangents(pkData)) {
            pkSkinBinormals = nullptr;
            pkSkinTangents = nullptr;
        }
        pkSkin->Deform(pkData->GetVertices(), pkNBT, uiVertices, pkSkinPositions, pkSkinNormals,
                       pkSkinBinormals, pkSkinTangents, uiStride);
    }

    // A failed unlock counts as a failed pack, although the vertices have been written.
    if (bLocked && !m_pkVBManager->Unlock(pkChip->m_spVB)) {
        return nullptr;
    }
    return pkChip;
}

// Picks the source array by parameter, then the packer by destination type (the row) and source
// kind (the slot in it). The skin is not used: skinned positions never come through here.
std::uint32_t NiD3DShaderDeclaration::PackEntry(std::uint32_t uiVertices, NiGeometryData* pkData,
                                                NiSkinInstance*,
                                                NiSkinPartition::Partition* pkPartition,
                                                const ShaderRegisterEntry& kEntry,
                                                std::uint32_t uiStride, std::uint8_t* pucDest) {
    if (kEntry.m_uiType == D3DDECLTYPE_UNUSED || !pkData || !pucDest) {
        return 0;
    }
    const NiD3DPackerRegistry::Row* pkRow = NiD3DPackerRegistry::GetRow(kEntry.m_uiType);
    if (!pkRow) {
        return 0;
    }

    Source kSource;
    const std::int32_t iParameter = kEntry.m_iParameter;
    // With a map, destination vertex i is read from source vertex map[i]; without one the source
    // is read in order.
    const std::uint16_t* pusMap = pkPartition ? pkPartition->m_pusVertexMap.get() : nullptr;
    const std::uint32_t uiDataVertices = pkData->GetVertexCount();
    switch (iParameter) {
    case SHADERPARAM_NI_POSITION:
        kSource = {pkData->GetVertices(), Types::AGD_NITYPE_FLOAT3, kPoint3Size, kPoint3Size};
        break;
    case SHADERPARAM_NI_NORMAL:
        kSource = {pkData->GetNormals(), Types::AGD_NITYPE_FLOAT3, kPoint3Size, kPoint3Size};
        break;
    case SHADERPARAM_NI_BINORMAL:
    case SHADERPARAM_NI_TANGENT: {
        // The normal block holds normals, binormals and tangents, each vertex-count long.
        const NiPoint3* pkThird = nullptr;
        // For 100 vertices the binormals start at element 100 and the tangents at 200. If the
        // block is too short, the source pointer stays null.
        if (HasBinormalsAndTangents(pkData)) {
            const std::size_t uiThird = iParameter == SHADERPARAM_NI_BINORMAL ? 1 : 2;
            pkThird = pkData->GetNormals() + uiThird * uiDataVertices;
        }
        kSource = {pkThird, Types::AGD_NITYPE_FLOAT3, kPoint3Size, kPoint3Size};
        break;
    }
    case SHADERPARAM_NI_COLOR:
        kSource = {pkData->GetColors(), Types::AGD_NITYPE_FLOAT4, kColorSize, kColorSize};
        break;
    case SHADERPARAM_NI_BLENDWEIGHT:
        // Weights and bone indices are the partition's own, per partition vertex.
        pusMap = nullptr;
        if (pkPartition && pkPartition->m_pfWeights) {
            const std::uint32_t uiBones = pkPartition->m_usBonesPerVertex;
            // Relies on the FLOAT1 to FLOAT3 kinds being consecutive. Two bones give FLOAT2 with 8
            // bytes per vertex, and the packer for that kind converts to the entry's type.
            if (uiBones >= 1 && uiBones <= 3) {
                kSource = {pkPartition->m_pfWeights.get(), Types::AGD_NITYPE_FLOAT1 + uiBones - 1,
                           4 * uiBones, 4 * uiBones};
            } else if (uiBones == 4) {
                // The fourth weight is one minus the others.
                kSource = {pkPartition->m_pfWeights.get(), Types::AGD_NITYPE_FLOAT3, kPoint3Size,
                           kFourWeightsStride};
            }
        }
        break;
    case SHADERPARAM_NI_BLENDINDICES:
        pusMap = nullptr;
        if (pkPartition && pkPartition->m_pucBonePalette) {
            const std::uint32_t uiBones = pkPartition->m_usBonesPerVertex;
            // The same stepping through consecutive kinds: three bones give UBYTE3, 3 bytes per
            // vertex. Any count outside 1 to 4 leaves the source unset.
            if (uiBones >= 1 && uiBones <= 4) {
                kSource = {pkPartition->m_pucBonePalette.get(),
                           Types::AGD_NITYPE_UBYTE1 + uiBones - 1, uiBones, uiBones};
            }
        }
        break;
    case SHADERPARAM_INVALID:
        return 0;
    default:
        if (iParameter >= SHADERPARAM_NI_TEXCOORD0 && iParameter <= SHADERPARAM_NI_TEXCOORD7) {
            kSource = {pkData->GetTextureSet(
                           static_cast<std::uint32_t>(iParameter - SHADERPARAM_NI_TEXCOORD0)),
                       Types::AGD_NITYPE_FLOAT2, kPoint2Size, kPoint2Size};
        } else if (IsExtraData(iParameter)) {
            const NiAdditionalGeometryData* pkExtra = pkData->GetAdditionalGeometryData();
            std::uint8_t* pucData = nullptr;
            std::uint32_t uiType = Types::AGD_NITYPE_INVALID;
            std::uint16_t usCount = 0;
            std::uint32_t uiTotal = 0;
            std::uint32_t uiUnit = 0;
            std::uint32_t uiSourceStride = 0;
            // Clearing the mask bits leaves the index of the additional data stream.
            const std::uint32_t uiIndex =
                static_cast<std::uint32_t>(iParameter) & ~SHADERPARAM_EXTRA_DATA_MASK;
            // The stream must cover every vertex read: the first uiVertices, or those the map
            // names (a mapped read assumes elements packed at least unit size apart).
            if (pkExtra && pkExtra->GetDataStreamInfo(uiIndex, pucData, uiType, usCount, uiTotal,
                                                      uiUnit, uiSourceStride)) {
                // A map of 0, 1, 0, 1 reaches only vertex 1, an extent of 2, yet 4 elements are
                // required, because a packer that ignores the map reads the first 4 in order. A
                // map of 7, 2 requires 8.
                const std::uint32_t uiNeeded =
                    pusMap ? std::max(MapExtent(pusMap, uiVertices), uiVertices) : uiVertices;
                if (uiNeeded <= usCount && (!pusMap || uiSourceStride >= uiUnit)) {
                    kSource = {pucData, uiType, uiUnit, uiSourceStride};
                }
            }
        }
        break;
    }

    // The kind indexes the row's packer array, and for additional data it comes from the geometry,
    // so it is checked against the array's size first.
    if (kSource.m_uiKind >= NiD3DPackerRegistry::SLOT_COUNT) {
        return 0;
    }
    const NiD3DPackerFunction pfnPacker = pkRow->m_apfnPackers[kSource.m_uiKind];
    // An empty slot means that there is no conversion from this source kind to the entry's type.
    if (!pfnPacker) {
        return 0;
    }
    NiD3DPackRequest kRequest;
    kRequest.m_uiDestType = kEntry.m_uiType;
    kRequest.m_usSourceKind = static_cast<std::uint16_t>(kSource.m_uiKind);
    // Keeps the low 16 bits only, so a direct caller must not pass more than 65535 vertices.
    kRequest.m_usVertexCount = static_cast<std::uint16_t>(uiVertices);
    kRequest.m_pusVertexMap = pusMap;
    kRequest.m_pvSource = kSource.m_pvData;
    kRequest.m_uiSourceBytesPerVertex = kSource.m_uiBytesPerVertex;
    kRequest.m_uiSourceStride = kSource.m_uiStride;
    // Size is this entry's share of a vertex and stride the whole vertex: a FLOAT2 in a 24-byte
    // vertex writes 8 bytes and steps 24, leaving its neighbors alone.
    kRequest.m_uiDestSize = NiD3DPackerRegistry::GetTypeSize(kEntry.m_uiType);
    kRequest.m_uiDestStride = uiStride;
    kRequest.m_pvDest = pucDest;
    return pfnPacker(kRequest);
}
