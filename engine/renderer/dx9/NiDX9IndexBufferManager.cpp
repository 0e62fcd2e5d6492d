/*
 * Makes, fills and reuses 16-bit index buffers. PackBuffer copies a caller's indices into the
 * caller's old buffer or a new one, while two temporary buffers kept by the manager hold generated
 * indices: two triangles per point, and line segments between vertices. Reuse rests on one test,
 * IsReusable, and creation on one helper, NewIndexBuffer. The manager also owns the record blocks
 * in its maps and deletes them when a map is emptied. A buffer newly made by PackBuffer belongs to
 * the caller, but the temporary ones stay the manager's and must not be released by whoever draws
 * with them.
 */
#include "engine/renderer/dx9/NiDX9IndexBufferManager.h"

#include <cstring>

#include "platform/system/DebugOutput.h"

namespace {

// The most points and line vertices whose indices 16 bits reach.
constexpr std::uint32_t kMaxPoints = 0x10000 / 4;
// Each line vertex is itself an index, so this many vertices use 0 to 65535.
constexpr std::uint32_t kMaxLineVertices = 0x10000;

// The most indices whose byte size fits 32 bits.
constexpr std::uint32_t kMaxIndices = 0x7FFFFFFFu;

// WriteIndex
//   Stores one 16-bit index at entry uiAt of the locked bytes.
void WriteIndex(void* pvData, std::uint32_t uiAt, std::uint32_t uiIndex) {
    // The cast would drop higher bits silently; the callers' limits on points and vertices keep
    // each index within 65535.
    const auto usIndex = static_cast<std::uint16_t>(uiIndex);
    std::memcpy(static_cast<std::uint8_t*>(pvData) + static_cast<std::size_t>(uiAt) * 2, &usIndex,
                sizeof(usIndex));
}

// The failure texts.
constexpr const char* kCreateFailed = "NiDX9IndexBufferManager::CreateIndexBuffer FAILED";
constexpr const char* kPackCreateFailed =
    "NiDX9IndexBufferManager::PackBuffer> Failed to create index buffer\n";
// The temporary point and line buffers report a failed lock with this text too, so the name in it
// does not prove that PackBuffer failed.
constexpr const char* kLockFailed =
    "NiDX9IndexBufferManager::PackBuffer> Failed to lock index buffer\n";
constexpr const char* kPointCreateFailed =
    "NiDX9IndexBufferManager::ResizeTempPointConnectivity> Failed to create index buffer\n";
constexpr const char* kLineCreateFailed =
    "NiDX9IndexBufferManager::ResizeTempLineConnectivity> Failed to create index buffer\n";

} // namespace

NiDX9IndexBufferManager::NiDX9IndexBufferManager(IDirect3DDevice9* pkDevice)
    : m_spD3DDevice(pkDevice) {}

NiDX9IndexBufferManager::~NiDX9IndexBufferManager() {
    for (RecordMap& kMap : m_akRecordMaps) {
        EmptyRecordMap(kMap);
    }
    // The device lets go of a bound index buffer; the renderer may have unbound it already.
    if (m_spD3DDevice) {
        // GetIndices adds a reference to the bound buffer; spBound gives it back at the end of
        // this block.
        d3d9::ComRef<IDirect3DIndexBuffer9> spBound;
        if (SUCCEEDED(m_spD3DDevice->GetIndices(spBound.Out())) && spBound) {
            m_spD3DDevice->SetIndices(nullptr);
        }
    }
    m_spTempPointIB.Reset();
    m_spTempLineIB.Reset();
}

