#pragma once

// Cell bit grid files the grid's tests and the fuzz target's seed writer share.

#include <cstdint>
#include <string>

#include "platform/system/LittleEndian.h"

namespace cell_grid_test {

// BitGridFile
//   A file of uiBytesPerRow bytes per row and the stored side uiSide, then uiBitmapBytes bytes
//   of a pattern that differs from row to row.
inline std::string BitGridFile(std::uint32_t uiBytesPerRow, std::uint32_t uiSide,
                               std::uint32_t uiBitmapBytes) {
    std::string kFile(8, '\0');
    LittleEndian::StoreU32(kFile.data(), uiBytesPerRow);
    LittleEndian::StoreU32(kFile.data() + 4, uiSide);
    for (std::uint32_t ui = 0; ui < uiBitmapBytes; ui++) {
        const std::uint32_t uiRow = uiBytesPerRow > 0 ? ui / uiBytesPerRow : 0;
        kFile += static_cast<char>((ui * 37 + uiRow * 11) & 0xFF);
    }
    return kFile;
}

struct GridFile {
    const char* m_pcName; // the seed's file name
    std::string m_kBytes;
};

// The files of the tests: a map's 32 bytes per row (256 x 256 cells in 8192 bytes), its stored
// side differing, a byte more than needed, the smallest grid, and refused files: truncated by
// one byte, no rows, a header cut short, and a row size whose bitmap no file holds.
inline const GridFile kGridFiles[] = {
    {"map-32-bytes-per-row.bin", BitGridFile(32, 256, 8192)},
    {"other-stored-side.bin", BitGridFile(32, 7, 8192)},
    {"one-byte-more.bin", BitGridFile(32, 256, 8193)},
    {"one-byte-per-row.bin", BitGridFile(1, 8, 8)},
    {"truncated.bin", BitGridFile(32, 256, 8191)},
    {"zero-bytes-per-row.bin", BitGridFile(0, 256, 16)},
    {"short-header.bin", BitGridFile(32, 256, 0).substr(0, 7)},
    {"huge-bytes-per-row.bin", BitGridFile(0xFFFFFFFFu, 256, 64)},
};

} // namespace cell_grid_test
