/*
 * Writes and reads single cells of a packed bit grid, and lets a search grid read the same cells
 * through a pointer. Block coordinates are turned into cell coordinates, those into one bit index,
 * and SetBit does the write. IsBlocked uses the same layout, so the two must change together.
 */
#include "client/world/BlockBitmap.h"

void BlockBitmap::SetCell(std::uint32_t uiX, std::uint32_t uiY, bool bBlocked) {
    if (!m_pucBitmap || uiX >= m_uiCellsPerSide || uiY >= m_uiCellsPerSide ||
        uiX / 8 >= m_uiBitmapRowBytes) {
        return;
    }
    // With 4 bytes per row, cell (10, 2) is bit 2 * 32 + 10 = 74, which is bit 2 of byte 9.
    SetBit(uiY * m_uiBitmapRowBytes * 8 + uiX, bBlocked);
}

void BlockBitmap::SetCellInBlock(std::uint32_t uiBlockX, std::uint32_t uiBlockY, std::uint32_t uiX,
                                 std::uint32_t uiY, bool bBlocked) {
    // 64-bit sums keep a huge block index from wrapping round to a valid cell.
    const std::uint64_t ulX = static_cast<std::uint64_t>(uiBlockX) * m_uiCellsPerByte + uiX;
    const std::uint64_t ulY = static_cast<std::uint64_t>(uiBlockY) * m_uiCellsPerByte + uiY;
    if (ulX >= m_uiCellsPerSide || ulY >= m_uiCellsPerSide) {
        return;
    }
    SetCell(static_cast<std::uint32_t>(ulX), static_cast<std::uint32_t>(ulY), bBlocked);
}

void BlockBitmap::SetBit(std::uint32_t uiIndex, bool bBlocked) {
    if (!m_pucBitmap || uiIndex / 8 >= m_uiBitmapSize) {
        return;
    }
    const std::uint8_t ucBit = static_cast<std::uint8_t>(1u << (uiIndex % 8));
    if (bBlocked) {
        m_pucBitmap[uiIndex / 8] |= ucBit;
    } else {
        m_pucBitmap[uiIndex / 8] &= static_cast<std::uint8_t>(~ucBit);
    }
}

bool BlockBitmap::IsBlocked(std::uint32_t uiX, std::uint32_t uiY) const {
    if (!m_pucBitmap || uiX >= m_uiCellsPerSide || uiY >= m_uiCellsPerSide ||
        uiX / 8 >= m_uiBitmapRowBytes) {
        return false;
    }
    const std::uint8_t ucByte =
        m_pucBitmap[static_cast<std::size_t>(uiY) * m_uiBitmapRowBytes + uiX / 8];
    return ((ucByte >> (uiX % 8)) & 1) != 0;
}

// The pointer is borrowed: the bitmap must outlive its use here or be detached with null, after
// which no cell reads as blocked.
void BlockSearchGrid::Attach(const BlockBitmap* pkBitmap) {
    m_pkBitmap = pkBitmap;
    SetSize(kWindowSide, kWindowSide);
    m_uiLimit = kStepLimit;
}

bool BlockSearchGrid::IsBlocked(std::uint32_t uiX, std::uint32_t uiY) const {
    return m_pkBitmap && m_pkBitmap->IsBlocked(uiX, uiY);
}
