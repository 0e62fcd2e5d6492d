/*
 * Requests are carved from the tail of a chunk, and a new chunk is made when no sorted one fits.
 * Each chunk is in the array that owns it and, while it is offered for reuse, also in a linked
 * list ordered by free tail bytes. Allocate and Free take a chunk out of that list and put it back
 * when its free bytes change, which keeps the order true. Chunk and chip objects come from
 * process-wide pools, whereas the vertex buffers are released with their chunks.
 */
#include "engine/renderer/dx9/NiDX9VBList.h"

#include <utility>

#include <algorithm>

#include "engine/renderer/dx9/NiDX9GeometryGroup.h"

namespace {

// FVFOfKey
//   The vertex code a key's buffers are made with: the key itself for fixed-function vertices
//   (without the software-processing bit), 0 for declaration-based ones.
DWORD FVFOfKey(std::uint32_t uiKey) {
    if (uiKey & NiDX9GeometryGroup::KEY_STRIDE) {
        return 0;
    }
    return uiKey & ~NiDX9GeometryGroup::KEY_SOFTWARE_VP;
}

} // namespace

NiDX9VBList::NiDX9VBList(std::uint32_t uiDefaultChunkSize, IDirect3DDevice9* pkDevice,
                         std::uint32_t uiKey, std::uint32_t uiFlags)
    : m_uiDefaultChunkSize(uiDefaultChunkSize), m_spD3DDevice(pkDevice), m_uiKey(uiKey),
      m_uiFlags(uiFlags),
      m_uiUsage((uiFlags & FLAG_SOFTWARE_VP) ? D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING
                                             : D3DUSAGE_WRITEONLY) {}

NiDX9VBList::~NiDX9VBList() {
    while (!m_kChunks.empty()) {
        // DestroyChunk removes the chunk from the array, which is what ends this loop.
        DestroyChunk(m_kChunks.back());
    }
}

NiDX9ObjectPool<NiDX9VBChunk>& NiDX9VBList::GetChunkPool() {
    // Lives as long as the process, as the chip pool does (NiDX9GeometryGroup::GetChipPool).
    static NiDX9ObjectPool<NiDX9VBChunk>* const s_pkPool = new NiDX9ObjectPool<NiDX9VBChunk>;
    return *s_pkPool;
}

NiDX9VBChip* NiDX9VBList::Allocate(std::uint32_t uiSize, bool bNewChunk) {
    if (uiSize == 0) {
        return nullptr;
    }
    NiDX9VBChunk* pkChunk = nullptr;
    if (!bNewChunk) {
        // The list runs from the fewest free bytes up, so the first chunk that fits is the
        // tightest fit. It is unlinked before its free bytes change, because its place depends on
        // them.
        for (NiDX9VBChunk* pkSorted = m_pkSortedHead; pkSorted; pkSorted = pkSorted->m_pkNext) {
            if (pkSorted->m_uiFreeBytes >= uiSize) {
                pkChunk = pkSorted;
                RemoveSorted(pkChunk);
                break;
            }
        }
    }
    if (!pkChunk) {
        pkChunk = NewChunk(uiSize);
        if (!pkChunk) {
            return nullptr;
        }
    }

    NiDX9VBChip* pkChip = nullptr;
    if (pkChunk->m_uiFreeBytes >= uiSize) {
        pkChip = NiDX9GeometryGroup::GetChipPool().Take();
    }
    if (pkChip) {
        pkChip->m_spVB = pkChunk->m_spVB;
        // Chips are carved end to end: in a fresh chunk of 65536 bytes, two requests of 1000 get
        // offsets 0 and 1000, leaving a fill level of 2000 and 63536 free bytes.
        pkChip->m_uiOffset = pkChunk->m_uiFillLevel;
        pkChip->m_uiSize = uiSize;
        pkChip->m_uiLockFlags = 0;
        pkChip->m_pkChunk = pkChunk;
        pkChip->m_uiIndex = static_cast<std::uint32_t>(pkChunk->m_kChips.size());
        pkChunk->m_kChips.push_back(pkChip);
        pkChunk->m_uiFillLevel += uiSize;
        pkChunk->m_uiFreeBytes -= uiSize;
        pkChunk->m_uiUnusedBytes -= uiSize;
    }
    if (pkChunk->m_kChips.empty()) {
        // A new chunk that got no chip holds nothing.
        DestroyChunk(pkChunk);
        return nullptr;
    }
    // A chunk with only a little room left is not offered again.
    if (pkChunk->m_uiFreeBytes > m_uiKeepThreshold) {
        InsertSorted(pkChunk);
    }
    return pkChip;
}

