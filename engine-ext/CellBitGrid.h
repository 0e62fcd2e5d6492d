#pragma once

// The bit grid of blocked cells, one bit per cell: bit (x mod 8) of byte x / 8 of row y is
// cell (x, y). Its file is the map's block bitmap: u32 bytes per row, u32 cells per side, then
// the rows (little-endian). Setting and testing cells are the world's grid's, derived from it.

#include "engine-ext/CellGrid.h"

class CellBitGrid : public CellGrid {
public:
    CellBitGrid();

    // Init
    //   CellGrid::Init, and a zeroed bitmap of bytes per row x cells per side bytes. False, the
    //   grid cleared, when either cannot be made.
    bool Init(std::uint32_t uiBytesPerRow, std::uint32_t uiCellsPerByte, float fTileSize) override;

    // Save
    //   Writes the bytes per row, the cells per side and the bitmap to pcPath; false without a
    //   bitmap or when the file cannot be written whole.
    bool Save(const char* pcPath) override;

    // Load
    //   Reads pcPath's file: Init (bytes per row, 8, 50.0), so the grid has 8 cells per row
    //   byte on each side (the stored side is not used) with cells of 6.25, then the bitmap.
    //   False when the file cannot be opened, its bytes per row is 0, it is shorter than its
    //   header and bitmap (checked before anything is allocated) or the grid cannot be made.
    bool Load(const char* pcPath) override;

    // Clear
    //   Frees the bitmap too.
    void Clear() override;

    // ~CellBitGrid
    //   Frees the bitmap.
    ~CellBitGrid() override;

    std::uint8_t* m_pucBitmap; // m_uiBitmapSize bytes, row by row, or null
    std::uint32_t m_uiBitmapSize;
    std::uint32_t m_uiBitmapRowBytes;

private:
    // FreeBitmap
    //   No bitmap.
    void FreeBitmap();
};
