/*
 * Takes a new window only when both sides fit, so width and height change together or not at all.
 */
#include "engine-ext/CellSearchGrid.h"

void CellSearchGrid::SetSize(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    if (uiWidth <= kMaxSize && uiHeight <= kMaxSize) {
        m_uiWidth = uiWidth;
        m_uiHeight = uiHeight;
    }
}