// Returns pkOldIB itself when it fits, with no reference added, or a new buffer whose one
// reference passes to the caller. The caller can compare the result with pkOldIB to tell which it
// got; the old buffer is not released here.
IDirect3DIndexBuffer9*
NiDX9IndexBufferManager::PackBuffer(const std::uint16_t* pusIndexData, std::uint32_t uiIndexCount,
                                    std::uint32_t uiIndexCapacity, IDirect3DIndexBuffer9* pkOldIB,
                                    std::uint32_t& uiIBSize, D3DPOOL ePool, DWORD uiUsage) {
    // The count is held to the capacity and the capacity to kMaxIndices, so neither doubling below
    // can overflow and the copy cannot run past the buffer.
    if (!m_spD3DDevice || !pusIndexData || uiIndexCount > uiIndexCapacity ||
        uiIndexCapacity > kMaxIndices) {
        return nullptr;
    }
    const std::uint32_t uiCopyBytes = uiIndexCount * 2;
    // The buffer is sized by capacity, not count, which leaves room for later growth: 30 indices
    // with capacity 100 copy 60 bytes into a buffer of at least 200.
    const std::uint32_t uiNeededBytes = uiIndexCapacity * 2;

    IDirect3DIndexBuffer9* pkBuffer = nullptr;
    // A buffer made here; a reused one stays the caller's.
    d3d9::ComRef<IDirect3DIndexBuffer9> spMade;
    if (IsReusable(pkOldIB, uiNeededBytes, uiUsage, ePool)) {
        pkBuffer = pkOldIB;
    } else {
        spMade = NewIndexBuffer(uiNeededBytes, uiUsage, ePool);
        if (!spMade) {
            OutputDebugStringA(kPackCreateFailed);
            return nullptr;
        }
        pkBuffer = spMade;
        // The size is set only for a new buffer; on reuse the caller's value stays.
        uiIBSize = uiNeededBytes;
    }

    // A lock size of 0 means the whole buffer to Direct3D, so an empty copy skips the lock
    // altogether.
    if (uiCopyBytes != 0) {
        void* pvData = nullptr;
        if (FAILED(pkBuffer->Lock(0, uiCopyBytes, &pvData, 0)) || !pvData) {
            OutputDebugStringA(kLockFailed);
            return nullptr;
        }
        std::memcpy(pvData, pusIndexData, uiCopyBytes);
        pkBuffer->Unlock();
    }
    // A buffer made here goes to the caller with its reference.
    spMade.Detach();
    return pkBuffer;
}

IDirect3DIndexBuffer9*
NiDX9IndexBufferManager::ResizeTempPointConnectivity(std::uint32_t uiPointCount, bool bRefill,
                                                     DWORD uiUsage, D3DPOOL ePool) {
    if (!m_spD3DDevice || uiPointCount == 0 || uiPointCount > kMaxPoints) {
        return nullptr;
    }
    // Six indices of two bytes each per point.
    const std::uint32_t uiBytes = uiPointCount * 12;

    bool bReused = false;
    IDirect3DIndexBuffer9* pkBuffer =
        ReuseOrReplace(m_spTempPointIB, uiBytes, uiUsage, ePool, bReused);
    if (!pkBuffer) {
        OutputDebugStringA(kPointCreateFailed);
        m_uiTempPointIBSize = 0;
        return nullptr;
    }
    // The indices depend only on the point's number, so a buffer filled for 100 points begins with
    // exactly what 40 points need and can be returned unwritten.
    if (bReused && !bRefill) {
        return pkBuffer;
    }

    void* pvData = nullptr;
    if (FAILED(pkBuffer->Lock(0, uiBytes, &pvData, 0)) || !pvData) {
        OutputDebugStringA(kLockFailed);
        pkBuffer->Unlock();
        // The buffer is dropped so that a later call without bRefill cannot reuse one that was
        // never filled.
        m_spTempPointIB.Reset();
        m_uiTempPointIBSize = 0;
        return nullptr;
    }
    // Each point takes four vertices, drawn as triangles 0-1-2 and 0-2-3 from its base. Point 1
    // has base 4 and writes 4, 5, 6, 4, 6, 7 at entries 6 to 11.
    for (std::uint32_t uiPoint = 0; uiPoint < uiPointCount; uiPoint++) {
        const std::uint32_t uiBase = uiPoint * 4;
        const std::uint32_t uiAt = uiPoint * 6;
        WriteIndex(pvData, uiAt, uiBase);
        WriteIndex(pvData, uiAt + 1, uiBase + 1);
        WriteIndex(pvData, uiAt + 2, uiBase + 2);
        WriteIndex(pvData, uiAt + 3, uiBase);
        WriteIndex(pvData, uiAt + 4, uiBase + 2);
        WriteIndex(pvData, uiAt + 5, uiBase + 3);
    }
    pkBuffer->Unlock();
    m_uiTempPointIBSize = uiBytes;
    return pkBuffer;
}

