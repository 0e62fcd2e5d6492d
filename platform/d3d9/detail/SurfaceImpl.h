#pragma once

// The layer's surfaces and volumes. A surface is one of three kinds:
// - a level (or cube face) of a texture, whose reference count is the texture's;
// - a stand-alone surface (render target, depth buffer, off-screen surface) that frees itself;
// - an owned surface (a swap chain's back buffer, the automatic depth buffer) that its owner
//   keeps until the owner lets go of it; its count is its users' alone.
// A volume is always a level of a volume texture.

#include <cstddef>
#include <new>

#include "platform/d3d9/detail/DeviceChild.h"
#include "platform/d3d9/detail/GLImage.h"
#include "platform/d3d9/detail/PixelMemory.h"

namespace d3d9 {

enum class SurfaceKind { Level, StandAlone, Owned };

class Surface;

// Told once, before the GL side of a surface it watches is next written: a swap chain whose
// front image still is a back buffer's GL side takes the frame away first.
class SurfaceWriteWatcher {
public:
    // BeforeSurfaceWrite
    //   The surface's GL side is about to change; whole says that the write covers every
    //   pixel, so that its present pixels need not be kept on the surface.
    virtual void BeforeSurfaceWrite(Surface& surface, bool whole) = 0;

protected:
    ~SurfaceWriteWatcher() = default;
};

class Surface final : public RefCounted<IDirect3DSurface9>, public DeviceChild {
public:
    // Surface
    //   A surface of the description without memory yet; container is the texture of a level,
    //   the swap chain of a back buffer, else null. lockable says whether LockRect may be used.
    Surface(Device* device, SurfaceKind kind, IUnknown* container, const D3DSURFACE_DESC& desc,
            bool lockable);
    ~Surface() override;

    // operator new, operator delete
    //   Surfaces come and go with every texture and every screenshot: the blocks of freed
    //   ones are kept (a few) and handed to the next surfaces.
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* block, std::size_t size) noexcept;
    static void operator delete(void* block, const std::nothrow_t&) noexcept;

    // Allocate
    //   The surface's memory, rows padded as the layer is set; E_OUTOFMEMORY when it cannot be
    //   had.
    HRESULT Allocate();

    // IUnknown, IDirect3DResource9 and IDirect3DSurface9, as the interfaces describe them.
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetDevice(IDirect3DDevice9** ppDevice) override;
    DWORD SetPriority(DWORD PriorityNew) override;
    DWORD GetPriority() override;
    void PreLoad() override;
    D3DRESOURCETYPE GetType() override;
    HRESULT GetContainer(REFIID riid, void** ppContainer) override;
    HRESULT GetDesc(D3DSURFACE_DESC* pDesc) override;
    HRESULT LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) override;
    HRESULT UnlockRect() override;
    HRESULT GetDC(HDC* phdc) override;
    HRESULT ReleaseDC(HDC hdc) override;

    // Lock, Unlock
    //   LockRect and UnlockRect without the call log, for the containers.
    HRESULT Lock(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags);
    HRESULT Unlock();

    // Desc, Memory, IsLocked, Kind, UserRefs
    //   The description, the pixels, whether a lock is open, the kind, and the users' count.
    const D3DSURFACE_DESC& Desc() const { return m_desc; }
    PixelMemory& Memory() { return m_memory; }
    bool IsLocked() const { return m_locked; }
    SurfaceKind Kind() const { return m_kind; }
    ULONG UserRefs() const { return m_refs; }

    // HasGL, Image
    //   Whether the surface has a GL side (render targets, depth buffers, back buffers and the
    //   levels of textures outside the system-memory pool), and that side.
    bool HasGL() const { return m_image.IsValid(); }
    GLImage& Image() { return m_image; }

    // SyncedMemory
    //   The memory, with the GL side's newer pixels read back first.
    PixelMemory& SyncedMemory();

    // SyncGL
    //   Brings the GL side up to the memory when the memory is newer (a multisampled image,
    //   which cannot be loaded, is cleared). P8 and A8P8 expand through the device's current
    //   palette.
    void SyncGL();

    // MemoryWritten, GLWritten
    //   The memory, or the GL side, now holds the surface's newest pixels.
    void MemoryWritten();
    void GLWritten();

    // IsMemoryNewer
    //   True while the GL side waits for an upload.
    bool IsMemoryNewer() const { return m_newer == Newer::Memory; }

    // SwapContents
    //   Trades pixels (memory and GL side) with another surface of the same description.
    void SwapContents(Surface& other);

    // WatchWrites
    //   Tells the watcher (null for none) once, before the GL side is next written.
    void WatchWrites(SurfaceWriteWatcher* watcher) { m_writeWatcher = watcher; }

    // BeforeGLWrite
    //   Called before the GL side changes, whole when every pixel is written: the watcher, if
    //   any, is told and forgotten.
    void BeforeGLWrite(bool whole) {
        if (m_writeWatcher != nullptr) {
            SurfaceWriteWatcher* watcher = m_writeWatcher;
            m_writeWatcher = nullptr;
            watcher->BeforeSurfaceWrite(*this, whole);
        }
    }

    // LetGo
    //   The owner of an owned surface is done with it: it is freed now when nobody else holds
    //   it, else at its users' last Release, and its container is forgotten.
    void LetGo();

    // Containing
    //   The container as an unknown (null for stand-alone and owned depth surfaces).
    IUnknown* Containing() const { return m_container; }

