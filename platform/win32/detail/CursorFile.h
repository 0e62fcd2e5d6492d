#pragma once

// The reader of Windows cursor files (".cur"): a 6-byte directory (reserved 0, type 2, image
// count), 16-byte entries (width, height, colour count, reserved, hot spot x and y, the
// image's byte count and offset), and each image a DIB: a header of at least 40 bytes, the
// palette of a 1, 4 or 8-bit image, the XOR image (rows bottom-up, padded to 4 bytes) and the
// 1-bit AND mask, the header's height counting both. Every field is read little-endian with
// its width and every size, offset and count is checked against the file and the image's
// byte count before a byte is read.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace win32detail {

// The largest side of a cursor image (a directory entry's byte counts up to 256).
inline constexpr std::uint32_t kLargestCursorSide = 256;

// A cursor read from a file.
struct CursorImage {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0; // of the cursor (half the DIB's)
    std::uint32_t HotX = 0;
    std::uint32_t HotY = 0;
    // A 1-bit image: no colour, and Mask holds Height * 2 rows, the AND mask above the
    // XOR image (1 where the palette colour is bright).
    bool Monochrome = false;
    // Width * Height pixels 0xAARRGGBB, rows top-down; alpha from a 32-bit image, else 0.
    std::vector<std::uint32_t> Colour;
    // One byte a pixel (0 or 1), rows top-down: Height rows, or Height * 2 when monochrome.
    std::vector<std::uint8_t> Mask;
};

// ReadCursorFile
//   Reads the image of the cursor file's bytes into kImage and returns true: the directory's
//   first image whose DIB has the width iWidth and the height iHeight (0: any). False
//   (kImage unspecified) for a file that is no cursor file, no image of the size, a compressed
//   image, a bit count other than 1, 4, 8, 24 or 32, a side of 0 or above 256, a hot spot
//   outside the image, or a size, offset or count that does not fit the file. Palette indices
//   beyond the palette give black.
bool ReadCursorFile(const std::uint8_t* pucData, std::size_t uiSize, int iWidth, int iHeight,
                    CursorImage& kImage);

} // namespace win32detail
