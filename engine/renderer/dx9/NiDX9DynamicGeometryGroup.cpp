/*
 * Streams vertices through Direct3D dynamic vertex buffers. AllocateStream works out a key and a
 * byte size from the buffer data, picks a ring and a chip, asks the ring's Allocate for a range
 * and records that range in the chip. The group owns the rings and the chips. Single-stream buffer
 * data with equal keys get the same chip, so its contents describe the latest allocation only.
 * Purge drops the Direct3D buffers but keeps both kinds of object, and the next Allocate on a ring
 * makes its buffer again.
 */
#include "engine/renderer/dx9/NiDX9DynamicGeometryGroup.h"

#include <new>

#include "engine/core/geometry/NiGeometryData.h"
#include "engine/renderer/dx9/NiDX9GeometryBufferData.h"

NiDX9VBRing::NiDX9VBRing(std::uint32_t uiKey, IDirect3DDevice9* pkDevice)
    : m_uiKey(uiKey), m_spD3DDevice(pkDevice) {}

NiDX9VBRing::~NiDX9VBRing() {
    ReleaseBuffer();
}

// The offset only has meaning inside the buffer being dropped, so both go together. The next
// Allocate then starts a new buffer at its front.
void NiDX9VBRing::ReleaseBuffer() {
    m_spVB.Reset();
    m_uiOffset = 0;
}

bool NiDX9VBRing::Allocate(std::uint32_t uiSize, bool bDiscard, bool bSoftwareVP,
                           std::uint32_t& uiOffset, std::uint32_t& uiLockFlags) {
    if (uiSize == 0 || !m_spD3DDevice) {
        return false;
    }
    if (uiSize > m_uiSize) {
        // Rounded past a multiple of 16, so that a slowly growing request does not remake
        // the buffer every time.
        if (uiSize % 16 != 0) {
            // Above 0xFFFFFFDF the rounding could wrap: 0xFFFFFFE1 would give 0xFFFFFFE0 + 32,
            // which is 0 in 32 bits. The test stands before m_uiSize is changed, so a refused
            // request leaves the ring as it was.
            if (uiSize > 0xFFFFFFFFu - 32) {
                return false;
            }
            // 3000 bytes give 2992 + 32 = 3024. That leaves 17 to 31 bytes spare, so a following
            // request of 3020 still fits.
            m_uiSize = (uiSize & ~15u) + 32;
        } else {
            m_uiSize = uiSize;
        }
        // A vertex buffer cannot be resized. Dropping it makes the block below create one of the
        // new size, and the offset reset keeps m_uiOffset within m_uiSize.
        ReleaseBuffer();
    }
    if (!m_spVB) {
        const DWORD uiUsage =
            bSoftwareVP ? D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING
                        : D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY;
        // A stride key is not an FVF code, so such a buffer is made with FVF 0, which Direct3D
        // takes as a buffer without a fixed vertex format.
        const DWORD uiFVF = (m_uiKey & NiDX9GeometryGroup::KEY_STRIDE) ? 0 : m_uiKey;
        if (FAILED(m_spD3DDevice->CreateVertexBuffer(m_uiSize, uiUsage, uiFVF, D3DPOOL_DEFAULT,
                                                     m_spVB.Out(), nullptr))) {
            m_spVB = nullptr;
        }
        if (!m_spVB) {
            return false;
        }
        m_uiOffset = 0;
    }
    // The subtraction cannot wrap because m_uiOffset never passes m_uiSize. With 2048 bytes, three
    // requests of 800 get offsets 0, 800 and then 0 again, as only 448 bytes are left for the
    // third.
    if (!bDiscard && uiSize <= m_uiSize - m_uiOffset) {
        uiOffset = m_uiOffset;
        m_uiOffset += uiSize;
    } else {
        uiOffset = 0;
        m_uiOffset = uiSize;
    }
    // Offset 0 may overlap vertices the GPU is still reading, so the driver is asked for fresh
    // memory. Any other offset lies behind everything handed out since the last discard, which is
    // what D3DLOCK_NOOVERWRITE promises.
    uiLockFlags = uiOffset == 0 ? D3DLOCK_DISCARD : D3DLOCK_NOOVERWRITE;
    return true;
}