// Only the tail of a chunk can be carved again; a hole between live chips merely counts as unused.
// With chips at 0-100, 100-300 and 300-350, freeing the middle one leaves the fill level at 350.
// Freeing the last one then drops it to 100, which wins back both ranges at once.
void NiDX9VBList::Free(NiDX9VBChip* pkChip) {
    if (!pkChip || !pkChip->m_pkChunk || pkChip->m_pkChunk->m_pkList != this) {
        return;
    }
    NiDX9VBChunk* pkChunk = pkChip->m_pkChunk;
    const std::uint32_t uiIndex = pkChip->m_uiIndex;
    // The chip must still sit in the slot it records, so one that is no longer among the chunk's
    // live chips is ignored.
    if (uiIndex >= pkChunk->m_kChips.size() || pkChunk->m_kChips[uiIndex] != pkChip) {
        return;
    }
    pkChunk->m_kChips.erase(pkChunk->m_kChips.begin() + uiIndex);
    // Erasing moves the later chips down one place, and their recorded indices must follow or
    // their own Free would fail the test above.
    for (std::size_t ui = uiIndex; ui < pkChunk->m_kChips.size(); ui++) {
        pkChunk->m_kChips[ui]->m_uiIndex = static_cast<std::uint32_t>(ui);
    }
    pkChunk->m_uiUnusedBytes += pkChip->m_uiSize;
    if (pkChip->m_uiOffset + pkChip->m_uiSize == pkChunk->m_uiFillLevel) {
        std::uint32_t uiFill = 0;
        // The new fill level is the furthest end among the chips before this one, or 0 when there
        // are none.
        for (std::size_t ui = 0; ui < uiIndex; ui++) {
            const NiDX9VBChip* pkBefore = pkChunk->m_kChips[ui];
            uiFill = std::max(uiFill, pkBefore->m_uiOffset + pkBefore->m_uiSize);
        }
        pkChunk->m_uiFillLevel = uiFill;
    }
    // The chip goes back only after its size and offset have been read for the last time.
    NiDX9GeometryGroup::GetChipPool().Return(pkChip);

    const std::uint32_t uiFree = pkChunk->m_uiSize - pkChunk->m_uiFillLevel;
    // A hole in the middle leaves the free bytes as they were, so the chunk's place in the sorted
    // list still holds and nothing more is done.
    if (uiFree != pkChunk->m_uiFreeBytes || pkChunk->m_uiUnusedBytes == pkChunk->m_uiSize) {
        pkChunk->m_uiFreeBytes = uiFree;
        RemoveSorted(pkChunk);
        if (pkChunk->m_uiUnusedBytes == pkChunk->m_uiSize) {
            DestroyChunk(pkChunk);
        } else {
            // A chunk that Allocate had left out for lack of room is offered again here once its
            // tail has grown.
            InsertSorted(pkChunk);
        }
    }
}

