/*
 * Derives a square grid's measures from three inputs and owns the small per-tile array. Init
 * starts from a cleared grid and sets the fields only after the array exists, so a failure leaves
 * them all zero.
 */
#include "engine-ext/CellGrid.h"

#include <new>

namespace {

// The most cells per side whose square still fits the 32-bit cell count.
constexpr std::uint64_t kMaxCellsPerSide = 0xFFFF;

} // namespace

CellGrid::CellGrid()
    : m_fTileSize(0.0f), m_uiBytesPerRow(0), m_uiCellsPerByte(0), m_uiCellCount(0),
      m_uiCellsPerSide(0), m_fCellSize(0.0f), m_pucTileCells(nullptr), m_bInitialised(0) {}

CellGrid::~CellGrid() {
    delete[] m_pucTileCells;
}

bool CellGrid::Init(std::uint32_t uiBytesPerRow, std::uint32_t uiCellsPerByte, float fTileSize) {
    CellGrid::Clear();
    const std::uint64_t ulCellsPerSide = static_cast<std::uint64_t>(uiBytesPerRow) * uiCellsPerByte;
    // 65535 squared is 4294836225 and fits 32 bits; 65536 squared would wrap to 0. Cells per byte
    // is tested separately because 0 bytes per row makes the product 0 whatever its value.
    if (ulCellsPerSide > kMaxCellsPerSide || uiCellsPerByte > kMaxCellsPerSide) {
        return false;
    }
    const std::uint64_t ulArraySize =
        (static_cast<std::uint64_t>(uiCellsPerByte) + 1) * (uiCellsPerByte + 1);
    // 8 cells per byte give 9 x 9 = 81 bytes.
    m_pucTileCells = new (std::nothrow) std::uint8_t[ulArraySize]();
    if (!m_pucTileCells) {
        return false;
    }
    m_fTileSize = fTileSize;
    m_uiBytesPerRow = uiBytesPerRow;
    m_uiCellsPerByte = uiCellsPerByte;
    m_uiCellsPerSide = static_cast<std::uint32_t>(ulCellsPerSide);
    m_uiCellCount = static_cast<std::uint32_t>(ulCellsPerSide * ulCellsPerSide);
    // A tile size of 50.0 with 8 cells per byte gives 6.25.
    m_fCellSize = uiCellsPerByte > 0 ? fTileSize / static_cast<float>(uiCellsPerByte) : 0.0f;
    m_bInitialised = 1;
    return true;
}

void CellGrid::Clear() {
    delete[] m_pucTileCells;
    m_pucTileCells = nullptr;
    m_fTileSize = 0.0f;
    m_uiBytesPerRow = 0;
    m_uiCellsPerByte = 0;
    m_uiCellCount = 0;
    m_uiCellsPerSide = 0;
    m_fCellSize = 0.0f;
    m_bInitialised = 0;
}
