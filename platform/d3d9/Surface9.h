#pragma once

// Surfaces (2D images: texture levels, cube faces, back buffers, render targets, depth buffers,
// off-screen surfaces) and volumes (the levels of volume textures). Their memory is real and
// in their format; a lock hands out a pointer into it.

#include "platform/d3d9/D3D9Structures.h"
#include "platform/d3d9/Resource9.h"
#include "platform/gdi/WinGdi.h"

class IDirect3DSurface9 : public IDirect3DResource9 {
public:
    // GetContainer
    //   What holds the surface (the texture of a level, the swap chain of a back buffer, the
    //   device of a stand-alone surface), asked for by riid; E_NOINTERFACE when it is not that.
    virtual HRESULT GetContainer(REFIID riid, void** ppContainer) = 0;

    // GetDesc
    //   Format, type, usage, pool, multisampling and size; INVALIDCALL for a null out.
    virtual HRESULT GetDesc(D3DSURFACE_DESC* pDesc) = 0;

    // LockRect, UnlockRect
    //   Lock the whole surface or a rectangle of it (aligned to 4 x 4 blocks in a compressed
    //   format) and hand out its first byte and the row pitch. INVALIDCALL when the surface is
    //   not lockable (a default-pool texture without D3DUSAGE_DYNAMIC, a render target made
    //   unlockable, a depth buffer of an unlockable format), already locked, locked with
    //   D3DLOCK_DISCARD without dynamic usage, or the rectangle leaves it; UnlockRect answers
    //   INVALIDCALL when it is not locked.
    virtual HRESULT LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) = 0;
    virtual HRESULT UnlockRect() = 0;

    // GetDC, ReleaseDC
    //   A GDI device context drawing straight into the surface's memory (D3DFMT_R8G8B8,
    //   D3DFMT_X8R8G8B8 and D3DFMT_A8R8G8B8 surfaces; GDI leaves the fourth byte as on a
    //   32-bit DIB): the whole
    //   surface stays locked until ReleaseDC gives the context back. GetDC answers INVALIDCALL
    //   for a null out, another format, a surface that cannot be locked or is locked, or a
    //   context already out; LockRect and UnlockRect fail while it is out. ReleaseDC answers
    //   INVALIDCALL for any handle but the one handed out.
    virtual HRESULT GetDC(HDC* phdc) = 0;
    virtual HRESULT ReleaseDC(HDC hdc) = 0;
};

class IDirect3DVolume9 : public IUnknown {
public:
    // GetDevice, GetContainer, GetDesc
    //   As for surfaces; a volume's container is its volume texture.
    virtual HRESULT GetDevice(IDirect3DDevice9** ppDevice) = 0;
    virtual HRESULT GetContainer(REFIID riid, void** ppContainer) = 0;
    virtual HRESULT GetDesc(D3DVOLUME_DESC* pDesc) = 0;

    // LockBox, UnlockBox
    //   As LockRect and UnlockRect, for a box of slices; the lock gives row and slice pitch.
    virtual HRESULT LockBox(D3DLOCKED_BOX* pLockedVolume, const D3DBOX* pBox, DWORD Flags) = 0;
    virtual HRESULT UnlockBox() = 0;
};
