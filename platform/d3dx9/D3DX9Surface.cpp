/*
 * Copies a rectangle of one Direct3D 9 surface into a rectangle of another, converting format,
 * scaling and colour-keying on the way. The exported function hands its arguments to LoadSurface,
 * which checks them, widens both rectangles to block corners for locking, and remembers where the
 * wanted pixels lie inside the widened ones. It then tries three routes in order: both surfaces
 * locked at once, the source copied out before the destination is locked, and last a system-memory
 * surface sent on with UpdateSurface. LoadRegion does the pixel work on each route, so the routes
 * differ only in where the memory comes from.
 */
#include "platform/d3dx9/D3DX9Surface.h"

#include <cstring>
#include <vector>

#include "platform/d3d9/Device9.h"
#include "platform/d3d9/detail/ExtensionServices.h"
#include "platform/d3dx9/detail/D3DX9ColorImage.h"
#include "platform/d3dx9/detail/D3DX9Held.h"
#include "platform/d3dx9/detail/D3DX9RegionLoader.h"

namespace {

using d3dx9::Held;
using d3dx9::PixelRegion;
using d3dx9::RegionPart;

// The rectangle asked for (null: the whole surface); false when it is empty or leaves it.
bool ResolveRect(const RECT* rect, const D3DSURFACE_DESC& desc, RECT& out) {
    if (rect == nullptr) {
        out = {0, 0, static_cast<LONG>(desc.Width), static_cast<LONG>(desc.Height)};
        return true;
    }
    // The sign and order tests come before the casts: once left is at least 0 and right is
    // greater, right is positive and cannot wrap as a UINT. Right and bottom are exclusive, so on
    // a surface 256 wide a right of 256 passes and 257 fails.
    if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
        static_cast<UINT>(rect->right) > desc.Width ||
        static_cast<UINT>(rect->bottom) > desc.Height) {
        return false;
    }
    out = *rect;
    return true;
}

// The smallest rectangle holding rect that starts on block corners and ends on block corners
// or the surface's edges, as locks of block formats need.
RECT AlignToBlocks(const RECT& rect, const D3DSURFACE_DESC& desc) {
    d3d9::FormatLayout layout{};
    // A format with no known layout keeps its rectangle unchanged.
    if (!d3d9::GetFormatLayout(desc.Format, layout)) {
        return rect;
    }
    const auto bw = static_cast<LONG>(layout.BlockWidth);
    const auto bh = static_cast<LONG>(layout.BlockHeight);
    // Left and top round down, right and bottom round up. With 4x4 blocks {5, 2, 10, 7} becomes
    // {4, 0, 12, 8}. The division rounds down only for coordinates that are not negative, which
    // ResolveRect has checked.
    RECT aligned = {rect.left / bw * bw, rect.top / bh * bh, (rect.right + bw - 1) / bw * bw,
                    (rect.bottom + bh - 1) / bh * bh};
    // The last block may hang over the edge: on a surface 10 wide a right of 10 rounds up to 12
    // and is cut back to 10, since a lock may not leave the surface.
    aligned.right = aligned.right > static_cast<LONG>(desc.Width) ? static_cast<LONG>(desc.Width)
                                                                  : aligned.right;
    aligned.bottom = aligned.bottom > static_cast<LONG>(desc.Height)
                         ? static_cast<LONG>(desc.Height)
                         : aligned.bottom;
    return aligned;
}

// Needs right to be at least left, as after ResolveRect; otherwise the cast would give a huge
// width.
UINT Width(const RECT& rect) {
    return static_cast<UINT>(rect.right - rect.left);
}

UINT Height(const RECT& rect) {
    return static_cast<UINT>(rect.bottom - rect.top);
}

// The pixels of a locked rectangle as a region.
PixelRegion LockedRegion(D3DFORMAT format, const RECT& rect, const D3DLOCKED_RECT& locked) {
    const auto pitch = static_cast<UINT>(locked.Pitch);
    // Pitch steps between stored rows, which in a block format are rows of blocks, so the slice
    // size uses RowCount and not the height in pixels.
    return {format,
            Width(rect),
            Height(rect),
            1,
            static_cast<std::uint8_t*>(locked.pBits),
            pitch,
            pitch * d3d9::RowCount(format, Height(rect))};
}

