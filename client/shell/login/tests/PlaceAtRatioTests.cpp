// Placement by screen ratios, clamped to the screen.

#include <gtest/gtest.h>

#include "client/shell/login/PlaceAtRatio.h"

namespace {

struct PlaceCase {
    std::int32_t iScreenW, iScreenH, iW, iH;
    float fRx, fRy;
    std::int32_t iX, iY;
};

TEST(PlaceAtRatioClamped, CentresOnTheRatioPointAndKeepsTheWindowOnScreen) {
    const PlaceCase akCases[] = {
        // The login panel's ratios: trunc(1023 x 0.836) - 150, trunc(767 x 0.781) - 80.
        {1024, 768, 300, 160, 0.836f, 0.781f, 705, 519},
        // trunc(799 x 0.836) - 150 = 517 reaches past 800: 500.
        {800, 600, 300, 160, 0.836f, 0.781f, 500, 387},
        // Past the right and bottom edges: moved back inside.
        {1024, 768, 300, 160, 1.0f, 1.0f, 724, 608},
        // Before the left and top edges: 0.
        {1024, 768, 300, 160, 0.0f, 0.0f, 0, 0},
        // An odd size halves toward zero: 1023 x 0.5 = 511.5 -> 511, less 150.
        {1024, 768, 301, 161, 0.5f, 0.5f, 361, 303},
        // A window larger than the screen ends at its right edge, left of 0.
        {640, 480, 700, 500, 0.5f, 0.5f, -60, -20},
    };
    for (const PlaceCase& kCase : akCases) {
        std::int32_t iX = -1;
        std::int32_t iY = -1;
        PlaceAtRatioClamped(kCase.iScreenW, kCase.iScreenH, kCase.iW, kCase.iH, kCase.fRx,
                            kCase.fRy, iX, iY);
        EXPECT_EQ(iX, kCase.iX) << kCase.iScreenW << " " << kCase.fRx;
        EXPECT_EQ(iY, kCase.iY) << kCase.iScreenH << " " << kCase.fRy;
    }
}

} // namespace
