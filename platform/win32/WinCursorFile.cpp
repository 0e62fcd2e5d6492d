#include "platform/win32/WinCursorFile.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <new>
#include <vector>

#include "platform/system/PlatformFile.h"
#include "platform/win32/detail/CursorFile.h"

using win32detail::CursorImage;

namespace {

// The largest cursor file read: far above a file of several 256 x 256 images of 32 bits.
constexpr std::int64_t kLargestFile = std::int64_t{4} * 1024 * 1024;

// The size LR_DEFAULTSIZE asks for (the system's cursor size).
constexpr int kDefaultCursorSide = 32;

// The cursors LoadImageA made, by handle value. Handles are numbers that never point
// anywhere, so an unknown one is only ever looked up.
struct CursorTable {
    std::map<std::uintptr_t, CursorImage> Cursors;
    std::uintptr_t Next = 0x7C000000;
};

CursorTable& Table() {
    static CursorTable s_kTable;
    return s_kTable;
}

const CursorImage* FindCursor(const void* pvHandle) {
    const auto it = Table().Cursors.find(reinterpret_cast<std::uintptr_t>(pvHandle));
    return it != Table().Cursors.end() ? &it->second : nullptr;
}

// ReadWholeFile
//   The bytes of the file at the client path; false when it cannot be opened or read or is
//   larger than a cursor file can sensibly be.
bool ReadWholeFile(const char* pcPath, std::vector<std::uint8_t>& kBytes) {
    std::unique_ptr<PlatformFile> spFile = PlatformFile::Open(pcPath, "rb");
    if (spFile == nullptr || !spFile->Seek(0, SEEK_END)) {
        return false;
    }
    const std::int64_t iSize = spFile->Tell();
    if (iSize < 0 || iSize > kLargestFile || !spFile->Seek(0, SEEK_SET)) {
        return false;
    }
    kBytes.resize(static_cast<std::size_t>(iSize));
    return spFile->Read(kBytes.data(), kBytes.size()) == kBytes.size();
}

// The rows of a device bitmap: padded to 2 bytes, the first pixel in the highest bit.
std::vector<std::uint8_t> PackMask(const std::vector<std::uint8_t>& kMask, std::uint32_t uiWidth,
                                   std::uint32_t uiRows) {
    const std::size_t uiRowBytes = (std::size_t{uiWidth} + 15) / 16 * 2;
    std::vector<std::uint8_t> kPacked(uiRowBytes * uiRows, 0);
    for (std::uint32_t y = 0; y < uiRows; ++y) {
        for (std::uint32_t x = 0; x < uiWidth; ++x) {
            if (kMask[std::size_t{y} * uiWidth + x] != 0) {
                kPacked[y * uiRowBytes + x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
            }
        }
    }
    return kPacked;
}

// Blue, green, red and alpha bytes of 0xAARRGGBB pixels.
std::vector<std::uint8_t> PixelBytes(const std::vector<std::uint32_t>& kColour) {
    std::vector<std::uint8_t> kBytes(kColour.size() * 4);
    for (std::size_t i = 0; i < kColour.size(); ++i) {
        kBytes[i * 4 + 0] = static_cast<std::uint8_t>(kColour[i]);
        kBytes[i * 4 + 1] = static_cast<std::uint8_t>(kColour[i] >> 8);
        kBytes[i * 4 + 2] = static_cast<std::uint8_t>(kColour[i] >> 16);
        kBytes[i * 4 + 3] = static_cast<std::uint8_t>(kColour[i] >> 24);
    }
    return kBytes;
}

} // namespace

HANDLE WINAPI LoadImageA(HINSTANCE, LPCSTR pcName, UINT uType, int cx, int cy, UINT fuLoad) {
    if (uType != IMAGE_CURSOR || (fuLoad & LR_LOADFROMFILE) == 0 || pcName == nullptr || cx < 0 ||
        cy < 0) {
        return nullptr;
    }
    if ((fuLoad & LR_DEFAULTSIZE) != 0) {
        cx = cx == 0 ? kDefaultCursorSide : cx;
        cy = cy == 0 ? kDefaultCursorSide : cy;
    }
    std::vector<std::uint8_t> kBytes;
    CursorImage kImage;
    if (!ReadWholeFile(pcName, kBytes) ||
        !win32detail::ReadCursorFile(kBytes.data(), kBytes.size(), cx, cy, kImage)) {
        return nullptr;
    }
    CursorTable& kTable = Table();
    kTable.Next += 0x10;
    kTable.Cursors.emplace(kTable.Next, std::move(kImage));
    return reinterpret_cast<HANDLE>(kTable.Next);
}

BOOL WINAPI GetIconInfo(HICON hIcon, PICONINFO piconinfo) {
    const CursorImage* pkCursor = FindCursor(hIcon);
    if (pkCursor == nullptr || piconinfo == nullptr) {
        return FALSE;
    }
    const std::uint32_t uiMaskRows = pkCursor->Monochrome ? pkCursor->Height * 2 : pkCursor->Height;
    const std::vector<std::uint8_t> kMaskBits =
        PackMask(pkCursor->Mask, pkCursor->Width, uiMaskRows);
    const HBITMAP hMask = CreateBitmap(static_cast<int>(pkCursor->Width),
                                       static_cast<int>(uiMaskRows), 1, 1, kMaskBits.data());
    if (hMask == nullptr) {
        return FALSE;
    }
    HBITMAP hColour = nullptr;
    if (!pkCursor->Monochrome) {
        const std::vector<std::uint8_t> kColourBits = PixelBytes(pkCursor->Colour);
        hColour = CreateBitmap(static_cast<int>(pkCursor->Width),
                               static_cast<int>(pkCursor->Height), 1, 32, kColourBits.data());
        if (hColour == nullptr) {
            DeleteObject(hMask);
            return FALSE;
        }
    }
    piconinfo->fIcon = FALSE;
    piconinfo->xHotspot = pkCursor->HotX;
    piconinfo->yHotspot = pkCursor->HotY;
    piconinfo->hbmMask = hMask;
    piconinfo->hbmColor = hColour;
    return TRUE;
}

BOOL WINAPI DestroyCursor(HCURSOR hCursor) {
    return Table().Cursors.erase(reinterpret_cast<std::uintptr_t>(hCursor)) != 0 ? TRUE : FALSE;
}
