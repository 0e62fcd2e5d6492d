#pragma once

// The renderer's record of one geometry data (or one skin partition, or one screen texture):
// its vertex streams with their strides and chips, the fixed-function vertex code or the
// vertex declaration, the index buffer, and what a draw call needs to know about them. The
// geometry group that holds it (its owner group) makes and releases the chips of its streams.

#include <cstdint>
#include <memory>

#include "engine/core/geometry/NiGeometryData.h"
#include "platform/d3d9/ComRef.h"
#include "platform/d3d9/D3D9.h"

class NiDX9GeometryGroup;
class NiDX9VBChip;

class NiDX9GeometryBufferData : public NiGeometryData::RendererData {
public:
    // Flag-word bits: the texture-set count sits in the top byte.
    static constexpr std::uint32_t HAS_COLORS = 0x400000;
    static constexpr std::uint32_t HAS_NORMALS = 0x800000;
    static constexpr std::uint32_t TEXTURE_SET_SHIFT = 24;

    // NiDX9GeometryBufferData
    //   No streams, no group, FVF 0, no declaration or index buffer; a triangle list.
    NiDX9GeometryBufferData();

    // ~NiDX9GeometryBufferData
    //   ReleaseAll.
    ~NiDX9GeometryBufferData() override;

    NiDX9GeometryBufferData(const NiDX9GeometryBufferData&) = delete;
    NiDX9GeometryBufferData& operator=(const NiDX9GeometryBufferData&) = delete;

    // operator new, operator delete
    //   Geometry enters and leaves its groups all the time: the memory of a deleted buffer
    //   data goes on a free list and the next one made takes it from there, without a heap
    //   call (objects of a larger class derived from this one use the heap).
    static void* operator new(std::size_t uiSize);
    static void operator delete(void* pvObject, std::size_t uiSize) noexcept;

    // IsComplete
    //   True when there is at least one stream and every stream has a chip with a buffer.
    bool IsComplete() const;

    // ReleaseIndexBuffer
    //   Index count 0 and the index buffer released.
    void ReleaseIndexBuffer();

    // SetStreamCount
    //   Resizes the stride and chip arrays to uiCount, keeping the first entries and zeroing
    //   new ones; the owner group first releases the chips of dropped streams. False (nothing
    //   changed) when memory runs out.
    bool SetStreamCount(std::uint32_t uiCount);

    // SetFVF
    //   Fixed-function mode: stores the vertex code and releases the declaration.
    void SetFVF(std::uint32_t uiFVF);

    // SetDeclaration
    //   Declaration mode: takes a reference to a different declaration (releasing the old one)
    //   and sets the vertex code to 0.
    void SetDeclaration(IDirect3DVertexDeclaration9* pkDecl);

    // ReleaseAll
    //   The owner group releases every stream's chip; the index buffer, the arrays and the
    //   declaration go.
    void ReleaseAll();

    // GetStreamCount / GetStride / SetStride / GetChip / SetChip
    //   The streams; a stream past the count reads 0 or null and is not written.
    std::uint32_t GetStreamCount() const { return m_uiStreamCount; }
    std::uint32_t GetStride(std::uint32_t uiStream) const;
    void SetStride(std::uint32_t uiStream, std::uint32_t uiStride);
    NiDX9VBChip* GetChip(std::uint32_t uiStream) const;
    // GetVertexBufferAt
    //   The vertex buffer of a stream's chip; null without a chip, or at or past the count.
    IDirect3DVertexBuffer9* GetVertexBufferAt(std::uint32_t uiStream) const;
    void SetChip(std::uint32_t uiStream, NiDX9VBChip* pkChip);

    // GetGroup / SetGroup
    //   The owner group, or null.
    NiDX9GeometryGroup* GetGroup() const { return m_pkGroup; }
    void SetGroup(NiDX9GeometryGroup* pkGroup) { m_pkGroup = pkGroup; }

    std::uint32_t GetFVF() const { return m_uiFVF; }
    IDirect3DVertexDeclaration9* GetVertexDeclaration() const { return m_spVertexDecl; }
    bool GetSoftwareVP() const { return m_bSoftwareVP; }
    void SetSoftwareVP(bool bSoftwareVP) { m_bSoftwareVP = bSoftwareVP; }

    std::uint32_t GetFlags() const { return m_uiFlags; }
    void SetFlags(std::uint32_t uiFlags) { m_uiFlags = uiFlags; }
    std::uint32_t GetVertCount() const { return m_uiVertCount; }
    void SetVertCount(std::uint32_t uiCount) { m_uiVertCount = uiCount; }
    std::uint32_t GetTotalVertCount() const { return m_uiTotalVertCount; }
    void SetTotalVertCount(std::uint32_t uiCount) { m_uiTotalVertCount = uiCount; }
    D3DPRIMITIVETYPE GetType() const { return m_eType; }
    void SetType(D3DPRIMITIVETYPE eType) { m_eType = eType; }
    std::uint32_t GetBaseVertexIndex() const { return m_uiBaseVertexIndex; }
    void SetBaseVertexIndex(std::uint32_t uiBase) { m_uiBaseVertexIndex = uiBase; }
    std::uint32_t GetTriCount() const { return m_uiTriCount; }
    void SetTriCount(std::uint32_t uiCount) { m_uiTriCount = uiCount; }
    std::uint32_t GetNumArrays() const { return m_uiNumArrays; }
    const std::uint16_t* GetArrayLengths() const { return m_pusArrayLengths; }

    // SetArrays
    //   The index runs: their count and lengths (not owned; null for a list).
    void SetArrays(std::uint32_t uiNumArrays, const std::uint16_t* pusLengths) {
        m_uiNumArrays = uiNumArrays;
        m_pusArrayLengths = pusLengths;
    }

    // GetIndexCount / GetIB / SetIB
    //   The index buffer and its index count; SetIB takes over the caller's reference and
    //   releases a different buffer held before.
    std::uint32_t GetIndexCount() const { return m_uiIndexCount; }
    IDirect3DIndexBuffer9* GetIB() const { return m_spIB; }
    void SetIB(IDirect3DIndexBuffer9* pkIB, std::uint32_t uiIndexCount);

private:
    NiDX9GeometryGroup* m_pkGroup = nullptr;
    std::uint32_t m_uiFVF = 0;
    d3d9::ComRef<IDirect3DVertexDeclaration9> m_spVertexDecl;
    bool m_bSoftwareVP = false;
    std::uint32_t m_uiStreamCount = 0;
    std::unique_ptr<std::uint32_t[]> m_puiStrides;
    std::unique_ptr<NiDX9VBChip*[]> m_ppkChips;

    std::uint32_t m_uiFlags = 0;
    std::uint32_t m_uiVertCount = 0;
    std::uint32_t m_uiTotalVertCount = 0;
    D3DPRIMITIVETYPE m_eType = D3DPT_TRIANGLELIST;
    std::uint32_t m_uiBaseVertexIndex = 0;
    std::uint32_t m_uiTriCount = 0;
    std::uint32_t m_uiNumArrays = 0;
    const std::uint16_t* m_pusArrayLengths = nullptr;
    std::uint32_t m_uiIndexCount = 0;
    d3d9::ComRef<IDirect3DIndexBuffer9> m_spIB;
};
