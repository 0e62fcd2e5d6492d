#pragma once

// The renderer's single owner of vertex-buffer locking: every lock goes through it, writes go
// to a system-memory scratch buffer and reach the Direct3D buffer in one copy at unlock, and a
// critical section is held from lock to unlock. It also packs geometry into the fixed-function
// vertex formats used when no shader declaration applies (untransformed, hardware-skinned and
// screen-space vertices), keeps the frame counter that skinning and packing compare their
// frame stamps with, and keeps three pools of spare chips, one per Direct3D pool.

#include <cstdint>
#include <memory>

#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/math/NiColor.h"
#include "engine/core/math/NiPoint2.h"
#include "engine/core/object/NiCriticalSection.h"
#include "engine/core/object/NiHashMap.h"
#include "engine/renderer/dx9/NiDX9VBChip.h"
#include "platform/d3d9/ComRef.h"
#include "platform/d3d9/D3D9.h"

class NiDX9GeometryBufferData;
class NiGeometryData;
class NiSkinInstance;

class NiDX9VertexBufferManager {
public:
    // Dirty components of the packers (all set: 0xFFF).
    static constexpr std::uint32_t DIRTY_POSITIONS = 0x001;
    static constexpr std::uint32_t DIRTY_NORMALS = 0x002;
    static constexpr std::uint32_t DIRTY_COLORS = 0x004;
    static constexpr std::uint32_t DIRTY_TEXTURES = 0x008;
    static constexpr std::uint32_t DIRTY_ALL = 0xFFF;

    // The pools, one per Direct3D pool: D3DPOOL_DEFAULT, D3DPOOL_MANAGED, D3DPOOL_SYSTEMMEM.
    static constexpr std::uint32_t NUM_POOLS = 3;
    // The chips one pool entry holds at most.
    static constexpr std::uint32_t MAX_ENTRY_CHIPS = 5;
    // The texture sets a fixed-function vertex holds at most.
    static constexpr std::uint32_t MAX_TEXTURE_SETS = 8;
    // The length of the weight diagnostic, its terminator included.
    static constexpr std::uint32_t DIAGNOSTIC_LENGTH = 256;

    // A fixed-function vertex layout: the vertex code, the stride, the byte offsets of the
    // normal, colour and first texture set (0 when absent) and the texture sets.
    struct FVFLayout {
        std::uint32_t m_uiFVF = 0;
        std::uint32_t m_uiStride = 0;
        std::uint32_t m_uiNormalOffset = 0;
        std::uint32_t m_uiColorOffset = 0;
        std::uint32_t m_uiTextureOffset = 0;
        std::uint32_t m_uiTextureSets = 0;
    };

    // NiDX9VertexBufferManager
    //   A manager for the device (one reference held): frame counter 0, no scratch buffer,
    //   empty pools.
    explicit NiDX9VertexBufferManager(IDirect3DDevice9* pkDevice);

    // ~NiDX9VertexBufferManager
    //   Releases every pool, frees the scratch buffer and releases the device.
    ~NiDX9VertexBufferManager();

    NiDX9VertexBufferManager(const NiDX9VertexBufferManager&) = delete;
    NiDX9VertexBufferManager& operator=(const NiDX9VertexBufferManager&) = delete;

    // Lock
    //   Locks uiSize bytes from uiOffset of the buffer (size 0: to its end) with the flags and
    //   returns the scratch buffer to write them in; without D3DLOCK_DISCARD or
    //   D3DLOCK_NOOVERWRITE it holds the buffer's current bytes. Null, with nothing held, for
    //   no buffer, a failed Direct3D lock, or while another lock is held (the one scratch
    //   buffer belongs to it).
    void* Lock(IDirect3DVertexBuffer9* pkVB, std::uint32_t uiOffset, std::uint32_t uiSize,
               std::uint32_t uiFlags);

    // Unlock
    //   Copies the scratch buffer to the locked range and unlocks the buffer; true when the
    //   unlock succeeds, false for a buffer that is not the one locked.
    bool Unlock(IDirect3DVertexBuffer9* pkVB);

    // IsLocked
    //   Whether a lock is held.
    bool IsLocked() const { return m_pkLockedVB != nullptr; }

    // CreateStreamBuffer
    //   The owner group releases the stream's chip and makes a new one, which goes into the
    //   buffer data; false without a group, for a stream past the count or when no chip comes.
    bool CreateStreamBuffer(NiDX9GeometryBufferData* pkBuffData, std::uint32_t uiStream);

    // CalculateFVF
    //   The layout of pkData's untransformed vertices (XYZB3 with a partition that has bones):
    //   position, normal and colour when the data has them, and its texture sets capped by the
    //   shared texture-stage count (one set for data without any, none with no stages). False
    //   for null data.
    static bool CalculateFVF(const NiGeometryData* pkData,
                             const NiSkinPartition::Partition* pkPartition, FVFLayout& kLayout);

    // PackUntransformedVB
    //   Packs the dirty components of pkData's active vertices (positions deformed by the
    //   skin instance when one is given) into the chip, reused when it fits, else a new chip
    //   of stream 0 with everything packed; into pvLockedDest instead when given. The chip
    //   written; the given chip for no vertices; null without buffer data, when no chip comes
    //   or a lock or unlock fails.
    NiDX9VBChip* PackUntransformedVB(NiGeometryData* pkData, NiSkinInstance* pkSkin,
                                     std::uint32_t uiDirty, NiDX9VBChip* pkChip,
                                     void* pvLockedDest);

