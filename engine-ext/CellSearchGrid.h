#pragma once

// The search grid that works on the bit grid: the window of cells a search looks at. The
// search itself is the world's grid's, derived from it.

#include "engine-ext/CellGrid.h"

class CellSearchGrid : public CellGrid {
public:
    // The widest and highest window.
    static constexpr std::uint32_t kMaxSize = 512;

    // SetSize
    //   The window becomes uiWidth x uiHeight when both are at most 512; otherwise nothing
    //   changes.
    void SetSize(std::uint32_t uiWidth, std::uint32_t uiHeight);

    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
};
