#pragma once

// The common base of the world's square cell grids over a map: the bit grid of blocked cells
// and the search grid that works on it. A grid has cells per side = bytes per row x cells per
// byte, each of tile size / cells per byte. The cell operations and the file forms are the
// derived grids'.

#include <cstdint>

class CellGrid {
public:
    // CellGrid
    //   Every field zero, no array.
    CellGrid();

    // Init
    //   Sets the tile size, bytes per row and cells per byte, cells per side = bytes per row x
    //   cells per byte, the cell count (cells per side squared), the cell size (tile size /
    //   cells per byte, 0 for none) and a zeroed array of (cells per byte + 1)^2 bytes, and marks
    //   the grid initialised. False, the grid cleared, when the cells per side or per byte
    //   exceed 65535 (the cell count must fit 32 bits) or the array cannot be allocated.
    virtual bool Init(std::uint32_t uiBytesPerRow, std::uint32_t uiCellsPerByte, float fTileSize);

    // Query
    //   False: a query the derived grids give their own meaning.
    virtual bool Query() const { return false; }

    // The cell operations of the derived grids.
    virtual void SetCell(std::uint32_t uiX, std::uint32_t uiY, bool bBlocked) = 0;
    virtual void SetCellInBlock(std::uint32_t uiBlockX, std::uint32_t uiBlockY, std::uint32_t uiX,
                                std::uint32_t uiY, bool bBlocked) = 0;
    virtual void SetBit(std::uint32_t uiIndex, bool bBlocked) = 0;
    virtual bool IsBlocked(std::uint32_t uiX, std::uint32_t uiY) const = 0;
    virtual bool Save(const char* pcPath) = 0;
    virtual bool Load(const char* pcPath) = 0;

    // Clear
    //   Zeroes every field and frees the array.
    virtual void Clear();

    // ~CellGrid
    //   Frees the array.
    virtual ~CellGrid();

    CellGrid(const CellGrid&) = delete;
    CellGrid& operator=(const CellGrid&) = delete;

    float m_fTileSize; // the distance the cells of one byte cover
    std::uint32_t m_uiBytesPerRow;
    std::uint32_t m_uiCellsPerByte;
    std::uint32_t m_uiCellCount; // cells per side squared
    std::uint32_t m_uiCellsPerSide;
    float m_fCellSize;            // tile size / cells per byte
    std::uint8_t* m_pucTileCells; // (cells per byte + 1)^2 bytes, or null
    std::uint8_t m_bInitialised;
};
