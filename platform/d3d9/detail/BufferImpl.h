#pragma once

// The layer's vertex and index buffers: a block of bytes with nesting locks. Buffers outside
// the system-memory pool reach a GL buffer at their first use after a change: the locked ranges
// since the last upload go up (a DISCARD lock gives GL a fresh buffer, a NOOVERWRITE lock only
// its range); managed buffers upload whole again after a reset or an eviction. Small buffers
// that are not dynamic live in a slice of the device's shared GL buffers (GLBufferArena).

#include <cstdint>
#include <memory>

#include <epoxy/gl.h>

#include "platform/d3d9/detail/DeviceChild.h"
#include "platform/d3d9/detail/GLBufferArena.h"

namespace d3d9 {

// What both buffer kinds share.
class BufferStorage {
public:
    BufferStorage(const BufferStorage&) = delete;
    BufferStorage& operator=(const BufferStorage&) = delete;

    // Bytes, Size, Usage, Pool, Format, LockCount
    //   The buffer's memory and what it was made with, and how many locks are open.
    const std::uint8_t* Bytes() const { return m_bytes.get(); }
    UINT Size() const { return m_size; }
    DWORD Usage() const { return m_usage; }
    D3DPOOL Pool() const { return m_pool; }
    D3DFORMAT Format() const { return m_format; }
    UINT LockCount() const { return m_locks; }

    // PrepareGL
    //   Makes the GL buffer (bound to target) hold the bytes, uploading what changed; nothing
    //   for the system-memory pool. The device's context must be current; generation is the
    //   device's GLGeneration. A buffer that takes a slice at its first use places it at a
    //   multiple of alignment (a vertex stride lets draws reach it through the base vertex).
    void PrepareGL(GLenum target, UINT generation, UINT alignment = 16);

    // GLBuffer, GLOffset, DirtyBegin, DirtyEnd
    //   The GL buffer name (0 before the first use) and the byte of it where the buffer's
    //   bytes start (0 but for a slice), and the byte range waiting for upload (empty when
    //   begin == end).
    GLuint GLBuffer() const { return m_glBuffer; }
    std::uintptr_t GLOffset() const { return m_slice.Offset; }
    UINT DirtyBegin() const { return m_dirtyBegin; }
    UINT DirtyEnd() const { return m_dirtyEnd; }

    // IndexRange
    //   The smallest and largest of count indices of indexSize bytes (2 or 4) from index
    //   start, which the caller has checked lie in the buffer. The answer for the same indices
    //   is kept until the next lock, so the draws of an unchanged buffer do not read its
    //   indices again; while a lock is open nothing is kept.
    void IndexRange(UINT start, UINT count, UINT indexSize, DWORD& smallest, DWORD& largest) const;

protected:
    // BufferStorage, ~BufferStorage
    //   A buffer of that description and device without its bytes until AllocateBytes.
    BufferStorage(Device* device, UINT size, DWORD usage, D3DPOOL pool, D3DFORMAT format);
    ~BufferStorage();

    // AllocateBytes
    //   The zeroed bytes; false when memory runs out.
    bool AllocateBytes();

    // LockBytes, UnlockBytes
    //   The locking rules of both kinds.
    HRESULT LockBytes(UINT offset, UINT size, void** data, DWORD flags);
    HRESULT UnlockBytes();

    // ReleaseGL
    //   Deletes the GL buffer, with the device's context made current, or gives its slice back.
    void ReleaseGL(Device* device);

    // UploadSlice
    //   The bytes from begin to end into the slice, bound to target.
    void UploadSlice(GLenum target, UINT begin, UINT end) const;

    UINT m_size;
    DWORD m_usage;
    D3DPOOL m_pool;
    D3DFORMAT m_format;
    UINT m_locks = 0;
    DWORD m_priority = 0;
    std::uint64_t m_videoBytes = 0;
    std::unique_ptr<std::uint8_t[]> m_bytes;
    Device* m_owner;
    GLuint m_glBuffer = 0;
    GLBufferArena::Slice m_slice; // the part of a shared GL buffer held, if any
    UINT m_glGeneration = 0;
    UINT m_dirtyBegin = 0;
    UINT m_dirtyEnd = 0;
    bool m_orphan = false; // a DISCARD lock since the last upload

    // The last IndexRange answer and what it was asked for; forgotten at every lock.
    struct KeptIndexRange {
        UINT Start = 0;
        UINT Count = 0;
        UINT IndexSize = 0;
        DWORD Smallest = 0;
        DWORD Largest = 0;
        bool Known = false;
    };
    mutable KeptIndexRange m_indexRange;
};

class VertexBuffer final : public RefCounted<IDirect3DVertexBuffer9>,
                           public DeviceChild,
                           public BufferStorage {
public:
    // VertexBuffer
    //   A buffer of that length, usage, vertex code and pool, without memory until Allocate.
    VertexBuffer(Device* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);
    ~VertexBuffer() override;

    // Allocate
    //   The memory (video memory first for default-pool and managed buffers);
    //   D3DERR_OUTOFVIDEOMEMORY or E_OUTOFMEMORY when it is not there.
    HRESULT Allocate();

    // IUnknown, IDirect3DResource9 and IDirect3DVertexBuffer9, as the interfaces describe them.
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    HRESULT GetDevice(IDirect3DDevice9** ppDevice) override;
    DWORD SetPriority(DWORD PriorityNew) override;
    DWORD GetPriority() override;
    void PreLoad() override;
    D3DRESOURCETYPE GetType() override;
    HRESULT Lock(UINT OffsetToLock, UINT SizeToLock, void** ppbData, DWORD Flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* pDesc) override;

private:
    DWORD m_fvf;
};

class IndexBuffer final : public RefCounted<IDirect3DIndexBuffer9>,
                          public DeviceChild,
                          public BufferStorage {
public:
    // IndexBuffer
    //   A buffer of that length, usage, index format and pool, without memory until Allocate.
    IndexBuffer(Device* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool);
    ~IndexBuffer() override;

    // Allocate
    //   As for vertex buffers.
    HRESULT Allocate();

    // IUnknown, IDirect3DResource9 and IDirect3DIndexBuffer9, as the interfaces describe them.
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    HRESULT GetDevice(IDirect3DDevice9** ppDevice) override;
    DWORD SetPriority(DWORD PriorityNew) override;
    DWORD GetPriority() override;
    void PreLoad() override;
    D3DRESOURCETYPE GetType() override;
    HRESULT Lock(UINT OffsetToLock, UINT SizeToLock, void** ppbData, DWORD Flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* pDesc) override;
};

// AsBufferStorage
//   The bytes behind a buffer of this layer; null for null or another implementation.
BufferStorage* AsBufferStorage(IUnknown* buffer);

} // namespace d3d9