IDirect3DIndexBuffer9*
NiDX9IndexBufferManager::ResizeTempPointConnectivity(std::uint32_t uiVertices,
                                                     std::uint32_t& uiIndexCount) {
    uiIndexCount = 0;
    // Leftover vertices are ignored: 10 vertices make 2 points and 12 indices. Fewer than 4 make
    // no point, and the result is null with a count of 0.
    const std::uint32_t uiPoints = uiVertices / 4;
    IDirect3DIndexBuffer9* pkBuffer =
        ResizeTempPointConnectivity(uiPoints, false, D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT);
    if (pkBuffer) {
        uiIndexCount = uiPoints * 6;
    }
    return pkBuffer;
}

// Builds a line list from per-vertex flags: a set flag joins a vertex to the next one, and the
// last vertex's flag joins it back to vertex 0. pucConnections must hold uiVertexCount entries.
// The buffer may be reused but is rewritten on each call, since its contents depend on the flags.
IDirect3DIndexBuffer9* NiDX9IndexBufferManager::ResizeTempLineConnectivity(
    std::uint32_t uiVertexCount, const std::uint8_t* pucConnections, std::uint32_t& uiIndexCount,
    DWORD uiUsage, D3DPOOL ePool) {
    uiIndexCount = 0;
    if (!m_spD3DDevice || uiVertexCount == 0 || !pucConnections ||
        uiVertexCount > kMaxLineVertices) {
        return nullptr;
    }
    // Room for one segment, two 2-byte indices, per vertex, plus 4 bytes to spare. Three vertices
    // ask for 16 bytes and fill at most 12.
    const std::uint32_t uiBytes = uiVertexCount * 4 + 4;

    bool bReused = false;
    IDirect3DIndexBuffer9* pkBuffer =
        ReuseOrReplace(m_spTempLineIB, uiBytes, uiUsage, ePool, bReused);
    if (!pkBuffer) {
        OutputDebugStringA(kLineCreateFailed);
        m_uiTempLineIBSize = 0;
        return nullptr;
    }

    void* pvData = nullptr;
    if (FAILED(pkBuffer->Lock(0, uiBytes, &pvData, 0)) || !pvData) {
        OutputDebugStringA(kLockFailed);
        pkBuffer->Unlock();
        m_spTempLineIB.Reset();
        m_uiTempLineIBSize = 0;
        return nullptr;
    }
    std::uint32_t uiCount = 0;
    // Unflagged vertices leave no gap, as uiCount moves only when a segment is written. Flags 1,
    // 0, 1 on three vertices give 0, 1 here and 2, 0 from the closing step, so uiIndexCount is 4.
    for (std::uint32_t ui = 0; ui + 1 < uiVertexCount; ui++) {
        if (pucConnections[ui]) {
            WriteIndex(pvData, uiCount, ui);
            WriteIndex(pvData, uiCount + 1, ui + 1);
            uiCount += 2;
        }
    }
    if (pucConnections[uiVertexCount - 1]) {
        WriteIndex(pvData, uiCount, uiVertexCount - 1);
        WriteIndex(pvData, uiCount + 1, 0);
        uiCount += 2;
    }
    pkBuffer->Unlock();
    uiIndexCount = uiCount;
    m_uiTempLineIBSize = uiBytes;
    return pkBuffer;
}