// The source rectangle's bytes, copied out so that the source is unlocked again before the
// destination (which may be the same surface) is locked.
class SourceCopy {
public:
    // Rect must already be aligned to blocks, because it is locked as it stands and copied in
    // whole stored rows. The region points into m_bytes, so it can be used only while this object
    // lives.
    HRESULT Take(IDirect3DSurface9* surface, const D3DSURFACE_DESC& desc, const RECT& rect) {
        D3DLOCKED_RECT locked{};
        // Follows whichever surface holds the lock, so that the one UnlockRect at the end reaches
        // the right one.
        IDirect3DSurface9* readable = surface;
        Held<IDirect3DSurface9> readBack;
        HRESULT hr = surface->LockRect(&locked, &rect, D3DLOCK_READONLY);
        if (FAILED(hr)) {
            // A render target is read back into system memory.
            if ((desc.Usage & D3DUSAGE_RENDERTARGET) == 0 || desc.Pool != D3DPOOL_DEFAULT) {
                return hr;
            }
            Held<IDirect3DDevice9> device;
            hr = surface->GetDevice(device.Out());
            if (SUCCEEDED(hr)) {
                // GetRenderTargetData copies a whole target into a surface of the same size and
                // format, so the read-back is not cut to rect. The same rect then names the same
                // pixels in it.
                hr =
                    device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format,
                                                        D3DPOOL_SYSTEMMEM, readBack.Out(), nullptr);
            }
            if (SUCCEEDED(hr)) {
                hr = device->GetRenderTargetData(surface, readBack.Get());
            }
            if (SUCCEEDED(hr)) {
                readable = readBack.Get();
                hr = readable->LockRect(&locked, &rect, D3DLOCK_READONLY);
            }
            if (FAILED(hr)) {
                return hr;
            }
        }
        const UINT rowBytes = d3d9::RowBytes(desc.Format, Width(rect));
        const UINT rows = d3d9::RowCount(desc.Format, Height(rect));
        m_bytes.resize(std::size_t{rowBytes} * rows);
        // Copied row by row because the locked pitch may be wider than the row's bytes. The copy
        // is packed: 100x50 pixels of 4 bytes give rows of 400 bytes and 20000 in all.
        for (UINT row = 0; row < rows; ++row) {
            std::memcpy(m_bytes.data() + std::size_t{row} * rowBytes,
                        static_cast<const std::uint8_t*>(locked.pBits) +
                            std::size_t{row} * static_cast<UINT>(locked.Pitch),
                        rowBytes);
        }
        readable->UnlockRect();
        m_region = {desc.Format,    Width(rect), Height(rect),   1,
                    m_bytes.data(), rowBytes,    rowBytes * rows};
        return D3D_OK;
    }

    const PixelRegion& Region() const { return m_region; }

private:
    std::vector<std::uint8_t> m_bytes;
    PixelRegion m_region{};
};

