/*
 * Keeps what is needed to draw one geometry: a stride and a chip per vertex stream, the index
 * buffer, and either an FVF or a vertex declaration. The chips belong to the geometry group, so
 * dropping a stream goes through the group's FreeStream, which may call back into SetChip. For
 * that reason streams are freed while the arrays and the stream count are still in place. Memory
 * of deleted objects is kept in a locked free list and used again by operator new.
 */
#include "engine/renderer/dx9/NiDX9GeometryBufferData.h"

#include <algorithm>
#include <mutex>
#include <new>

#include "engine/renderer/dx9/NiDX9GeometryGroup.h"
#include "engine/renderer/dx9/NiDX9VBChip.h"

namespace {

// The memory of deleted buffer data, each block holding the next.
struct FreeBlock {
    FreeBlock* m_pkNext;
};
// The link is written into the dead object's own memory, so it has to fit there.
static_assert(sizeof(FreeBlock) <= sizeof(NiDX9GeometryBufferData));

struct FreeList {
    std::mutex m_kLock;
    FreeBlock* m_pkFirst = nullptr;
};

// Under AddressSanitizer the memory goes back to the heap, so that a use after delete is still
// caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif
#else
constexpr bool kRecycle = true;
#endif

FreeList& BufferDataFreeList() {
    // Lives as long as the process: buffer data that a static holds may be deleted after
    // this function's statics are gone.
    static FreeList* const s_pkList = new FreeList;
    return *s_pkList;
}

} // namespace

void* NiDX9GeometryBufferData::operator new(std::size_t uiSize) {
    // Blocks in the list all have exactly this size. A derived class of another size goes to the
    // heap, and operator delete makes the same test so that each block returns to where it
    // belongs.
    if (kRecycle && uiSize == sizeof(NiDX9GeometryBufferData)) {
        FreeList& kList = BufferDataFreeList();
        const std::lock_guard<std::mutex> kHold(kList.m_kLock);
        // The block deleted last is reused first. Its old bytes are still in it, so the
        // constructor has to set every member that is read later.
        if (FreeBlock* pkBlock = kList.m_pkFirst) {
            kList.m_pkFirst = pkBlock->m_pkNext;
            return pkBlock;
        }
    }
    return ::operator new(uiSize);
}

void NiDX9GeometryBufferData::operator delete(void* pvObject, std::size_t uiSize) noexcept {
    if (!pvObject) {
        return;
    }
    if (!kRecycle || uiSize != sizeof(NiDX9GeometryBufferData)) {
        ::operator delete(pvObject);
        return;
    }
    FreeList& kList = BufferDataFreeList();
    const std::lock_guard<std::mutex> kHold(kList.m_kLock);
    // The old head is stored in the block before the block becomes the new head. While recycling
    // is on, listed blocks are not given back to the heap.
    auto* pkBlock = ::new (pvObject) FreeBlock{kList.m_pkFirst};
    kList.m_pkFirst = pkBlock;
}

NiDX9GeometryBufferData::NiDX9GeometryBufferData() = default;

NiDX9GeometryBufferData::~NiDX9GeometryBufferData() {
    ReleaseAll();
}

// A chip alone is not enough: after the dynamic group's Purge the chips are still there but have
// no vertex buffer, and this then answers false.
bool NiDX9GeometryBufferData::IsComplete() const {
    if (m_uiStreamCount == 0) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < m_uiStreamCount; ui++) {
        if (!m_ppkChips[ui] || !m_ppkChips[ui]->m_spVB) {
            return false;
        }
    }
    return true;
}

void NiDX9GeometryBufferData::ReleaseIndexBuffer() {
    m_uiIndexCount = 0;
    m_spIB.Reset();
}

