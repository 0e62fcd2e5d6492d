/*
 * Keeps the contents of vertex and index buffers in system memory and copies them to GL only when
 * PrepareGL is called. Locking hands out a pointer into these bytes and notes which part may
 * change; PrepareGL then uploads that part, or everything, to a GL buffer of its own or a slice of
 * a shared one. VertexBuffer and IndexBuffer put the Direct3D interfaces on top of this common
 * storage. Allocate must have succeeded before a buffer is locked.
 */
#include "platform/d3d9/detail/BufferImpl.h"

#include <new>

#include "platform/d3d9/detail/Call.h"
#include "platform/d3d9/detail/DeviceImpl.h"
#include "platform/d3d9/detail/SurfaceImpl.h"
#include "platform/system/LittleEndian.h"

namespace d3d9 {

// Only stores the parameters. Memory is taken later by Allocate, which can report a failure as an
// HRESULT.
BufferStorage::BufferStorage(Device* device, UINT size, DWORD usage, D3DPOOL pool, D3DFORMAT format)
    : m_size(size), m_usage(usage), m_pool(pool), m_format(format), m_owner(device) {}

BufferStorage::~BufferStorage() = default;

// The trailing parentheses fill the bytes with zeros, and nothrow turns a failed allocation into
// false instead of an exception.
bool BufferStorage::AllocateBytes() {
    m_bytes.reset(new (std::nothrow) std::uint8_t[m_size]());
    return m_bytes != nullptr;
}

// All checks come before the first change, so a refused lock leaves the count, the dirty range and
// the caller's pointer as they were.
HRESULT BufferStorage::LockBytes(UINT offset, UINT size, void** data, DWORD flags) {
    if (data == nullptr || offset > m_size || FAILED(CheckLockFlags(m_usage, flags))) {
        return D3DERR_INVALIDCALL;
    }
    // Size 0 means up to the end: in a buffer of 100 bytes, offset 40 gives 60 bytes.
    if (size == 0) {
        size = m_size - offset;
    }
    // Compared by subtraction, which cannot wrap as offset is at most m_size. The sum could: 40 +
    // 0xFFFFFFF0 is 24 in 32 bits and would pass.
    if (size > m_size - offset) {
        return D3DERR_INVALIDCALL;
    }
    *data = m_bytes.get() + offset;
    // Locks are counted, so a buffer may be locked again before it is unlocked.
    ++m_locks;
    // Even a read-only lock hands out the bytes.
    m_indexRange.Known = false;
    // Read-only locks mark nothing dirty and so cause no upload.
    if ((flags & D3DLOCK_READONLY) == 0) {
        if ((flags & D3DLOCK_DISCARD) != 0) {
            m_orphan = true;
        }
        // Equal ends mean that nothing is dirty. Otherwise one range covers all locks: bytes 0 to
        // 16 and then 64 to 80 give 0 to 80, with the gap uploaded too.
        if (m_dirtyBegin == m_dirtyEnd) {
            m_dirtyBegin = offset;
            m_dirtyEnd = offset + size;
        } else {
            m_dirtyBegin = offset < m_dirtyBegin ? offset : m_dirtyBegin;
            m_dirtyEnd = offset + size > m_dirtyEnd ? offset + size : m_dirtyEnd;
        }
    }
    return D3D_OK;
}

// Finds the smallest and largest index among count indices from start on, both counted in indices,
// not bytes. The range must lie within the buffer; it is not checked here. For a count of 0 the
// answer is 0xFFFFFFFF and 0.
void BufferStorage::IndexRange(UINT start, UINT count, UINT indexSize, DWORD& smallest,
                               DWORD& largest) const {
    const KeptIndexRange& kept = m_indexRange;
    // The last result is used again only for exactly the same range and index size; LockBytes
    // drops it, since the indices may then change.
    if (kept.Known && kept.Start == start && kept.Count == count && kept.IndexSize == indexSize) {
        smallest = kept.Smallest;
        largest = kept.Largest;
        return;
    }
    DWORD low = 0xFFFFFFFFu;
    DWORD high = 0;
    // Widened before multiplying, so that the byte offset is not cut to 32 bits where size_t is
    // wider.
    const std::uint8_t* at = m_bytes.get() + std::size_t{start} * indexSize;
    if (indexSize == 2) {
        for (UINT i = 0; i < count; ++i) {
            const DWORD index = LittleEndian::LoadU16(at + std::size_t{i} * 2);
            low = index < low ? index : low;
            high = index > high ? index : high;
        }
    } else {
        for (UINT i = 0; i < count; ++i) {
            const DWORD index = LittleEndian::LoadU32(at + std::size_t{i} * 4);
            low = index < low ? index : low;
            high = index > high ? index : high;
        }
    }
    smallest = low;
    largest = high;
    // While a lock is open the application can still write through its pointer, so the result is
    // not kept.
    if (m_locks == 0) {
        m_indexRange = KeptIndexRange{start, count, indexSize, low, high, true};
    }
}

// Brings the GL copy up to date with the bytes and does nothing if it already is. After an upload,
// target is bound to 0; otherwise the binding is untouched, so the caller has to bind the buffer
// itself.
void BufferStorage::PrepareGL(GLenum target, UINT generation, UINT alignment) {
    if (m_pool == D3DPOOL_SYSTEMMEM || m_bytes == nullptr || m_size == 0) {
        return;
    }
    // Small buffers that are not dynamic share a GL buffer. Dynamic ones keep their own, because a
    // discard replaces the whole storage, which would take the neighbours' data with it.
    if (m_glBuffer == 0 && (m_usage & D3DUSAGE_DYNAMIC) == 0 &&
        m_size <= GLBufferArena::kLargestSlice) {
        m_slice = m_owner->BufferArena().Take(m_size, alignment);
        // Without a slice the code goes on to make a buffer of its own below.
        if (m_slice.Buffer != 0) {
            // This is the shared buffer's name, which must not be deleted through this object;
            // ReleaseGL looks at m_slice first for that reason.
            m_glBuffer = m_slice.Buffer;
            UploadSlice(target, 0, m_size);
            m_glGeneration = generation;
            m_orphan = false;
            m_dirtyBegin = 0;
            m_dirtyEnd = 0;
            return;
        }
    }
    if (m_slice.Buffer != 0) {
        // GL keeps drawing from the shared buffer; the slice is written over in place.
        if (m_orphan || (m_pool == D3DPOOL_MANAGED && m_glGeneration != generation)) {
            UploadSlice(target, 0, m_size);
        } else if (m_dirtyBegin != m_dirtyEnd) {
            // Only the changed bytes, when neither a discard nor a new generation asks for all of
            // them.
            UploadSlice(target, m_dirtyBegin, m_dirtyEnd);
        } else {
            return;
        }
        m_glGeneration = generation;
        m_orphan = false;
        m_dirtyBegin = 0;
        m_dirtyEnd = 0;
        return;
    }
    const auto size = static_cast<GLsizeiptr>(m_size);
    const GLenum usage = (m_usage & D3DUSAGE_DYNAMIC) != 0 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    // The first use and a managed buffer from another generation both upload everything; in the
    // second case the name is kept and only its storage is made anew.
    if (m_glBuffer == 0 || (m_pool == D3DPOOL_MANAGED && m_glGeneration != generation)) {
        if (m_glBuffer == 0) {
            glGenBuffers(1, &m_glBuffer);
        }
        glBindBuffer(target, m_glBuffer);
        glBufferData(target, size, m_bytes.get(), usage);
    } else if (m_orphan) {
        // A discarded buffer: GL gets fresh storage and the draws in flight keep the old one.
        glBindBuffer(target, m_glBuffer);
        glBufferData(target, size, nullptr, usage);
        glBufferData(target, size, m_bytes.get(), usage);
    } else if (m_dirtyBegin != m_dirtyEnd) {
        glBindBuffer(target, m_glBuffer);
        // Writes into the existing storage; the offset is the same on both sides as this buffer
        // starts at 0.
        glBufferSubData(target, static_cast<GLintptr>(m_dirtyBegin),
                        static_cast<GLsizeiptr>(m_dirtyEnd - m_dirtyBegin),
                        m_bytes.get() + m_dirtyBegin);
    } else {
        return;
    }
    glBindBuffer(target, 0);
    m_glGeneration = generation;
    m_orphan = false;
    m_dirtyBegin = 0;
    m_dirtyEnd = 0;
}

// begin and end count from the start of this buffer, and the slice's offset is added on the GL
// side only. With a slice at 256, bytes 16 to 48 go to 272 in GL.
void BufferStorage::UploadSlice(GLenum target, UINT begin, UINT end) const {
    glBindBuffer(target, m_slice.Buffer);
    glBufferSubData(target, static_cast<GLintptr>(m_slice.Offset + begin),
                    static_cast<GLsizeiptr>(end - begin), m_bytes.get() + begin);
    glBindBuffer(target, 0);
}

// May be called twice, as the slice and the name are cleared. A later PrepareGL then starts afresh
// with a full upload.
void BufferStorage::ReleaseGL(Device* device) {
    if (m_slice.Buffer != 0) {
        // The shared buffer stays, and with it what GL is bound to.
        device->BufferArena().Return(m_slice);
        m_slice = GLBufferArena::Slice{};
    } else if (m_glBuffer != 0 && device->MakeGLCurrent()) {
        glDeleteBuffers(1, &m_glBuffer);
        // GL let go of the buffer's bindings; a new buffer may take its name.
        device->ForgetGLBindings();
    }
    m_glBuffer = 0;
}

// Fails without an open lock, so the count cannot fall below 0. Nothing is uploaded here; that
// waits for PrepareGL.
HRESULT BufferStorage::UnlockBytes() {
    if (m_locks == 0) {
        return D3DERR_INVALIDCALL;
    }
    --m_locks;
    return D3D_OK;
}

namespace {

// Takes the buffer's video memory for the pools that live there.
HRESULT ReserveFor(Device* device, D3DPOOL pool, UINT size, std::uint64_t& reserved) {
    // Writes reserved only on success, so the destructor gives back just what was taken.
    // System-memory buffers leave it unchanged.
    if (pool == D3DPOOL_DEFAULT || pool == D3DPOOL_MANAGED) {
        if (!device->ReserveVideoMemory(size)) {
            return D3DERR_OUTOFVIDEOMEMORY;
        }
        reserved = size;
    }
    return D3D_OK;
}

} // namespace

// The count of default-pool resources goes up here, even if Allocate fails later, and the
// destructor takes it down again.
VertexBuffer::VertexBuffer(Device* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool)
    : DeviceChild(device), BufferStorage(device, length, usage, pool, D3DFMT_VERTEXDATA),
      m_fvf(fvf) {
    if (pool == D3DPOOL_DEFAULT) {
        m_device->CountDefaultPool(+1);
    }
}

// GL is released here and not in the base class, because this needs the device held by
// DeviceChild.
VertexBuffer::~VertexBuffer() {
    ReleaseGL(m_device);
    if (m_pool == D3DPOOL_DEFAULT) {
        m_device->CountDefaultPool(-1);
    }
    if (m_videoBytes != 0) {
        m_device->ReturnVideoMemory(m_videoBytes);
    }
}

// If the bytes cannot be had after the video memory was reserved, m_videoBytes keeps the amount
// and the destructor returns it.
HRESULT VertexBuffer::Allocate() {
    const HRESULT hr = ReserveFor(m_device, m_pool, m_size, m_videoBytes);
    if (FAILED(hr)) {
        return hr;
    }
    return AllocateBytes() ? D3D_OK : E_OUTOFMEMORY;
}

HRESULT VertexBuffer::QueryInterface(REFIID riid, void** ppvObject) {
    return Call("IDirect3DVertexBuffer9::QueryInterface", &riid, ppvObject).Run([&] {
        return AnswerQuery<IDirect3DVertexBuffer9>(
            this, riid, ppvObject, {IID_IDirect3DResource9, IID_IDirect3DVertexBuffer9});
    });
}

HRESULT VertexBuffer::GetDevice(IDirect3DDevice9** ppDevice) {
    return Call("IDirect3DVertexBuffer9::GetDevice", ppDevice).Run([&] {
        return HandOutDevice(ppDevice);
    });
}

// Priorities count for managed buffers only; for other pools the value is dropped and the answer
// is 0.
DWORD VertexBuffer::SetPriority(DWORD PriorityNew) {
    return Call("IDirect3DVertexBuffer9::SetPriority", PriorityNew).Infallible([&]() -> DWORD {
        if (m_pool != D3DPOOL_MANAGED) {
            return 0;
        }
        const DWORD old = m_priority;
        m_priority = PriorityNew;
        return old;
    });
}

DWORD VertexBuffer::GetPriority() {
    return Call("IDirect3DVertexBuffer9::GetPriority").Infallible([&]() -> DWORD {
        return m_pool == D3DPOOL_MANAGED ? m_priority : 0;
    });
}

// Has no effect beyond the call itself; the upload is left to PrepareGL.
void VertexBuffer::PreLoad() {
    return Call("IDirect3DVertexBuffer9::PreLoad").Infallible([] {});
}

D3DRESOURCETYPE VertexBuffer::GetType() {
    return Call("IDirect3DVertexBuffer9::GetType").Infallible([&]() -> D3DRESOURCETYPE {
        return D3DRTYPE_VERTEXBUFFER;
    });
}

HRESULT VertexBuffer::Lock(UINT OffsetToLock, UINT SizeToLock, void** ppbData, DWORD Flags) {
    return Call("IDirect3DVertexBuffer9::Lock", OffsetToLock, SizeToLock, ppbData, Flags).Run([&] {
        return LockBytes(OffsetToLock, SizeToLock, ppbData, Flags);
    });
}

HRESULT VertexBuffer::Unlock() {
    return Call("IDirect3DVertexBuffer9::Unlock").Run([&] { return UnlockBytes(); });
}

HRESULT VertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* pDesc) {
    return Call("IDirect3DVertexBuffer9::GetDesc", pDesc).Run([&] {
        // Filled by position, so the order must follow the fields of D3DVERTEXBUFFER_DESC.
        return CopyOut<D3DVERTEXBUFFER_DESC>(
            {D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, m_usage, m_pool, m_size, m_fvf}, pDesc);
    });
}

