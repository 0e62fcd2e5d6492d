#pragma once

// Writes Windows cursor files (".cur"): the directory of one image with its hot spot, then
// the image as a DIB of double height (the XOR image, then the AND mask, rows bottom-up) in
// one of the forms below. Pictures are given as 0xAARRGGBB pixels, rows top-down; a pixel with
// alpha below 128 is transparent (its AND mask bit set).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The forms of the written image.
enum class CurFormat {
    Colour32,   // 32 bits a pixel: blue, green, red and the picture's alpha
    Colour24,   // 24 bits a pixel, no alpha
    Paletted8,  // 8-bit palette indices, a palette of the picture's opaque colours
    Paletted4,  // 4-bit palette indices, at most 16 opaque colours
    Monochrome, // 1 bit a pixel, palette black and white: bright opaque pixels white
};

// A cursor picture.
struct CurPicture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t hotX = 0;
    std::uint16_t hotY = 0;
    std::vector<std::uint32_t> pixels; // width * height, 0xAARRGGBB, rows top-down
};

// The byte positions of a written file, for tests that damage one field.
struct CurLayout {
    std::size_t entryOffset = 0;   // the directory entry (after the 6-byte directory)
    std::size_t imageOffset = 0;   // the DIB header
    std::size_t paletteOffset = 0; // the palette (imageOffset + 40)
    std::size_t xorOffset = 0;     // the XOR image
    std::size_t andOffset = 0;     // the AND mask
};

// WriteCursor
//   The bytes of a cursor file of the picture in that form (layout, when given, gets the byte
//   positions); empty for a picture with a zero side, a side above 256, a pixel count other
//   than width * height, a hot spot outside it, or more opaque colours than the palette holds.
std::vector<std::uint8_t> WriteCursor(const CurPicture& kPicture, CurFormat eFormat,
                                      CurLayout* pkLayout = nullptr);

// JoinCursors
//   One cursor file holding the images of single-image files WriteCursor wrote, in that order
//   (entries and images moved to their new offsets); empty when the list is empty or holds
//   anything else.
std::vector<std::uint8_t> JoinCursors(const std::vector<std::vector<std::uint8_t>>& kFiles);

// WriteCursorFile
//   Writes WriteCursor's bytes to the file at the path (a plain file system path); false when
//   the picture is refused or the file cannot be written.
bool WriteCursorFile(const std::string& kPath, const CurPicture& kPicture, CurFormat eFormat);
