#pragma once

// The renderer's keeper of 16-bit index buffers: it packs a geometry's index list into a buffer
// (reusing the previous one when it still fits) and keeps two shared temporary buffers for what
// Direct3D 9 cannot draw directly: point sprites drawn as quads of two triangles, and line sets
// whose vertices carry a connect-to-next flag. The renderer makes one with its device, empties
// it before every device reset and destroys it with itself.

#include <cstdint>

#include "engine/core/object/NiHashMap.h"
#include "engine/core/object/NiRefObject.h"
#include "platform/d3d9/ComRef.h"
#include "platform/d3d9/D3D9.h"

class NiDX9IndexBufferManager : public NiRefObject {
public:
    // The number of record maps and the records of one block.
    static constexpr std::uint32_t RECORD_MAP_COUNT = 3;
    static constexpr std::uint32_t RECORDS_PER_BLOCK = 5;

    // A record: two Direct3D resources, released when the manager frees the record.
    struct Record {
        d3d9::ComRef<IDirect3DResource9> m_aspResources[2];
    };

    // The value of a record map: five records. The map owns its blocks.
    struct RecordBlock {
        Record m_akRecords[RECORDS_PER_BLOCK];
    };

    using RecordMap = NiHashMap<std::uint32_t, RecordBlock*>;

    // NiDX9IndexBufferManager
    //   A manager for the device (one reference held; null is allowed and makes every request
    //   fail), with three empty record maps and no temporary buffer.
    explicit NiDX9IndexBufferManager(IDirect3DDevice9* pkDevice);

    // ~NiDX9IndexBufferManager
    //   Empties the three record maps, unbinds the device's indices (when any are bound),
    //   releases both temporary buffers and the device.
    ~NiDX9IndexBufferManager() override;

    NiDX9IndexBufferManager(const NiDX9IndexBufferManager&) = delete;
    NiDX9IndexBufferManager& operator=(const NiDX9IndexBufferManager&) = delete;

    // PackBuffer
    //   A buffer of uiIndexCapacity indices holding the first uiIndexCount of pusIndexData:
    //   pkOldIB when it is a 16-bit index buffer of this usage and pool with room, else a new
    //   one (pkOldIB stays the caller's), whose size in bytes goes to uiIBSize. Null without a
    //   device or data, for more indices than the capacity or a capacity past 32-bit sizes, or
    //   when the buffer cannot be made or locked (a buffer made here is then released).
    IDirect3DIndexBuffer9* PackBuffer(const std::uint16_t* pusIndexData, std::uint32_t uiIndexCount,
                                      std::uint32_t uiIndexCapacity, IDirect3DIndexBuffer9* pkOldIB,
                                      std::uint32_t& uiIBSize, D3DPOOL ePool, DWORD uiUsage);

    // ResizeTempPointConnectivity
    //   The temporary point buffer with the triangles (4p, 4p+1, 4p+2) and (4p, 4p+2, 4p+3) for
    //   each of uiPointCount points. A stored buffer that fits is kept, and returned as it is when
    //   bRefill is false. Null without a device, for 0 points or more than 16-bit indices reach
    //   (16384), or when the buffer cannot be made or locked (none is stored then).
    IDirect3DIndexBuffer9* ResizeTempPointConnectivity(std::uint32_t uiPointCount, bool bRefill,
                                                       DWORD uiUsage, D3DPOOL ePool);

    // ResizeTempPointConnectivity
    //   The renderer's particle form: the temporary point buffer (write-only, default pool) for
    //   every whole group of four of uiVertices vertices, refilled only when it is made;
    //   uiIndexCount becomes 6 per group. Null (count 0) for fewer than four vertices, more than
    //   16-bit indices reach, or when the buffer cannot be made.
    IDirect3DIndexBuffer9* ResizeTempPointConnectivity(std::uint32_t uiVertices,
                                                       std::uint32_t& uiIndexCount);