NiDX9VBChunk* NiDX9VBList::NewChunk(std::uint32_t uiSize) {
    if (!m_spD3DDevice) {
        return nullptr;
    }
    // With FLAG_EXACT_SIZE the chunk fits just this request; otherwise the default is a minimum,
    // so with a default of 65536 a request of 100000 bytes gets a chunk of 100000.
    const std::uint32_t uiChunkSize =
        (m_uiFlags & FLAG_EXACT_SIZE) ? uiSize : std::max(uiSize, m_uiDefaultChunkSize);
    d3d9::ComRef<IDirect3DVertexBuffer9> spVB;
    if (FAILED(m_spD3DDevice->CreateVertexBuffer(uiChunkSize, m_uiUsage, FVFOfKey(m_uiKey), m_ePool,
                                                 spVB.Out(), nullptr)) ||
        !spVB) {
        return nullptr;
    }
    NiDX9VBChunk* pkChunk = GetChunkPool().Take();
    if (!pkChunk) {
        return nullptr;
    }
    pkChunk->m_pkList = this;
    // The index is the array size before the push, which is the slot the chunk is about to take.
    pkChunk->m_uiIndex = static_cast<std::uint32_t>(m_kChunks.size());
    pkChunk->m_spVB = std::move(spVB);
    pkChunk->m_uiSize = uiChunkSize;
    pkChunk->m_uiKey = m_uiKey;
    pkChunk->m_uiFlags = m_uiFlags;
    pkChunk->m_uiUsage = m_uiUsage;
    pkChunk->m_ePool = m_ePool;
    pkChunk->m_uiFreeBytes = uiChunkSize;
    pkChunk->m_uiUnusedBytes = uiChunkSize;
    m_kChunks.push_back(pkChunk);
    return pkChunk;
}

// Chips still live in the chunk return to the pool as well, so pointers to them must not be used
// afterwards. The chunk is unlinked first, while its neighbours can still be reached through it.
void NiDX9VBList::DestroyChunk(NiDX9VBChunk* pkChunk) {
    RemoveSorted(pkChunk);
    for (NiDX9VBChip* pkChip : pkChunk->m_kChips) {
        NiDX9GeometryGroup::GetChipPool().Return(pkChip);
    }
    pkChunk->m_kChips.clear();
    pkChunk->m_spVB.Reset();
    const std::uint32_t uiIndex = pkChunk->m_uiIndex;
    if (uiIndex < m_kChunks.size() && m_kChunks[uiIndex] == pkChunk) {
        // Moving the last chunk into the gap avoids shifting the rest, but its index must be
        // updated: with four chunks, destroying number 1 turns number 3 into number 1. Array
        // positions are therefore not stable.
        m_kChunks[uiIndex] = m_kChunks.back();
        m_kChunks[uiIndex]->m_uiIndex = uiIndex;
        m_kChunks.pop_back();
    }
    // The pooled object keeps no memory of the chip array.
    pkChunk->m_kChips.shrink_to_fit();
    GetChunkPool().Return(pkChunk);
}

void NiDX9VBList::InsertSorted(NiDX9VBChunk* pkChunk) {
    if (pkChunk->m_bSorted) {
        return;
    }
    NiDX9VBChunk* pkPrev = nullptr;
    NiDX9VBChunk* pkNext = m_pkSortedHead;
    // Equal chunks are passed over, so inserting 500 into 200, 500, 900 places it after the
    // existing 500.
    while (pkNext && pkNext->m_uiFreeBytes <= pkChunk->m_uiFreeBytes) {
        pkPrev = pkNext;
        pkNext = pkNext->m_pkNext;
    }
    pkChunk->m_pkPrev = pkPrev;
    pkChunk->m_pkNext = pkNext;
    if (pkPrev) {
        pkPrev->m_pkNext = pkChunk;
    } else {
        m_pkSortedHead = pkChunk;
    }
    if (pkNext) {
        pkNext->m_pkPrev = pkChunk;
    }
    pkChunk->m_bSorted = true;
}

void NiDX9VBList::RemoveSorted(NiDX9VBChunk* pkChunk) {
    // Callers need not know whether the chunk is linked, as one outside the list is left alone.
    if (!pkChunk->m_bSorted) {
        return;
    }
    if (pkChunk->m_pkPrev) {
        pkChunk->m_pkPrev->m_pkNext = pkChunk->m_pkNext;
    } else {
        m_pkSortedHead = pkChunk->m_pkNext;
    }
    if (pkChunk->m_pkNext) {
        pkChunk->m_pkNext->m_pkPrev = pkChunk->m_pkPrev;
    }
    // Cleared links and flag let InsertSorted take the chunk again later.
    pkChunk->m_pkPrev = nullptr;
    pkChunk->m_pkNext = nullptr;
    pkChunk->m_bSorted = false;
}
