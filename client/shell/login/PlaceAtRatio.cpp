/*
 * Turns a ratio point into a window's top-left corner, then corrects it in two passes whose order
 * decides which edge wins when the window does not fit.
 */
#include "client/shell/login/PlaceAtRatio.h"

void PlaceAtRatioClamped(std::int32_t iScreenWidth, std::int32_t iScreenHeight, std::int32_t iWidth,
                         std::int32_t iHeight, float fRatioX, float fRatioY, std::int32_t& riX,
                         std::int32_t& riY) {
    // In double, truncated toward zero: the centre of the window on the ratio point.
    riX = static_cast<std::int32_t>(static_cast<double>(iScreenWidth - 1) * fRatioX) - iWidth / 2;
    riY = static_cast<std::int32_t>(static_cast<double>(iScreenHeight - 1) * fRatioY) - iHeight / 2;
    if (riX < 0) {
        riX = 0;
    }
    if (riY < 0) {
        riY = 0;
    }
    // Runs after the zero clamp: a window 900 wide on an 800 screen ends at -100, with its right
    // edge on screen and its left edge cut.
    if (riX + iWidth > iScreenWidth) {
        riX = iScreenWidth - iWidth;
    }
    if (riY + iHeight > iScreenHeight) {
        riY = iScreenHeight - iHeight;
    }
}