bool NiDX9GeometryBufferData::SetStreamCount(std::uint32_t uiCount) {
    if (uiCount == m_uiStreamCount) {
        return true;
    }
    std::unique_ptr<std::uint32_t[]> spStrides;
    std::unique_ptr<NiDX9VBChip*[]> spChips;
    if (uiCount > 0) {
        // The new arrays are made before anything is changed, so running out of memory leaves the
        // old streams intact. The trailing () zeroes them, giving added streams stride 0 and no
        // chip.
        spStrides.reset(new (std::nothrow) std::uint32_t[uiCount]());
        spChips.reset(new (std::nothrow) NiDX9VBChip*[uiCount]());
        if (!spStrides || !spChips) {
            return false;
        }
    }
    // The dropped streams' chips go back to the group that made them.
    for (std::uint32_t ui = uiCount; ui < m_uiStreamCount; ui++) {
        if (m_pkGroup) {
            m_pkGroup->FreeStream(this, ui);
        }
    }
    // Going from 3 streams to 1 frees streams 1 and 2 and keeps stream 0. Going from 1 to 3 copies
    // stream 0 and leaves the other two empty.
    const std::uint32_t uiKept = std::min(uiCount, m_uiStreamCount);
    for (std::uint32_t ui = 0; ui < uiKept; ui++) {
        spStrides[ui] = m_puiStrides[ui];
        spChips[ui] = m_ppkChips[ui];
    }
    m_puiStrides = std::move(spStrides);
    m_ppkChips = std::move(spChips);
    m_uiStreamCount = uiCount;
    return true;
}

// FVF and declaration exclude each other, so setting one clears the other. AllocateStream relies
// on this when it takes a nonzero FVF as the ring key.
void NiDX9GeometryBufferData::SetFVF(std::uint32_t uiFVF) {
    m_uiFVF = uiFVF;
    m_spVertexDecl.Reset();
}

void NiDX9GeometryBufferData::SetDeclaration(IDirect3DVertexDeclaration9* pkDecl) {
    m_spVertexDecl = pkDecl;
    m_uiFVF = 0;
}

void NiDX9GeometryBufferData::ReleaseAll() {
    for (std::uint32_t ui = 0; ui < m_uiStreamCount; ui++) {
        if (m_pkGroup) {
            m_pkGroup->FreeStream(this, ui);
        }
    }
    ReleaseIndexBuffer();
    m_puiStrides.reset();
    m_ppkChips.reset();
    m_uiStreamCount = 0;
    m_spVertexDecl.Reset();
}

std::uint32_t NiDX9GeometryBufferData::GetStride(std::uint32_t uiStream) const {
    // An index out of range reads as stride 0, which AllocateStream then refuses as a request for
    // 0 bytes.
    return uiStream < m_uiStreamCount ? m_puiStrides[uiStream] : 0;
}

void NiDX9GeometryBufferData::SetStride(std::uint32_t uiStream, std::uint32_t uiStride) {
    if (uiStream < m_uiStreamCount) {
        m_puiStrides[uiStream] = uiStride;
    }
}

NiDX9VBChip* NiDX9GeometryBufferData::GetChip(std::uint32_t uiStream) const {
    return uiStream < m_uiStreamCount ? m_ppkChips[uiStream] : nullptr;
}

IDirect3DVertexBuffer9* NiDX9GeometryBufferData::GetVertexBufferAt(std::uint32_t uiStream) const {
    NiDX9VBChip* pkChip = GetChip(uiStream);
    return pkChip ? pkChip->m_spVB : nullptr;
}

// Only overwrites the slot; the chip that was there is not returned to anyone.
void NiDX9GeometryBufferData::SetChip(std::uint32_t uiStream, NiDX9VBChip* pkChip) {
    if (uiStream < m_uiStreamCount) {
        m_ppkChips[uiStream] = pkChip;
    }
}

void NiDX9GeometryBufferData::SetIB(IDirect3DIndexBuffer9* pkIB, std::uint32_t uiIndexCount) {
    // A different buffer is adopted, so the caller's reference passes to this object. Passing the
    // buffer already held changes only the count, and null clears both.
    if (pkIB != m_spIB) {
        m_spIB = d3d9::AdoptRef(pkIB);
    }
    m_uiIndexCount = pkIB ? uiIndexCount : 0;
}
