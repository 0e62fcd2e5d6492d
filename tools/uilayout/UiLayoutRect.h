#pragma once

// A rectangle of the interface data in pixels: a node's place on the screen or the part of a
// texture it shows.

#include <cstdint>

struct UiLayoutRect {
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;
};
