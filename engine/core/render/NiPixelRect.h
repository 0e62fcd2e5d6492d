#pragma once

#include <cstdint>

// A rectangle of pixels on a 2D buffer: left, right, top, bottom.
class NiPixelRect {
public:
    NiPixelRect() = default;
    NiPixelRect(std::uint32_t uiLeft, std::uint32_t uiRight, std::uint32_t uiTop,
                std::uint32_t uiBottom)
        : m_left(uiLeft), m_right(uiRight), m_top(uiTop), m_bottom(uiBottom) {}

    bool operator==(const NiPixelRect& kOther) const = default;

    std::uint32_t m_left = 0;
    std::uint32_t m_right = 0;
    std::uint32_t m_top = 0;
    std::uint32_t m_bottom = 0;
};
