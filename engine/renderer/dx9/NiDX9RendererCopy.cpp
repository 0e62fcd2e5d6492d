// The renderer's copies between 2D buffers and its screen shot of the on-screen back buffer.
// Both copies go through the device's StretchRect; the screen shot locks buffer 0 of the
// current on-screen group and copies its rows into a new pixel data.

#include <cstdarg>
#include <cstring>
#include <new>

#include "engine/core/object/NiBoundedString.h"
#include "engine/renderer/dx9/NiDX9ErrorNames.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "platform/system/DebugOutput.h"

namespace {

// ToD3DRect
//   The pixel rectangle (left, right, top, bottom) in Direct3D's order (left, top, right,
//   bottom); the whole buffer of that size for a null rectangle.
RECT ToD3DRect(const NiPixelRect* pkRect, std::uint32_t uiWidth, std::uint32_t uiHeight) {
    // The sizes are used only in this case, so a caller with a non-null rectangle may pass 0 for
    // both.
    if (!pkRect) {
        return RECT{0, 0, static_cast<LONG>(uiWidth), static_cast<LONG>(uiHeight)};
    }
    return RECT{static_cast<LONG>(pkRect->m_left), static_cast<LONG>(pkRect->m_top),
                static_cast<LONG>(pkRect->m_right), static_cast<LONG>(pkRect->m_bottom)};
}

// SamePixelFormat
//   Whether two optional pixel formats are equal (both null counts as equal).
bool SamePixelFormat(const NiPixelFormat* pkA, const NiPixelFormat* pkB) {
    // Past this test at least one pointer is null, so the comparison is true only when both are.
    // One missing format counts as a mismatch.
    if (!pkA || !pkB) {
        return pkA == pkB;
    }
    return *pkA == *pkB;
}

} // namespace

// Copies with scaling: the two rectangles may differ in size, and a null one means that whole
// buffer. Returns false, with a debug message for failures past the device test.
bool NiDX9Renderer::Copy(const Ni2DBuffer* pkSrc, Ni2DBuffer* pkDest, const NiPixelRect* pkSrcRect,
                         const NiPixelRect* pkDestRect, CopyFilter eFilter) {
    if (m_bDeviceLost || !m_spD3DDevice9) {
        return false;
    }
    NiDX92DBufferData* pkSrcData = NiDX92DBufferData::FromBuffer(pkSrc);
    NiDX92DBufferData* pkDestData = NiDX92DBufferData::FromBuffer(pkDest);
    if (!pkSrcData || !pkDestData) {
        NiDX9DebugText("NiDX9Renderer::Copy> Failed - %s", "No RendererData found");
        return false;
    }
    if (!pkSrcData->GetSurface() || !pkDestData->GetSurface()) {
        NiDX9DebugText("NiDX9Renderer::Copy> Failed - %s", "NULL Surface found");
        return false;
    }

    // Right and bottom are exclusive for Direct3D, so left 0 and right 64 cover 64 columns.
    // TakeScreenShot reads the same rectangle type with inclusive edges.
    const RECT kSrc = ToD3DRect(pkSrcRect, pkSrc->GetWidth(), pkSrc->GetHeight());
    const RECT kDest = ToD3DRect(pkDestRect, pkDest->GetWidth(), pkDest->GetHeight());
    // Any filter value other than point or linear leaves D3DTEXF_NONE.
    D3DTEXTUREFILTERTYPE eD3DFilter = D3DTEXF_NONE;
    if (eFilter == COPY_FILTER_POINT) {
        eD3DFilter = D3DTEXF_POINT;
    } else if (eFilter == COPY_FILTER_LINEAR) {
        eD3DFilter = D3DTEXF_LINEAR;
    }

    const HRESULT hr = m_spD3DDevice9->StretchRect(pkSrcData->GetSurface(), &kSrc,
                                                   pkDestData->GetSurface(), &kDest, eD3DFilter);
    if (FAILED(hr)) {
        NiDX9DebugText("NiDX9Renderer::Copy> Failed StretchRect - %s", GetD3DErrorName(hr));
        return false;
    }
    return true;
}

// Copies without a filter between buffers of equal pixel format. Unlike Copy, it takes only a
// position for the destination.
bool NiDX9Renderer::FastCopy(const Ni2DBuffer* pkSrc, Ni2DBuffer* pkDest,
                             const NiPixelRect* pkSrcRect, std::uint32_t uiDestX,
                             std::uint32_t uiDestY) {
    if (m_bDeviceLost || !m_spD3DDevice9) {
        return false;
    }
    NiDX92DBufferData* pkSrcData = NiDX92DBufferData::FromBuffer(pkSrc);
    NiDX92DBufferData* pkDestData = NiDX92DBufferData::FromBuffer(pkDest);
    if (!pkSrcData || !pkDestData) {
        NiDX9DebugText("NiDX9Renderer::FastCopy> Failed - %s", "No RendererData found");
        return false;
    }
    // Tested before the surfaces, so buffers that fail both tests report the format.
    if (!SamePixelFormat(pkSrcData->GetPixelFormat(), pkDestData->GetPixelFormat())) {
        NiDX9DebugText("NiDX9Renderer::FastCopy> Failed - %s", "Pixel formats do not match");
        return false;
    }
    if (!pkSrcData->GetSurface() || !pkDestData->GetSurface()) {
        NiDX9DebugText("NiDX9Renderer::FastCopy> Failed - %s", "NULL Surface found");
        return false;
    }

    HRESULT hr;
    if (pkSrcRect) {
        // The destination keeps the source rectangle's size, placed at (x, y). The sums wrap
        // as unsigned values; Direct3D refuses a rectangle that ends up out of the surface.
        const RECT kSrc = ToD3DRect(pkSrcRect, 0, 0);
        // NiPixelRect takes left, right, top, bottom. A source from 10 to 50 placed at x 100 gives
        // left 100 and right 140.
        const NiPixelRect kDestRect(uiDestX, uiDestX + (pkSrcRect->m_right - pkSrcRect->m_left),
                                    uiDestY, uiDestY + (pkSrcRect->m_bottom - pkSrcRect->m_top));
        const RECT kDest = ToD3DRect(&kDestRect, 0, 0);
        hr = m_spD3DDevice9->StretchRect(pkSrcData->GetSurface(), &kSrc, pkDestData->GetSurface(),
                                         &kDest, D3DTEXF_NONE);
    } else {
        // Without a source rectangle, whole surface goes to whole surface, and uiDestX and uiDestY
        // are not used.
        hr = m_spD3DDevice9->StretchRect(pkSrcData->GetSurface(), nullptr, pkDestData->GetSurface(),
                                         nullptr, D3DTEXF_NONE);
    }
    if (FAILED(hr)) {
        NiDX9DebugText("NiDX9Renderer::FastCopy> Failed StretchRect - %s", GetD3DErrorName(hr));
        return false;
    }
    return true;
}