    // PackSkinnedVB
    //   Packs one partition's vertices, fetched through its vertex map, with their blend
    //   weights, as PackUntransformedVB. Null also when the partition does not fit the data
    //   (a map entry past its vertices, weights missing, more than 4 weights per vertex).
    NiDX9VBChip* PackSkinnedVB(NiGeometryData* pkData, NiSkinInstance* pkSkin,
                               NiSkinPartition::Partition* pkPartition, std::uint32_t uiDirty,
                               NiDX9VBChip* pkChip, void* pvLockedDest);

    // PackTransformedVB
    //   Packs screen-space vertices: points (x, y, 0, 1) (bit 0), colours (bit 2) and texture
    //   coordinates (bit 1), the latter two when given. The given chip for no vertices or no
    //   points; otherwise as PackUntransformedVB.
    NiDX9VBChip* PackTransformedVB(NiDX9GeometryBufferData* pkBuffData, std::uint32_t uiVertices,
                                   const NiPoint2* pkPoints, const NiColorRGBA* pkColors,
                                   const NiPoint2* pkTexCoords, std::uint32_t uiDirty,
                                   NiDX9VBChip* pkChip, void* pvLockedDest);

    // SetAVX2Allowed
    //   Whether the packers may take their AVX2 forms where the processor has AVX2 (allowed
    //   at start); the bytes written are the same either way, so tests turn them off to check
    //   the other forms on a machine that has it.
    static void SetAVX2Allowed(bool bAllowed);

    // AdvanceFrame / GetFrameID
    //   The frame counter; the renderer's end of frame advances it by 1.
    void AdvanceFrame() { m_uiFrameID++; }
    std::uint32_t GetFrameID() const { return m_uiFrameID; }

    // AddPoolBuffer
    //   Keeps a spare chip (the buffer's reference is taken over) in the pool of its Direct3D
    //   pool under the key; false (nothing taken) for no buffer, a pool past the three or an
    //   entry that holds MAX_ENTRY_CHIPS already.
    bool AddPoolBuffer(std::uint32_t uiPool, std::uint32_t uiKey, IDirect3DVertexBuffer9* pkVB,
                       std::uint32_t uiOffset, std::uint32_t uiSize, std::uint32_t uiLockFlags);

    // ReleasePool
    //   Releases every chip's buffer of every entry of the pool and frees the entries; the
    //   renderer releases D3DPOOL_DEFAULT's before a device reset. Nothing for a pool past
    //   the three.
    void ReleasePool(std::uint32_t uiPool);

    // GetPoolEntryCount
    //   The entries of a pool; 0 past the three.
    std::uint32_t GetPoolEntryCount(std::uint32_t uiPool) const;

    // GetWeightDiagnostic
    //   The last weight diagnostic the skinned packer made (empty when none); it reaches no
    //   output.
    const char* GetWeightDiagnostic() const { return m_acWeightDiagnostic; }

    // GetCriticalSection
    //   The lock held from Lock to Unlock.
    const NiCriticalSection& GetCriticalSection() const { return m_kCriticalSection; }

    IDirect3DDevice9* GetDevice() const { return m_spD3DDevice; }

private:
    struct PoolEntry {
        NiDX9VBChip m_akChips[MAX_ENTRY_CHIPS];
        std::uint32_t m_uiCount = 0;
    };

    // PrepareDestination
    //   Where a packer writes: pvLockedDest when given; else the chip (reused when it is fit
    //   for the layout and count, otherwise a new chip of stream 0, with every component
    //   dirty) locked through Lock (bLocked set). Null when no chip comes or the lock fails.
    std::uint8_t* PrepareDestination(NiDX9GeometryBufferData* pkBuffData,
                                     const NiGeometryData* pkData, std::uint32_t uiFVF,
                                     bool bCheckFVF, std::uint64_t uiBytes, NiDX9VBChip*& pkChip,
                                     void* pvLockedDest, std::uint32_t& uiDirty, bool& bLocked);

    // IsReusable
    //   The reuse rule: a chip with a buffer of vertex data (of that FVF when bCheckFVF) that
    //   holds uiBytes, for data that is not volatile.
    static bool IsReusable(const NiDX9VBChip* pkChip, const NiGeometryData* pkData,
                           std::uint32_t uiFVF, bool bCheckFVF, std::uint64_t uiBytes);

    d3d9::ComRef<IDirect3DDevice9> m_spD3DDevice;
    // Hash maps of 37 buckets from a key to an entry.
    NiHashMap<std::uint32_t, PoolEntry*> m_akPools[NUM_POOLS];
    std::uint32_t m_uiFrameID = 0;
    std::unique_ptr<std::uint8_t[]> m_pucScratch;
    std::uint32_t m_uiScratchSize = 0;
    IDirect3DVertexBuffer9* m_pkLockedVB = nullptr;
    void* m_pvLocked = nullptr;
    std::uint32_t m_uiLockedSize = 0;
    NiCriticalSection m_kCriticalSection;
    char m_acWeightDiagnostic[DIAGNOSTIC_LENGTH] = {};
};
