#include <cstdlib>
#include <new>

#include "platform/gdi/WinGdi.h"
#include "platform/gdi/detail/GdiObjects.h"

using gdi_detail::BitmapObject;
using gdi_detail::Objects;

namespace {

// The largest DIB taken: 16384 pixels a side, 16 Mi pixels (64 MiB) in all.
constexpr std::int64_t kLargestSide = 16384;
constexpr std::int64_t kLargestPixels = std::int64_t{16} * 1024 * 1024;

} // namespace

HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits,
                                HANDLE hSection, DWORD) {
    if (ppvBits != nullptr) {
        *ppvBits = nullptr;
    }
    if ((hdc != nullptr && gdi_detail::FindDc(hdc) == nullptr) || pbmi == nullptr ||
        usage != DIB_RGB_COLORS || hSection != nullptr) {
        return nullptr;
    }
    const BITMAPINFOHEADER& kHeader = pbmi->bmiHeader;
    const std::int64_t iWidth = kHeader.biWidth;
    const std::int64_t iHeight = std::llabs(static_cast<std::int64_t>(kHeader.biHeight));
    if (kHeader.biSize < sizeof(BITMAPINFOHEADER) || kHeader.biPlanes != 1 ||
        kHeader.biBitCount != 32 || kHeader.biCompression != BI_RGB || iWidth <= 0 ||
        iHeight <= 0 || iWidth > kLargestSide || iHeight > kLargestSide ||
        iWidth * iHeight > kLargestPixels) {
        return nullptr;
    }
    const auto uiBytes = static_cast<std::size_t>(iWidth * iHeight * 4);
    BitmapObject kBitmap;
    kBitmap.Bits.reset(new (std::nothrow) std::uint8_t[uiBytes]());
    if (kBitmap.Bits == nullptr) {
        return nullptr;
    }
    kBitmap.Surface = gdi_detail::DibSurface{kBitmap.Bits.get(), static_cast<int>(iWidth),
                                             static_cast<int>(iHeight), kHeader.biHeight < 0};
    void* pvBits = kBitmap.Bits.get();
    const std::uintptr_t uiHandle = Objects().NewHandle();
    Objects().Bitmaps.emplace(uiHandle, std::move(kBitmap));
    if (ppvBits != nullptr) {
        *ppvBits = pvBits;
    }
    return gdi_detail::HandleOf<HBITMAP>(uiHandle);
}
