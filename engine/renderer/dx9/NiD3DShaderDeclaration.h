#pragma once

// The Direct3D 9 shader declaration: builds the Direct3D vertex declaration from the entries
// (lazily, once per change) and packs a geometry's arrays into a vertex buffer in that layout,
// one stream at a time, through the packers of the packer registry (NiD3DPackerRegistry.h).

#include <cstdint>
#include <memory>

#include "engine/renderer/dx9/NiShaderDeclarationBase.h"

class NiD3DShaderDeclaration : public NiShaderDeclarationBase {
public:
    // Create
    //   A declaration of uiStreamCount streams of uiEntriesPerStream free entries for the
    //   renderer; nothing is built until an entry changes. Null without a renderer, for more
    //   streams than the device takes (its MaxStreams) or when memory runs out. The result
    //   holds no reference (put it into a NiRefPtr).
    static NiD3DShaderDeclaration* Create(NiDX9Renderer* pkRenderer,
                                          std::uint32_t uiEntriesPerStream,
                                          std::uint32_t uiStreamCount);

    // GetDefaultEntryForUsage
    //   The parameter, type, usage and method that a Direct3D usage and usage index pack by
    //   default: POSITION, BLENDWEIGHT, NORMAL, TANGENT and BINORMAL as FLOAT3 (parameters 0,
    //   1, 3, 13, 14), BLENDINDICES and COLOR as D3DCOLOR (2, 4), TEXCOORD 0-7 as FLOAT2
    //   (5-12); method DEFAULT. False for any other usage and for TEXCOORD 8 and above.
    static bool GetDefaultEntryForUsage(std::uint32_t uiUsage, std::uint32_t uiUsageIndex,
                                        std::int32_t& iParameter, std::uint32_t& uiType,
                                        std::uint32_t& uiUsageOut, std::uint32_t& uiMethod);

    // ~NiD3DShaderDeclaration
    //   Frees the element array and releases the Direct3D declaration.
    ~NiD3DShaderDeclaration() override;

    // The operations of NiShaderDeclarationBase.h.
    bool SetEntry(std::uint32_t uiStream, std::uint32_t uiEntry, std::uint32_t uiRegister,
                  std::int32_t iParameter, std::uint32_t uiType, std::uint32_t uiUsage,
                  std::uint32_t uiUsageIndex, std::uint32_t uiMethod) override;
    bool SetEntryForParameter(std::uint32_t uiEntry, std::uint32_t uiRegister,
                              std::int32_t iParameter, std::uint32_t uiType,
                              std::uint32_t uiStream) override;
    bool RemoveEntry(std::uint32_t uiEntry, std::uint32_t uiStream) override;
    bool SetEntryHook(std::uint32_t uiStream, std::uint32_t uiEntry,
                      std::uint32_t uiValue) override;
    bool ClearStream(std::uint32_t uiStream) override;
    std::uint32_t GetStreamStride(std::uint32_t uiStream) override;
    void SetSoftwareProcessing(bool bSoftware) override;
    bool GetSoftwareProcessing() const override;
    NiDX9VBChip* PackUntransformedVB(NiGeometryData* pkData, NiSkinInstance* pkSkin,
                                     NiSkinPartition::Partition* pkPartition, std::uint32_t uiDirty,
                                     NiDX9VBChip* pkChip, std::uint32_t uiStream,
                                     void* pvLockedDest) override;
    bool GetDeclarationAndStreamCount(IDirect3DVertexDeclaration9*& pkDecl,
                                      std::uint32_t& uiStreamCount) override;
    IDirect3DVertexDeclaration9* GetD3DDeclaration() override;

    // PackEntry
    //   Packs one entry of uiVertices vertices from its source array of the data (through the
    //   partition's vertex map when a partition is given, except for its own weights and bone
    //   indices) with the packer of its type and the source's kind, at pucDest with the
    //   stream stride; the bytes written, 0 when the entry is free, its type has no packer
    //   row, the source has no packer or does not hold the vertices.
    std::uint32_t PackEntry(std::uint32_t uiVertices, NiGeometryData* pkData,
                            NiSkinInstance* pkSkin, NiSkinPartition::Partition* pkPartition,
                            const ShaderRegisterEntry& kEntry, std::uint32_t uiStride,
                            std::uint8_t* pucDest);

    // GetElementCapacity / GetElementCount
    //   The elements the element array holds and those the last build filled (end element
    //   included).
    std::uint32_t GetElementCapacity() const { return m_uiMaxElementCount; }
    std::uint32_t GetElementCount() const { return m_uiElementCount; }

protected:
    NiD3DShaderDeclaration(NiDX9Renderer* pkRenderer, std::uint32_t uiEntriesPerStream,
                           std::uint32_t uiStreamCount);

    // MarkAsModified
    //   Marks the declaration changed and releases the built Direct3D declaration.
    void MarkAsModified();

    // FreeEntry
    //   Parameter -1 and type UNUSED.
    static void FreeEntry(ShaderRegisterEntry& kEntry);

    // ReleaseD3DDeclaration
    //   Releases the built declaration, if any.
    void ReleaseD3DDeclaration();

    // IsChipUsable
    //   Whether a chip can take uiBytes for the data as it is: a buffer of vertex data large
    //   enough (and the chip's range inside it) for data that is not volatile.
    static bool IsChipUsable(const NiDX9VBChip* pkChip, const NiGeometryData* pkData,
                             std::uint64_t uiBytes);

    std::unique_ptr<D3DVERTEXELEMENT9[]> m_pkElements;
    d3d9::ComRef<IDirect3DVertexDeclaration9> m_spD3DDecl;
    bool m_bSoftwareProcessing = false;
};

using NiD3DShaderDeclarationPtr = NiRefPtr<NiD3DShaderDeclaration>;