private:
    // OnLastRelease
    //   Frees the surface, unless its owner still keeps it.
    void OnLastRelease() override;

    // Which side holds the newest pixels.
    enum class Newer : std::uint8_t { Neither, Memory, GL };

    SurfaceKind m_kind;
    IUnknown* m_container;
    D3DSURFACE_DESC m_desc;
    bool m_lockable;
    bool m_locked = false;
    DWORD m_lockFlags = 0;
    HDC m_dc = nullptr; // the device context out on the locked memory, null when none is
    bool m_owned;
    bool m_countedDefault = false;
    std::uint64_t m_videoBytes = 0;
    PixelMemory m_memory;
    GLImage m_image;
    Newer m_newer = Newer::Neither;
    SurfaceWriteWatcher* m_writeWatcher = nullptr;
};

class Volume final : public IDirect3DVolume9, public DeviceChild {
public:
    // Volume
    //   A level of the volume texture container, without memory yet.
    Volume(Device* device, IUnknown* container, const D3DVOLUME_DESC& desc, bool lockable);
    ~Volume() override;

    // Allocate
    //   The volume's memory; E_OUTOFMEMORY when it cannot be had.
    HRESULT Allocate();

    // IUnknown and IDirect3DVolume9; the count is the container's.
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetDevice(IDirect3DDevice9** ppDevice) override;
    HRESULT GetContainer(REFIID riid, void** ppContainer) override;
    HRESULT GetDesc(D3DVOLUME_DESC* pDesc) override;
    HRESULT LockBox(D3DLOCKED_BOX* pLockedVolume, const D3DBOX* pBox, DWORD Flags) override;
    HRESULT UnlockBox() override;

    // Lock, Unlock
    //   LockBox and UnlockBox without the call log.
    HRESULT Lock(D3DLOCKED_BOX* pLockedVolume, const D3DBOX* pBox, DWORD Flags);
    HRESULT Unlock();

    // Desc, Memory
    //   The description and the voxels.
    const D3DVOLUME_DESC& Desc() const { return m_desc; }
    PixelMemory& Memory() { return m_memory; }

    // IsDirty, SetDirty
    //   Whether the voxels changed since the volume texture's last upload.
    bool IsDirty() const { return m_dirty; }
    void SetDirty(bool dirty) { m_dirty = dirty; }

private:
    IUnknown* m_container;
    D3DVOLUME_DESC m_desc;
    bool m_lockable;
    bool m_locked = false;
    bool m_dirty = true;
    PixelMemory m_memory;
};

// CheckLockFlags
//   INVALIDCALL for the discard flag on a resource without dynamic usage, else D3D_OK.
HRESULT CheckLockFlags(DWORD usage, DWORD flags);

} // namespace d3d9