NiDX9DynamicGeometryGroup::NiDX9DynamicGeometryGroup() = default;

NiDX9DynamicGeometryGroup::~NiDX9DynamicGeometryGroup() {
    NiHashMap<std::uint32_t, NiDX9VBRing*>::Position kRing = m_kRings.GetFirstPos();
    while (kRing) {
        std::uint32_t uiKey = 0;
        NiDX9VBRing* pkRing = nullptr;
        m_kRings.GetNext(kRing, uiKey, pkRing);
        // The map holds plain pointers, so each ring must be deleted before RemoveAll forgets it.
        delete pkRing;
    }
    m_kRings.RemoveAll();
    NiHashMap<std::uint32_t, NiDX9VBChip*>::Position kChip = m_kChips.GetFirstPos();
    while (kChip) {
        std::uint32_t uiKey = 0;
        NiDX9VBChip* pkChip = nullptr;
        m_kChips.GetNext(kChip, uiKey, pkChip);
        GetChipPool().Return(pkChip);
    }
    m_kChips.RemoveAll();
    for (NiDX9VBRing* pkRing : m_kMultiRings) {
        delete pkRing;
    }
    for (NiDX9VBChip* pkChip : m_kMultiChips) {
        GetChipPool().Return(pkChip);
    }
}

void NiDX9DynamicGeometryGroup::Purge() {
    NiHashMap<std::uint32_t, NiDX9VBRing*>::Position kRing = m_kRings.GetFirstPos();
    while (kRing) {
        std::uint32_t uiKey = 0;
        NiDX9VBRing* pkRing = nullptr;
        m_kRings.GetNext(kRing, uiKey, pkRing);
        pkRing->ReleaseBuffer();
    }
    NiHashMap<std::uint32_t, NiDX9VBChip*>::Position kChip = m_kChips.GetFirstPos();
    while (kChip) {
        std::uint32_t uiKey = 0;
        NiDX9VBChip* pkChip = nullptr;
        m_kChips.GetNext(kChip, uiKey, pkChip);
        *pkChip = NiDX9VBChip();
    }
    for (NiDX9VBRing* pkRing : m_kMultiRings) {
        // Slots are filled one by one as the rotation reaches them, so some can still be null.
        if (pkRing) {
            pkRing->ReleaseBuffer();
        }
    }
    for (NiDX9VBChip* pkChip : m_kMultiChips) {
        if (pkChip) {
            *pkChip = NiDX9VBChip();
        }
    }
}

NiDX9GeometryBufferData* NiDX9DynamicGeometryGroup::CreateBufferData(NiGeometryData* pkData) {
    NiDX9GeometryBufferData* pkBuffData = NiDX9GeometryGroup::CreateBufferData(pkData);
    if (pkBuffData) {
        // New buffer data has no vertices in it yet, so every part of the geometry has to count as
        // changed to be written.
        pkData->MarkAsChanged(NiGeometryData::DIRTY_MASK);
    }
    return pkBuffData;
}

NiDX9GeometryBufferData*
NiDX9DynamicGeometryGroup::CreatePartitionBufferData(NiGeometryData* pkData, NiSkinInstance* pkSkin,
                                                     NiSkinPartition::Partition* pkPartition) {
    if (!pkData) {
        return nullptr;
    }
    pkData->SetConsistency(NiGeometryData::VOLATILE);
    NiDX9GeometryBufferData* pkBuffData =
        NiDX9GeometryGroup::CreatePartitionBufferData(pkData, pkSkin, pkPartition);
    if (pkBuffData) {
        pkData->MarkAsChanged(NiGeometryData::DIRTY_MASK);
    }
    return pkBuffData;
}

NiDX9VBRing* NiDX9DynamicGeometryGroup::GetRing(std::uint32_t uiKey) const {
    NiDX9VBRing* pkRing = nullptr;
    return m_kRings.GetAt(uiKey, pkRing) ? pkRing : nullptr;
}

