/*
 * Keeps GDI bitmaps, brushes and surface DCs as objects in ordinary memory, found by number in the
 * tables behind Objects(). The creating calls check their arguments, take a number from NewHandle,
 * place an object under it and hand the number out as a handle; the other calls look the object up
 * again. Bitmaps made by NewBitmap store 4 bytes per pixel whatever depth they report, so copying
 * and drawing work on one layout. A DC from CreateSurfaceDC draws into the caller's memory
 * instead, and DeleteSurfaceDC removes it together with its bitmap entry.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "platform/gdi/WinGdi.h"
#include "platform/gdi/detail/GdiObjects.h"

using gdi_detail::BitmapObject;
using gdi_detail::Objects;

namespace {

// The largest bitmap taken: 16384 pixels a side, 16 Mi pixels (64 MiB) in all.
constexpr std::int64_t kLargestSide = 16384;
constexpr std::int64_t kLargestPixels = std::int64_t{16} * 1024 * 1024;

// The sides are tested before the product, so the product cannot overflow. 16384 x 1024 is exactly
// 16 Mi pixels and passes; 16384 x 1025 passes the side tests but fails the last one.
bool FitsLimits(std::int64_t iWidth, std::int64_t iHeight) {
    return iWidth > 0 && iHeight > 0 && iWidth <= kLargestSide && iHeight <= kLargestSide &&
           iWidth * iHeight <= kLargestPixels;
}

// The bytes of one row of a DIB of that width and bit count (rows padded to 4 bytes).
std::int64_t DibRowBytes(std::int64_t iWidth, std::int64_t iBitCount) {
    // 3 pixels of 24 bits are 72 bits: (72 + 31) / 32 gives 3 units of 4 bytes, so 12 bytes.
    return (iWidth * iBitCount + 31) / 32 * 4;
}

// The bytes of one row of a device bitmap (rows padded to 2 bytes).
std::int64_t DeviceRowBytes(std::int64_t iWidth, std::int64_t iBitCount) {
    return (iWidth * iBitCount + 15) / 16 * 2;
}

// NewBitmap
//   A zeroed bitmap object of the size (checked by the caller) in the table; 0 when its memory
//   cannot be had. pkBitmap gets the object.
std::uintptr_t NewBitmap(int iWidth, int iHeight, bool bTopDown, int iBitsPerPixel,
                         bool bDibSection, BitmapObject** ppkBitmap) {
    const auto uiBytes = static_cast<std::size_t>(iWidth) * static_cast<std::size_t>(iHeight) * 4;
    BitmapObject kBitmap;
    kBitmap.Bits.reset(new (std::nothrow) std::uint8_t[uiBytes]());
    if (kBitmap.Bits == nullptr) {
        return 0;
    }
    // Surface points into the buffer that Bits owns. Moving the object into the table below hands
    // the buffer over without moving its bytes, so this pointer stays right.
    kBitmap.Surface = gdi_detail::DibSurface{
        kBitmap.Bits.get(), iWidth, iHeight, bTopDown, 4, static_cast<std::size_t>(iWidth) * 4};
    kBitmap.BitsPerPixel = iBitsPerPixel;
    kBitmap.DibSection = bDibSection;
    const std::uintptr_t uiHandle = Objects().NewHandle();
    auto kPlaced = Objects().Bitmaps.emplace(uiHandle, std::move(kBitmap));
    *ppkBitmap = &kPlaced.first->second;
    return uiHandle;
}

// RowOf
//   The pixels of row y (0 the top row) of the bitmap.
std::uint8_t* RowOf(const BitmapObject& kBitmap, int y) {
    const gdi_detail::DibSurface& kSurface = kBitmap.Surface;
    // In a bottom-up bitmap of 10 rows, row 0 is stored last, at index 9.
    const int iStored = kSurface.TopDown ? y : kSurface.Height - 1 - y;
    return kSurface.Bits + static_cast<std::size_t>(iStored) * kSurface.Pitch;
}

bool IsDibBitCount(WORD usBitCount) {
    switch (usBitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        return true;
    default:
        return false;
    }
}

} // namespace

HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits,
                                HANDLE hSection, DWORD) {
    // Cleared before any check, so every failure leaves the caller a null pointer.
    if (ppvBits != nullptr) {
        *ppvBits = nullptr;
    }
    if ((hdc != nullptr && gdi_detail::FindDc(hdc) == nullptr) || pbmi == nullptr ||
        usage != DIB_RGB_COLORS || hSection != nullptr) {
        return nullptr;
    }
    const BITMAPINFOHEADER& kHeader = pbmi->bmiHeader;
    const std::int64_t iWidth = kHeader.biWidth;
    // Widened first because the lowest 32-bit height has no positive counterpart in 32 bits;
    // FitsLimits then refuses it as too tall.
    const std::int64_t iHeight = std::llabs(static_cast<std::int64_t>(kHeader.biHeight));
    if (kHeader.biSize < sizeof(BITMAPINFOHEADER) || kHeader.biPlanes != 1 ||
        kHeader.biBitCount != 32 || kHeader.biCompression != BI_RGB ||
        !FitsLimits(iWidth, iHeight)) {
        return nullptr;
    }
    BitmapObject* pkBitmap = nullptr;
    const std::uintptr_t uiHandle = NewBitmap(static_cast<int>(iWidth), static_cast<int>(iHeight),
                                              kHeader.biHeight < 0, 32, true, &pkBitmap);
    if (uiHandle == 0) {
        return nullptr;
    }
    // The object keeps ownership of the pixels; what the caller writes through this pointer is
    // what GetDIBits reads.
    if (ppvBits != nullptr) {
        *ppvBits = pkBitmap->Bits.get();
    }
    return gdi_detail::HandleOf<HBITMAP>(uiHandle);
}

HBITMAP WINAPI CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount,
                            const void* pvBits) {
    if (nPlanes != 1 || (nBitCount != 1 && nBitCount != 32) || !FitsLimits(nWidth, nHeight)) {
        return nullptr;
    }
    BitmapObject* pkBitmap = nullptr;
    const std::uintptr_t uiHandle =
        NewBitmap(nWidth, nHeight, true, static_cast<int>(nBitCount), false, &pkBitmap);
    if (uiHandle == 0) {
        return nullptr;
    }
    if (pvBits != nullptr) {
        const auto* pucSource = static_cast<const std::uint8_t*>(pvBits);
        // Source rows are stepped by their own padded size, not by the target's pitch: 10 one-bit
        // pixels take 2 bytes here and 40 in the bitmap.
        const auto uiRowBytes = static_cast<std::size_t>(DeviceRowBytes(nWidth, nBitCount));
        for (int y = 0; y < nHeight; ++y) {
            const std::uint8_t* pucRow = pucSource + static_cast<std::size_t>(y) * uiRowBytes;
            std::uint8_t* pucTarget = RowOf(*pkBitmap, y);
            if (nBitCount == 32) {
                std::memcpy(pucTarget, pucRow, static_cast<std::size_t>(nWidth) * 4);
                continue;
            }
            for (int x = 0; x < nWidth; ++x) {
                // The leftmost pixel is the highest bit: x = 9 reads byte 1, shifted right by 6.
                const bool bSet = ((pucRow[x / 8] >> (7 - x % 8)) & 1) != 0;
                // A set bit becomes white and a clear one black; the fourth byte keeps the zero
                // from NewBitmap.
                const std::uint8_t ucLevel = bSet ? 0xFF : 0x00;
                pucTarget[x * 4 + 0] = ucLevel;
                pucTarget[x * 4 + 1] = ucLevel;
                pucTarget[x * 4 + 2] = ucLevel;
            }
        }
    }
    return gdi_detail::HandleOf<HBITMAP>(uiHandle);
}

int WINAPI GetObjectA(HGDIOBJ h, int cb, LPVOID pv) {
    const BitmapObject* pkBitmap = gdi_detail::FindBitmap(gdi_detail::ValueOf(h));
    if (pkBitmap == nullptr) {
        return 0;
    }
    // A null pv asks for the size needed, whatever cb is.
    if (pv == nullptr) {
        return static_cast<int>(sizeof(BITMAP));
    }
    if (cb < static_cast<int>(sizeof(BITMAP))) {
        return 0;
    }
    const gdi_detail::DibSurface& kSurface = pkBitmap->Surface;
    BITMAP kInfo{};
    kInfo.bmType = 0;
    kInfo.bmWidth = kSurface.Width;
    kInfo.bmHeight = kSurface.Height;
    // Worked out from the reported depth, not the stored pitch: a 1-bit device bitmap 100 pixels
    // wide reports 14 bytes, though its stored rows take 400.
    kInfo.bmWidthBytes = static_cast<LONG>(
        pkBitmap->DibSection ? DibRowBytes(kSurface.Width, pkBitmap->BitsPerPixel)
                             : DeviceRowBytes(kSurface.Width, pkBitmap->BitsPerPixel));
    kInfo.bmPlanes = 1;
    kInfo.bmBitsPixel = static_cast<WORD>(pkBitmap->BitsPerPixel);
    kInfo.bmBits = pkBitmap->DibSection ? pkBitmap->Bits.get() : nullptr;
    std::memcpy(pv, &kInfo, sizeof(kInfo));
    return static_cast<int>(sizeof(BITMAP));
}

// Two calls in one: with a null lpvBits it fills in the header and returns the height, otherwise
// it copies rows and returns how many. Rows are copied in 32 bits only, so after a query that
// answered 1 bit the caller must set biBitCount to 32 before asking for pixels.
int WINAPI GetDIBits(HDC hdc, HBITMAP hbm, UINT uStartScan, UINT cScanLines, LPVOID lpvBits,
                     BITMAPINFO* lpbmi, UINT uUsage) {
    if ((hdc != nullptr && gdi_detail::FindDc(hdc) == nullptr) || lpbmi == nullptr ||
        uUsage != DIB_RGB_COLORS) {
        return 0;
    }
    const BitmapObject* pkBitmap = gdi_detail::FindBitmap(gdi_detail::ValueOf(hbm));
    BITMAPINFOHEADER& kHeader = lpbmi->bmiHeader;
    if (pkBitmap == nullptr || kHeader.biSize < sizeof(BITMAPINFOHEADER)) {
        return 0;
    }
    const int iWidth = pkBitmap->Surface.Width;
    const int iHeight = pkBitmap->Surface.Height;
    if (lpvBits == nullptr) {
        if (kHeader.biBitCount != 0 && !IsDibBitCount(kHeader.biBitCount)) {
            return 0;
        }
        // Zero asks for the bitmap's own depth; a valid count is kept, and biSizeImage is worked
        // out for it.
        if (kHeader.biBitCount == 0) {
            kHeader.biBitCount = static_cast<WORD>(pkBitmap->BitsPerPixel);
        }
        kHeader.biWidth = iWidth;
        kHeader.biHeight = iHeight;
        kHeader.biPlanes = 1;
        kHeader.biCompression = BI_RGB;
        kHeader.biSizeImage = static_cast<DWORD>(DibRowBytes(iWidth, kHeader.biBitCount) * iHeight);
        kHeader.biXPelsPerMeter = 0;
        kHeader.biYPelsPerMeter = 0;
        kHeader.biClrUsed = 0;
        kHeader.biClrImportant = 0;
        return iHeight;
    }
    const std::int64_t iAskedHeight = std::llabs(static_cast<std::int64_t>(kHeader.biHeight));
    if (kHeader.biBitCount != 32 || kHeader.biCompression != BI_RGB || kHeader.biPlanes != 1 ||
        kHeader.biWidth != iWidth || iAskedHeight != iHeight) {
        return 0;
    }
    // Must come before the subtraction below, which is unsigned and would wrap for a start past
    // the end.
    if (uStartScan >= static_cast<UINT>(iHeight)) {
        return 0;
    }
    // With 10 rows, a start of 8 and 5 lines asked for, 2 are copied and returned.
    const UINT uiLines = std::min<UINT>(cScanLines, static_cast<UINT>(iHeight) - uStartScan);
    const bool bTopDown = kHeader.biHeight < 0;
    const auto uiRowBytes = static_cast<std::size_t>(iWidth) * 4;
    auto* pucTarget = static_cast<std::uint8_t*>(lpvBits);
    for (UINT i = 0; i < uiLines; ++i) {
        const UINT uiLine = uStartScan + i;
        const int y = bTopDown ? static_cast<int>(uiLine) : iHeight - 1 - static_cast<int>(uiLine);
        // The target counts from i, so the first line asked for lands at the start of lpvBits.
        std::memcpy(pucTarget + i * uiRowBytes, RowOf(*pkBitmap, y), uiRowBytes);
    }
    return static_cast<int>(uiLines);
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
    const std::uintptr_t uiHandle = Objects().NewHandle();
    Objects().Brushes.emplace(uiHandle, gdi_detail::BrushObject{color & 0x00FFFFFF});
    return gdi_detail::HandleOf<HBRUSH>(uiHandle);
}

int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
    const gdi_detail::DcObject* pkDc = gdi_detail::FindDc(hDC);
    const gdi_detail::BrushObject* pkBrush = gdi_detail::FindBrush(gdi_detail::ValueOf(hbr));
    if (pkDc == nullptr || pkBrush == nullptr || lprc == nullptr) {
        return 0;
    }
    const BitmapObject* pkBitmap = gdi_detail::FindBitmap(pkDc->Bitmap);
    // A DC without a bitmap is no error: nothing is painted and the call still returns 1.
    if (pkBitmap != nullptr) {
        gdi_detail::FillBox(pkBitmap->Surface,
                            gdi_detail::PixelBox{lprc->left, lprc->top, lprc->right, lprc->bottom},
                            pkBrush->Colour);
    }
    return 1;
}

HDC CreateSurfaceDC(void* pvBits, int iWidth, int iHeight, int iPitch, int iBytesPerPixel) {
    // The limit on total pixels is not applied, as no pixel memory is allocated here. The pitch
    // must hold a whole row: 100 pixels of 3 bytes need at least 300, and a negative pitch is
    // refused.
    if (pvBits == nullptr || (iBytesPerPixel != 3 && iBytesPerPixel != 4) || iWidth <= 0 ||
        iHeight <= 0 || iWidth > kLargestSide || iHeight > kLargestSide ||
        static_cast<std::int64_t>(iPitch) < std::int64_t{iWidth} * iBytesPerPixel) {
        return nullptr;
    }
    // Bits stays empty because the pixels belong to the caller, who must keep them alive while the
    // DC is drawn on.
    BitmapObject kBitmap;
    kBitmap.Surface = gdi_detail::DibSurface{
        static_cast<std::uint8_t*>(pvBits), iWidth, iHeight, true, iBytesPerPixel,
        static_cast<std::size_t>(iPitch)};
    kBitmap.BitsPerPixel = iBytesPerPixel * 8;
    kBitmap.DibSection = true;
    const std::uintptr_t uiBitmap = Objects().NewHandle();
    Objects().Bitmaps.emplace(uiBitmap, std::move(kBitmap));
    const std::uintptr_t uiDc = gdi_detail::NewDc(false);
    gdi_detail::DcObject* pkDc = gdi_detail::FindDc(gdi_detail::HandleOf<HDC>(uiDc));
    pkDc->Bitmap = uiBitmap;
    pkDc->OverSurface = true;
    return gdi_detail::HandleOf<HDC>(uiDc);
}

BOOL DeleteSurfaceDC(HDC hdc) {
    const gdi_detail::DcObject* pkDc = gdi_detail::FindDc(hdc);
    if (pkDc == nullptr || !pkDc->OverSurface) {
        return FALSE;
    }
    // The bitmap goes first, since its number is read from the DC object that the next line
    // destroys. The caller's pixels are not freed.
    Objects().Bitmaps.erase(pkDc->Bitmap);
    Objects().Dcs.erase(gdi_detail::ValueOf(hdc));
    return TRUE;
}
