#pragma once

// The shared group's buffers of one vertex key: a list of chunks (large managed vertex
// buffers) carved into sub-allocations (chips), and the chunks that still have room, sorted by
// their free bytes so that a request takes the smallest that fits.

#include <cstdint>
#include <vector>

#include "engine/renderer/dx9/NiDX9ObjectPool.h"
#include "engine/renderer/dx9/NiDX9VBChip.h"
#include "platform/d3d9/ComRef.h"
#include "platform/d3d9/D3D9.h"

class NiDX9VBList;

// One vertex buffer of a list and its sub-allocations.
class NiDX9VBChunk {
public:
    NiDX9VBList* m_pkList = nullptr;
    std::uint32_t m_uiIndex = 0;
    d3d9::ComRef<IDirect3DVertexBuffer9> m_spVB;
    std::uint32_t m_uiSize = 0;
    std::uint32_t m_uiKey = 0;
    std::uint32_t m_uiFlags = 0;
    std::uint32_t m_uiUsage = 0;
    D3DPOOL m_ePool = D3DPOOL_MANAGED;
    // The end of the last sub-allocation, the bytes past it, and the bytes of no live chip.
    std::uint32_t m_uiFillLevel = 0;
    std::uint32_t m_uiFreeBytes = 0;
    std::uint32_t m_uiUnusedBytes = 0;
    // The live chips in the order they were carved.
    std::vector<NiDX9VBChip*> m_kChips;
    // The links of the list's sorted chunks with room.
    NiDX9VBChunk* m_pkPrev = nullptr;
    NiDX9VBChunk* m_pkNext = nullptr;
    bool m_bSorted = false;
};

class NiDX9VBList {
public:
    // List flags: software vertex processing, chunks of the exact requested size.
    static constexpr std::uint32_t FLAG_SOFTWARE_VP = 0x80000000u;
    static constexpr std::uint32_t FLAG_EXACT_SIZE = 0x10000000u;

    static constexpr std::uint32_t DEFAULT_CHUNK_SIZE = 65536;
    static constexpr std::uint32_t KEEP_THRESHOLD = 128;

    // NiDX9VBList
    //   An empty list for the key, made on the device (one reference held).
    NiDX9VBList(std::uint32_t uiDefaultChunkSize, IDirect3DDevice9* pkDevice, std::uint32_t uiKey,
                std::uint32_t uiFlags);

    // ~NiDX9VBList
    //   Every chunk's buffer released, its chips and the chunk back to their pools; the
    //   device released.
    ~NiDX9VBList();

    NiDX9VBList(const NiDX9VBList&) = delete;
    NiDX9VBList& operator=(const NiDX9VBList&) = delete;

    // Allocate
    //   A chip of uiSize bytes: in the smallest chunk with room, or (always when bNewChunk)
    //   in a new chunk; null for size 0 or when the chunk's buffer cannot be made.
    NiDX9VBChip* Allocate(std::uint32_t uiSize, bool bNewChunk);

    // Free
    //   Takes back a chip of this list: its bytes are unused again, the fill level drops when
    //   it was the last carved, and a chunk left without chips releases its buffer and goes.
    //   Nothing for null or a chip of another list.
    void Free(NiDX9VBChip* pkChip);

    std::uint32_t GetKey() const { return m_uiKey; }
    std::uint32_t GetFlags() const { return m_uiFlags; }
    std::uint32_t GetUsage() const { return m_uiUsage; }
    std::uint32_t GetChunkCount() const { return static_cast<std::uint32_t>(m_kChunks.size()); }
    NiDX9VBChunk* GetChunk(std::uint32_t uiIndex) const {
        return uiIndex < m_kChunks.size() ? m_kChunks[uiIndex] : nullptr;
    }

    // GetFirstSorted
    //   The chunk with room that has the fewest free bytes, or null (follow m_pkNext).
    NiDX9VBChunk* GetFirstSorted() const { return m_pkSortedHead; }

    // GetChunkPool
    //   The process's pool of chunk objects.
    static NiDX9ObjectPool<NiDX9VBChunk>& GetChunkPool();

private:
    // NewChunk
    //   A chunk of at least uiSize bytes added to the array; null when its buffer fails.
    NiDX9VBChunk* NewChunk(std::uint32_t uiSize);

    // DestroyChunk
    //   Releases the chunk's buffer, hands back its chips and the chunk, and takes it out of
    //   the array (the last chunk takes its slot).
    void DestroyChunk(NiDX9VBChunk* pkChunk);

    // InsertSorted / RemoveSorted
    //   Puts a chunk after every sorted chunk with no more free bytes; takes it out.
    void InsertSorted(NiDX9VBChunk* pkChunk);
    void RemoveSorted(NiDX9VBChunk* pkChunk);

    std::uint32_t m_uiDefaultChunkSize;
    d3d9::ComRef<IDirect3DDevice9> m_spD3DDevice;
    std::uint32_t m_uiKey;
    std::uint32_t m_uiFlags;
    std::uint32_t m_uiUsage;
    D3DPOOL m_ePool = D3DPOOL_MANAGED;
    std::vector<NiDX9VBChunk*> m_kChunks;
    NiDX9VBChunk* m_pkSortedHead = nullptr;
    std::uint32_t m_uiKeepThreshold = KEEP_THRESHOLD;
};