NiDX9VBChip* NiDX9DynamicGeometryGroup::AllocateStream(NiDX9GeometryBufferData* pkBuffData,
                                                       std::uint32_t uiStream) {
    if (!pkBuffData) {
        return nullptr;
    }
    const std::uint32_t uiStride = pkBuffData->GetStride(uiStream);
    // Without an FVF the stride alone forms the key: all single streams of stride 24 share the
    // ring of 24 | KEY_STRIDE, whatever their elements are.
    const std::uint32_t uiKey =
        pkBuffData->GetFVF() != 0 ? pkBuffData->GetFVF() : (uiStride | KEY_STRIDE);
    // Multiplied in 64 bits, because 0x10000000 vertices of 32 bytes would come out as 0 in 32
    // bits. Refusing a size of 0 also rules out a zero stride, by which the base vertex is divided
    // below.
    const std::uint64_t uiSize = std::uint64_t{pkBuffData->GetVertCount()} * uiStride;
    if (uiSize == 0 || uiSize > 0xFFFFFFFFu) {
        return nullptr;
    }

    NiDX9VBRing* pkRing = nullptr;
    NiDX9VBChip* pkChip = nullptr;
    bool bDiscard = false;
    const std::uint32_t uiStreams = pkBuffData->GetStreamCount();
    if (uiStreams <= 1) {
        pkRing = GetRing(uiKey);
        if (!pkRing) {
            pkRing = new NiDX9VBRing(uiKey, m_spD3DDevice);
            m_kRings.SetAt(uiKey, pkRing);
        }
        if (!m_kChips.GetAt(uiKey, pkChip)) {
            pkChip = GetChipPool().Take();
            if (!pkChip) {
                return nullptr;
            }
            m_kChips.SetAt(uiKey, pkChip);
        }
    } else {
        if (m_kMultiRings.size() < uiStreams) {
            m_kMultiRings.resize(uiStreams, nullptr);
            m_kMultiChips.resize(uiStreams, nullptr);
        }
        // With three streams, successive calls take slots 0, 1, 2 and then 0 again. The index runs
        // on across objects, and the vectors only ever grow, to the largest stream count met.
        if (m_uiMultiIndex >= m_kMultiRings.size()) {
            m_uiMultiIndex = 0;
        }
        // These references point into the vectors, so they may only be taken after the resize
        // above.
        NiDX9VBRing*& pkSlotRing = m_kMultiRings[m_uiMultiIndex];
        NiDX9VBChip*& pkSlotChip = m_kMultiChips[m_uiMultiIndex];
        if (!pkSlotRing) {
            pkSlotRing = new NiDX9VBRing(uiKey, m_spD3DDevice);
        }
        if (!pkSlotChip) {
            pkSlotChip = GetChipPool().Take();
        }
        if (!pkSlotRing || !pkSlotChip) {
            return nullptr;
        }
        pkRing = pkSlotRing;
        pkChip = pkSlotChip;
        m_uiMultiIndex++;
        // Rings in rotation serve streams of any layout; a new buffer takes the latest key.
        pkRing->SetKey(uiKey);
        bDiscard = true;
    }

    std::uint32_t uiOffset = 0;
    std::uint32_t uiLockFlags = 0;
    if (!pkRing->Allocate(static_cast<std::uint32_t>(uiSize), bDiscard, pkBuffData->GetSoftwareVP(),
                          uiOffset, uiLockFlags)) {
        return nullptr;
    }
    pkChip->m_spVB = pkRing->GetVB();
    pkChip->m_uiOffset = uiOffset;
    pkChip->m_uiLockFlags = uiLockFlags;
    pkChip->m_uiSize = static_cast<std::uint32_t>(uiSize);
    // Draw calls count in vertices, not bytes. Two allocations of 10 vertices at stride 32 in a
    // fresh ring get offsets 0 and 320, so base vertices 0 and 10.
    pkBuffData->SetBaseVertexIndex(uiOffset / uiStride);
    return pkChip;
}

void NiDX9DynamicGeometryGroup::FreeStream(NiDX9GeometryBufferData* pkBuffData,
                                           std::uint32_t uiStream) {
    if (pkBuffData) {
        pkBuffData->SetChip(uiStream, nullptr);
    }
}
