#pragma once

// The world's block object: the second reader of the map's block file, a square bit grid of
// blocked cells (bit x mod 8 of byte x / 8 of row y, lowest bit first), and the search grid it
// is handed to. Loading is the bit grid's: Init (row bytes, 8, 50.0), so cells of 6.25.

#include <cstdint>

#include "engine-ext/CellBitGrid.h"
#include "engine-ext/CellSearchGrid.h"

class BlockBitmap : public CellBitGrid {
public:
    // SetCell
    //   Sets (blocked) or clears the bit of cell (x, y); nothing outside the side.
    void SetCell(std::uint32_t uiX, std::uint32_t uiY, bool bBlocked) override;

    // SetCellInBlock
    //   SetCell of cell (block x x cells per byte + x, block y x cells per byte + y).
    void SetCellInBlock(std::uint32_t uiBlockX, std::uint32_t uiBlockY, std::uint32_t uiX,
                        std::uint32_t uiY, bool bBlocked) override;

    // SetBit
    //   Sets or clears bit uiIndex of the bitmap (byte index / 8, lowest bit first); nothing
    //   past its end.
    void SetBit(std::uint32_t uiIndex, bool bBlocked) override;

    // IsBlocked
    //   False outside the side or without a bitmap, else the bit of cell (x, y).
    bool IsBlocked(std::uint32_t uiX, std::uint32_t uiY) const override;
};

// The second path search: a search grid over the block object. It holds the window size and
// the step limit; no search of its own is defined.
class BlockSearchGrid : public CellSearchGrid {
public:
    static constexpr std::uint32_t kWindowSide = 256;
    static constexpr std::uint32_t kStepLimit = 1000;

    // Attach
    //   Works on pkBitmap (not owned; null detaches) with a 256 x 256 window and a limit of
    //   1000.
    void Attach(const BlockBitmap* pkBitmap);

    // The grid's own cell operations read through to the attached block object; the setters,
    // save and load do nothing here.
    void SetCell(std::uint32_t, std::uint32_t, bool) override {}
    void SetCellInBlock(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, bool) override {
    }
    void SetBit(std::uint32_t, bool) override {}
    bool IsBlocked(std::uint32_t uiX, std::uint32_t uiY) const override;
    bool Save(const char*) override { return false; }
    bool Load(const char*) override { return false; }

    const BlockBitmap* m_pkBitmap = nullptr;
    std::uint32_t m_uiLimit = 0;
};