// Returns a new pixel data that the caller takes over, or null on failure. The rectangle is
// optional; null takes the whole buffer.
NiPixelData* NiDX9Renderer::TakeScreenShot(const NiPixelRect* pkScreenRect) {
    if (m_bDeviceLost || !m_pkCurrentOnscreenGroup) {
        return nullptr;
    }
    // The cast gives null for renderer data of another type, which the test below turns into a
    // null result.
    const NiDX92DBufferData* pkData =
        dynamic_cast<const NiDX92DBufferData*>(m_pkCurrentOnscreenGroup->GetBufferRendererData(0));
    const NiPixelFormat* pkFormat = m_pkCurrentOnscreenGroup->GetPixelFormat(0);
    if (!pkData || !pkData->GetSurface() || !pkFormat) {
        return nullptr;
    }
    const std::uint32_t uiW = m_pkCurrentOnscreenGroup->GetWidth(0);
    const std::uint32_t uiH = m_pkCurrentOnscreenGroup->GetHeight(0);

    // The rectangle's edges are inclusive; it is cut to the buffer.
    std::uint32_t uiLeft = 0;
    std::uint32_t uiTop = 0;
    std::uint32_t uiWidth = uiW;
    std::uint32_t uiHeight = uiH;
    if (pkScreenRect) {
        uiLeft = pkScreenRect->m_left;
        uiTop = pkScreenRect->m_top;
        // Rejecting an origin outside the buffer also keeps the subtractions uiW - uiLeft and uiH
        // - uiTop below from wrapping.
        if (uiLeft >= uiW || uiTop >= uiH) {
            return nullptr;
        }
        // The 1 counts the inclusive right edge: left 10 and right 19 give 10 columns. In a buffer
        // 800 wide, left 790 and right 900 give 111, cut to 10.
        uiWidth = pkScreenRect->m_right - uiLeft + 1;
        if (uiWidth > uiW - uiLeft) {
            uiWidth = uiW - uiLeft;
        }
        uiHeight = pkScreenRect->m_bottom - uiTop + 1;
        if (uiHeight > uiH - uiTop) {
            uiHeight = uiH - uiTop;
        }
    }

    IDirect3DSurface9* pkSurface = pkData->GetSurface();
    // Back to exclusive edges for Direct3D: left 10 with width 10 ends at 20.
    const RECT kRect{static_cast<LONG>(uiLeft), static_cast<LONG>(uiTop),
                     static_cast<LONG>(uiLeft + uiWidth), static_cast<LONG>(uiTop + uiHeight)};
    D3DLOCKED_RECT kLocked{};
    // With a rectangle, pBits points at its top left pixel, so the copy below needs no offset of
    // its own. From here on, each exit has to unlock the surface.
    if (FAILED(pkSurface->LockRect(&kLocked, pkScreenRect ? &kRect : nullptr, D3DLOCK_READONLY))) {
        return nullptr;
    }

    // The target has the size of the cut rectangle and the buffer's own format, so rows are copied
    // without conversion.
    NiPixelData* pkPixels = new (std::nothrow) NiPixelData(uiWidth, uiHeight, *pkFormat, 1, 1);
    std::uint8_t* pucTarget = pkPixels ? pkPixels->GetPixels() : nullptr;
    // Covers both a failed allocation and a pixel data without pixels; deleting a null pointer
    // does nothing.
    if (!pucTarget) {
        pkSurface->UnlockRect();
        delete pkPixels;
        return nullptr;
    }
    // Bytes of one packed row: 100 pixels of 4 bytes make 400.
    const std::size_t uiRowBytes =
        static_cast<std::size_t>(uiWidth) * NiPixelData::ComputePixelStride(*pkFormat);
    const std::uint8_t* pucSource = static_cast<const std::uint8_t*>(kLocked.pBits);
    for (std::uint32_t uiRow = 0; uiRow < uiHeight; ++uiRow) {
        // Rows are copied one by one because the two sides advance differently: the target by the
        // packed row, the source by Pitch, which spans a full surface row and may include padding.
        std::memcpy(pucTarget, pucSource, uiRowBytes);
        pucTarget += uiRowBytes;
        pucSource += kLocked.Pitch;
    }
    pkSurface->UnlockRect();
    return pkPixels;
}
