/*
 * Keeps the pixels of one surface or one volume level in system memory and, for a surface that has
 * a GL image, tracks which of the two copies is newer. The public COM methods log and dispatch
 * through Call, and the work sits in Lock, Unlock and the sync helpers. A surface lock first reads
 * back GL's pixels if they are newer; an unlock that may have written marks memory as newer, and
 * SyncGL later uploads it. Volumes have no GL side here and only raise a dirty mark. Levels and
 * volumes take their lifetime from their container, while other surfaces count their own
 * references.
 */
#include "platform/d3d9/detail/SurfaceImpl.h"

#include <utility>

#include "platform/d3d9/LayerSettings.h"
#include "platform/d3d9/detail/Call.h"
#include "platform/d3d9/detail/DeviceImpl.h"
#include "platform/d3d9/detail/FormatInfo.h"
#include "platform/system/KeptBlocks.h"

namespace d3d9 {

// DISCARD and NOOVERWRITE are accepted only on resources created with D3DUSAGE_DYNAMIC: usage 0
// with D3DLOCK_DISCARD gives D3DERR_INVALIDCALL, usage 0 with D3DLOCK_READONLY passes. Other flag
// bits are not looked at. Both surface and volume locks go through this check.
HRESULT CheckLockFlags(DWORD usage, DWORD flags) {
    if ((flags & (D3DLOCK_DISCARD | D3DLOCK_NOOVERWRITE)) != 0 && (usage & D3DUSAGE_DYNAMIC) == 0) {
        return D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}

namespace {

// The blocks of freed surfaces, kept for the next ones.
using SurfaceBlocks = KeptBlocks<sizeof(Surface), 16>;

SurfaceBlocks& KeptSurfaceBlocks() {
    // Never freed: surfaces held by statics are released while statics are destroyed.
    static SurfaceBlocks* blocks = new SurfaceBlocks;
    return *blocks;
}

} // namespace

void* Surface::operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return KeptSurfaceBlocks().Take(size);
}

void Surface::operator delete(void* block, std::size_t size) noexcept {
    KeptSurfaceBlocks().Give(block, size);
}

// The language calls this form only when a constructor throws inside new (std::nothrow). It
// receives no size, so it names the size of Surface itself.
void Surface::operator delete(void* block, const std::nothrow_t&) noexcept {
    KeptSurfaceBlocks().Give(block, sizeof(Surface));
}

// The container pointer is stored without taking a reference, so the container has to outlive the
// surface or call LetGo first.
Surface::Surface(Device* device, SurfaceKind kind, IUnknown* container, const D3DSURFACE_DESC& desc,
                 bool lockable)
    : DeviceChild(device), m_kind(kind), m_container(container), m_desc(desc), m_lockable(lockable),
      m_owned(kind == SurfaceKind::Owned) {
    if (kind == SurfaceKind::Owned) {
        m_refs = 0; // the owner holds it without a count
    }
    // Only stand-alone surfaces count here as default-pool resources. The flag records that the
    // count was taken, so the destructor gives back exactly what this added.
    if (kind == SurfaceKind::StandAlone && desc.Pool == D3DPOOL_DEFAULT) {
        m_device->CountDefaultPool(+1);
        m_countedDefault = true;
    }
}

Surface::~Surface() {
    if (m_dc != nullptr) {
        DeleteSurfaceDC(m_dc);
    }
    // Releasing GL objects needs the device's context current, so that comes first.
    if (m_image.IsValid()) {
        m_device->MakeGLCurrent();
        m_image.Release();
    }
    if (m_countedDefault) {
        m_device->CountDefaultPool(-1);
    }
    // Nonzero only when Allocate's reservation succeeded, so a surface whose later pixel
    // allocation failed still returns its bytes here.
    if (m_videoBytes != 0) {
        m_device->ReturnVideoMemory(m_videoBytes);
    }
}

// Call once after construction, before any lock: Lock refuses a surface whose memory has no data.
// On failure the object remains valid to destroy, and its destructor undoes the reservation.
HRESULT Surface::Allocate() {
    if (m_kind == SurfaceKind::StandAlone &&
        (m_desc.Pool == D3DPOOL_DEFAULT || m_desc.Pool == D3DPOOL_MANAGED)) {
        // The widening comes before the multiplication. A 16384 by 16384 surface of 16-byte texels
        // has 262144 bytes a row, and times 16384 rows that is 2^32, which a 32-bit product would
        // wrap to 0.
        const std::uint64_t bytes =
            static_cast<std::uint64_t>(RowBytes(m_desc.Format, m_desc.Width)) *
            RowCount(m_desc.Format, m_desc.Height);
        if (!m_device->ReserveVideoMemory(bytes)) {
            return D3DERR_OUTOFVIDEOMEMORY;
        }
        m_videoBytes = bytes;
    }
    const HRESULT hr =
        m_memory.Allocate(m_desc.Format, m_desc.Width, m_desc.Height, 1, PitchPadding());
    if (FAILED(hr)) {
        return E_OUTOFMEMORY;
    }
    // Stand-alone targets and depth buffers and the back buffers draw in GL; texture levels
    // get their GL side from the texture.
    if (m_kind != SurfaceKind::Level && m_desc.Pool == D3DPOOL_DEFAULT &&
        (m_desc.Usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) != 0 &&
        m_device->MakeGLCurrent() && m_image.CreateOwn(m_desc)) {
        // New memory is zeros; so is the new image, without the upload.
        m_image.Clear();
        m_newer = Newer::Neither;
    }
    return D3D_OK;
}

// Brings the memory copy up to date before it is read or partly overwritten. If the context cannot
// be made current the mark stays at GL, so the stale memory is returned now and the next call
// tries the read-back again.
PixelMemory& Surface::SyncedMemory() {
    if (m_newer == Newer::GL && m_image.IsValid() && m_device->MakeGLCurrent()) {
        m_image.ReadBack(m_memory);
        m_newer = Newer::Neither;
    }
    return m_memory;
}

void Surface::SyncGL() {
    // Every write to the GL side brings it up to date first.
    BeforeGLWrite(false);
    if (m_newer != Newer::Memory || !m_image.IsValid() || !m_device->MakeGLCurrent()) {
        return;
    }
    // An image without a texture name has nothing to upload into, so the memory contents do not
    // reach it. The palette is the one current at upload time, not at the time the pixels were
    // written.
    if (m_image.Texture() != 0) {
        const D3DFORMAT format = m_desc.Format;
        const bool palettised = format == D3DFMT_P8 || format == D3DFMT_A8P8;
        m_image.Upload(m_memory, palettised ? m_device->CurrentPalette() : nullptr);
    } else {
        m_image.Clear(); // a multisampled image cannot be loaded; it starts cleared
    }
    m_newer = Newer::Neither;
}

// Declares memory the newer copy, which makes any unread GL contents obsolete. Code that changes
// only part of the pixels must therefore call SyncedMemory beforehand, as Lock does. Without an
// image there is no second copy to track.
void Surface::MemoryWritten() {
    if (m_image.IsValid()) {
        m_newer = Newer::Memory;
    }
}

void Surface::GLWritten() {
    if (m_image.IsValid()) {
        m_newer = Newer::GL;
    }
}

// Exchanges pixels, image and the newer mark together, since the mark is only true of the pair it
// was set for. Descriptions, reference counts, lock state and reserved bytes stay where they are,
// so both surfaces need matching descriptions. BeforeGLWrite runs on both before anything moves.
void Surface::SwapContents(Surface& other) {
    BeforeGLWrite(false);
    other.BeforeGLWrite(false);
    std::swap(m_memory, other.m_memory);
    m_image.Swap(other.m_image);
    std::swap(m_newer, other.m_newer);
}

HRESULT Surface::QueryInterface(REFIID riid, void** ppvObject) {
    return Call("IDirect3DSurface9::QueryInterface", &riid, ppvObject).Run([&] {
        return AnswerQuery<IDirect3DSurface9>(this, riid, ppvObject,
                                              {IID_IDirect3DResource9, IID_IDirect3DSurface9});
    });
}

// A level has no count of its own: a reference to it is a reference to its container, so holding a
// level keeps the whole container alive.
ULONG Surface::AddRef() {
    if (m_kind == SurfaceKind::Level) {
        return m_container->AddRef();
    }
    return RefCounted::AddRef();
}

ULONG Surface::Release() {
    if (m_kind == SurfaceKind::Level) {
        return m_container->Release();
    }
    return RefCounted::Release();
}

// An owned surface survives a count of zero, because its owner still points at it and may hand it
// out again. It is deleted in LetGo, or here once LetGo has cleared the mark.
void Surface::OnLastRelease() {
    if (!m_owned) {
        delete this;
    }
}

// The owner's counterpart to creating an Owned surface; the owner must not use the pointer
// afterwards. With a count of 0 the surface is deleted at once. With a count of 1 it lives on, and
// that holder's Release reaches OnLastRelease, which now deletes it.
void Surface::LetGo() {
    m_owned = false;
    m_container = nullptr; // the owner goes; GetContainer answers the device from now on
    if (m_refs == 0) {
        delete this;
    }
}

HRESULT Surface::GetDevice(IDirect3DDevice9** ppDevice) {
    return Call("IDirect3DSurface9::GetDevice", ppDevice).Run([&] {
        return HandOutDevice(ppDevice);
    });
}

DWORD Surface::SetPriority(DWORD PriorityNew) {
    return Call("IDirect3DSurface9::SetPriority", PriorityNew).Infallible([&]() -> DWORD {
        return 0; // only managed resources have priorities, and surfaces are never managed
    });
}

DWORD Surface::GetPriority() {
    return Call("IDirect3DSurface9::GetPriority").Infallible([&]() -> DWORD { return 0; });
}

void Surface::PreLoad() {
    return Call("IDirect3DSurface9::PreLoad").Infallible([] {});
}

D3DRESOURCETYPE Surface::GetType() {
    return Call("IDirect3DSurface9::GetType").Infallible([&]() -> D3DRESOURCETYPE {
        return D3DRTYPE_SURFACE;
    });
}

HRESULT Surface::GetContainer(REFIID riid, void** ppContainer) {
    return Call("IDirect3DSurface9::GetContainer", &riid, ppContainer).Run([&] {
        if (ppContainer == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        IUnknown* container = m_container;
        if (container == nullptr) {
            container = static_cast<IDirect3DDevice9*>(m_device);
        }
        // The container decides whether it supports riid, and its result is returned unchanged.
        return container->QueryInterface(riid, ppContainer);
    });
}

HRESULT Surface::GetDesc(D3DSURFACE_DESC* pDesc) {
    return Call("IDirect3DSurface9::GetDesc", pDesc).Run([&] { return CopyOut(m_desc, pDesc); });
}

HRESULT Surface::LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) {
    return Call("IDirect3DSurface9::LockRect", pLockedRect, pRect, Flags).Run([&] {
        return Lock(pLockedRect, pRect, Flags);
    });
}

HRESULT Surface::UnlockRect() {
    return Call("IDirect3DSurface9::UnlockRect").Run([&] { return Unlock(); });
}

// Holds a whole-surface lock for as long as the device context exists, so LockRect fails in the
// meantime and GetDC fails on a surface already locked. Flags of 0 make it a writing lock, so
// ReleaseDC marks the memory as newer.
HRESULT Surface::GetDC(HDC* phdc) {
    return Call("IDirect3DSurface9::GetDC", phdc).Run([&]() -> HRESULT {
        if (phdc == nullptr || m_dc != nullptr ||
            (m_desc.Format != D3DFMT_R8G8B8 && m_desc.Format != D3DFMT_X8R8G8B8 &&
             m_desc.Format != D3DFMT_A8R8G8B8)) {
            return D3DERR_INVALIDCALL;
        }
        D3DLOCKED_RECT locked{};
        if (FAILED(Lock(&locked, nullptr, 0))) {
            return D3DERR_INVALIDCALL;
        }
        const int bytes = m_desc.Format == D3DFMT_R8G8B8 ? 3 : 4;
        HDC dc = CreateSurfaceDC(locked.pBits, static_cast<int>(m_desc.Width),
                                 static_cast<int>(m_desc.Height), locked.Pitch, bytes);
        if (dc == nullptr) {
            Unlock();
            return D3DERR_INVALIDCALL;
        }
        // Set only after success: Unlock refuses while m_dc is set, so the failure path above
        // could not otherwise give the lock back.
        m_dc = dc;
        *phdc = dc;
        return D3D_OK;
    });
}

HRESULT Surface::ReleaseDC(HDC hdc) {
    return Call("IDirect3DSurface9::ReleaseDC", hdc).Run([&]() -> HRESULT {
        if (m_dc == nullptr || hdc != m_dc) {
            return D3DERR_INVALIDCALL;
        }
        DeleteSurfaceDC(m_dc);
        // Must be cleared before Unlock, which would return D3DERR_INVALIDCALL and leave the
        // surface locked.
        m_dc = nullptr;
        return Unlock();
    });
}

// One lock at a time for the whole surface, even for rectangles that do not overlap. A refused
// call leaves the lock state and the output structure untouched.
HRESULT Surface::Lock(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) {
    if (pLockedRect == nullptr || !m_lockable || m_locked ||
        FAILED(CheckLockFlags(m_desc.Usage, Flags)) || m_memory.Data() == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    RECT area = {0, 0, static_cast<LONG>(m_desc.Width), static_cast<LONG>(m_desc.Height)};
    if (pRect != nullptr) {
        area = *pRect;
        // Right and bottom are exclusive: on a width of 64, right may be 64 but not 65, and left
        // equal to right is refused as empty. Negative values are rejected before the casts to
        // UINT below, which would turn them into huge offsets.
        if (area.left < 0 || area.top < 0 || area.left >= area.right || area.top >= area.bottom ||
            area.right > static_cast<LONG>(m_desc.Width) ||
            area.bottom > static_cast<LONG>(m_desc.Height)) {
            return D3DERR_INVALIDCALL;
        }
    }
    const auto left = static_cast<UINT>(area.left);
    const auto top = static_cast<UINT>(area.top);
    if (!m_memory.IsBlockAligned(left, top, static_cast<UINT>(area.right),
                                 static_cast<UINT>(area.bottom))) {
        return D3DERR_INVALIDCALL;
    }
    // Runs after every check, so a refused lock costs no read-back, and whatever the flags,
    // DISCARD included.
    SyncedMemory();
    pLockedRect->pBits = m_memory.Address(left, top);
    pLockedRect->Pitch = static_cast<INT>(m_memory.RowPitch());
    m_locked = true;
    // Kept for Unlock, which takes no flags but must know whether the lock was read-only.
    m_lockFlags = Flags;
    return D3D_OK;
}

HRESULT Surface::Unlock() {
    // The lock under a device context is given back by ReleaseDC alone.
    if (!m_locked || m_dc != nullptr) {
        return D3DERR_INVALIDCALL;
    }
    m_locked = false;
    if ((m_lockFlags & D3DLOCK_READONLY) == 0) {
        // Has to precede SyncGL, which uploads only when memory is marked newer.
        MemoryWritten();
        // A target's writes go back now; a texture level's wait for the texture's next use.
        if (m_image.IsValid() && m_image.IsRenderable() &&
            (m_desc.Usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) != 0) {
            SyncGL();
        }
    }
    return D3D_OK;
}

Volume::Volume(Device* device, IUnknown* container, const D3DVOLUME_DESC& desc, bool lockable)
    : DeviceChild(device), m_container(container), m_desc(desc), m_lockable(lockable) {}

Volume::~Volume() = default;

HRESULT Volume::Allocate() {
    const HRESULT hr =
        m_memory.Allocate(m_desc.Format, m_desc.Width, m_desc.Height, m_desc.Depth, PitchPadding());
    return FAILED(hr) ? E_OUTOFMEMORY : D3D_OK;
}

HRESULT Volume::QueryInterface(REFIID riid, void** ppvObject) {
    return Call("IDirect3DVolume9::QueryInterface", &riid, ppvObject).Run([&] {
        return AnswerQuery<IDirect3DVolume9>(this, riid, ppvObject, {IID_IDirect3DVolume9});
    });
}

// Forwards to the container, as a level surface does, so the container pointer must stay valid for
// the volume's whole life.
ULONG Volume::AddRef() {
    return m_container->AddRef();
}

ULONG Volume::Release() {
    return m_container->Release();
}

HRESULT Volume::GetDevice(IDirect3DDevice9** ppDevice) {
    return Call("IDirect3DVolume9::GetDevice", ppDevice).Run([&] {
        return HandOutDevice(ppDevice);
    });
}

HRESULT Volume::GetContainer(REFIID riid, void** ppContainer) {
    return Call("IDirect3DVolume9::GetContainer", &riid, ppContainer).Run([&] {
        if (ppContainer == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        return m_container->QueryInterface(riid, ppContainer);
    });
}

HRESULT Volume::GetDesc(D3DVOLUME_DESC* pDesc) {
    return Call("IDirect3DVolume9::GetDesc", pDesc).Run([&] { return CopyOut(m_desc, pDesc); });
}

HRESULT Volume::LockBox(D3DLOCKED_BOX* pLockedVolume, const D3DBOX* pBox, DWORD Flags) {
    return Call("IDirect3DVolume9::LockBox", pLockedVolume, pBox, Flags).Run([&] {
        return Lock(pLockedVolume, pBox, Flags);
    });
}

HRESULT Volume::UnlockBox() {
    return Call("IDirect3DVolume9::UnlockBox").Run([&] { return Unlock(); });
}

HRESULT Volume::Lock(D3DLOCKED_BOX* pLockedVolume, const D3DBOX* pBox, DWORD Flags) {
    if (pLockedVolume == nullptr || !m_lockable || m_locked ||
        FAILED(CheckLockFlags(m_desc.Usage, Flags)) || m_memory.Data() == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    D3DBOX box = {0, 0, m_desc.Width, m_desc.Height, 0, m_desc.Depth};
    if (pBox != nullptr) {
        box = *pBox;
        // D3DBOX fields are unsigned, so no test for negatives is needed. Ends are exclusive: with
        // a depth of 4, Front 3 and Back 4 is the last slice, and Back 5 is refused.
        if (box.Left >= box.Right || box.Top >= box.Bottom || box.Front >= box.Back ||
            box.Right > m_desc.Width || box.Bottom > m_desc.Height || box.Back > m_desc.Depth) {
            return D3DERR_INVALIDCALL;
        }
    }
    if (!m_memory.IsBlockAligned(box.Left, box.Top, box.Right, box.Bottom)) {
        return D3DERR_INVALIDCALL;
    }
    pLockedVolume->pBits = m_memory.Address(box.Left, box.Top, box.Front);
    pLockedVolume->RowPitch = static_cast<INT>(m_memory.RowPitch());
    pLockedVolume->SlicePitch = static_cast<INT>(m_memory.SlicePitch());
    m_locked = true;
    // Marked at lock time rather than at unlock, and for the volume as a whole, whatever box was
    // asked for. A read-only lock leaves an earlier mark in place.
    if ((Flags & D3DLOCK_READONLY) == 0) {
        m_dirty = true;
    }
    return D3D_OK;
}

HRESULT Volume::Unlock() {
    if (!m_locked) {
        return D3DERR_INVALIDCALL;
    }
    m_locked = false;
    return D3D_OK;
}

} // namespace d3d9
