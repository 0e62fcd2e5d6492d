#pragma once

// Placement of a window by screen ratios, clamped so that the whole window stays on screen.

#include <cstdint>

// PlaceAtRatioClamped
//   The position (riX, riY) of a w x h window centred on the screen point at the ratios
//   (fRatioX, fRatioY) of (W - 1, H - 1), truncated toward zero; a negative coordinate becomes
//   0, and a window reaching past the right or bottom edge is moved back inside (W - w, H - h,
//   which may be negative for a window larger than the screen).
void PlaceAtRatioClamped(std::int32_t iScreenWidth, std::int32_t iScreenHeight, std::int32_t iWidth,
                         std::int32_t iHeight, float fRatioX, float fRatioY, std::int32_t& riX,
                         std::int32_t& riY);
