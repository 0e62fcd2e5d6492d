#pragma once

// The storage of a shader declaration: how a shader wants its vertex data laid out, as one or
// more vertex streams, each a fixed number of entries. An entry says which engine array of a
// geometry (its parameter) goes into which Direct3D vertex element (type, method, usage and
// usage index). The Direct3D 9 declaration (NiD3DShaderDeclaration.h) implements the
// operations: it builds the Direct3D vertex declaration from the entries and packs a geometry's
// arrays into a vertex buffer in that layout. Shader libraries make declarations from their
// packing definitions; the renderer's geometry path asks them for the Direct3D declaration,
// the stream strides and for packing.

#include <cstdint>
#include <memory>

#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/object/NiObject.h"
#include "platform/d3d9/ComRef.h"
#include "platform/d3d9/D3D9.h"

class NiDX9Renderer;
class NiDX9VBChip;
class NiDX9VertexBufferManager;
class NiGeometryData;
class NiSkinInstance;

class NiShaderDeclarationBase : public NiObject {
public:
    // The engine arrays an entry packs. A parameter with the high bit set (other than -1)
    // names the additional geometry data stream in its low 31 bits.
    static constexpr std::int32_t SHADERPARAM_INVALID = -1;
    static constexpr std::int32_t SHADERPARAM_NI_POSITION = 0;
    static constexpr std::int32_t SHADERPARAM_NI_BLENDWEIGHT = 1;
    static constexpr std::int32_t SHADERPARAM_NI_BLENDINDICES = 2;
    static constexpr std::int32_t SHADERPARAM_NI_NORMAL = 3;
    static constexpr std::int32_t SHADERPARAM_NI_COLOR = 4;
    static constexpr std::int32_t SHADERPARAM_NI_TEXCOORD0 = 5;
    static constexpr std::int32_t SHADERPARAM_NI_TEXCOORD7 = 12;
    static constexpr std::int32_t SHADERPARAM_NI_TANGENT = 13;
    static constexpr std::int32_t SHADERPARAM_NI_BINORMAL = 14;
    static constexpr std::uint32_t SHADERPARAM_EXTRA_DATA_MASK = 0x80000000u;

    // One entry of a stream. A new entry is free: {0, 0, -1, UNUSED, 0, 0, 0}.
    struct ShaderRegisterEntry {
        std::uint32_t m_uiReserved = 0;
        std::uint32_t m_uiPackingOffset = 0; // byte offset inside the vertex, set by the build
        std::int32_t m_iParameter = SHADERPARAM_INVALID;
        std::uint32_t m_uiType = D3DDECLTYPE_UNUSED; // D3DDECLTYPE
        std::uint32_t m_uiMethod = 0;                // D3DDECLMETHOD
        std::uint32_t m_uiUsage = 0;                 // D3DDECLUSAGE
        std::uint32_t m_uiUsageIndex = 0;

        // IsInUse
        //   True when the entry packs something: a parameter other than -1 and a type other
        //   than UNUSED.
        bool IsInUse() const {
            return m_iParameter != SHADERPARAM_INVALID && m_uiType != D3DDECLTYPE_UNUSED;
        }
    };

    // One vertex stream: whether any entry is in use (recomputed by the build), its entries
    // and the bytes per vertex (computed by the build).
    struct ShaderRegisterStream {
        bool m_bValid = false;
        std::unique_ptr<ShaderRegisterEntry[]> m_pkEntries;
        std::uint32_t m_uiStride = 0;
    };

    // ~NiShaderDeclarationBase
    //   Frees every stream's entries and the stream array and releases the device.
    ~NiShaderDeclarationBase() override;

    // SetEntry
    //   Sets entry uiEntry of stream uiStream (the register is not kept); a blend-weight
    //   parameter always gets type FLOAT3. A change of any value marks the declaration
    //   changed and drops the built Direct3D declaration. False for an entry or stream out of
    //   range.
    virtual bool SetEntry(std::uint32_t uiStream, std::uint32_t uiEntry, std::uint32_t uiRegister,
                          std::int32_t iParameter, std::uint32_t uiType, std::uint32_t uiUsage,
                          std::uint32_t uiUsageIndex, std::uint32_t uiMethod) = 0;

    // SetEntryForParameter
    //   SetEntry with the parameter's default usage and index and method DEFAULT; false for a
    //   parameter without a default (anything but 0-14).
    virtual bool SetEntryForParameter(std::uint32_t uiEntry, std::uint32_t uiRegister,
                                      std::int32_t iParameter, std::uint32_t uiType,
                                      std::uint32_t uiStream) = 0;