IDirect3DIndexBuffer9* NiDX9IndexBufferManager::CreateIndexBuffer(const std::uint16_t* pusIndices,
                                                                  std::uint32_t uiCount) {
    if (uiCount == 0) {
        return nullptr;
    }
    std::uint32_t uiSize = 0;
    // With no old buffer a new one is always made, so the caller owns the result. Managed buffers
    // survive a device reset, unlike those in the default pool.
    return PackBuffer(pusIndices, uiCount, uiCount, nullptr, uiSize, D3DPOOL_MANAGED,
                      D3DUSAGE_WRITEONLY);
}

// Empties only the first record map, while the destructor empties them all. The temporary buffers
// are made again on their next request.
void NiDX9IndexBufferManager::ReleaseAll() {
    EmptyRecordMap(m_akRecordMaps[0]);
    m_spTempPointIB.Reset();
    m_uiTempPointIBSize = 0;
    m_spTempLineIB.Reset();
    m_uiTempLineIBSize = 0;
}

NiDX9IndexBufferManager::RecordMap& NiDX9IndexBufferManager::GetRecordMap(std::uint32_t uiMap) {
    // An index past the end gives the last map, so the reference returned is always to a real map.
    return m_akRecordMaps[uiMap < RECORD_MAP_COUNT ? uiMap : RECORD_MAP_COUNT - 1];
}

// Format, usage and pool must match exactly, but a larger buffer is accepted. A null buffer or a
// failed description counts as not reusable.
bool NiDX9IndexBufferManager::IsReusable(IDirect3DIndexBuffer9* pkBuffer, std::uint32_t uiBytes,
                                         DWORD uiUsage, D3DPOOL ePool) {
    if (!pkBuffer) {
        return false;
    }
    D3DINDEXBUFFER_DESC kDesc{};
    return SUCCEEDED(pkBuffer->GetDesc(&kDesc)) && kDesc.Format == D3DFMT_INDEX16 &&
           kDesc.Type == D3DRTYPE_INDEXBUFFER && kDesc.Usage == uiUsage && kDesc.Pool == ePool &&
           kDesc.Size >= uiBytes;
}

d3d9::ComRef<IDirect3DIndexBuffer9>
NiDX9IndexBufferManager::NewIndexBuffer(std::uint32_t uiBytes, DWORD uiUsage, D3DPOOL ePool) {
    d3d9::ComRef<IDirect3DIndexBuffer9> spBuffer;
    if (FAILED(m_spD3DDevice->CreateIndexBuffer(uiBytes, uiUsage, D3DFMT_INDEX16, ePool,
                                                spBuffer.Out(), nullptr)) ||
        !spBuffer) {
        OutputDebugStringA(kCreateFailed);
        return nullptr;
    }
    return spBuffer;
}

IDirect3DIndexBuffer9*
NiDX9IndexBufferManager::ReuseOrReplace(d3d9::ComRef<IDirect3DIndexBuffer9>& spStored,
                                        std::uint32_t uiBytes, DWORD uiUsage, D3DPOOL ePool,
                                        bool& bReused) {
    bReused = IsReusable(spStored, uiBytes, uiUsage, ePool);
    if (bReused) {
        return spStored;
    }
    // The old buffer is let go before the new one is made, so the two need not exist together. If
    // creation fails, spStored is left null and so is the result.
    spStored.Reset();
    spStored = NewIndexBuffer(uiBytes, uiUsage, ePool);
    return spStored;
}

void NiDX9IndexBufferManager::EmptyRecordMap(RecordMap& kMap) {
    RecordMap::Position kPos = kMap.GetFirstPos();
    while (kPos) {
        std::uint32_t uiKey = 0;
        RecordBlock* pkBlock = nullptr;
        // GetNext moves kPos on before the block is deleted, so the walk does not depend on the
        // deleted block, and skipping a null block cannot loop forever.
        kMap.GetNext(kPos, uiKey, pkBlock);
        if (!pkBlock) {
            continue;
        }
        // The records release their resources as the block goes.
        delete pkBlock;
    }
    // Until this call the map still holds pointers to deleted blocks, so nothing may look records
    // up in between.
    kMap.RemoveAll();
}