HRESULT LoadSurface(IDirect3DSurface9* dest, const RECT* destRect, IDirect3DSurface9* source,
                    const RECT* sourceRect, DWORD filter, D3DCOLOR colorKey) {
    if (dest == nullptr || source == nullptr || !d3dx9::IsFilterValid(filter)) {
        return D3DERR_INVALIDCALL;
    }
    // Resolved only after the validity check, so D3DX_DEFAULT reaches LoadRegion as a real filter.
    filter = d3dx9::ResolveFilter(filter, D3DX_FILTER_TRIANGLE | D3DX_FILTER_DITHER);
    D3DSURFACE_DESC destDesc{};
    D3DSURFACE_DESC sourceDesc{};
    HRESULT hr = dest->GetDesc(&destDesc);
    if (SUCCEEDED(hr)) {
        hr = source->GetDesc(&sourceDesc);
    }
    if (FAILED(hr)) {
        return hr;
    }
    RECT to{};
    RECT from{};
    if (!ResolveRect(destRect, destDesc, to) || !ResolveRect(sourceRect, sourceDesc, from)) {
        return D3DERR_INVALIDCALL;
    }

    const RECT fromBlocks = AlignToBlocks(from, sourceDesc);
    // The wanted pixels, counted from the corner of the locked rectangle. If from runs from 5 to
    // 10 across and the lock starts at 4, the part starts at 1 and is 5 wide.
    const RegionPart sourcePart = {static_cast<UINT>(from.left - fromBlocks.left),
                                   static_cast<UINT>(from.top - fromBlocks.top),
                                   0,
                                   Width(from),
                                   Height(from),
                                   1};
    const RECT toBlocks = AlignToBlocks(to, destDesc);
    const RegionPart destPart = {static_cast<UINT>(to.left - toBlocks.left),
                                 static_cast<UINT>(to.top - toBlocks.top),
                                 0,
                                 Width(to),
                                 Height(to),
                                 1};

    // Two surfaces that both lock are converted from one lock into the other, without a copy
    // of the source (a screenshot's whole screen).
    D3DLOCKED_RECT locked{};
    // One surface cannot be locked twice at once, so source and destination must differ here. A
    // source that fails to lock is no error yet; SourceCopy tries it again with a read-back.
    if (source != dest && SUCCEEDED(source->LockRect(&locked, &fromBlocks, D3DLOCK_READONLY))) {
        D3DLOCKED_RECT destLocked{};
        if (SUCCEEDED(dest->LockRect(&destLocked, &toBlocks, 0))) {
            hr = d3dx9::LoadRegion(LockedRegion(destDesc.Format, toBlocks, destLocked), destPart,
                                   LockedRegion(sourceDesc.Format, fromBlocks, locked), sourcePart,
                                   filter, colorKey);
            dest->UnlockRect();
            source->UnlockRect();
            return hr;
        }
        // The source has to be unlocked before the fallback, which locks it again.
        source->UnlockRect();
    }

    SourceCopy copy;
    // Copies the widened rectangle, so sourcePart's offsets fit the copy as they fit the lock.
    hr = copy.Take(source, sourceDesc, fromBlocks);
    if (FAILED(hr)) {
        return hr;
    }
    if (SUCCEEDED(dest->LockRect(&locked, &toBlocks, 0))) {
        hr = d3dx9::LoadRegion(LockedRegion(destDesc.Format, toBlocks, locked), destPart,
                               copy.Region(), sourcePart, filter, colorKey);
        dest->UnlockRect();
        return hr;
    }

    // A default-pool surface that cannot be locked is written through system memory. What it
    // holds cannot be read, so a rectangle cutting through its blocks cannot be merged.
    if (destDesc.Pool != D3DPOOL_DEFAULT ||
        (toBlocks.left != to.left || toBlocks.top != to.top || toBlocks.right != to.right ||
         toBlocks.bottom != to.bottom)) {
        // With 4x4 blocks a left of 2 widens to 0 and is refused here, unlike a left of 4.
        return D3DERR_INVALIDCALL;
    }
    Held<IDirect3DDevice9> device;
    Held<IDirect3DSurface9> staging;
    hr = dest->GetDevice(device.Out());
    if (SUCCEEDED(hr)) {
        hr = device->CreateOffscreenPlainSurface(Width(to), Height(to), destDesc.Format,
                                                 D3DPOOL_SYSTEMMEM, staging.Out(), nullptr);
    }
    if (SUCCEEDED(hr)) {
        hr = staging->LockRect(&locked, nullptr, 0);
    }
    if (FAILED(hr)) {
        return hr;
    }
    // The staging surface is only as large as the destination rectangle, so its pixels count from
    // 0, 0 and destPart's offsets do not apply.
    const RECT whole = {0, 0, static_cast<LONG>(Width(to)), static_cast<LONG>(Height(to))};
    hr = d3dx9::LoadRegion(LockedRegion(destDesc.Format, whole, locked),
                           {0, 0, 0, Width(to), Height(to), 1}, copy.Region(), sourcePart, filter,
                           colorKey);
    // Unlocked before the result is looked at, so a failed conversion leaves no lock behind and
    // UpdateSurface gets an unlocked source.
    staging->UnlockRect();
    if (FAILED(hr)) {
        return hr;
    }
    // The null source rectangle sends the whole staging surface; this point puts its top left
    // corner at the destination rectangle's.
    const POINT at = {to.left, to.top};
    return device->UpdateSurface(staging.Get(), nullptr, dest, &at);
}

} // namespace

HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface9* pDestSurface,
                                   const PALETTEENTRY* pDestPalette, const RECT* pDestRect,
                                   IDirect3DSurface9* pSrcSurface, const PALETTEENTRY* pSrcPalette,
                                   const RECT* pSrcRect, DWORD Filter, D3DCOLOR ColorKey) {
    // The palettes are handed to Call and go no further.
    return d3d9::Call("D3DXLoadSurfaceFromSurface", pDestSurface, pDestPalette, pDestRect,
                      pSrcSurface, pSrcPalette, pSrcRect, Filter, ColorKey)
        .Run([&] {
            return LoadSurface(pDestSurface, pDestRect, pSrcSurface, pSrcRect, Filter, ColorKey);
        });
}
