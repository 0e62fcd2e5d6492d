// Arbitrary bytes as a cursor file: loaded as a cursor, its icon information taken, both
// bitmaps read back whole (bottom-up and top-down, and their headers), then everything freed.
// Nothing may read past the bytes, and every failure is a result.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gdi/WinGdi.h"
#include "platform/win32/WinCursorFile.h"
#include "testkit/TempFolder.h"

namespace {

// ReadBack
//   Reads the bitmap's header, then every line of it both ways; aborts when the answers
//   disagree with the header.
void ReadBack(HBITMAP hBitmap) {
    if (hBitmap == nullptr) {
        return;
    }
    BITMAPINFO kInfo{};
    kInfo.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    const int iLines = GetDIBits(nullptr, hBitmap, 0, 0, nullptr, &kInfo, DIB_RGB_COLORS);
    const LONG iWidth = kInfo.bmiHeader.biWidth;
    const LONG iHeight = kInfo.bmiHeader.biHeight;
    if (iLines <= 0 || iWidth <= 0 || iHeight != iLines) {
        std::abort();
    }
    std::vector<std::uint32_t> kPixels(static_cast<std::size_t>(iWidth) *
                                       static_cast<std::size_t>(iHeight));
    kInfo.bmiHeader.biBitCount = 32;
    kInfo.bmiHeader.biCompression = BI_RGB;
    for (const LONG iSigned : {iHeight, -iHeight}) {
        kInfo.bmiHeader.biHeight = iSigned;
        if (GetDIBits(nullptr, hBitmap, 0, static_cast<UINT>(iHeight), kPixels.data(), &kInfo,
                      DIB_RGB_COLORS) != iHeight) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempFolder folder;
    if (!folder.IsValid() ||
        !folder.WriteFile("input.cur", std::string(reinterpret_cast<const char*>(data), size))) {
        std::abort();
    }
    const std::string path = folder.PathOf("input.cur");
    const HANDLE hCursor = LoadImageA(nullptr, path.c_str(), IMAGE_CURSOR, 0, 0,
                                      LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    if (hCursor == nullptr) {
        return 0;
    }
    ICONINFO kInfo{};
    if (GetIconInfo(hCursor, &kInfo) == FALSE) {
        std::abort();
    }
    ReadBack(kInfo.hbmMask);
    ReadBack(kInfo.hbmColor);
    if (DeleteObject(kInfo.hbmMask) == FALSE ||
        (kInfo.hbmColor != nullptr && DeleteObject(kInfo.hbmColor) == FALSE) ||
        DestroyCursor(hCursor) == FALSE) {
        std::abort();
    }
    return 0;
}
