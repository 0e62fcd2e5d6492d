#include "platform/win32/detail/CursorFile.h"

#include "platform/system/LittleEndian.h"

namespace win32detail {

namespace {

constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::uint32_t kSmallestHeader = 40;
constexpr std::uint16_t kCursorType = 2;
constexpr std::uint32_t kLargestPalette = 256;

// A directory entry's hot spot and where its image lies in the file.
struct CursorEntry {
    std::uint16_t HotX = 0;
    std::uint16_t HotY = 0;
    std::uint32_t Bytes = 0;
    std::uint32_t Offset = 0;
};

// The fields of an image's DIB header that decoding needs.
struct DibFields {
    std::uint32_t HeaderSize = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0; // both halves
    std::uint16_t Planes = 0;
    std::uint16_t BitCount = 0;
    std::uint32_t Compression = 0;
    std::uint32_t ColoursUsed = 0;
};

bool ReadEntry(const std::uint8_t* pucData, std::size_t uiSize, std::size_t uiAt,
               CursorEntry& kEntry) {
    return LittleEndian::Load(pucData, uiSize, uiAt + 4, kEntry.HotX) &&
           LittleEndian::Load(pucData, uiSize, uiAt + 6, kEntry.HotY) &&
           LittleEndian::Load(pucData, uiSize, uiAt + 8, kEntry.Bytes) &&
           LittleEndian::Load(pucData, uiSize, uiAt + 12, kEntry.Offset);
}

// ReadDib
//   The header fields of the image's bytes; false when the header does not fit them or is
//   smaller than the 40 bytes every DIB header has.
bool ReadDib(const std::uint8_t* pucImage, std::size_t uiBytes, DibFields& kDib) {
    if (!LittleEndian::Load(pucImage, uiBytes, 0, kDib.HeaderSize) ||
        kDib.HeaderSize < kSmallestHeader || kDib.HeaderSize > uiBytes) {
        return false;
    }
    return LittleEndian::Load(pucImage, uiBytes, 4, kDib.Width) &&
           LittleEndian::Load(pucImage, uiBytes, 8, kDib.Height) &&
           LittleEndian::Load(pucImage, uiBytes, 12, kDib.Planes) &&
           LittleEndian::Load(pucImage, uiBytes, 14, kDib.BitCount) &&
           LittleEndian::Load(pucImage, uiBytes, 16, kDib.Compression) &&
           LittleEndian::Load(pucImage, uiBytes, 32, kDib.ColoursUsed);
}

// The 0x00RRGGBB of the palette entry (blue, green, red, unused) at the bytes.
std::uint32_t PaletteColour(const std::uint8_t* pucEntry) {
    return static_cast<std::uint32_t>(pucEntry[0]) |
           (static_cast<std::uint32_t>(pucEntry[1]) << 8) |
           (static_cast<std::uint32_t>(pucEntry[2]) << 16);
}

// The palette index of pixel x of a row of 1, 4 or 8 bits a pixel (the first pixel in the
// highest bits of a byte).
std::uint32_t IndexAt(const std::uint8_t* pucRow, std::uint32_t x, std::uint32_t uiBits) {
    const std::uint32_t uiBit = x * uiBits;
    const std::uint32_t uiShift = 8 - uiBits - uiBit % 8;
    return (pucRow[uiBit / 8] >> uiShift) & ((1u << uiBits) - 1);
}

bool IsBright(std::uint32_t uiColour) {
    const std::uint32_t uiSum =
        (uiColour & 0xFF) + ((uiColour >> 8) & 0xFF) + ((uiColour >> 16) & 0xFF);
    return uiSum >= 3 * 128;
}

// DecodeImage
//   The cursor of the image's bytes with the entry's hot spot; false when any part does not
//   fit the bytes or the form is not taken.
bool DecodeImage(const std::uint8_t* pucImage, std::size_t uiBytes, const CursorEntry& kEntry,
                 CursorImage& kImage) {
    DibFields kDib;
    if (!ReadDib(pucImage, uiBytes, kDib)) {
        return false;
    }
    const std::uint32_t uiBits = kDib.BitCount;
    if (kDib.Planes != 1 || kDib.Compression != 0 ||
        (uiBits != 1 && uiBits != 4 && uiBits != 8 && uiBits != 24 && uiBits != 32)) {
        return false;
    }
    if (kDib.Width <= 0 || static_cast<std::uint32_t>(kDib.Width) > kLargestCursorSide ||
        kDib.Height <= 0 || kDib.Height % 2 != 0 ||
        static_cast<std::uint32_t>(kDib.Height / 2) > kLargestCursorSide) {
        return false;
    }
    const auto uiWidth = static_cast<std::uint32_t>(kDib.Width);
    const auto uiHeight = static_cast<std::uint32_t>(kDib.Height / 2);
    if (kEntry.HotX >= uiWidth || kEntry.HotY >= uiHeight) {
        return false;
    }
    std::uint32_t uiPalette = kDib.ColoursUsed;
    if (uiBits <= 8) {
        const std::uint32_t uiFull = 1u << uiBits;
        if (uiPalette > uiFull) {
            return false;
        }
        if (uiPalette == 0) {
            uiPalette = uiFull;
        }
    } else if (uiPalette > kLargestPalette) {
        return false;
    }
    // Every part in 64 bits: none of them can wrap.
    const std::uint64_t ulPaletteAt = kDib.HeaderSize;
    const std::uint64_t ulXorAt = ulPaletteAt + std::uint64_t{4} * uiPalette;
    const std::uint64_t ulXorStride = (std::uint64_t{uiWidth} * uiBits + 31) / 32 * 4;
    const std::uint64_t ulAndStride = (std::uint64_t{uiWidth} + 31) / 32 * 4;
    const std::uint64_t ulAndAt = ulXorAt + ulXorStride * uiHeight;
    const std::uint64_t ulEnd = ulAndAt + ulAndStride * uiHeight;
    if (ulEnd > uiBytes) {
        return false;
    }

    const std::uint8_t* pucPalette = pucImage + ulPaletteAt;
    const auto Colour = [&](const std::uint8_t* pucRow, std::uint32_t x) -> std::uint32_t {
        if (uiBits == 32) {
            const std::uint8_t* pucPixel = pucRow + std::size_t{x} * 4;
            return PaletteColour(pucPixel) | (static_cast<std::uint32_t>(pucPixel[3]) << 24);
        }
        if (uiBits == 24) {
            return PaletteColour(pucRow + std::size_t{x} * 3);
        }
        const std::uint32_t uiIndex = IndexAt(pucRow, x, uiBits);
        return uiIndex < uiPalette ? PaletteColour(pucPalette + std::size_t{uiIndex} * 4) : 0;
    };

    kImage = CursorImage{};
    kImage.Width = uiWidth;
    kImage.Height = uiHeight;
    kImage.HotX = kEntry.HotX;
    kImage.HotY = kEntry.HotY;
    kImage.Monochrome = uiBits == 1;
    const std::size_t uiPixels = std::size_t{uiWidth} * uiHeight;
    kImage.Mask.assign(kImage.Monochrome ? uiPixels * 2 : uiPixels, 0);
    if (!kImage.Monochrome) {
        kImage.Colour.assign(uiPixels, 0);
    }
    // File rows run bottom-up; row r is the image's row uiHeight - 1 - r.
    for (std::uint32_t r = 0; r < uiHeight; ++r) {
        const std::uint32_t y = uiHeight - 1 - r;
        const std::uint8_t* pucXor = pucImage + ulXorAt + ulXorStride * r;
        const std::uint8_t* pucAnd = pucImage + ulAndAt + ulAndStride * r;
        for (std::uint32_t x = 0; x < uiWidth; ++x) {
            const std::size_t uiAt = std::size_t{y} * uiWidth + x;
            kImage.Mask[uiAt] = static_cast<std::uint8_t>(IndexAt(pucAnd, x, 1));
            if (kImage.Monochrome) {
                kImage.Mask[uiPixels + uiAt] = IsBright(Colour(pucXor, x)) ? 1 : 0;
            } else {
                kImage.Colour[uiAt] = Colour(pucXor, x);
            }
        }
    }
    return true;
}

} // namespace

bool ReadCursorFile(const std::uint8_t* pucData, std::size_t uiSize, int iWidth, int iHeight,
                    CursorImage& kImage) {
    std::uint16_t usReserved = 0;
    std::uint16_t usType = 0;
    std::uint16_t usCount = 0;
    if (!LittleEndian::Load(pucData, uiSize, 0, usReserved) ||
        !LittleEndian::Load(pucData, uiSize, 2, usType) ||
        !LittleEndian::Load(pucData, uiSize, 4, usCount) || usReserved != 0 ||
        usType != kCursorType || usCount == 0 || kDirectorySize + kEntrySize * usCount > uiSize) {
        return false;
    }
    // Every entry must lie in the file, also those not taken: a directory that points
    // outside the file is a damaged file.
    for (std::size_t i = 0; i < usCount; ++i) {
        CursorEntry kEntry;
        if (!ReadEntry(pucData, uiSize, kDirectorySize + kEntrySize * i, kEntry) ||
            kEntry.Offset > uiSize || kEntry.Bytes > uiSize - kEntry.Offset) {
            return false;
        }
    }
    for (std::size_t i = 0; i < usCount; ++i) {
        CursorEntry kEntry;
        ReadEntry(pucData, uiSize, kDirectorySize + kEntrySize * i, kEntry);
        const std::uint8_t* pucImage = pucData + kEntry.Offset;
        if (iWidth != 0 || iHeight != 0) {
            DibFields kDib;
            if (!ReadDib(pucImage, kEntry.Bytes, kDib) || (iWidth != 0 && kDib.Width != iWidth) ||
                (iHeight != 0 && kDib.Height / 2 != iHeight)) {
                continue;
            }
        }
        return DecodeImage(pucImage, kEntry.Bytes, kEntry, kImage);
    }
    return false;
}

} // namespace win32detail