// Passes its own format to the storage, which tells 16-bit from 32-bit indices; vertex buffers use
// a fixed one.
IndexBuffer::IndexBuffer(Device* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : DeviceChild(device), BufferStorage(device, length, usage, pool, format) {
    if (pool == D3DPOOL_DEFAULT) {
        m_device->CountDefaultPool(+1);
    }
}

// Undoes the constructor and Allocate in the same way as the vertex buffer does.
IndexBuffer::~IndexBuffer() {
    ReleaseGL(m_device);
    if (m_pool == D3DPOOL_DEFAULT) {
        m_device->CountDefaultPool(-1);
    }
    if (m_videoBytes != 0) {
        m_device->ReturnVideoMemory(m_videoBytes);
    }
}

// Reserves video memory first, so a full budget is reported before any system memory is taken.
HRESULT IndexBuffer::Allocate() {
    const HRESULT hr = ReserveFor(m_device, m_pool, m_size, m_videoBytes);
    if (FAILED(hr)) {
        return hr;
    }
    return AllocateBytes() ? D3D_OK : E_OUTOFMEMORY;
}

HRESULT IndexBuffer::QueryInterface(REFIID riid, void** ppvObject) {
    return Call("IDirect3DIndexBuffer9::QueryInterface", &riid, ppvObject).Run([&] {
        return AnswerQuery<IDirect3DIndexBuffer9>(
            this, riid, ppvObject, {IID_IDirect3DResource9, IID_IDirect3DIndexBuffer9});
    });
}

HRESULT IndexBuffer::GetDevice(IDirect3DDevice9** ppDevice) {
    return Call("IDirect3DIndexBuffer9::GetDevice", ppDevice).Run([&] {
        return HandOutDevice(ppDevice);
    });
}

DWORD IndexBuffer::SetPriority(DWORD PriorityNew) {
    return Call("IDirect3DIndexBuffer9::SetPriority", PriorityNew).Infallible([&]() -> DWORD {
        if (m_pool != D3DPOOL_MANAGED) {
            return 0;
        }
        const DWORD old = m_priority;
        m_priority = PriorityNew;
        return old;
    });
}

DWORD IndexBuffer::GetPriority() {
    return Call("IDirect3DIndexBuffer9::GetPriority").Infallible([&]() -> DWORD {
        return m_pool == D3DPOOL_MANAGED ? m_priority : 0;
    });
}

void IndexBuffer::PreLoad() {
    return Call("IDirect3DIndexBuffer9::PreLoad").Infallible([] {});
}

D3DRESOURCETYPE IndexBuffer::GetType() {
    return Call("IDirect3DIndexBuffer9::GetType").Infallible([&]() -> D3DRESOURCETYPE {
        return D3DRTYPE_INDEXBUFFER;
    });
}

HRESULT IndexBuffer::Lock(UINT OffsetToLock, UINT SizeToLock, void** ppbData, DWORD Flags) {
    return Call("IDirect3DIndexBuffer9::Lock", OffsetToLock, SizeToLock, ppbData, Flags).Run([&] {
        return LockBytes(OffsetToLock, SizeToLock, ppbData, Flags);
    });
}

HRESULT IndexBuffer::Unlock() {
    return Call("IDirect3DIndexBuffer9::Unlock").Run([&] { return UnlockBytes(); });
}

HRESULT IndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* pDesc) {
    return Call("IDirect3DIndexBuffer9::GetDesc", pDesc).Run([&] {
        // Reports the index format given at creation; unlike the vertex description there is no
        // FVF at the end.
        return CopyOut<D3DINDEXBUFFER_DESC>(
            {m_format, D3DRTYPE_INDEXBUFFER, m_usage, m_pool, m_size}, pDesc);
    });
}

// Crosses from the COM interface to the storage base of the same object, which a static cast
// cannot do. Gives null for a null pointer or an object that is not a buffer.
BufferStorage* AsBufferStorage(IUnknown* buffer) {
    return dynamic_cast<BufferStorage*>(buffer);
}

} // namespace d3d9