    // RemoveEntry
    //   Frees an entry (parameter -1, type UNUSED), marks the declaration changed and drops
    //   the built declaration; false out of range.
    virtual bool RemoveEntry(std::uint32_t uiEntry, std::uint32_t uiStream) = 0;

    // SetEntryHook
    //   A hook for declarations that keep more per entry; true and nothing else here.
    virtual bool SetEntryHook(std::uint32_t uiStream, std::uint32_t uiEntry,
                              std::uint32_t uiValue) = 0;

    // ClearStream
    //   Frees every entry of the stream, marks the declaration changed and drops the built
    //   declaration; false out of range.
    virtual bool ClearStream(std::uint32_t uiStream) = 0;

    // GetStreamStride
    //   The bytes per vertex of the stream, building the declaration first when it changed;
    //   0 for a stream out of range.
    virtual std::uint32_t GetStreamStride(std::uint32_t uiStream) = 0;

    // SetSoftwareProcessing / GetSoftwareProcessing
    //   Whether geometry packed for this declaration is meant for software vertex processing.
    virtual void SetSoftwareProcessing(bool bSoftware) = 0;
    virtual bool GetSoftwareProcessing() const = 0;

    // PackUntransformedVB
    //   Packs one stream of the geometry (or of the partition's vertices) into the chip or
    //   into pvLockedDest; the chip written, the given chip for no vertices, null when no
    //   declaration can be built, no chip comes or the unlock fails.
    virtual NiDX9VBChip* PackUntransformedVB(NiGeometryData* pkData, NiSkinInstance* pkSkin,
                                             NiSkinPartition::Partition* pkPartition,
                                             std::uint32_t uiDirty, NiDX9VBChip* pkChip,
                                             std::uint32_t uiStream, void* pvLockedDest) = 0;

    // GetDeclarationAndStreamCount
    //   The Direct3D declaration (built when needed) and the stream count; true when a
    //   declaration exists.
    virtual bool GetDeclarationAndStreamCount(IDirect3DVertexDeclaration9*& pkDecl,
                                              std::uint32_t& uiStreamCount) = 0;

    // GetD3DDeclaration
    //   The Direct3D declaration, built first when the entries changed; null when none can be
    //   made.
    virtual IDirect3DVertexDeclaration9* GetD3DDeclaration() = 0;

    // GetEntriesPerStream / GetStreamCount
    //   The shape given at creation.
    std::uint32_t GetEntriesPerStream() const { return m_uiEntriesPerStream; }
    std::uint32_t GetStreamCount() const { return m_uiStreamCount; }

    // GetEntry
    //   Entry uiEntry of stream uiStream, or null out of range.
    const ShaderRegisterEntry* GetEntry(std::uint32_t uiStream, std::uint32_t uiEntry) const;

    // IsModified
    //   Whether an entry changed since the last successful build.
    bool IsModified() const { return m_bModified; }

protected:
    // NiShaderDeclarationBase
    //   The renderer, its vertex-buffer manager and a reference to its device; uiStreamCount
    //   unused streams of uiEntriesPerStream free entries each. IsAllocated tells whether the
    //   arrays could be made.
    NiShaderDeclarationBase(NiDX9Renderer* pkRenderer, std::uint32_t uiEntriesPerStream,
                            std::uint32_t uiStreamCount);

    // IsAllocated
    //   True when the stream array and every stream's entries exist (or none were asked for).
    bool IsAllocated() const;

    // FindEntry
    //   Entry uiEntry of stream uiStream, or null out of range.
    ShaderRegisterEntry* FindEntry(std::uint32_t uiStream, std::uint32_t uiEntry);

    NiDX9Renderer* m_pkRenderer;
    NiDX9VertexBufferManager* m_pkVBManager;
    d3d9::ComRef<IDirect3DDevice9> m_spD3DDevice;
    std::uint32_t m_uiMaxElementCount = 0;
    std::uint32_t m_uiElementCount = 0;
    std::uint32_t m_uiEntriesPerStream;
    std::uint32_t m_uiStreamCount;
    std::unique_ptr<ShaderRegisterStream[]> m_pkStreamEntries;
    bool m_bModified = false;
};

static_assert(sizeof(NiShaderDeclarationBase::ShaderRegisterEntry) == 28);