    // ResizeTempLineConnectivity
    //   The temporary line buffer holding the pair (i, i + 1) for each vertex i below the last
    //   whose flag is set, then (last, 0) when the last flag is set; pucConnections holds one
    //   flag byte per vertex. uiIndexCount becomes the indices written (0 on failure). Null
    //   without a device, flags or vertices, for more than 65536 vertices, or when the buffer
    //   cannot be made or locked (none is stored then).
    IDirect3DIndexBuffer9* ResizeTempLineConnectivity(std::uint32_t uiVertexCount,
                                                      const std::uint8_t* pucConnections,
                                                      std::uint32_t& uiIndexCount,
                                                      DWORD uiUsage = D3DUSAGE_WRITEONLY,
                                                      D3DPOOL ePool = D3DPOOL_DEFAULT);

    // CreateIndexBuffer
    //   A new managed, write-only 16-bit buffer holding the uiCount indices (the caller owns it);
    //   null for no indices, no device, or when the buffer cannot be made or locked.
    IDirect3DIndexBuffer9* CreateIndexBuffer(const std::uint16_t* pusIndices,
                                             std::uint32_t uiCount);

    // ReleaseAll
    //   Lets go of what must not survive a device reset: the first record map's records (both
    //   resources released) and blocks, and both temporary buffers. The other maps stay.
    void ReleaseAll();

    // DestroyDefaultBuffers
    //   The renderer's step before a device reset: ReleaseAll.
    void DestroyDefaultBuffers() { ReleaseAll(); }

    // GetRecordMap
    //   Record map 0, 1 or 2 (a larger number gives the last); whoever fills it hands the
    //   blocks (made with new) and their resources over to the manager.
    RecordMap& GetRecordMap(std::uint32_t uiMap);

    // GetTempPointBuffer, GetTempPointSize, GetTempLineBuffer, GetTempLineSize
    //   The stored temporary buffers (null when none) and the bytes last filled in them.
    IDirect3DIndexBuffer9* GetTempPointBuffer() const { return m_spTempPointIB; }
    std::uint32_t GetTempPointSize() const { return m_uiTempPointIBSize; }
    IDirect3DIndexBuffer9* GetTempLineBuffer() const { return m_spTempLineIB; }
    std::uint32_t GetTempLineSize() const { return m_uiTempLineIBSize; }

private:
    // IsReusable
    //   True when pkBuffer is a 16-bit index buffer of this usage and pool with at least
    //   uiBytes bytes.
    static bool IsReusable(IDirect3DIndexBuffer9* pkBuffer, std::uint32_t uiBytes, DWORD uiUsage,
                           D3DPOOL ePool);

    // NewIndexBuffer
    //   A new 16-bit index buffer of uiBytes bytes, or null (with the failure text).
    d3d9::ComRef<IDirect3DIndexBuffer9> NewIndexBuffer(std::uint32_t uiBytes, DWORD uiUsage,
                                                       D3DPOOL ePool);

    // ReuseOrReplace
    //   Keeps spStored when it fits, else releases it and makes a new buffer; null (spStored
    //   emptied) when none can be made. bReused tells whether the stored one was kept.
    IDirect3DIndexBuffer9* ReuseOrReplace(d3d9::ComRef<IDirect3DIndexBuffer9>& spStored,
                                          std::uint32_t uiBytes, DWORD uiUsage, D3DPOOL ePool,
                                          bool& bReused);

    // EmptyRecordMap
    //   Releases both resources of every record, frees every block and empties the map.
    static void EmptyRecordMap(RecordMap& kMap);

    d3d9::ComRef<IDirect3DDevice9> m_spD3DDevice;
    d3d9::ComRef<IDirect3DIndexBuffer9> m_spTempPointIB;
    std::uint32_t m_uiTempPointIBSize = 0;
    d3d9::ComRef<IDirect3DIndexBuffer9> m_spTempLineIB;
    std::uint32_t m_uiTempLineIBSize = 0;
    RecordMap m_akRecordMaps[RECORD_MAP_COUNT];
};
